/*
 * Checks RegistryProfile_t, which keeps string and integer values in sections of an ini file. The
 * tests cover its default location, round trips with names matched regardless of case, removal,
 * edits that keep the file's layout, and strict integer reads. They also check that a refused or
 * failed write leaves the file as it was; each test starts from an emptied scratch folder.
 */
#include "platform/profile/RegistryProfile.h"

#include "ProfileFixture.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

namespace stdfs = std::filesystem;

class RegistryProfileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder = stdfs::current_path() / "registry";
        stdfs::remove_all(folder);
        path = (folder / "Quarnefel" / "Velmora.ini").string();
    }
    void TearDown() override { stdfs::remove_all(folder); }

    stdfs::path folder;
    std::string path;
};

TEST_F(RegistryProfileTest, DefaultPathFollowsXdgConfigHome)
{
    const char* saved = std::getenv("XDG_CONFIG_HOME");
    // Copied because a later setenv may invalidate the pointer getenv returned.
    std::string keep = saved ? saved : "";
    setenv("XDG_CONFIG_HOME", "/cfg/home", 1);
    EXPECT_EQ(RegistryProfile_t::DefaultPath("Quarnefel", "Velmora"), "/cfg/home/Quarnefel/Velmora.ini");
    setenv("HOME", "/home/player", 1);
    // An empty or relative XDG_CONFIG_HOME is passed over for HOME plus .config, as both checks
    // below expect.
    setenv("XDG_CONFIG_HOME", "", 1);
    EXPECT_EQ(RegistryProfile_t::DefaultPath("Quarnefel", "Velmora"), "/home/player/.config/Quarnefel/Velmora.ini");
    setenv("XDG_CONFIG_HOME", "relative", 1);
    EXPECT_EQ(RegistryProfile_t::DefaultPath("Quarnefel", "Velmora"), "/home/player/.config/Quarnefel/Velmora.ini");
    if (saved)
        setenv("XDG_CONFIG_HOME", keep.c_str(), 1);
    else
        unsetenv("XDG_CONFIG_HOME");
}

TEST_F(RegistryProfileTest, RoundTripKeepsEveryByteButLineFeed)
{
    RegistryProfile_t profile(path);
    EXPECT_EQ(profile.GetString("Options", "Music", "none"), "none"); // no file, no folder yet

    // 255 bytes: each of 0 to 255 except the line feed, with NUL and CR among them.
    std::string everyByte;
    for (int c = 0; c < 256; ++c) {
        if (c != '\n')
            everyByte += static_cast<char>(c);
    }
    // Values at the edges of ini syntax: spaces and tabs at either end, quotes, CR at either end,
    // '=' inside, a comment and a section lookalike, and a UTF-8 byte order mark in front.
    const std::string values[] = {
        everyByte,   "",        " ",       "  padded  ", "\tTab\t", "\"quoted\"", "'single'", "\"",
        "'", "x\"",  "ends in CR\r", "\rstarts with CR", "a=b=c", "; not a comment", "[not a section]",
        "\xEF\xBB\xBF" "mark",
    };
    int i = 0;
    for (const std::string& v : values) {
        std::string name = "Value" + std::to_string(i++);
        ASSERT_TRUE(profile.WriteString("scorePush\\score01", name, v)) << profile.GetLastError();
    }
    RegistryProfile_t other(path); // a second object on the same file sees the same values
    i = 0;
    for (const std::string& v : values) {
        std::string name = "value" + std::to_string(i++);
        // Section and key names are read back in other case, so they must match without regard to
        // case.
        EXPECT_EQ(other.GetString("SCOREPUSH\\Score01", name, "missing"), v) << name;
    }
    // "scorePush" alone is another section: the backslash does not make a parent.
    EXPECT_EQ(other.GetString("scorePush", "Value0", "missing"), "missing");

    std::string lineFeed = "two\nlines";
    // All three are refused (a line feed in a value, ']' in a section name, '=' in a key name),
    // and nothing is stored, as the read below shows.
    EXPECT_FALSE(profile.WriteString("s", "k", lineFeed));
    EXPECT_FALSE(profile.WriteString("bad]section", "k", std::string("v")));
    EXPECT_FALSE(profile.WriteString("s", "bad=name", std::string("v")));
    EXPECT_EQ(profile.GetString("s", "k", "missing"), "missing");
}

