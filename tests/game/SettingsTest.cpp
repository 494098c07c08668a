#include "game/Settings.h"

#include "core/ConsoleLog.h"
#include "platform/profile/RegistryProfile.h"
#include "screens/ScoreStorage.h"
#include "tests/platform/profile/ProfileFixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

std::vector<std::pair<MsgLevel_e, std::string>> g_logged;
std::vector<std::string> g_told; // the failed saves shown to the player

std::string FileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

class Settings : public ::testing::Test {
protected:
    void SetUp() override
    {
        profile = (std::filesystem::current_path() / "settings-profile.ini").string();
        std::filesystem::remove_all(profile);
        SetSettingsProfilePath(profile);
        g_logged.clear();
        ConsoleSetSpy([](MsgLevel_e level, const char* text) { g_logged.emplace_back(level, text); });
    }
    void TearDown() override
    {
        ConsoleSetSpy(nullptr);
        SetSettingsSaveFailureHandler(nullptr);
        g_told.clear();
        SetSettingsProfilePath(std::string());
        std::filesystem::remove_all(profile);
    }
    std::string profile;
};

TEST(SettingsSectionTest, PrefixIsTheFileNameBeforeItsFirstDot)
{
    const struct {
        const char* path;
        const char* section;
    } cases[] = {
        {"/opt/velmora/scorePush.ini", "scorePush\\score01"},
        {"C:\\Games\\Velmora\\Korvel.ini", "Korvel\\score01"},
        {"/opt/v.1\\mixed/scorePull.ini", "scorePull\\score01"},
        {"/opt/velmora/archive.tar.gz", "archive\\score01"},
        {"/opt/velmora.d/Korvel", "\\score01"},
        {"scorePush.ini", "scorePush\\score01"},
        {"", "\\score01"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SettingsSection("score01", c.path), c.section) << c.path;
}

TEST_F(Settings, WrittenValueIsReadBackUnderItsPrefixedSection)
{
    EXPECT_TRUE(WriteSetting("score01", "name", "Ann Lee", "/anywhere/scorePush.ini"));
    EXPECT_TRUE(WriteSetting("score01", "score", "", "/elsewhere/scorePush.ini"));

    EXPECT_EQ(RegistryProfile_t(profile).GetString("scorePush\\score01", "name"), "Ann Lee");
    EXPECT_EQ(ReadSetting("SCORE01", "Name", "x", nullptr, 0, "/other/scorepush.ini"), "Ann Lee");
    // Stored empty is not missing: the default is not taken.
    EXPECT_EQ(ReadSetting("score01", "score", "x", nullptr, 0, "/a/scorePush.ini"), "");
    // The other table's prefix does not see it.
    EXPECT_EQ(ReadSetting("score01", "name", "none", nullptr, 0, "/a/scorePull.ini"), "none");
    EXPECT_TRUE(g_logged.empty());
}

TEST_F(Settings, ReadCopiesAtMostSizeLessOneBytesButReturnsTheWholeValue)
{
    ASSERT_TRUE(WriteSetting("s", "k", "abcdef", "/p/t.ini"));
    char buffer[8];
    std::fill(std::begin(buffer), std::end(buffer), '#');

    EXPECT_EQ(ReadSetting("s", "k", "", buffer, 4, "/p/t.ini"), "abcdef");
    EXPECT_STREQ(buffer, "abc");
    EXPECT_EQ(buffer[4], '#');

    EXPECT_EQ(ReadSetting("s", "missing", "dflt", buffer, 8, "/p/t.ini"), "dflt");
    EXPECT_STREQ(buffer, "dflt");

    EXPECT_EQ(ReadSetting("s", "k", "", buffer, 1, "/p/t.ini"), "abcdef");
    EXPECT_STREQ(buffer, "");
    // No room at all: nothing is written.
    buffer[0] = '#';
    EXPECT_EQ(ReadSetting("s", "k", "", buffer, 0, "/p/t.ini"), "abcdef");
    EXPECT_EQ(buffer[0], '#');
}

TEST_F(Settings, FailedWriteKeepsTheOldFileAndWarnsOnceWithTheReason)
{
    ASSERT_TRUE(WriteSetting("lastname", "name", "Ann", "/p/scorePush.ini"));
    const std::string before = FileBytes(profile);

    // A line feed cannot be stored in the profile.
    EXPECT_FALSE(WriteSetting("lastname", "name", "two\nlines", "/p/scorePush.ini"));

    EXPECT_EQ(FileBytes(profile), before);
    ASSERT_EQ(g_logged.size(), 1u);
    EXPECT_EQ(g_logged[0].first, MsgWarning);
    EXPECT_NE(g_logged[0].second.find(profile), std::string::npos) << g_logged[0].second;
}

TEST_F(Settings, UnreadableProfileGivesDefaultsIsReportedOnceAndIsNotOverwritten)
{
    // A folder where the profile file should be cannot be read as one.
    std::filesystem::create_directories(profile);

    EXPECT_EQ(ReadSetting("s", "k", "dflt", nullptr, 0, "/p/t.ini"), "dflt");
    EXPECT_EQ(ReadSetting("s", "k", "dflt", nullptr, 0, "/p/t.ini"), "dflt");
    EXPECT_EQ(g_logged.size(), 1u);

    EXPECT_FALSE(WriteSetting("s", "k", "v", "/p/t.ini"));
    EXPECT_TRUE(std::filesystem::is_directory(profile));
}

// A save that fails says so in the log every time, even for the reason the last one gave; a save whose
// writes and commit fail alike says so once, naming what it stores.
TEST_F(Settings, EveryFailedSaveIsLoggedOnceWithWhatItStores)
{
    const std::filesystem::path blocker = std::filesystem::current_path() / "settings-blocker";
    const auto saveOptions = [](const char* music) {
        CSettingsSave save("The options");
        WriteSetting("Options", "Music", music, "/p/Korvel.ini");
        WriteSetting("Options", "Speed", "2", "/p/Korvel.ini");
        return save.Commit();
    };
    const struct {
        const char* cause;
        bool fullDisk;       // as on a full disk, else a file stands where the profile's folder should be made
        const char* changes; // the Music value of each of three saves: the same three times, or changing
        const char* reason;
    } cases[] = {
        {"folder cannot be made, same save", false, "111", "Not a directory"},
        {"full disk, changing values", true, "010", "File too large"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cause);
        g_logged.clear();
        std::filesystem::remove_all(blocker);
        if (c.fullDisk) {
            SetSettingsProfilePath(profile);
            ASSERT_TRUE(saveOptions("1"));
        } else {
            std::ofstream(blocker) << "x";
            SetSettingsProfilePath((blocker / "Quarnefel" / "Velmora.ini").string());
        }
        {
            std::optional<FileSizeLimit_t> full;
            if (c.fullDisk)
                full.emplace();
            for (int save = 0; save < 3; ++save)
                EXPECT_FALSE(saveOptions(std::string(1, c.changes[save]).c_str()));
        }
        ASSERT_EQ(g_logged.size(), 3u);
        for (const auto& [level, line] : g_logged) {
            EXPECT_EQ(level, MsgWarning);
            EXPECT_EQ(line.rfind("The options cannot be saved: ", 0), 0u) << line;
            EXPECT_NE(line.find(c.reason), std::string::npos) << line;
        }
    }
    // A write outside a save is a save of its own.
    g_logged.clear();
    std::ofstream(blocker) << "x";
    SetSettingsProfilePath((blocker / "Quarnefel" / "Velmora.ini").string());
    EXPECT_FALSE(WriteSetting("Map", "i", "1", "/p/Korvel.ini"));
    EXPECT_FALSE(WriteSetting("Map", "i", "1", "/p/Korvel.ini"));
    EXPECT_EQ(g_logged.size(), 2u);
    std::filesystem::remove_all(blocker);
}

TEST_F(Settings, TheFirstFailedSaveIsShownOnceLaterOnesAreLoggedAndTheProfileStaysWhole)
{
    SetSettingsSaveFailureHandler([](const std::string& reason) { g_told.push_back(reason); });
    const std::vector<std::string> names{"Ann"}, scores{"120"};
    ASSERT_TRUE(SaveScoreTable(names, scores, "Ann"));
    std::string before = FileBytes(profile);
    const auto saveOptions = [](const char* music) {
        CSettingsSave save;
        WriteSetting("Options", "Music", music, "/p/Korvel.ini");
        WriteSetting("Options", "Speed", "3", "/p/Korvel.ini");
        return save.Commit();
    };
    {
        // Two saves, a score table and the options, fail as on a full disk: each says so to its caller,
        // the player is told once, with the file and the reason, and the profile keeps what it had.
        const FileSizeLimit_t full;
        ASSERT_TRUE(full.IsSet());
        EXPECT_FALSE(SaveScoreTable({"Ann", "Bob"}, {"300", "120"}, "Bob"));
        EXPECT_FALSE(saveOptions("0"));
    }
    ASSERT_EQ(g_told.size(), 1u);
    EXPECT_NE(g_told[0].find(profile), std::string::npos) << g_told[0];
    EXPECT_NE(g_told[0].find("File too large"), std::string::npos) << g_told[0];
    // The second failure, for the same reason, goes to the log.
    ASSERT_EQ(g_logged.size(), 1u);
    EXPECT_EQ(g_logged[0].first, MsgWarning);
    EXPECT_NE(g_logged[0].second.find("File too large"), std::string::npos) << g_logged[0].second;
    EXPECT_EQ(FileBytes(profile), before);

    // After a save that went through, a later failure goes to the log only.
    EXPECT_TRUE(saveOptions("1"));
    before = FileBytes(profile);
    {
        const FileSizeLimit_t full;
        EXPECT_FALSE(saveOptions("0"));
    }
    EXPECT_EQ(g_told.size(), 1u);
    ASSERT_EQ(g_logged.size(), 2u);
    EXPECT_EQ(g_logged[1].first, MsgWarning);
    EXPECT_NE(g_logged[1].second.find("File too large"), std::string::npos) << g_logged[1].second;
    EXPECT_EQ(FileBytes(profile), before);
    // No temporary file is left.
    for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(profile).parent_path()))
        EXPECT_NE(entry.path().filename().string().rfind("settings-profile.ini.", 0), 0u) << entry.path();
}

