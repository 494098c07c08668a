// The score board: its table lines, the insertion of a finished game's score, the name entry's answer,
// and its drawing on a recording font (10 x 20 texels a character) in an 800 x 600 viewport.
#include "tests/elements/DrawingFixture.h"

#include "game/GameOptions.h"
#include "game/Settings.h"
#include "platform/profile/RegistryProfile.h"
#include "screens/EditName.h"
#include "screens/ScoreBoard.h"
#include "screens/ScoreCode.h"

#include <filesystem>

namespace elementstest {
namespace {

using Rows = std::vector<std::string>;

class ScoreBoard : public DrawingTest
{
protected:
    void SetUp() override
    {
        DrawingTest::SetUp();
        // g_PushPull is a global shared with other tests: it is saved here and restored in
        // TearDown, and 0 makes the board use the Push table and the Quick Play title.
        savedStyle = g_PushPull;
        g_PushPull = 0;
        profile = (std::filesystem::current_path() / "scoreboard-profile.ini").string();
        // Removing any leftover file lets each test start from an empty profile, so the board
        // begins with ten free places and no stored name.
        std::filesystem::remove(profile);
        SetSettingsProfilePath(profile);
        CColumnE* column = Column(23);
        // The board is added before the entry, so GetAt(0) and GetAt(1) below return them in that
        // order.
        column->Add(std::make_unique<CScoreBoard>(column, 24));
        column->Add(std::make_unique<CEditName>(column, 25));
        board = static_cast<CScoreBoard*>(column->GetAt(0));
        entry = static_cast<CEditName*>(column->GetAt(1));
        // The entry starts hidden because Render sets the entry up only while it is hidden; the
        // first-drawing test depends on this.
        entry->m_bVisible = 0;
        // AddScore selects the new row only while g_pEditName is set; the last part of the
        // AddScore test clears it to show this.
        g_pEditName = entry;
    }
    void TearDown() override
    {
        // The entry is cleared first, so no later test sees a pointer to this fixture's entry, and
        // the settings are detached before their file is removed.
        g_pEditName = nullptr;
        SetSettingsProfilePath(std::string());
        std::filesystem::remove(profile);
        g_PushPull = savedStyle;
        DrawingTest::TearDown();
    }
    // Pads the given scores with free places to ten, clears every name, and names each given place
    // p1, p2 and so on; for example, {"900", "800"} gives p1 and p2 followed by eight free places.
    void SetScores(const Rows& scores)
    {
        board->m_arrScores = scores;
        board->m_arrScores.resize(10);
        board->m_arrNames.assign(10, std::string());
        for (size_t i = 0; i < scores.size(); ++i)
            board->m_arrNames[i] = "p" + std::to_string(i + 1);
    }

