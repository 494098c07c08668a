/*
 * Saves and loads the score table in the settings profile, with one table for each style. Options
 * 0 and -1 use the sections under "scorePush", 1 and -2 use "scorePull", and a value such as 7
 * falls back to the Push table. Each place from score01 to score10 holds a name and a score code
 * that decodes only with that name, and "lastname" holds the current name. The fixture points the
 * settings at a fresh file in the working directory and restores g_PushPull afterwards. Loading
 * always yields ten places, and a code that fails to decode loads as a free place whose name is
 * kept.
 */
#include "screens/ScoreStorage.h"

#include "core/AppFolder.h"
#include "game/GameOptions.h"
#include "game/Settings.h"
#include "platform/profile/RegistryProfile.h"
#include "screens/ScoreCode.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

using Rows = std::vector<std::string>;

class ScoreStorage : public ::testing::Test {
protected:
    void SetUp() override
    {
        saved = g_PushPull;
        path = (std::filesystem::current_path() / "scores-profile.ini").string();
        std::filesystem::remove(path);
        // The tests read this same file back through Profile() to check what SaveScoreTable wrote.
        SetSettingsProfilePath(path);
    }
    void TearDown() override
    {
        SetSettingsProfilePath(std::string());
        std::filesystem::remove(path);
        g_PushPull = saved;
    }
    // Each call builds a new reader, so it sees the file as it stands at that moment.
    RegistryProfile_t Profile() const { return RegistryProfile_t(path); }

    int saved = 0;
    std::string path;
};

TEST_F(ScoreStorage, SettingsPathNamesTheStyleBesideTheProgram)
{
    // The table file name carries the style word and sits in the application folder.
    EXPECT_EQ(ScoreSettingsPath(0), GetAppFolder() + "scorePush.ini");
    EXPECT_EQ(ScoreSettingsPath(1), GetAppFolder() + "scorePull.ini");
}

TEST_F(ScoreStorage, FirstRunGivesTenFreePlacesAndNoName)
{
    // names starts with one entry, which shows that loading replaces the rows instead of appending
    // to them.
    Rows names{"old"}, scores;
    std::string name;
    LoadScoreTable(names, scores, name);
    EXPECT_EQ(names, Rows(10));
    EXPECT_EQ(scores, Rows(10));
    // With no lastname stored, the name stays empty.
    EXPECT_EQ(name, "");
}

TEST_F(ScoreStorage, EachStyleSavesAndLoadsItsOwnTable)
{
    const Rows pushNames{"Ann", "", "Bob", "", "", "", "", "", "", "Zed"};
    // A 15-digit score and a score of 0 must both survive encoding.
    const Rows pushScores{"999999999999999", "", "120", "", "", "", "", "", "", "0"};
    const Rows pullNames{"Cy", "Di", "", "", "", "", "", "", "", ""};
    const Rows pullScores{"5", "4", "", "", "", "", "", "", "", ""};

    // The two values of a style behave alike: one saves, the other loads.
    g_PushPull = 0;
    SaveScoreTable(pushNames, pushScores, "Ann");
    g_PushPull = -2;
    SaveScoreTable(pullNames, pullScores, "Cy");

    const RegistryProfile_t profile = Profile();
    EXPECT_EQ(profile.GetString("scorePush\\lastname", "name"), "Ann");
    EXPECT_EQ(profile.GetString("scorePull\\lastname", "name"), "Cy");
    EXPECT_EQ(profile.GetString("scorePush\\score03", "name"), "Bob");
    // The score is stored as a 20-character code, not as its digits.
    EXPECT_EQ(profile.GetString("scorePush\\score03", "score").size(), 20u);
    // Empty results, even with "missing" as the fallback, show that free places are written with
    // empty values.
    EXPECT_EQ(profile.GetString("scorePush\\score02", "score", "missing"), "");
    EXPECT_EQ(profile.GetString("scorePull\\score10", "name", "missing"), "");

    Rows names, scores;
    std::string name;
    // -1 loads the table that was saved under 0.
    g_PushPull = -1;
    LoadScoreTable(names, scores, name);
    EXPECT_EQ(names, pushNames);
    EXPECT_EQ(scores, pushScores);
    EXPECT_EQ(name, "Ann");

    // A name already held stays across a change of style.
    g_PushPull = 1;
    LoadScoreTable(names, scores, name);
    EXPECT_EQ(names, pullNames);
    EXPECT_EQ(scores, pullScores);
    EXPECT_EQ(name, "Ann");
}

