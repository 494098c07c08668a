#include "platform/profile/PrivateProfile.h"

#include "ProfileFixture.h"

#include <gtest/gtest.h>

namespace {

std::string Get(const std::string& path, const char* section, const char* name, const char* def = "DEF",
                unsigned size = 1024, unsigned* count = nullptr)
{
    char buffer[1024] = {};
    unsigned n = PrivateProfileGetString(section, name, def, buffer, size, path);
    if (count)
        *count = n;
    EXPECT_EQ(n, std::string(buffer).size());
    return buffer;
}

TEST(IniReaderTest, ReadingRules)
{
    std::string path = WriteFixture("reader.ini",
                                    "\xEF\xBB\xBF"
                                    "Loose=before any section\n"
                                    "[Main]\r\n"
                                    "Plain=value\r\n"
                                    "  Spaced  =   padded value \t \r\n"
                                    "Double=\"  quoted  \"\n"
                                    "Single='x'\n"
                                    "Mixed=\"x'\n"
                                    "Nested=\"\"x\"\"\n"
                                    "Lone=\"\n"
                                    "Inline=text ; not a comment\n"
                                    "; Comment=hidden\n"
                                    "Empty=\n"
                                    "Twice=first\n"
                                    "TWICE=second\n"
                                    "Equals=a=b\n"
                                    "NoEquals\n"
                                    "[ Other ]\n"
                                    "Plain=other\n"
                                    "[main]\n"
                                    "Late=in the second [Main]\n"
                                    "[Last]\n"
                                    "End=no line end");
    struct Case {
        const char* section;
        const char* name;
        const char* expected;
    } cases[] = {
        {"Main", "Plain", "value"},              // CR LF line ends
        {"MAIN", "plain", "value"},              // names without regard to case
        {"Main", "Spaced", "padded value"},      // blanks trimmed around names and values
        {"  Main ", " Spaced", "padded value"},  // and around the names asked for
        {"Main", "Double", "  quoted  "},        // one pair of matching quotes stripped
        {"Main", "Single", "x"},
        {"Main", "Mixed", "\"x'"},               // quotes that do not match stay
        {"Main", "Nested", "\"x\""},             // only one pair
        {"Main", "Lone", "\""},
        {"Main", "Inline", "text ; not a comment"}, // no inline comments
        {"Main", "; Comment", "DEF"},            // comment lines hold no names
        {"Main", "Empty", ""},
        {"Main", "Twice", "first"},              // first match wins
        {"Main", "Equals", "a=b"},               // the first '=' splits
        {"Main", "NoEquals", "DEF"},
        {"Other", "Plain", "other"},             // section names trimmed
        {"Main", "Late", "DEF"},                 // the first section of a name wins
        {"Last", "End", "no line end"},
        {"", "Loose", "DEF"},                    // lines before the first section belong to none
        {"Main", "Missing", "DEF"},
        {"Missing", "Plain", "DEF"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Get(path, c.section, c.name), c.expected) << c.section << "/" << c.name;
}

TEST(IniReaderTest, CutToTheBufferAndCounted)
{
    std::string path = WriteFixture("cut.ini", std::string("[s]\nk=abcdefghij\nzero=ab\0cd\n", 28));
    unsigned count = 0;
    EXPECT_EQ(Get(path, "s", "k", "", 1024, &count), "abcdefghij");
    EXPECT_EQ(count, 10u);
    EXPECT_EQ(Get(path, "s", "k", "", 11, &count), "abcdefghij");
    EXPECT_EQ(Get(path, "s", "k", "", 5, &count), "abcd");
    EXPECT_EQ(count, 4u);
    EXPECT_EQ(Get(path, "s", "k", "", 1, &count), "");
    EXPECT_EQ(count, 0u);
    // A zero byte in the file ends the value: the count is that of the text delivered.
    EXPECT_EQ(Get(path, "s", "zero", "", 1024, &count), "ab");
    EXPECT_EQ(count, 2u);
    // The default is cut the same way.
    EXPECT_EQ(Get(path, "s", "none", "123456", 4, &count), "123");
    EXPECT_EQ(count, 3u);

    char untouched[4] = {'x', 'x', 'x', 'x'};
    EXPECT_EQ(PrivateProfileGetString("s", "k", "", untouched, 0, path), 0u);
    EXPECT_EQ(untouched[0], 'x');
}

TEST(IniReaderTest, MissingFileAndAliasedDefault)
{
    char buffer[64] = "built-in text";
    // The caller may hand its buffer as the default.
    unsigned n = PrivateProfileGetString("s", "k", buffer, buffer, sizeof buffer, "no-such-file.ini");
    EXPECT_STREQ(buffer, "built-in text");
    EXPECT_EQ(n, 13u);
    EXPECT_EQ(PrivateProfileGetString("s", "k", nullptr, buffer, sizeof buffer, "no-such-file.ini"), 0u);
    EXPECT_STREQ(buffer, "");
    // A folder where the file should be reads as missing.
    EXPECT_EQ(Get(std::filesystem::current_path().string(), "s", "k"), "DEF");
    // Null names find nothing.
    std::string path = WriteFixture("nulls.ini", "[s]\nk=v\n");
    EXPECT_EQ(Get(path, nullptr, "k"), "DEF");
    EXPECT_EQ(Get(path, "s", nullptr), "DEF");
}

TEST(IniReaderTest, FileNameResolvedWithoutRegardToCase)
{
    std::string path = WriteFixture("Folder/Strings.ini", "[s]\nk=found\n");
    std::string asked = std::filesystem::current_path().string() + "\\FOLDER\\strings.INI";
    EXPECT_EQ(Get(asked, "s", "k"), "found");
}

} // namespace