    int savedStyle = 0;
    std::string profile;
    CScoreBoard* board = nullptr;
    CEditName* entry = nullptr;
};

TEST_F(ScoreBoard, StartsWithTenFreePlacesAndTheEnglishTexts)
{
    EXPECT_EQ(board->m_arrNames, Rows(10));
    EXPECT_EQ(board->m_arrScores, Rows(10));
    EXPECT_EQ(board->m_nSelected, -1);
    EXPECT_EQ(board->m_strLoser, "Press <Enter> to try again!");
    EXPECT_EQ(board->m_strWinner, "Type your name and Press <Enter>!");
    EXPECT_EQ(board->m_strQuickPlay, "Quick Play");
    EXPECT_EQ(board->m_strReversePlay, "Reverse Play");
}

// Each line is a place number right-aligned in two characters and a space, then the name and the
// score, with spaces between them up to 19 characters: "Ann" and "120" take 6, so 13 spaces are
// added, making 22 in all. A 20-character name with "1234" already takes 24, so no space is added
// and the line is 27 characters long.
TEST_F(ScoreBoard, TableLinesAreTwentyTwoCharactersUnlessNameAndScoreAreLonger)
{
    board->m_arrNames = {"Ann", "", "twenty characters!!!", "", "", "", "", "", "", "Zed"};
    board->m_arrScores = {"120", "", "1234", "", "", "", "", "", "", "7"};
    EXPECT_EQ(board->FormatEntry(0), " 1 Ann             120");
    EXPECT_EQ(board->FormatEntry(1), " 2 " + std::string(19, ' '));
    EXPECT_EQ(board->FormatEntry(2), " 3 twenty characters!!!1234");
    EXPECT_EQ(board->FormatEntry(2).size(), 27u);
    EXPECT_EQ(board->FormatEntry(9), "10 Zed               7");
}

TEST_F(ScoreBoard, AddScoreInsertsBelowEqualScoresOverTheFirstFreePlace)
{
    const Rows tenHigh{"1000", "900", "800", "700", "600", "500", "400", "300", "200", "100"};
    const struct {
        const char* what;
        Rows before;
        int score;
        Rows after;
        int selected;
    } cases[] = {
        {"0 into an empty table", {}, 0, {"0"}, 0},
        {"a tie goes below", {"500", "300"}, 500, {"500", "500", "300"}, 1},
        {"no place among ten higher", tenHigh, 100, tenHigh, -1},
        {"the best drops the tenth", tenHigh, 2000,
         {"2000", "1000", "900", "800", "700", "600", "500", "400", "300", "200"}, 0},
        {"a 15-digit stored score stays above", {"999999999999999", "7"}, 10, {"999999999999999", "10", "7"}, 1},
        {"a free place between scores", {"500", "", "300"}, 100, {"500", "100", "", "300"}, 1},
    };
    // Each case starts from SetScores. The new score goes below equal scores and at the first free
    // place it reaches, and the rows after it shift down one place, so {"500", "", "300"} with 100
    // gives {"500", "100", "", "300"}. When ten higher or equal scores fill the table, nothing
    // changes.
    for (const auto& c : cases) {
        SetScores(c.before);
        board->AddScore(c.score);
        // The expected table is padded to ten places in the same way SetScores pads the stored
        // one.
        Rows after = c.after;
        after.resize(10);
        EXPECT_EQ(board->m_arrScores, after) << c.what;
        EXPECT_EQ(board->m_nSelected, c.selected) << c.what;
        // The selected row's name is emptied so that it can wait for the name entry.
        if (c.selected >= 0) {
            EXPECT_EQ(board->m_arrNames[static_cast<size_t>(c.selected)], "") << c.what;
        }
    }
    // Without a name entry no row is selected.
    g_pEditName = nullptr;
    SetScores({});
    // The score is still written, even though no row is selected.
    board->AddScore(5);
    EXPECT_EQ(board->m_arrScores[0], "5");
    EXPECT_EQ(board->m_nSelected, -1);
}

// A non-zero accepted flag takes the text as the name, even when it is empty; zero keeps the
// previous name. In both cases the new place gets the current name, the table is saved, and the
// state moves from 12 to 8.
TEST_F(ScoreBoard, EnteredNameGoesToTheNewPlaceIsSavedAndStartsANewGame)
{
    const struct {
        const char* what;
        int accepted;
        std::string text;
        std::string name; // of the new place and the current name afterwards
    } cases[] = {
        {"Enter", 1, "Bob", "Bob"},
        {"Escape keeps the previous name", 0, "ignored", "Ann"},
        {"Enter on an emptied entry", 1, "", ""},
    };
    for (const auto& c : cases) {
        board->m_strName = "Ann";
        SetScores({"900"});
        // 1000 beats the only stored score, 900, so the new place is row 0.
        board->AddScore(1000);
        // 12 is the state that the first drawing sets when it opens the entry.
        game.m_nState = 12;
        std::string text = c.text;
        board->OnTextEntered(c.accepted, &text);
        EXPECT_EQ(board->m_strName, c.name) << c.what;
        EXPECT_EQ(board->m_arrNames[0], c.name) << c.what;
        EXPECT_EQ(board->m_nSelected, 0) << c.what;
        EXPECT_EQ(game.m_nState, 8) << c.what;

        // A new profile object reads the file itself, which shows the table reached the disk. The
        // stored score is a code, and it decodes to the digits only with the place's name.
        const RegistryProfile_t stored(profile);
        EXPECT_EQ(stored.GetString("scorePush\\score01", "name", "missing"), c.name) << c.what;
        EXPECT_EQ(DecodeScore(c.name, stored.GetString("scorePush\\score01", "score")), "1000") << c.what;
    }
}

TEST_F(ScoreBoard, FirstDrawingOfTheNewPlaceOpensTheEntryAfterThePlaceField)
{
    MakeDevice(gfx::GUID_FakeDevice, 800, 600);
    board->m_strName = "Ann";
    SetScores({"900", "800"});
    // 850 falls between 900 and 800, so it takes row 1.
    game.m_nState = 11;
    board->AddScore(850);
    ASSERT_EQ(board->m_nSelected, 1);
    board->Render();

    // Line 1 (22 characters, 220 x 20 texels) spans -x0 .. x0: scale 0.26790845 x 800 x 20 / (600 x 220).
    const float s = 0.26790845f * 800.0f * 20.0f / (600.0f * 220.0f);
    // Half the line's width in viewport units is 600 x s x 220 / 20 / 800 = 0.26790845; twice
    // that, spread over 22 characters, gives a cell of about 0.024355.
    const float cell = 2.0f * (600.0f * s * 220.0f / 20.0f / 800.0f) / 22.0f;
    EXPECT_EQ(game.m_nState, 12);
    EXPECT_EQ(entry->m_pOwner, board);
    EXPECT_EQ(entry->m_pFont, monoFont);
    EXPECT_EQ(entry->m_strText, "Ann");
    // The entry accepts at most 12 characters.
    EXPECT_EQ(entry->m_nMaxLength, 12);
    EXPECT_FLOAT_EQ(entry->m_fScaleX, s);
    EXPECT_FLOAT_EQ(entry->m_fCellWidth, cell);
    // The name starts after the three-character place field " 2 ".
    EXPECT_FLOAT_EQ(entry->m_fX, -0.26790845f + 3.0f * cell);
    // Row 1 lies one line step of 0.10720833 from row 0, which is at -0.3612037.
    EXPECT_FLOAT_EQ(entry->m_fY, -0.3612037f + 0.10720833f);
    EXPECT_FLOAT_EQ(entry->m_fHeight, 2.0f * s);

    // Ten lines, the prompt and the title, each a shadow and then the text.
    const std::vector<TextCall>& calls = monoFont->calls;
    // Twelve texts, each drawn twice (shadow and text), give 24 calls.
    ASSERT_EQ(calls.size(), 24u);
    EXPECT_EQ(calls[0].colour, 0xFF190C03u);
    // The shadow is drawn first, offset 0.004 to the left, in a dark colour.
    EXPECT_FLOAT_EQ(calls[0].x, -0.26790845f - 0.004f);
    EXPECT_EQ(calls[1].colour, 0xFFFFCC4Du);
    // "p1" takes 2 characters and "900" takes 3, so 14 spaces fill the 19.
    EXPECT_EQ(calls[1].text, " 1 p1" + std::string(14, ' ') + "900");
    // The new row's name is still empty, so 16 spaces come before "850".
    EXPECT_EQ(calls[3].text, " 2 " + std::string(16, ' ') + "850");
    EXPECT_EQ(calls[21].text, "Type your name and Press <Enter>!");
    // The 33-character prompt is drawn at 22/33 of the scale, so it spans the same width as a
    // 22-character table line.
    EXPECT_FLOAT_EQ(calls[21].scaleX, s * 22.0f / 33.0f);
    // The prompt sits ten line steps from row 0, just past the ten table lines.
    EXPECT_FLOAT_EQ(calls[21].y, -0.3612037f + 10.0f * 0.10720833f);
    EXPECT_EQ(calls[23].text, "     Quick Play     ");

    // Once the entry shows, drawing does not set it up again.
    entry->m_bVisible = 1;
    // Setting the state back to 11 shows that this Render leaves the state untouched.
    game.m_nState = 11;
    board->Render();
    EXPECT_EQ(game.m_nState, 11);
}

// State 11 shows the loser prompt, and state 12 with a selected row shows the winner prompt.
// States 9 and 10 show game.m_Texts[9]. Styles 0 and -1 give Quick Play, while 1 and -2 give
// Reverse Play.
TEST_F(ScoreBoard, PromptAndTitleFollowTheStateAndTheStyle)
{
    MakeDevice(gfx::GUID_FakeDevice, 800, 600);
    game.m_Texts[9] = "Press any key to continue";
    const struct {
        int state;
        int selected;
        int style;
        const char* prompt;
        const char* title;
    } cases[] = {
        {11, -1, 0, "Press <Enter> to try again!", "     Quick Play     "},
        {12, 3, -1, "Type your name and Press <Enter>!", "     Quick Play     "},
        {9, -1, 1, "Press any key to continue", "    Reverse Play    "},
        {10, 3, -2, "Press any key to continue", "    Reverse Play    "},
    };
    for (const auto& c : cases) {
        game.m_nState = c.state;
        board->m_nSelected = c.selected;
        g_PushPull = c.style;
        // The entry is made visible so that Render draws without opening it and changing the
        // state.
        entry->m_bVisible = 1;
        monoFont->calls.clear();
        board->Render();
        ASSERT_EQ(monoFont->calls.size(), 24u);
        EXPECT_EQ(monoFont->calls[21].text, c.prompt);
        EXPECT_EQ(monoFont->calls[23].text, c.title);
    }
}

TEST_F(ScoreBoard, TextsWithoutAMeasureOrAnEmptyPromptAreLeftOut)
{
    MakeDevice(gfx::GUID_FakeDevice, 800, 600);
    game.m_nState = 11;
    board->m_strLoser.clear();
    board->Render();
    // An emptied loser prompt leaves out only its two calls.
    ASSERT_EQ(monoFont->calls.size(), 22u); // the lines and the title
    EXPECT_EQ(monoFont->calls[21].text, "     Quick Play     ");

    auto font = std::make_unique<UnmeasuredFont>();
    UnmeasuredFont* unmeasured = font.get();
    game.m_pFontMono = std::move(font);
    SetScores({});
    // AddScore selects a row, so a measured font would now open the entry and move the state to
    // 12; with this font nothing is drawn and the state stays 11.
    board->AddScore(10);
    board->Render();
    EXPECT_TRUE(unmeasured->calls.empty());
    EXPECT_EQ(game.m_nState, 11);
}

} // namespace
} // namespace elementstest