// Eve's place holds a code made for the name abc, so it fails to decode and loads with an empty
// score. The abc place decodes to 120.
TEST_F(ScoreStorage, PlaceWithAnInvalidCodeKeepsItsNameAndIsWrittenBackFree)
{
    g_PushPull = 0;
    RegistryProfile_t profile = Profile();
    ASSERT_TRUE(profile.WriteString("scorePush\\score01", "name", "Eve"));
    ASSERT_TRUE(profile.WriteString("scorePush\\score01", "score", "B0519240K716N637O8NJ")); // made for abc
    ASSERT_TRUE(profile.WriteString("scorePush\\score02", "name", "abc"));
    ASSERT_TRUE(profile.WriteString("scorePush\\score02", "score", "B0519240K716N637O8NJ"));

    Rows names, scores;
    std::string name;
    LoadScoreTable(names, scores, name);
    EXPECT_EQ(names[0], "Eve");
    EXPECT_EQ(scores[0], "");
    EXPECT_EQ(names[1], "abc");
    EXPECT_EQ(scores[1], "120");

    // Saving writes Eve's place back as free, and it re-encodes abc's score; the new code is
    // checked by decoding it, not by its characters.
    SaveScoreTable(names, scores, name);
    EXPECT_EQ(profile.GetString("scorePush\\score01", "name"), "Eve");
    EXPECT_EQ(profile.GetString("scorePush\\score01", "score", "missing"), "");
    EXPECT_EQ(DecodeScore("abc", profile.GetString("scorePush\\score02", "score")), "120");
}

TEST_F(ScoreStorage, EmptyCurrentNameNeverOverwritesTheLastName)
{
    g_PushPull = 0;
    ASSERT_TRUE(Profile().WriteString("scorePush\\lastname", "name", "Ann"));
    // An empty current name skips the lastname write, so "Ann" stays.
    SaveScoreTable(Rows(10), Rows(10), "");
    EXPECT_EQ(Profile().GetString("scorePush\\lastname", "name"), "Ann");
}

TEST_F(ScoreStorage, ValuesAreReadUpTo99CharactersAndShortTablesSaveFreePlaces)
{
    g_PushPull = 0;
    ASSERT_TRUE(Profile().WriteString("scorePush\\lastname", "name", std::string(150, 'n')));
    ASSERT_TRUE(Profile().WriteString("scorePush\\score04", "name", std::string(120, 'x')));

    Rows names, scores;
    std::string name;
    LoadScoreTable(names, scores, name);
    // Values longer than 99 characters come back cut to 99, for both the last name and a place's
    // name.
    EXPECT_EQ(name, std::string(99, 'n'));
    EXPECT_EQ(names[3], std::string(99, 'x'));

    // A board that never loaded a table writes ten free places.
    SaveScoreTable(Rows{"Ann"}, Rows{"7"}, "");
    Rows names2, scores2;
    LoadScoreTable(names2, scores2, name);
    // Rows shorter than ten are saved with free places in the rest of the table.
    EXPECT_EQ(names2, (Rows{"Ann", "", "", "", "", "", "", "", "", ""}));
    EXPECT_EQ(scores2, (Rows{"7", "", "", "", "", "", "", "", "", ""}));
}

TEST_F(ScoreStorage, DamagedStyleOptionUsesTheFirstStylesTable)
{
    g_PushPull = 0;
    SaveScoreTable(Rows{"Ann"}, Rows{"7"}, "Ann");
    // 7 is not a known style, so loading reads the table saved under 0.
    g_PushPull = 7;
    Rows names, scores;
    std::string name;
    LoadScoreTable(names, scores, name);
    EXPECT_EQ(scores[0], "7");
}

} // namespace
