// The shipped "Strings.ini": every section and key the game looks up is there in our own words,
// the formats are safe to format, and the texts are short enough for their places on screen.

#include "tests/data/StagedText.h"

#include "core/LocalizedString.h"
#include "platform/fs/AppFolder.h"
#include "platform/profile/IniDocument.h"
#include "screens/KeyNames.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

// Where a text is shown decides how long it may be. Until the shipped font metrics can measure
// them, each place has a character budget taken from its width at the font's widest average cell.
struct Place_t {
    const char* name;
    std::size_t maxChars;
};
constexpr Place_t kUnshown{"loaded but never shown", 40};
constexpr Place_t kPopup{"floating text over the board", 16};
constexpr Place_t kCornerHint{"corner hint of the board", 12};
constexpr Place_t kQuestion{"question line of the question box", 32};
constexpr Place_t kButton{"answer button", 12};
constexpr Place_t kWideButton{"wide answer button", 20};
constexpr Place_t kPauseLine{"pause box line", 24};
constexpr Place_t kBoxLine{"four-line page of the question box", 40};
constexpr Place_t kHintLine{"first-time hint line", 44};
constexpr Place_t kHintSwitch{"first-time hint switch label", 22};
constexpr Place_t kTutorLine{"tutorial figure line", 41};
// The guide's speech panel holds three lines and ends above the stones: the fourth line is empty.
constexpr Place_t kTutorEmptyLine{"tutorial figure line below the panel", 0};
constexpr Place_t kTutorBanner{"tutorial escape banner", 34};
constexpr Place_t kInstructionLine{"instruction page line", 40};
constexpr Place_t kOptionLabel{"options row label", 15};
constexpr Place_t kOptionValue{"options row value", 14};
constexpr Place_t kOptionHint{"options hint line, fitted to 39 cells", 44};
constexpr Place_t kScorePrompt{"score board prompt, fitted to 22 cells", 30};
constexpr Place_t kScoreTitle{"score board title", 20};

struct Entry_t {
    std::string section;
    std::string key;
    Place_t place;
};

