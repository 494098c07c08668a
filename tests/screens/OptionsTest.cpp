// The options dialog: editing its rows by pointing at them, Ok and Cancel, the rows it greys, and its
// drawing on a recording font (10 x 20 texels a character) in an 800 x 600 viewport.
#include "tests/elements/DrawingFixture.h"

#include "core/LocalizedString.h"
#include "elements/DialogHotSpots.h"
#include "elements/SoundIds.h"
#include "game/FullscreenState.h"
#include "game/GameOptions.h"
#include "game/Settings.h"
#include "platform/fs/AppFolder.h"
#include "platform/window/FakeWindowLayer.h"
#include "screens/Help.h"
#include "screens/KeyNames.h"
#include "screens/OControls.h"
#include "screens/ScoreBoard.h"
#include "tests/game/OptionGlobals.h"

#include <cmath>
#include <filesystem>
#include <fstream>

namespace elementstest {
namespace {

constexpr uint32_t kGold = 0xFFFFCC4Du;
constexpr uint32_t kGrey = 0xFF808080u;
constexpr uint32_t kWhite = 0xFFFFFFFFu;
constexpr float kLeft = -0.4583333f;
constexpr float kTop = -0.43f;
constexpr float kStep = 0.12916666f * 5.0f / 10.23f;
// The template is 390 x 20 texels on the recording font: k = (600 x 0.04 x 19.5) / 800.
const float kFitted = 0.04f * std::fabs(kLeft) / ((600.0f * 0.04f * 390.0f / 20.0f) / 800.0f);

class Options : public DrawingTest
{
protected:
    void SetUp() override
    {
        DrawingTest::SetUp();
        FsSetAppFolder(m_dir);
        profile = m_dir + "/options-profile.ini";
        SetSettingsProfilePath(profile);
        previous = SetWindowLayer(&layer);
        ASSERT_TRUE(layer.CreateFrame(FrameCreate_t{}));
        layer.frameRect = {0, 0, 800 + layer.border.cx, 600 + layer.border.cy};
        layer.cursorPos = {799, 599};
        MakeDevice(gfx::GUID_FakeDevice, 800, 600);
        savedNames.swap(g_KeyNames);
        saved = OptionGlobals_t{};
        savedFullscreenActive = g_FullscreenActive;
        g_StoryMode = 0;
        g_PushPull = 0;
        g_Speed = -3;   // 2, pending
        g_StartPos = 4;
        g_Music = 1;
        g_SoundFX = -1; // 0, pending
        g_FullScreen = 0;
        g_FullscreenActive = 0;
        const int keys[4] = {'Z', 'X', 'C', 'V'};
        for (int i = 0; i < 4; ++i)
            g_KeyCodeColumn[i] = keys[i];

        CColumnE* column = Column(2);
        column->Add(std::make_unique<COControls>(column, 23));
        options = static_cast<COControls*>(column->GetAt(0));
        options->m_bVisible = 0;
        g_pOptions = options;
        CColumnE* dialogs = Column(7);
        dialogs->Add(std::make_unique<CHelp>(dialogs, 23));
        g_pHelp = static_cast<CHelp*>(dialogs->GetAt(0));
        g_pHelp->m_bVisible = 0;
        dialogs->Add(std::make_unique<CScoreBoard>(dialogs, 24));
        g_pScoreBoard = static_cast<CScoreBoard*>(dialogs->GetAt(1));
    }
    void TearDown() override
    {
        g_pOptions = nullptr;
        g_pHelp = nullptr;
        g_pScoreBoard = nullptr;
        saved.Restore();
        g_FullscreenActive = savedFullscreenActive;
        g_KeyNames.swap(savedNames);
        SetWindowLayer(previous);
        SetSettingsProfilePath(std::string());
        FsSetAppFolder("");
        DrawingTest::TearDown();
    }