TEST_F(RegistryProfileTest, SectionsNamesAndRemoval)
{
    RegistryProfile_t profile(path);
    ASSERT_TRUE(profile.WriteInt("Korvel\\Options", "FullScreen", 1));
    ASSERT_TRUE(profile.WriteInt("Options", "Music", -2));
    ASSERT_TRUE(profile.WriteString("options", "MUSIC", "1")); // same name in other case: replaced, spelling kept
    ASSERT_TRUE(profile.WriteString(std::string("Options"), std::string("Style"), std::string("Push")));
    // Sections stand in order of first write, split by a blank line, and the replaced key keeps
    // its first spelling.
    EXPECT_EQ(ReadFixture(path), "[Korvel\\Options]\nFullScreen=1\n\n[Options]\nMusic=1\nStyle=Push\n");

    // A null value removes one key; a null key below removes the whole section, found without
    // regard to case.
    EXPECT_TRUE(profile.WriteString("Options", "Music", nullptr));
    EXPECT_EQ(profile.GetInt("Options", "Music", 7), 7);
    EXPECT_TRUE(profile.WriteString("Options", "Music", nullptr)); // nothing to remove
    EXPECT_TRUE(profile.WriteString("KORVEL\\OPTIONS", nullptr, nullptr));
    EXPECT_EQ(profile.GetInt("Korvel\\Options", "FullScreen", 5), 5);
    EXPECT_EQ(ReadFixture(path), "[Options]\nStyle=Push\n");
}

TEST_F(RegistryProfileTest, EditsKeepCommentsAndOrder)
{
    // The new key goes after A, before the blank line and B's comment, with CRLF kept; X replaces
    // x's value but not its spelling.
    WriteFixture("registry/Quarnefel/Velmora.ini",
                 "; written by hand\r\n[Options]\r\nA=1\r\n\r\n; keys of B\r\n[B]\r\nx=2\r\n");
    RegistryProfile_t profile(path);
    ASSERT_TRUE(profile.WriteString(std::string("options"), std::string("New"), std::string("n")));
    ASSERT_TRUE(profile.WriteInt("B", "X", 3));
    EXPECT_EQ(ReadFixture(path), "; written by hand\r\n[Options]\r\nA=1\r\nNew=n\r\n\r\n; keys of B\r\n[B]\r\nx=3\r\n");
}

TEST_F(RegistryProfileTest, IntegersReadStrictly)
{
    // With default 99, spaces round a number and a '+' are allowed. Trailing letters, an empty or
    // non-numeric value, or one past the 32-bit int range give the default.
    WriteFixture("registry/Quarnefel/Velmora.ini",
                 "[n]\na=42\nb=-7\nc= 13 \nd=12abc\ne=abc\nf=\ng=2147483647\nh=2147483648\ni=-2147483649\nj=+5\n");
    RegistryProfile_t profile(path);
    struct Case {
        const char* name;
        int expected;
    } cases[] = {{"a", 42}, {"b", -7}, {"c", 13}, {"d", 99}, {"e", 99}, {"f", 99},
                 {"g", 2147483647}, {"h", 99}, {"i", 99}, {"j", 5}, {"missing", 99}};
    for (const Case& c : cases)
        EXPECT_EQ(profile.GetInt("n", c.name, 99), c.expected) << c.name;
}

TEST_F(RegistryProfileTest, FailedWriteLeavesTheOldFileWhole)
{
    RegistryProfile_t profile(path);
    ASSERT_TRUE(profile.WriteString(std::string("Options"), std::string("Keep"), std::string("old value")));
    std::string before = ReadFixture(path);

    // Let no file grow past a few bytes: the temporary file cannot be written, even by root.
    bool written = true;
    {
        // The 16-byte default keeps the 4096-byte value out of the temporary file; the block lifts
        // the limit before any check.
        const FileSizeLimit_t limit;
        ASSERT_TRUE(limit.IsSet());
        written = profile.WriteString(std::string("Options"), std::string("Big"), std::string(4096, 'x'));
    }

    EXPECT_FALSE(written);
    EXPECT_NE(profile.GetLastError().find("Velmora.ini"), std::string::npos) << profile.GetLastError();
    EXPECT_EQ(ReadFixture(path), before);
    // Only the profile may remain: a temporary file left behind would make two entries.
    EXPECT_EQ(std::distance(stdfs::directory_iterator(folder / "Quarnefel"), stdfs::directory_iterator()), 1)
        << "the temporary file was left behind";
}

TEST_F(RegistryProfileTest, UnreadableFileIsNeverOverwritten)
{
    // A folder in place of the file: reading fails, so writing must not replace it.
    stdfs::create_directories(path);
    RegistryProfile_t profile(path);
    // Reading a folder fails: the default comes back and an error is recorded.
    EXPECT_EQ(profile.GetString("s", "k", "def"), "def");
    EXPECT_FALSE(profile.GetLastError().empty());
    EXPECT_FALSE(profile.WriteString(std::string("s"), std::string("k"), std::string("v")));
    EXPECT_TRUE(stdfs::is_directory(path));
}

} // namespace
