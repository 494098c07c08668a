// The options and the journey position in the profile: what LoadOptions takes (and what it refuses),
// what SaveOptions writes and in which order, and the journey position of each game style.
#include "game/Game.h"
#include "game/GameOptions.h"
#include "game/Settings.h"
#include "platform/fs/AppFolder.h"
#include "platform/profile/RegistryProfile.h"
#include "screens/KeyNames.h"
#include "screens/ScoreBoard.h"
#include "screens/ScoreStorage.h"
#include "tests/game/OptionGlobals.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// A key code from 3 to 255 that the built-in table gives no name.
int Unnamed()
{
    // Fills the shared key-name table on first use, then returns the lowest code from 3 upward
    // with an empty name; 0 means every code is named, which the ASSERT_GT in the test that uses
    // it rejects.
    if (g_KeyNames.empty())
        FillKeyNames();
    for (int code = 3; code < 256; ++code)
        if (KeyName(code).empty())
            return code;
    return 0;
}

std::string FileText(const std::filesystem::path& path)
{
    // Binary mode keeps the profile's line endings as written, so the exact-text comparison sees
    // them.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

class GameSettings : public ::testing::Test
{
protected:
    // Gives each test its own folder, named by process id and test name, and empties it first so
    // nothing from an earlier run is read.
    void SetUp() override
    {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        folder = std::filesystem::temp_directory_path() /
                 ("velmora-gamesettings-" + std::to_string(::getpid()) + "-" + info->name());
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        FsSetAppFolder(folder.string());
        // Two tracks of journey points with x, y and score keys: track01 has s01=100, track02 has
        // s00=200 and s01=300, the scores the start and target checks below expect.
        std::ofstream(folder / "map.ini") << "[track01]\nx00=1\ny00=1\nx01=2\ny01=2\ns01=100\n"
                                           "[track02]\nx00=3\ny00=3\ns00=200\nx01=4\ny01=4\ns01=300\n";
        profile = folder / "profile.ini";
        SetSettingsProfilePath(profile.string());
        saved.Restore();
        // The start-up values.
        g_StartPos = 0, g_Colors = 4, g_Speed = 0, g_Players = 0, g_Music = 1, g_SoundFX = 1, g_FirstHint = 1;
        g_FirstTutor = 1, g_TutorPending = 1, g_PushPull = 0, g_FullScreen = 1;
        const int keys[4] = {'Z', 'X', 'C', 'V'};
        for (int c = 0; c < 4; ++c)
            g_KeyCodeColumn[c] = keys[c];
    }
    void TearDown() override
    {
        saved.Restore();
        SetSettingsProfilePath(std::string());
        FsSetAppFolder("");
        std::filesystem::remove_all(folder);
    }
    // An ASSERT inside this helper only leaves the helper, so the calling test goes on after a
    // failed write and its own checks fail instead.
    void Store(const char* section, const char* key, const std::string& value)
    {
        ASSERT_TRUE(RegistryProfile_t(profile.string()).WriteString(section, key, value));
    }

    OptionGlobals_t saved;
    std::filesystem::path folder, profile;
};

TEST_F(GameSettings, AnEmptyProfileKeepsTheStartUpValuesButForTheStartAndTheFirstHint)
{
    CGame game;
    game.OneTimeInit();
    game.LoadOptions();
    EXPECT_EQ(g_StartPos, -1);
    EXPECT_EQ(g_Speed, -1);
    EXPECT_EQ(g_FirstHint, 0);
    EXPECT_EQ(g_FirstTutor, 1);
    EXPECT_EQ(g_TutorPending, 1);
    EXPECT_EQ(g_Colors, 4);
    EXPECT_EQ(g_Players, 0);
    EXPECT_EQ(g_Music, 1);
    EXPECT_EQ(g_SoundFX, 1);
    EXPECT_EQ(g_PushPull, 0);
    EXPECT_EQ(g_FullScreen, 1);
    EXPECT_EQ(g_KeyCodeColumn[1], 'X');
    // The position settles on the journey's first point.
    EXPECT_EQ(game.m_DeskMap.m_nTrack, 1);
    EXPECT_EQ(game.m_DeskMap.m_nPoint, 0);
}

TEST_F(GameSettings, StoredValuesAreTakenOrRefused)
{
    ASSERT_GT(Unnamed(), 2);
    struct Case
    {
        const char* key;
        std::string stored;
        int* global;
        int expected;
    };
    // Read from the table: a stored StartPos n from 0 up comes back as -(n+1), 2 giving -3 and 9
    // giving -10, while a negative one stands; Speed 7 (from "7x") becomes -8 and refused speeds
    // fall to -1; a refused key code keeps the start-up key.
    const Case cases[] = {
        {"StartPos", "2", &g_StartPos, -3},  {"StartPos", "-3", &g_StartPos, -3}, {"StartPos", "9", &g_StartPos, -10},
        {"Speed", "50", &g_Speed, -1},       {"Speed", "-11", &g_Speed, -1},      {"Speed", "7x", &g_Speed, -8},
        {"PushPull", "7", &g_PushPull, 0},   {"PushPull", "-2", &g_PushPull, -2}, {"Music", "-3", &g_Music, 1},
        {"Music", "0", &g_Music, 0},         {"SoundFX", "2", &g_SoundFX, 1},     {"FullScreen", "-1", &g_FullScreen, 1},
        {"FullScreen", "0", &g_FullScreen, 0}, {"Players", "2", &g_Players, 2},   {"FirstHint", "1", &g_FirstHint, 0},
        {"FirstTutor", "0", &g_FirstTutor, 0}, {"Music", "99999999999", &g_Music, 0},
        {"KeyCodeColumn2", "2", &g_KeyCodeColumn[1], 'X'}, {"KeyCodeColumn2", "256", &g_KeyCodeColumn[1], 'X'},
        {"KeyCodeColumn2", "0", &g_KeyCodeColumn[1], 'X'},  {"KeyCodeColumn2", "65", &g_KeyCodeColumn[1], 'A'},
        {"KeyCodeColumn4", "49", &g_KeyCodeColumn[3], '1'}, {"KeyCodeColumn1", "-90", &g_KeyCodeColumn[0], 'Z'},
        {"KeyCodeColumn2", std::to_string(Unnamed()), &g_KeyCodeColumn[1], 'X'},
    };
    // Each case starts from no profile and fresh start-up values, so one stored key cannot leak
    // into the next case.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + "=" + c.stored);
        std::filesystem::remove(profile);
        // SetUp runs again inside the test, removing and recreating the folder and resetting the
        // globals.
        SetUp();
        Store("Korvel\\Options", c.key, c.stored);
        CGame game;
        game.LoadOptions();
        EXPECT_EQ(*c.global, c.expected);
        // Whatever was stored, the load leaves TutorPending equal to FirstTutor.
        EXPECT_EQ(g_TutorPending, g_FirstTutor);
    }
}

