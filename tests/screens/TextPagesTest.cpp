// Text pages: the whole-file read, the line split of the help and story texts, and the shrink of a line
// too wide for its page.
#include "core/ConsoleRegistry.h"
#include "core/ConsoleSettings.h"
#include "core/ConsoleVar.h"
#include "platform/fs/AppFolder.h"
#include "screens/TextPages.h"
#include "screens/TextShrink.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

namespace {

using Lines = std::vector<std::string>;

class TextPages : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        folder = std::filesystem::temp_directory_path() /
                 ("velmora-pages-" + std::to_string(::getpid()) + "-" + info->name());
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        FsSetAppFolder(folder.string());
        ConsoleSettings();
        ConsoleFindVariable("Console", "LogFile")->SetFromString((folder / "console.log").c_str());
    }
    void TearDown() override
    {
        ConsoleFindVariable("Console", "LogFile")->SetFromString(nullptr);
        FsSetAppFolder("");
        std::filesystem::remove_all(folder);
    }
    void Write(const std::string& name, const std::string& bytes)
    {
        std::ofstream(folder / name, std::ios::binary) << bytes;
    }
    std::string Log() const
    {
        std::ifstream in(folder / "console.log", std::ios::binary);
        std::ostringstream out;
        out << in.rdbuf();
        return out.str();
    }

    std::filesystem::path folder;
};

TEST_F(TextPages, TerminatorsEndLinesAndAnLfAfterOneBelongsToIt)
{
    struct Case
    {
        std::string bytes;
        Lines lines;
    } cases[] = {
        {"a\r\n\r\nb", {"a", "", "b"}},
        {"a\n\nb", {"a", "b"}},
        {"a\r\rb", {"a", "", "b"}},
        {"a\n\rb", {"a", "", "b"}},
        {"abc", {"abc"}},
        {"abc\r\n", {"abc"}},
        {"\r\n", {""}},
        {"A\r\nB\r\n\r\nC", {"A", "B", "", "C"}},
        {"A\nB\rC", {"A", "B", "C"}},
        // Bytes of the game's code page pass as they are.
        {"caf\xE9\r\n\x80", {"caf\xE9", "\x80"}},
        {"", {}},
    };
    for (const Case& c : cases) {
        Write("Page.txt", c.bytes);
        Lines lines = {"kept"};
        LoadTextLines("Page.txt", lines);
        Lines expected = {"kept"};
        expected.insert(expected.end(), c.lines.begin(), c.lines.end());
        EXPECT_EQ(lines, expected) << testing::PrintToString(c.bytes);
    }
}

TEST_F(TextPages, AMissingFileGivesNoLines)
{
    Lines lines = {"kept"};
    LoadTextLines("Help.txt", lines);
    EXPECT_EQ(lines, Lines{"kept"});
    uint32_t size = 7;
    EXPECT_FALSE(LoadFileToGlobal((folder / "Help.txt").string(), &size));
    EXPECT_EQ(size, 7u);
}

TEST_F(TextPages, APageThatCannotBeReadStaysEmptyAndIsNamedOnceInTheLog)
{
    const struct
    {
        const char* page;
        std::function<void()> make;
    } cases[] = {
        {"Help.txt", [] {}},
        // A folder where the page should be: it opens, but no text can be read from it.
        {"About.txt", [&] { std::filesystem::create_directories(folder / "About.txt"); }},
    };
    for (const auto& c : cases) {
        std::filesystem::remove(folder / "console.log");
        c.make();
        Lines lines = {"kept"};
        LoadTextLines(c.page, lines);
        EXPECT_EQ(lines, Lines{"kept"}) << c.page;
        // One line, a warning, naming the page.
        const std::string log = Log();
        EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << log;
        EXPECT_TRUE(log.starts_with("? ")) << log;
        EXPECT_NE(log.find("Data file \"" + (folder / c.page).string() + "\": "), std::string::npos) << log;
    }
}