    // Enters state 1 (or 2) as the game does: the working copy loaded and the dialog shown.
    void Open(int state = 1)
    {
        game.SetState(state);
        options->Open();
    }
    // Puts the pointer on a row (-1: on none) and draws a frame, which finds the hovered row.
    void Point(int row)
    {
        if (row < 0) {
            layer.cursorPos = {799, 599};
        } else {
            const float y = kTop + static_cast<float>(row) * kStep;
            const int design = static_cast<int>((1.0f + y + kFitted) * 256.0f);
            layer.cursorPos = {400, (design * 600 + 511) / 512};
        }
        monoFont->calls.clear();
        options->Render();
    }
    // The design point in the middle of a row.
    static WindowPoint_t RowPoint(int row)
    {
        const float y = kTop + static_cast<float>(row) * kStep;
        return {256, static_cast<int>((1.0f + y + kFitted) * 256.0f)};
    }
    // A mouse press at a design point, as the window procedure hands it on: the point, then the answer
    // of the item it lands on (121 Ok, 110 Cancel, 1 beside both).
    void Press(WindowPoint_t p)
    {
        options->PressAt(p.x, p.y);
        options->OnKeyDown(HotSpotContains(g_rcYes, p.x, p.y) ? 121 : HotSpotContains(g_rcNo, p.x, p.y) ? 110 : 1);
    }
    // Points at a row and presses a key there; answers how many times the click sound was asked for.
    int Edit(int row, int key)
    {
        Point(row);
        EXPECT_EQ(options->m_nRow, row);
        int clicks = 0;
        std::string click = g_SoundIdFiles[kSoundClick];
        click.resize(click.size() - 4); // the sound object gets the name without ".wav"
        game.GetSound().m_OnPlay = [&](const std::string& name, float, float, float) {
            clicks += name == click ? 1 : 0;
            return kNoSound;
        };
        options->OnKeyDown(key);
        game.GetSound().m_OnPlay = nullptr;
        return clicks;
    }
    // The two strings of a row drawn in the last frame: label, then value.
    std::pair<TextCall, TextCall> RowCalls(int row) const
    {
        const size_t first = 1 + 2 * static_cast<size_t>(row);
        return {monoFont->calls.at(first), monoFont->calls.at(first + 1)};
    }