TEST_F(GameSettings, SaveWritesTheFourteenOptionsInOrderThenThePosition)
{
    // Values away from the start-up ones show which globals Save reads; key codes are written as
    // decimal numbers, 'A' as 65.
    g_StartPos = -3;
    g_Music = -2;
    g_PushPull = 0;
    g_KeyCodeColumn[2] = 'A';
    {
        CGame game;
        game.OneTimeInit();
        game.m_DeskMap.m_nTrack = 2;
        game.m_DeskMap.m_nPoint = 1;
        // Saved inside a scope so the first game is gone before the second one loads the file.
        game.SaveOptions();
    }
    EXPECT_EQ(FileText(profile), "[Korvel\\Options]\nStartPos=-3\nColors=4\nSpeed=0\nPlayers=0\nMusic=-2\nSoundFX=1\n"
                                 "FirstHint=1\nFirstTutor=1\nPushPull=0\nKeyCodeColumn1=90\nKeyCodeColumn2=88\n"
                                 "KeyCodeColumn3=65\nKeyCodeColumn4=86\nFullScreen=1\n\n"
                                 "[Korvel\\Map]\ni=2\nj=1\n");

    // A fresh game reads back what the first wrote (the start position stays pending).
    g_StartPos = 0;
    g_Music = 1;
    g_KeyCodeColumn[2] = 'C';
    CGame again;
    again.OneTimeInit();
    again.LoadOptions();
    EXPECT_EQ(g_StartPos, -3);
    EXPECT_EQ(g_Music, -2);
    EXPECT_EQ(again.m_DeskMap.m_nTrack, 2);
    EXPECT_EQ(again.m_DeskMap.m_nPoint, 1);
    // Track 2, point 1 takes its start score from s01 in track02, 300.
    EXPECT_EQ(again.m_DeskMap.m_dStartScore, 300.0);
}

