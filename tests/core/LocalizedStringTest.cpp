/*
 * Tests the lookup of display texts from Strings.ini in the application folder. GetLocalizedString
 * replaces the given text with the value under a section and key. Without one it keeps the
 * built-in text, or uses the key when that text is empty. It returns the length before escapes are
 * expanded, capped at 1023, then expands \n and \t. The file is found under any letter case and
 * read once into memory. It is read again only after ForgetLocalizedStrings or FsSetAppFolder.
 * Damage in it is reported once through the console.
 */
#include "core/AppFolder.h"
#include "core/ConsoleLog.h"
#include "core/DataFileReport.h"
#include "core/LocalizedString.h"
#include "platform/fs/AppFolder.h"
#include "platform/profile/PrivateProfile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace
{

namespace stdfs = std::filesystem;
using namespace std::string_literals;

class LocalizedStringTest : public ::testing::Test
{
protected:
    // Each test starts from an empty folder under the working directory, and pointing the
    // application folder at it also makes the next lookup read the file afresh.
    void SetUp() override
    {
        folder = stdfs::current_path() / "localized";
        stdfs::remove_all(folder);
        stdfs::create_directories(folder);
        FsSetAppFolder(folder.string());
    }
    void TearDown() override
    {
        FsSetAppFolder("");
        stdfs::remove_all(folder);
    }
    void Strings(const std::string& fileName, const std::string& bytes)
    {
        // Binary mode keeps the bytes as given, so CR LF ends, byte-order marks and zero bytes
        // reach the file unchanged.
        std::ofstream(folder / fileName, std::ios::binary) << bytes;
    }
    stdfs::path folder;
};

struct Case
{
    const char* builtIn;
    const char* section;
    const char* key;
    std::string expected;
    int count;
};

TEST_F(LocalizedStringTest, LookupTable)
{
    std::string longValue(1500, 'v');
    Strings("Strings.ini", "[Menu]\r\n"
                           "Title=Main menu\r\n"
                           "Two=Line one\\nLine two\r\n"
                           "Tab=a\\tb\r\n"
                           "Backslash=a\\\\nb\r\n"
                           "Trailing=ends in \\\r\n"
                           "Other=c:\\path\r\n"
                           "Empty=\r\n"
                           "Quoted=\"  spaced  \"\r\n"
                           "Long=" + longValue + "\r\n");
    // Counts come from the raw value. Two gives 18 because \n is still two characters in the file,
    // and Long is cut from 1500 to 1023 characters in both text and count.
    const Case cases[] = {
        {"built-in", "Menu", "Title", "Main menu", 9},
        {"built-in", "MENU", "title", "Main menu", 9},                // names without regard to case
        {"", "Menu", "Two", "Line one\nLine two", 18},               // counted before expansion
        {"", "Menu", "Tab", "a\tb", 4},
        {"", "Menu", "Backslash", "a\\\nb", 5},                       // backslash, backslash, n
        {"", "Menu", "Trailing", "ends in \\", 9},                    // a trailing backslash stays
        {"", "Menu", "Other", "c:\\path", 7},                         // other backslashes stay
        {"built-in", "Menu", "Empty", "", 0},
        {"", "Menu", "Quoted", "  spaced  ", 10},
        {"", "Menu", "Long", std::string(1023, 'v'), 1023},
        {"kept\\n", "Menu", "Missing", "kept\n", 6},                  // the built-in text, expanded
        {"", "Menu", "Missing", "Missing", 7},                        // an empty one becomes the key
        {"", "Nowhere", "Title", "Title", 5},
    };
    for (const Case& c : cases)
    {
        std::string text = c.builtIn;
        int count = GetLocalizedString(text, c.section, c.key);
        EXPECT_EQ(text, c.expected) << c.section << "/" << c.key;
        EXPECT_EQ(count, c.count) << c.section << "/" << c.key;
    }
}

TEST_F(LocalizedStringTest, MissingFileKeepsTheBuiltInTexts)
{
    std::string text = "Quick Start";
    EXPECT_EQ(GetLocalizedString(text, "Menu", "Quick"), 11);
    EXPECT_EQ(text, "Quick Start");
    std::string longText(1500, 'b');
    // The same cap holds for a built-in text: 1500 characters come back as 1023, with 1023
    // returned.
    EXPECT_EQ(GetLocalizedString(longText, "Menu", "Quick"), 1023);
    EXPECT_EQ(longText, std::string(1023, 'b'));
}

TEST_F(LocalizedStringTest, FileFoundUnderAnotherLetterCase)
{
    Strings("STRINGS.INI", "[Menu]\nTitle=found\n");
    std::string text = "built-in";
    EXPECT_EQ(GetLocalizedString(text, "Menu", "Title"), 5);
    EXPECT_EQ(text, "found");
    // The folder is reported with a trailing slash added.
    EXPECT_EQ(GetAppFolder(), folder.string() + "/");
}

// The texts come from memory: the file is read at the first lookup, and again only after the folder is
// pointed anew or the texts are forgotten; each lookup gives what the file reader gives for the same file.
TEST_F(LocalizedStringTest, FileIsReadOnceAndLookedUpLikeTheFileReader)
{
    // A byte-order mark, a key and a section repeated in another case, a comment, a zero byte
    // inside a value, and spaces around a name and a value: each question must get whatever the
    // file reader gives.
    const std::string file = "\xEF\xBB\xBF"
                             "Before=no section\r\n"
                             "[Menu]\r\n"
                             "Title=first\r\n"
                             "TITLE=second spelling\r\n"
                             "; Note=a comment\r\n"
                             "Zero=ab\0cd\r\n"
                             "Spaced =  x  \r\n"
                             "[menu]\r\n"
                             "Title=second section\r\n"
                             "Late=only in the second section\r\n"
                             "[Other]\r\n"
                             "Title=other\\tone\r\n"s;
    Strings("Strings.ini", file);
    const std::string path = folder.string() + "/Strings.ini";
    const std::pair<const char*, const char*> asked[] = {
        {"Menu", "Title"}, {"MENU", "title"}, {"Menu", "Note"},  {"Menu", "Zero"}, {"Menu", "Spaced"},
        {"menu", "Late"},  {"Other", "Title"}, {"", "Before"},   {"Menu", ""},     {"Nowhere", "Title"},
    };
    for (const auto& [section, key] : asked)
    {
        for (const char* builtIn : {"", "built-in"})
        {
            // 1024 bytes hold at most 1023 characters plus the terminator, matching the cap on
            // returned counts.
            char buffer[1024] = {};
            // The file reader gets the same fallback the lookup uses: the built-in text, or the
            // key when that is empty.
            const std::string fallback = *builtIn ? builtIn : key;
            const int expectedCount = static_cast<int>(
                PrivateProfileGetString(section, key, fallback.c_str(), buffer, sizeof buffer, path));
            std::string expected = buffer;
            // The file reader gives raw text, so escapes are expanded here just as the lookup
            // does.
            ExpandEscapes(expected);
            std::string text = builtIn;
            EXPECT_EQ(GetLocalizedString(text, section, key), expectedCount) << section << "/" << key;
            EXPECT_EQ(text, expected) << section << "/" << key;
        }
    }

    // Rewritten in place, the file is not read again until the texts are forgotten.
    Strings("Strings.ini", "[Menu]\nTitle=rewritten\n");
    std::string text;
    GetLocalizedString(text, "Menu", "Title");
    EXPECT_EQ(text, "first");
    ForgetLocalizedStrings();
    text.clear();
    GetLocalizedString(text, "Menu", "Title");
    EXPECT_EQ(text, "rewritten");

    // Pointing the folder anew reads it again, even when it is the same folder.
    stdfs::remove(folder / "Strings.ini");
    // The file is gone but the texts are still in memory, so the lookup keeps giving the cached
    // value.
    text.clear();
    GetLocalizedString(text, "Menu", "Title");
    EXPECT_EQ(text, "rewritten");
    // Pointing at the same folder drops the cached texts; with the file removed, the built-in text
    // now stays.
    FsSetAppFolder(folder.string());
    text = "built-in";
    GetLocalizedString(text, "Menu", "Title");
    EXPECT_EQ(text, "built-in");
}

std::vector<std::string>& SpiedLines()
{
    // A function-local static, so the spy lambda, which captures nothing, can reach it.
    static std::vector<std::string> lines;
    return lines;
}

// A file that is missing or shows damage is named once, and what it does hold still counts; a file only
// written otherwise than the data set's (LF line ends, blanks, comments, a byte-order mark, the code
// page's letters) says nothing.
TEST_F(LocalizedStringTest, AMissingOrDamagedFileIsNamedOnceAndItsTextsStillCount)
{
    // Byte positions in the messages count from zero. "[Menu]\r\n" is bytes 0 to 7 and
    // "Title=ok\r\n" is 8 to 17, so the zero byte after "Z=" is byte 20 and the lone control byte
    // is byte 18.
    const struct
    {
        const char* what;
        std::string bytes; // "" for no file
        std::string line;  // after "Data file "<path>": ", or "" for none
    } cases[] = {
        {"missing", "", "missing"},
        {"whole", "\xEF\xBB\xBF; note\r\n\r\n  [Menu]  \r\n\tTitle = ok\r\nWord=caf\xE9\r\n", ""},
        {"LF ends", "[Menu]\nTitle=ok\n", ""},
        {"cut in its last line", "[Menu]\r\nTitle=ok\r\nOth", "damaged: cut off in its last line"},
        {"stray line", "[Menu]\r\nTitle=ok\r\nstray words\r\n",
         "damaged: line 3 is neither a section, a name=value pair nor a comment"},
        {"section without its bracket", "[Men\r\n[Menu]\r\nTitle=ok\r\n",
         "damaged: line 1 is neither a section, a name=value pair nor a comment"},
        {"zero byte", "[Menu]\r\nTitle=ok\r\nZ=\0\r\n"s, "damaged: holds a byte no text holds (0x00 at byte 20)"},
        {"control character", "[Menu]\r\nTitle=ok\r\n\x1B\r\n", "damaged: holds a byte no text holds (0x1B at byte 18)"},
    };
    ConsoleSetSpy([](MsgLevel_e, const char* text) { SpiedLines().push_back(text); });
    const std::string path = folder.string() + "/Strings.ini";
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        stdfs::remove(folder / "Strings.ini");
        if (!c.bytes.empty())
            Strings("Strings.ini", c.bytes);
        ForgetLocalizedStrings();
        // Each case starts with no texts in memory and no file marked as already reported, so its
        // message can appear again.
        ForgetReportedDataFiles();
        SpiedLines().clear();
        // The lookup runs twice, with the texts forgotten in between, so the file is read twice;
        // the second reading must not name it again.
        for (int twice = 0; twice < 2; ++twice)
        {
            std::string text = "built-in";
            GetLocalizedString(text, "Menu", "Title");
            // Even a damaged file still gives its good Title line.
            EXPECT_EQ(text, c.bytes.empty() ? "built-in" : "ok");
            ForgetLocalizedStrings();
        }
        if (c.line.empty())
            EXPECT_EQ(SpiedLines(), std::vector<std::string>());
        else
            EXPECT_EQ(SpiedLines(), std::vector<std::string>{"Data file \"" + path + "\": " + c.line});
    }
    // Unhooks the spy and clears the reported-file marks, so later tests start as if no file had
    // been named.
    ConsoleSetSpy(nullptr);
    ForgetReportedDataFiles();
}

TEST(ExpandEscapesTest, Table)
{
    struct
    {
        const char* in;
        const char* out;
    } cases[] = {
        {"", ""}, {"\\", "\\"}, {"\\n", "\n"}, {"\\t\\t", "\t\t"}, {"a\\nb\\tc", "a\nb\tc"},
        {"\\\\n", "\\\n"}, {"\\x", "\\x"}, {"\\\\", "\\\\"}, {"x\\", "x\\"},
    };
    for (const auto& c : cases)
    {
        std::string text = c.in;
        ExpandEscapes(text);
        EXPECT_EQ(text, c.out) << c.in;
    }
}

} // namespace