std::vector<Entry_t> LookedUpEntries()
{
    std::vector<Entry_t> e = {
        {"Game1 screen", "Level", kPopup},
        {"Game1 screen", "Colors", kUnshown},
        {"Game1 screen", "Best score", kUnshown},
        {"Game1 screen", "Last score", kUnshown},
        {"Question", "Do you want to quit?", kQuestion},
        {"Question", "Do you want new game?", kQuestion},
        {"Question", "YES", kButton},
        {"Question", "NO", kButton},
        {"Question", "Pause", kPauseLine},
        {"Question", "Press any key to continue", kPauseLine},
        {"Question", "Continue Saved Game", kWideButton},
        {"Question", "Start New Game", kWideButton},
        {"Question", "Cancel", kWideButton},
        {"Question", "Try Again", kWideButton},
        {"Question", "Return To Menu", kWideButton},
        {"Hint", "h1", kHintLine},
        {"Hint", "h2", kHintLine},
        {"Hint", "h3", kHintLine},
        {"Hint", "h4", kHintLine},
        {"Hint", "chekbox", kHintSwitch},
        {"Help", "Help", kButton},
        {"Help", "About", kButton},
        {"Help", "Close", kButton},
        {"Help", "Tutorial", kButton},
        {"Bonus", "GREAT JOB", kPopup},
        {"Bonus", "WOW SUPER", kPopup},
        {"Bonus", "CONGRATULATIONS", kPopup},
        {"Bonus", "GREAT SPEED", kPopup},
        {"Bonus", "WOW YOU ARE FAST", kPopup},
        {"TutorialEnd", "t1", kBoxLine},
        {"TutorialEnd", "t2", kBoxLine},
        {"TutorialEnd", "t3", kBoxLine},
        {"TutorialEnd", "t4", kBoxLine},
        {"TutorialEnd", "Play", kButton},
        {"TutorialEnd", "Menu", kButton},
        {"Tutor_Stage_5", "t1", kBoxLine},
        {"Tutor_Stage_5", "t2", kBoxLine},
        {"Tutor_Stage_5", "t3", kBoxLine},
        {"Tutor_Stage_5", "t4", kBoxLine},
        {"Tutor_Stage_5", "Yes", kButton},
        {"DeskHint", "Instructions", kCornerHint},
        {"DeskHint", "Menu", kCornerHint},
        {"DeskHint", "Exit", kCornerHint},
        {"DeskHint", "Options", kCornerHint},
        {"Tutor_Pages", "Escape", kTutorBanner},
        {"Controls", "Game Mode", kOptionLabel},
        {"Controls", "Game Style", kOptionLabel},
        {"Controls", "Start Level", kOptionLabel},
        {"Controls", "Start Position", kOptionLabel},
        {"Controls", "1-st column", kOptionLabel},
        {"Controls", "2-st column", kOptionLabel},
        {"Controls", "3-st column", kOptionLabel},
        {"Controls", "4-st column", kOptionLabel},
        {"Controls", "Music", kOptionLabel},
        {"Controls", "Sound FX", kOptionLabel},
        {"Controls", "FullScreen", kOptionLabel},
        {"Controls", "Quick Start", kOptionValue},
        {"Controls", "Story Mode", kOptionValue},
        {"Controls", "Collect Gems", kOptionValue},
        {"Controls", "Spread Gems", kOptionValue},
        {"Controls", "Hint", kOptionHint},
        {"Controls", "Warn", kOptionHint},
        {"Controls", "Ok", kButton},
        {"Controls", "Cancel", kButton},
        {"Scoreboard", "Loser", kScorePrompt},
        {"Scoreboard", "Winner", kScorePrompt},
        {"Scoreboard", "Quick Play", kScoreTitle},
        {"Scoreboard", "Reverse Play", kScoreTitle},
    };
    for (int page = 1; page <= 8; ++page)
        for (int line = 1; line <= 4; ++line)
            e.push_back({"Tutor_Pages", "t" + std::to_string(page) + "_" + std::to_string(line),
                         line < 4 ? kTutorLine : kTutorEmptyLine});
    // Only the two pages the instructions screen builds are read; "i3_*" and "i4_*" never are. Their
    // captions are two lines: the keys of lines 3 and 4 are left out and give no line.
    for (int page = 1; page <= 2; ++page)
        for (int line = 1; line <= 2; ++line)
            e.push_back({"Instructions", "i" + std::to_string(page) + "_" + std::to_string(line), kInstructionLine});
    return e;
}

class StringsTable : public ::testing::Test {
protected:
    void SetUp() override { FsSetAppFolder(datatest::StageFolder()); }
    void TearDown() override { FsSetAppFolder(""); }

    // Looks a text up the way the game does, starting from a built-in text no entry could hold, so
    // a missing entry shows as that text.
    static std::string LookUp(const std::string& section, const std::string& key)
    {
        std::string text = kMissing;
        GetLocalizedString(text, section.c_str(), key.c_str());
        return text;
    }
    static constexpr const char* kMissing = "\x7f(missing)";
};

TEST_F(StringsTable, EveryLookedUpTextIsFound)
{
    for (const Entry_t& e : LookedUpEntries()) {
        const std::string text = LookUp(e.section, e.key);
        EXPECT_NE(text, kMissing) << "[" << e.section << "] " << e.key << " falls back to its key";
        EXPECT_EQ(text.empty(), e.place.maxChars == 0) << "[" << e.section << "] " << e.key;
        EXPECT_NE(text, "_") << "[" << e.section << "] " << e.key << " reads as no line";
    }
    // The sentinel shows a miss: a key the file lacks keeps it, and an empty text becomes the key.
    EXPECT_EQ(LookUp("Question", "no such key"), kMissing);
    std::string empty;
    GetLocalizedString(empty, "Question", "no such key");
    EXPECT_EQ(empty, "no such key");
    // Keys with blanks and a question mark, as the question box looks them up.
    EXPECT_NE(LookUp("Question", "Do you want to quit?"), kMissing);
    EXPECT_NE(LookUp("Question", "Press any key to continue"), kMissing);
}