TEST_F(Settings, ASaveWithAValueThatCannotBeStoredIsNotWhole)
{
    CSettingsSave save;
    EXPECT_TRUE(WriteSetting("lastname", "name", "Ann", "/p/scorePush.ini"));
    EXPECT_FALSE(WriteSetting("score01", "name", "two\nlines", "/p/scorePush.ini"));
    EXPECT_FALSE(save.Commit());
    EXPECT_FALSE(save.Commit());
    // The rest of it is stored.
    EXPECT_EQ(ReadSetting("lastname", "name", "", nullptr, 0, "/p/scorePush.ini"), "Ann");
}

TEST_F(Settings, WithoutAProfileReadsGiveDefaultsAndWritesFail)
{
    SetSettingsProfilePath(std::string());
    char buffer[8];
    EXPECT_EQ(ReadSetting("s", "k", "dflt", buffer, 8, "/p/t.ini"), "dflt");
    EXPECT_STREQ(buffer, "dflt");
    EXPECT_FALSE(WriteSetting("s", "k", "v", "/p/t.ini"));
    EXPECT_EQ(g_logged.size(), 1u);
    EXPECT_FALSE(std::filesystem::exists(profile));
}


TEST_F(Settings, IntegersAreReadAsTheirLeadingNumber)
{
    const struct {
        const char* stored; // null: nothing stored
        int value;
    } cases[] = {
        {nullptr, 7}, {"12abc", 12}, {"abc", 0}, {" -3", -3}, {"", 0}, {"+5", 5},
        {"-2147483648", -2147483647 - 1}, {"2147483647", 2147483647},
        // Beyond 32 bits: 0, and a warning.
        {"2147483648", 0}, {"99999999999", 0}, {"-99999999999999999999999", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored ? c.stored : "(none)");
        std::filesystem::remove_all(profile);
        if (c.stored) {
            ASSERT_TRUE(WriteSetting("Options", "Speed", c.stored, "/opt/velmora/Korvel.ini"));
        }
        g_logged.clear();
        EXPECT_EQ(ReadSettingInt("Options", "Speed", 7, "/opt/velmora/Korvel.ini"), c.value);
        const bool tooLarge = c.stored && c.value == 0 && std::string(c.stored).size() > 9;
        EXPECT_EQ(g_logged.size(), tooLarge ? 1u : 0u);
    }
}

} // namespace