    FakeWindowLayer_t layer;
    WindowLayer_t* previous = nullptr;
    COControls* options = nullptr;
    std::string profile;
    std::vector<std::string> savedNames;
    OptionGlobals_t saved;
    int savedFullscreenActive = 0;
};

TEST_F(Options, TheWorkingCopyComesFromTheOptionsInTheirPlainForm)
{
    Open();
    EXPECT_EQ(options->m_bVisible, 1);
    const int expected[11] = {0, 0, 2, 4, 'Z', 'X', 'C', 'V', 1, 0, 0};
    for (int i = 0; i < 11; ++i)
        EXPECT_EQ(options->m_Options[i], expected[i]) << i;
    EXPECT_EQ(options->m_nRow, -1);
    ASSERT_EQ(g_KeyNames.size(), 256u);
    EXPECT_EQ(options->m_LevelNames.front(), "1");
    EXPECT_EQ(options->m_LevelNames.back(), "10");
    EXPECT_EQ(options->m_Labels[8], "Music      ");
    EXPECT_EQ(options->m_Labels[10], "Full Screen");
}

TEST_F(Options, RowsUnderThePointerTakeEveryKeyTheyAccept)
{
    Open();
    // Switch rows flip on any key, Enter, Esc, Y and N included, and click twice for it; so do the level
    // rows below. A column row clicks once.
    for (int row : {0, 1, 8, 9, 10}) {
        for (int key : {13, 27, 89, 78, 65, 1}) {
            const int before = options->m_Options[row];
            EXPECT_EQ(Edit(row, key), 2) << row << " " << key;
            EXPECT_EQ(options->m_Options[row], 1 - before) << row << " " << key;
            // Game Mode back to Quick Start, so that the level rows stay enabled.
            if (row == 0 && options->m_Options[0] == 1)
                Edit(0, 'A');
        }
        EXPECT_EQ(options->m_bVisible, 1);
    }

    // Start Level and Start Position: '0' is the tenth value, a digit its own, another key steps on.
    struct LevelCase
    {
        int from, key, to;
        const char* text;
    } levels[] = {{2, '0', 9, "10"}, {2, '5', 4, "5"}, {9, 'A', 0, "1"}, {3, 13, 4, "5"}, {0, '1', 0, "1"}};
    for (int row : {2, 3}) {
        for (const LevelCase& c : levels) {
            options->m_Options[row] = c.from;
            EXPECT_EQ(Edit(row, c.key), 2);
            EXPECT_EQ(options->m_Options[row], c.to) << row << " " << c.key;
            EXPECT_EQ(options->ValueText(row, options->m_Options[row]), c.text);
        }
    }

    // Column rows take named keys only: Esc and a click have no name, Enter is "Return".
    EXPECT_EQ(Edit(4, 'A'), 1);
    EXPECT_EQ(options->m_Options[4], 'A');
    EXPECT_EQ(Edit(4, 27), 0);
    EXPECT_EQ(Edit(4, 1), 0);
    EXPECT_EQ(Edit(4, 'P'), 0);
    EXPECT_EQ(options->m_Options[4], 'A');
    EXPECT_EQ(Edit(7, 13), 1);
    EXPECT_EQ(options->m_Options[7], 13);
    Point(7);
    EXPECT_EQ(RowCalls(7).second.text.substr(RowCalls(7).second.text.find('<')), "<Return>");
    // Nothing was applied.
    EXPECT_EQ(g_KeyCodeColumn[0], 'Z');
}

TEST_F(Options, WithoutARowUnderThePointerYAndNDoNothing)
{
    // Y and N are the question box's answers, not the dialog's: with no row to edit they neither apply
    // nor cancel, from the menu or from a game.
    for (int state : {1, 2}) {
        Open(state);
        Edit(9, 'A'); // a change still pending
        Point(-1);
        for (int key : {89, 78}) {
            g_pHelp->m_nSoundId = 0;
            options->OnKeyDown(key);
            EXPECT_EQ(options->m_bVisible, 1) << state << " " << key;
            EXPECT_EQ(game.GetState(), state) << state << " " << key;
            EXPECT_EQ(g_pHelp->m_nSoundId, 0) << state << " " << key;
            EXPECT_EQ(options->m_Options[9], 1) << state << " " << key;
        }
        EXPECT_EQ(g_SoundFX, -1) << state;
        EXPECT_EQ(game.optionSaves, 0) << state;
        EXPECT_TRUE(layer.Queued(WM_COMMAND).empty()) << state;
        // Esc still cancels.
        options->OnKeyDown(27);
        EXPECT_NE(game.GetState(), state);
        options->m_bVisible = 0;
    }
}

TEST_F(Options, EqualColumnKeysShowTheWarningAndHoldOk)
{
    Open();
    Edit(5, 'Z');
    Point(-1);
    const TextCall& warning = monoFont->calls.at(0);
    EXPECT_EQ(warning.text, "Please, select DIFFERENT keys for every column!");
    for (int key : {121, 13}) {
        options->OnKeyDown(key);
        EXPECT_EQ(options->m_bVisible, 1);
        EXPECT_EQ(game.GetState(), 1);
    }
    EXPECT_EQ(game.optionSaves, 0);
    Edit(5, 'B');
    Point(-1);
    EXPECT_EQ(monoFont->calls.at(0).text, "Point the cursor at key definition and press new key!");
    options->OnKeyDown(13);
    EXPECT_EQ(game.GetState(), 0);
    EXPECT_EQ(g_KeyCodeColumn[1], 'B');
}

TEST_F(Options, OkWritesTheOptionsSavesThemAndReloadsTheStylesScoresAndJourney)
{
    struct Case
    {
        bool fullScreen; // switch Full Screen
        int key;
        int fromState, toState;
    } cases[] = {{true, 121, 1, 0}, {false, 13, 1, 0}, {false, 121, 2, 8}, {true, 13, 2, 8}};
    for (const Case& c : cases) {
        g_pScoreBoard->m_arrNames = {"stale"};
        const int saves = game.optionSaves;
        const int loads = game.mapPositionLoads;
        const size_t posted = layer.Queued(WM_COMMAND).size();
        const int fullBefore = g_FullScreen;
        g_SoundFX = -1;
        Open(c.fromState);
        if (c.fromState == 1)
            Edit(1, 'A'); // the other style
        Edit(9, 'A');     // sound effects on
        Edit(6, 'Q');
        if (c.fullScreen)
            Edit(10, 'A');
        Point(-1);
        options->OnKeyDown(c.key);

        EXPECT_EQ(game.GetState(), c.toState);
        EXPECT_EQ(options->m_nRow, -1);
        EXPECT_EQ(g_KeyCodeColumn[2], 'Q');
        EXPECT_EQ(g_SoundFX, -2);
        EXPECT_EQ(g_Music, -2);
        EXPECT_EQ(g_Speed, -3);
        EXPECT_EQ(g_StartPos, -5);
        EXPECT_EQ(game.optionSaves, saves + 1);
        EXPECT_EQ(game.mapPositionLoads, loads + 1);
        EXPECT_EQ(g_pScoreBoard->m_arrNames.size(), 10u);
        // The switch is asked for once, and only when Full Screen changed.
        const auto commands = layer.Queued(WM_COMMAND);
        ASSERT_EQ(commands.size(), posted + (c.fullScreen ? 1 : 0));
        if (c.fullScreen) {
            EXPECT_EQ(commands.back().window, kFrameWindow);
            EXPECT_EQ(commands.back().wParam, kToggleFullscreenCommand);
            EXPECT_EQ(g_FullScreen, 1 - fullBefore);
            EXPECT_EQ(g_FullscreenActive, g_FullScreen);
        }
        options->m_bVisible = 0; // what entering the state does
    }
    // The style chosen last, pending.
    EXPECT_EQ(g_PushPull, -1 - 0);
}

// Full Screen shows the mode the window is in, whatever the saved choice says (a window manager may
// not have done what was asked: a minimise after leaving full screen that never came leaves a window),
// switches from that mode in one step, and the choice saved follows what Ok leaves.
TEST_F(Options, FullScreenShowsAndSwitchesTheModeTheWindowIsIn)
{
    struct Case_t
    {
        const char* name;
        bool shownFullScreen; // the popup covers the screen
        int saved;            // g_FullScreen before
        bool switched;        // the player switches the row
        int shown, savedAfter;
        bool toggled;
    } cases[] = {
        {"a window the saved choice calls full screen, Ok", false, 1, false, 0, 0, false},
        {"a window the saved choice calls full screen, On", false, 1, true, 1, 1, true},
        {"full screen the saved choice calls a window, Off", true, 0, true, 0, 0, true},
        {"full screen as saved, Ok", true, 1, false, 1, 1, false},
    };
    ASSERT_TRUE(layer.CreatePopup());
    for (const Case_t& c : cases) {
        SCOPED_TRACE(c.name);
        layer.ShowWindow(kPopupWindow, c.shownFullScreen ? SW_SHOW : SW_HIDE);
        g_FullScreen = c.saved;
        g_FullscreenActive = c.saved;
        const size_t posted = layer.Queued(WM_COMMAND).size();
        Open();
        EXPECT_EQ(options->m_Options[10], c.shownFullScreen ? 1 : 0);
        if (c.switched)
            Edit(10, 'A');
        EXPECT_EQ(options->m_Options[10], c.shown);
        Point(-1);
        options->OnKeyDown(13);
        EXPECT_EQ(g_FullScreen, c.savedAfter);
        ASSERT_EQ(layer.Queued(WM_COMMAND).size(), posted + (c.toggled ? 1 : 0));
        if (c.toggled) {
            EXPECT_EQ(g_FullscreenActive, c.savedAfter);
        }
        options->m_bVisible = 0;
    }
}

TEST_F(Options, CancelPutsBackKeysMusicSoundAndFullScreen)
{
    Open();
    Edit(4, 'A');
    Edit(8, 'A');
    Edit(9, 'A');
    Edit(10, 'A');
    Edit(2, '7');
    Point(-1);
    g_pHelp->m_nSoundId = 0;
    options->OnKeyDown(27);
    EXPECT_EQ(g_pHelp->m_nSoundId, 1);
    EXPECT_EQ(game.GetState(), 0);
    EXPECT_EQ(options->m_Options[4], 'Z');
    EXPECT_EQ(options->m_Options[8], 1);
    EXPECT_EQ(options->m_Options[9], 0);
    EXPECT_EQ(options->m_Options[10], 0);
    EXPECT_EQ(g_KeyCodeColumn[0], 'Z');
    EXPECT_EQ(g_Speed, -3);
    EXPECT_EQ(game.optionSaves, 0);
    EXPECT_TRUE(layer.Queued(WM_COMMAND).empty());
    // The click on Cancel does the same from a game.
    options->m_bVisible = 0;
    Open(2);
    options->OnKeyDown(110);
    EXPECT_EQ(game.GetState(), 8);
}

TEST_F(Options, APressActsWhereItLandsWhateverRowTheLastFrameHovered)
{
    // The pointer rested on a row for a frame, then left it and pressed within the next: the press
    // answers to its own point.
    enum Target_e
    {
        Ok,
        Cancel,
        SoundFXRow,
        Beside,
    };
    struct Case
    {
        int hovered;
        Target_e target;
        int state;          // afterwards: 1 open, 0 closed
        int soundFX;        // the working Sound FX
        int hoveredValue;   // the working value of the hovered row, 'Z' for the first column row
        int saves;
    } cases[] = {
        {8, Ok, 0, 0, 1, 1},          {8, Cancel, 0, 0, 1, 0},   {8, SoundFXRow, 1, 1, 1, 0},
        {8, Beside, 1, 0, 1, 0},      {4, Ok, 0, 0, 'Z', 1},     {4, Cancel, 0, 0, 'Z', 0},
        {4, SoundFXRow, 1, 1, 'Z', 0}, {-1, SoundFXRow, 1, 1, 0, 0}, {-1, Ok, 0, 0, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "hovered " << c.hovered << ", target " << c.target);
        g_SoundFX = -1;
        g_Music = 1;
        const int saves = game.optionSaves;
        options->m_bVisible = 0;
        Open();
        Point(c.hovered);
        ASSERT_EQ(options->m_nRow, c.hovered);
        const WindowPoint_t at[] = {
            {(g_rcYes.left + g_rcYes.right) / 2, (g_rcYes.top + g_rcYes.bottom) / 2},
            {(g_rcNo.left + g_rcNo.right) / 2, (g_rcNo.top + g_rcNo.bottom) / 2},
            RowPoint(9),
            {20, 20},
        };
        Press(at[c.target]);
        EXPECT_EQ(game.GetState(), c.state);
        EXPECT_EQ(options->m_Options[9], c.soundFX);
        if (c.hovered >= 0) {
            EXPECT_EQ(options->m_Options[c.hovered], c.hoveredValue);
        }
        EXPECT_EQ(g_KeyCodeColumn[0], 'Z');
        EXPECT_EQ(g_Music, c.state == 0 && c.saves ? -2 : 1);
        EXPECT_EQ(game.optionSaves, saves + c.saves);
    }
    // No row answers a press while the help panel is over the dialog, nor while the dialog is hidden.
    Point(9);
    g_pHelp->m_bVisible = 1;
    options->PressAt(RowPoint(9).x, RowPoint(9).y);
    EXPECT_EQ(options->m_nRow, -1);
    g_pHelp->m_bVisible = 0;
    options->m_bVisible = 0;
    options->PressAt(RowPoint(9).x, RowPoint(9).y);
    EXPECT_EQ(options->m_nRow, -1);
}

TEST_F(Options, GreyedRowsAreNeverHovered)
{
    // Over a running game the first four rows are greyed.
    Open(2);
    for (int row = 0; row < 4; ++row) {
        Point(row);
        EXPECT_EQ(options->m_nRow, -1) << row;
        EXPECT_EQ(RowCalls(row).first.colour, kGrey);
        EXPECT_EQ(RowCalls(row).second.colour, kGrey);
    }
    Point(4);
    EXPECT_EQ(options->m_nRow, 4);
    options->m_bVisible = 0;

    // Story Mode greys the start level and position.
    Open(1);
    Edit(0, 'A');
    for (int row : {2, 3}) {
        Point(row);
        EXPECT_EQ(options->m_nRow, -1) << row;
        EXPECT_EQ(RowCalls(row).first.colour, kGrey);
    }
    Point(1);
    EXPECT_EQ(options->m_nRow, 1);
    // Nor does the pointer pick a row while the help panel is up.
    g_pHelp->m_bVisible = 1;
    Point(1);
    EXPECT_EQ(options->m_nRow, -1);
}

TEST_F(Options, RowsHintAndItemsAreLaidOutOnTheTemplatesWidth)
{
    Open();
    Point(4);
    Point(4); // the hovered row of the previous frame shows " = "
    ASSERT_EQ(monoFont->calls.size(), 1u + 22u + 2u);
    const TextCall& hint = monoFont->calls[0];
    const std::string text = "Point the cursor at key definition and press new key!";
    EXPECT_EQ(hint.text, text);
    EXPECT_FLOAT_EQ(hint.x, kLeft);
    EXPECT_FLOAT_EQ(hint.y, 0.3977083f);
    EXPECT_FLOAT_EQ(hint.scaleX, kFitted * 39.0f / static_cast<float>(text.size()));
    EXPECT_FLOAT_EQ(hint.scaleY, kFitted);
    EXPECT_EQ(hint.colour, kGold);
    EXPECT_EQ(hint.flags, TextDrawFlags::Filtered);
    EXPECT_FALSE(hint.monospaced);

    struct Case
    {
        int row;
        const char* label;
        const char* value;
        uint32_t labelColour;
    } cases[] = {
        // "Quick Start" is 11 characters: 5 blanks bring it to 21.
        {0, "Game Mode      " "   " "     ", "Quick Start", kGold},
        {2, "Start Level    " "   " "          ", "3", kGold},
        {4, "1-st column    " " = " "         ", "<Z>", kWhite},
        {8, "Music          " "   " "         ", "On", kGold},
    };
    for (const Case& c : cases) {
        const auto [label, value] = RowCalls(c.row);
        EXPECT_EQ(label.text, c.label) << c.row;
        EXPECT_EQ(value.text, std::string(label.text.size(), ' ') + c.value) << c.row;
        EXPECT_FLOAT_EQ(label.x, kLeft);
        EXPECT_FLOAT_EQ(label.y, kTop + static_cast<float>(c.row) * kStep) << c.row;
        EXPECT_FLOAT_EQ(value.y, label.y);
        EXPECT_FLOAT_EQ(label.scaleX, kFitted);
        EXPECT_EQ(label.colour, c.labelColour) << c.row;
    }
    // The hovered row's value pulses in grey.
    const uint32_t pulse = RowCalls(4).second.colour;
    EXPECT_EQ(pulse >> 24, 0xFFu);
    EXPECT_EQ(pulse & 0xFF, (pulse >> 8) & 0xFF);
    EXPECT_GE(pulse & 0xFF, 128u);

    const TextCall& ok = monoFont->calls[23];
    const TextCall& cancel = monoFont->calls[24];
    EXPECT_EQ(ok.text, "Ok");
    EXPECT_EQ(cancel.text, "Cancel");
    EXPECT_FLOAT_EQ(ok.x, -0.2f);
    EXPECT_FLOAT_EQ(cancel.x, 0.2f);
    EXPECT_NEAR(ok.y, 0.3220101f, 1e-6f);
    EXPECT_EQ(ok.scaleX, 0.026f);
    EXPECT_GT(g_rcYes.Width(), 0);
    EXPECT_GT(g_rcNo.left, g_rcYes.right);

    // A value past the end of its list shows no text, and reads nothing past the list.
    options->m_Options[2] = 12;
    options->m_Options[5] = 300;
    Point(-1);
    EXPECT_EQ(RowCalls(2).second.text.find_first_not_of(' '), std::string::npos);
    EXPECT_EQ(options->m_Values[5], "<>");
}

TEST_F(Options, AFontThatMeasuresNothingKeepsTheBaseScale)
{
    game.m_pFontMono = std::make_unique<UnmeasuredFont>();
    monoFont = static_cast<RecordingFont*>(game.m_pFontMono.get());
    Open();
    options->Render();
    ASSERT_FALSE(monoFont->calls.empty());
    for (const TextCall& c : monoFont->calls) {
        EXPECT_TRUE(std::isfinite(c.scaleX)) << c.text;
        if (c.text != "Ok" && c.text != "Cancel") {
            EXPECT_EQ(c.scaleY, 0.04f) << c.text;
        }
    }
}

TEST_F(Options, EmptyTextsOfStringsIniLeaveOutTheHint)
{
    std::ofstream(m_dir + "/Strings.ini") << "[Controls]\nHint=\n[Key Table]\n49=One\n";
    ForgetLocalizedStrings();
    g_KeyNames.clear();
    CColumnE* column = Column(2, 1);
    column->Add(std::make_unique<COControls>(column, 23));
    auto* other = static_cast<COControls*>(column->GetAt(0));
    EXPECT_EQ(other->m_strHint, "");
    other->m_bVisible = 1;
    game.SetState(1);
    monoFont->calls.clear();
    other->Render();
    for (const TextCall& c : monoFont->calls)
        EXPECT_TRUE(std::isfinite(c.scaleX)) << c.text;
    EXPECT_EQ(monoFont->calls.size(), 22u + 2u);
    // The level texts follow the digit keys' names.
    EXPECT_EQ(other->m_LevelNames.front(), "One");
    EXPECT_EQ(other->m_LevelNames.back(), "One0");
}

} // namespace
} // namespace elementstest