TEST_F(StringsTable, ShipsNoSectionOrKeyTheGameDoesNotReadAndNoKeyTable)
{
    const IniDocument_t ini(datatest::ReadStaged("Strings.ini"));
    std::map<std::string, std::set<std::string>> expected;
    for (const Entry_t& e : LookedUpEntries())
        expected[e.section].insert(e.key);

    // A "Key Table" entry renames a key, or unassigns it when set to its own number: none shipped.
    EXPECT_FALSE(ini.HasSection("Key Table"));
    for (const std::string& section : ini.Sections()) {
        ASSERT_TRUE(expected.count(section)) << "unexpected section [" << section << "]";
        for (const std::string& name : ini.Names(section))
            EXPECT_TRUE(expected[section].count(name)) << "[" << section << "] " << name << " is never looked up";
    }
}

TEST_F(StringsTable, LevelIsTheOnlyFormatAndNoOtherPopupLooksLikeIt)
{
    const std::string level = LookUp("Game1 screen", "Level");
    ASSERT_EQ(std::count(level.begin(), level.end(), '%'), 1) << level;
    const std::size_t at = level.find("%d");
    ASSERT_NE(at, std::string::npos) << level;
    // The level-up popup is recognised by its first five characters: they must be plain text.
    EXPECT_GE(at, 5u) << level;
    char formatted[128];
    std::snprintf(formatted, sizeof formatted, level.c_str(), 10);
    EXPECT_NE(std::string(formatted).find("10"), std::string::npos) << formatted;

    const std::string prefix = level.substr(0, 5);
    for (const Entry_t& e : LookedUpEntries()) {
        if (e.section == "Game1 screen" && e.key == "Level")
            continue;
        const std::string text = LookUp(e.section, e.key);
        // Praises get " +%d" appended and are used as a format; nothing else is formatted, so no
        // text may bring a conversion of its own.
        EXPECT_EQ(text.find('%'), std::string::npos) << "[" << e.section << "] " << e.key << " = " << text;
        // Praises and corner hints float over the board like the level-up popup.
        if (e.section == "Bonus" || e.section == "DeskHint") {
            EXPECT_NE(text.substr(0, 5), prefix) << "[" << e.section << "] " << e.key << " would pass for the level-up popup";
        }
    }
}

TEST_F(StringsTable, TextsFitTheirPlaces)
{
    for (const Entry_t& e : LookedUpEntries()) {
        const std::string text = LookUp(e.section, e.key);
        // Measured as shown with the default keys: the placeholders' names are as short as the keys'.
        EXPECT_LE(NameColumnKeys(text).size(), e.place.maxChars)
            << "[" << e.section << "] " << e.key << " = \"" << text << "\" is too long for the " << e.place.name;
        EXPECT_EQ(datatest::FirstNonTextByte(text), -1) << "[" << e.section << "] " << e.key;
        EXPECT_EQ(text.find('\\'), std::string::npos) << "[" << e.section << "] " << e.key << " holds an escape";
    }
}

TEST_F(StringsTable, InstructionLinesSplitIntoALabelOnlyAtAColonAndABlank)
{
    // A line with a colon is drawn as a white label up to the colon and the rest in fixed cells;
    // the label must be a word or two, followed by the text.
    for (int page = 1; page <= 2; ++page) {
        for (int line = 1; line <= 4; ++line) {
            const std::string key = "i" + std::to_string(page) + "_" + std::to_string(line);
            const std::string text = LookUp("Instructions", key);
            const std::size_t colon = text.find(':');
            if (colon == std::string::npos)
                continue;
            EXPECT_GT(colon, 0u) << key;
            EXPECT_EQ(text.find(':', colon + 1), std::string::npos) << key << " has two colons";
            EXPECT_TRUE(colon + 1 == text.size() || text[colon + 1] == ' ') << key;
        }
    }
}

TEST_F(StringsTable, FileIsWindows1252WithCrLfLineEnds)
{
    const std::string bytes = datatest::ReadStaged("Strings.ini");
    ASSERT_FALSE(bytes.empty());
    EXPECT_EQ(datatest::FirstLoneLineBreak(bytes), -1);
    ASSERT_GE(bytes.size(), 2u);
    EXPECT_EQ(bytes.substr(bytes.size() - 2), "\r\n");
    for (const std::string& line : datatest::SplitLines(bytes))
        EXPECT_EQ(datatest::FirstNonTextByte(line), -1) << line;
}

} // namespace