TEST_F(GameSettings, EachGameStyleKeepsItsOwnJourney)
{
    // Map holds the position of styles 0 and -1, MapJ that of styles 1 and -2; each section is
    // read under the style set just before LoadMapPosition.
    Store("Korvel\\Map", "i", "2");
    Store("Korvel\\Map", "j", "0");
    Store("Korvel\\MapJ", "i", "1");
    Store("Korvel\\MapJ", "j", "1");
    CGame game;
    game.OneTimeInit();
    for (int style : {0, -1, 1, -2}) {
        SCOPED_TRACE(style);
        g_PushPull = style;
        game.LoadMapPosition();
        const bool spread = style == 1 || style == -2;
        EXPECT_EQ(game.m_DeskMap.m_nTrack, spread ? 1 : 2);
        EXPECT_EQ(game.m_DeskMap.m_nPoint, spread ? 1 : 0);
        // The start score is the point's s value and the target the next point's: track01 point 1
        // gives 100 and 200 (track02's s00), track02 point 0 gives 200 and 300.
        EXPECT_EQ(game.m_DeskMap.m_dStartScore, spread ? 100.0 : 200.0);
        EXPECT_EQ(game.m_DeskMap.m_dTarget, spread ? 200.0 : 300.0);
    }
    // Settling wrote each position back to its own section.
    RegistryProfile_t stored(profile.string());
    EXPECT_EQ(stored.GetString("Korvel\\MapJ", "i"), "1");
    EXPECT_EQ(stored.GetString("Korvel\\Map", "i"), "2");
}

TEST_F(GameSettings, TheStoredStylesHighScoresSurviveARestartAndANewEntry)
{
    using Rows = std::vector<std::string>;
    struct Table
    {
        int style;
        Rows names, scores;
        std::string lastName;
    };
    const Table collect{0, {"Ann", "Bob", "", "", "", "", "", "", "", ""},
                        {"900", "800", "", "", "", "", "", "", "", ""}, "Ann"};
    const Table spread{1, {"Cy", "Di", "", "", "", "", "", "", "", ""}, {"500", "300", "", "", "", "", "", "", "", ""},
                       "Cy"};
    // What an earlier run left: both tables, and Spread Gems as the style.
    for (const Table* table : {&collect, &spread}) {
        // SaveScoreTable writes to the table of the current g_PushPull, so the style is set before
        // each save.
        g_PushPull = table->style;
        SaveScoreTable(table->names, table->scores, table->lastName);
    }
    Store("Korvel\\Options", "PushPull", "1");

    // The restart: the board is built at the set-up, on the start-up style; the options come after.
    g_PushPull = 0;
    CGame game;
    game.OneTimeInit();
    game.LoadOptions();
    // OneTimeInit built the board on style 0; finding the Spread rows here shows LoadOptions made
    // the board read the table of the loaded style.
    ASSERT_NE(g_pScoreBoard, nullptr);
    EXPECT_EQ(g_pScoreBoard->m_arrNames, spread.names);
    EXPECT_EQ(g_pScoreBoard->m_arrScores, spread.scores);
    EXPECT_EQ(g_pScoreBoard->m_strName, spread.lastName);

    // A quick game's 400 takes place 2 of the Spread table; the other table is not touched.
    g_pScoreBoard->AddScore(400);
    // 400 falls between 500 and 300, so the new entry is selected at index 1.
    ASSERT_EQ(g_pScoreBoard->m_nSelected, 1);
    std::string name = "Eve";
    // Entering the name at row 1 shifts Di down one place and makes Eve the last name.
    g_pScoreBoard->OnTextEntered(1, &name);
    const Table spreadAfter{1, {"Cy", "Eve", "Di", "", "", "", "", "", "", ""},
                            {"500", "400", "300", "", "", "", "", "", "", ""}, "Eve"};
    // Each table is loaded back under its own style, showing the Spread save did not write over
    // the collect table.
    for (const Table* table : {&spreadAfter, &collect}) {
        SCOPED_TRACE(table->style);
        g_PushPull = table->style;
        Rows names, scores;
        std::string lastName;
        LoadScoreTable(names, scores, lastName);
        EXPECT_EQ(names, table->names);
        EXPECT_EQ(scores, table->scores);
        EXPECT_EQ(lastName, table->lastName);
    }
}

} // namespace