// A page that shows damage is named once and shows what it holds; a page written otherwise than the
// data set's (LF ends, tabs, the code page's letters, no text at all) says nothing.
TEST_F(TextPages, ADamagedPageIsNamedOnceAndShowsWhatItHolds)
{
    using namespace std::string_literals;
    const struct
    {
        std::string bytes;
        Lines lines;
        std::string damage; // "" for none
    } cases[] = {
        {"one\r\ntwo\r\n", {"one", "two"}, ""},
        {"one\n\ttwo \xE9\x80\xFF\n", {"one", "\ttwo \xE9\x80\xFF"}, ""},
        {"", {}, ""},
        {"one\r\ntw", {"one", "tw"}, "cut off in its last line"},
        {"one\r\ntwo\r", {"one", "two"}, "cut off in its last line"},
        {"one\rtwo\r", {"one", "two"}, ""},
        {"one\r\n\0two\r\n"s, {"one", "\0two"s}, "holds a byte no text holds (0x00 at byte 5)"},
        {"one\x07\r\n", {"one\x07"}, "holds a byte no text holds (0x07 at byte 3)"},
        {"one\x7F\r\n", {"one\x7F"}, "holds a byte no text holds (0x7F at byte 3)"},
    };
    int page = 0;
    for (const auto& c : cases) {
        const std::string name = "Page" + std::to_string(++page) + ".txt";
        Write(name, c.bytes);
        std::filesystem::remove(folder / "console.log");
        Lines lines, again;
        LoadTextLines(name.c_str(), lines);
        LoadTextLines(name.c_str(), again);
        EXPECT_EQ(lines, c.lines) << name;
        EXPECT_EQ(again, c.lines) << name;
        const std::string expected =
            c.damage.empty() ? "" : "? Data file \"" + (folder / name).string() + "\": damaged: " + c.damage + "\n";
        EXPECT_EQ(Log(), expected) << name;
    }
}

TEST_F(TextPages, TheWholeFileIsReadWhateverItsPathAndLetterCase)
{
    // A folder path far past the old 255 characters, and a name written the Windows way.
    std::filesystem::path deep = folder;
    for (int i = 0; i < 12; ++i)
        deep /= std::string(30, static_cast<char>('a' + i));
    std::filesystem::create_directories(deep);
    std::ofstream(deep / "History1.txt", std::ios::binary) << std::string("x\0y", 3);
    uint32_t size = 0;
    const auto bytes = LoadFileToGlobal(deep.string() + "/HISTORY1.TXT", &size);
    ASSERT_TRUE(bytes);
    EXPECT_EQ(size, 3u);
    EXPECT_EQ(*bytes, (std::vector<char>{'x', '\0', 'y'}));

    // An empty file is read (and gives no lines).
    Write("Empty.txt", "");
    ASSERT_TRUE(LoadFileToGlobal((folder / "Empty.txt").string(), &size));
    EXPECT_EQ(size, 0u);
}

TEST(TextShrink, TheFactorsReachTheFirstStepThatFitsInFewMeasures)
{
    // A line whose end moves with the factor: start -0.5, width 3 x factor.
    struct Case
    {
        float width; // at factor 1
        float limit;
    } cases[] = {{1.02f, 0.5f}, {3.0f, 0.5f}, {500.0f, 0.5f}, {0.8f, 0.5f}};
    for (const Case& c : cases) {
        int measures = 0;
        auto measure = [&](float factor) -> std::optional<float> {
            ++measures;
            return -0.5f + c.width * factor;
        };
        float line = 1.0f, lasting = 0.75f;
        ShrinkLineToFit(line, lasting, -0.5f, c.limit, measure);

        // What one step per measurement gives.
        float stepLine = 1.0f, stepLasting = 0.75f;
        while (-0.5f + c.width * stepLine > c.limit) {
            stepLine *= 0.999f;
            stepLasting *= 0.999f;
        }
        EXPECT_EQ(line, stepLine) << c.width;
        EXPECT_EQ(lasting, stepLasting) << c.width;
        EXPECT_LE(measures, 8) << c.width;
    }
}

TEST(TextShrink, AFontThatCannotMeasureOrALineThatNeverFitsEndsTheLoop)
{
    float line = 1.0f, lasting = 1.0f;
    EXPECT_EQ(ShrinkLineToFit(line, lasting, -0.5f, 0.5f, [](float) { return std::optional<float>(); }), 0);
    EXPECT_EQ(line, 1.0f);
    EXPECT_EQ(lasting, 1.0f);

    // The end stays where it is whatever the factor.
    ShrinkLineToFit(line, lasting, -0.5f, 0.5f, [](float) { return std::optional<float>(2.0f); });
    EXPECT_EQ(line, lasting);
    EXPECT_GT(line, 0.99f);

    // A limit left of the start: the line shrinks towards nothing, and the loop still ends.
    line = lasting = 1.0f;
    ShrinkLineToFit(line, lasting, 0.5f, 0.25f, [](float f) { return std::optional<float>(0.5f + f); });
    EXPECT_GE(line, 0.0f);
}

} // namespace
