// What keys, typed characters and the shell's commands do in each state, the column keys' move
// requests, and the instructions screen over the menu and over a game.
#include "StateMachineFixture.h"

#include <initializer_list>

namespace {

constexpr int kEnter = 0x0D, kEsc = 0x1B, kSpace = 0x20, kN = 0x4E, kF1 = 0x70, kF2 = 0x71, kF3 = 0x72;
constexpr int kMouseYes = 0x79, kMouseNo = 0x6E;
const std::string kClick = "Click Yes(No)";

// Dialogs that write down the keys and characters they are given.
class RecordingOptions : public COControls
{
public:
    int OnKeyDown(int key) override
    {
        keys.push_back(key);
        return 0;
    }
    std::vector<int> keys;
};

class RecordingEntry : public CEditName
{
public:
    int OnKeyDown(int key) override
    {
        keys.push_back(key);
        return 0;
    }
    int OnChar(int character) override
    {
        chars.push_back(character);
        return 0;
    }
    std::vector<int> keys;
    std::vector<int> chars;
};

class StateKeys : public StateMachineFixture
{
protected:
    void Go(std::initializer_list<int> path)
    {
        for (int state : path)
            game.SetState(state);
        sounds.clear();
    }
    // The board's gem column of a key (0 the centre), with stones at these heights from the bottom.
    CColumnE* Gems(int key, std::initializer_list<float> heights = {})
    {
        CDesk& board = game.m_DeskBoard;
        CColumnE* column = board.GetAt(board.m_nFirstGemColumn + key);
        for (float y : heights) {
            EXPECT_EQ(board.AddStone(key, 0), 1);
            column->GetAt(column->GetSize() - 1)->m_vPos.y = y;
        }
        return column;
    }
    int* Pending() { return game.m_DeskBoard.m_nPendingMoves; }
};

TEST_F(StateKeys, OnTheMapOnlyYesStarts)
{
    for (int key : {kMouseNo, kN, kEsc, int{'A'}, kSpace}) {
        Go({JourneyMap});
        game.OnKeyDown(key);
        EXPECT_EQ(game.m_nState, JourneyMap) << key;
        EXPECT_TRUE(sounds.empty()) << key;
    }
    for (int key : {kMouseYes, int{'Y'}, kEnter}) {
        Go({JourneyMap});
        game.OnKeyDown(key);
        EXPECT_EQ(game.m_nState, MapFadeOutToBoard) << key;
        EXPECT_EQ(sounds, std::vector<std::string>{kClick}) << key;
    }
}

// Past the journey's last point the board has no layout: such a game would be won on its first frame.
TEST_F(StateKeys, OnTheMapAFinishedJourneyStartsNothing)
{
    const struct {
        int track, point;
        int state;
    } cases[] = {{6, 0, JourneyMap}, {7, 3, JourneyMap}, {5, 99, MapFadeOutToBoard}, {1, 0, MapFadeOutToBoard}};
    for (const auto& c : cases) {
        Go({JourneyMap});
        game.m_DeskMap.m_nTrack = c.track;
        game.m_DeskMap.m_nPoint = c.point;
        game.OnKeyDown(kEnter);
        EXPECT_EQ(game.m_nState, c.state) << c.track << "/" << c.point;
    }
}

TEST_F(StateKeys, TrophiesCloseOnNoEscOrEnterButNotOnN)
{
    Go({JourneyMap, TrophyCabinet});
    game.OnKeyDown(kN);
    EXPECT_EQ(game.m_nState, TrophyCabinet);
    EXPECT_TRUE(sounds.empty());
    for (int key : {kMouseNo, kEsc, kEnter}) {
        Go({JourneyMap, TrophyCabinet});
        game.OnKeyDown(key);
        EXPECT_EQ(game.m_nState, JourneyMap) << key;
    }
}

TEST_F(StateKeys, F1DoesNothingInOptionsScoresAndNameEntry)
{
    RecordingOptions options;
    RecordingEntry entry;
    COControls* const savedOptions = g_pOptions;
    CEditName* const savedEntry = g_pEditName;
    g_pOptions = &options;
    g_pEditName = &entry;
    const std::vector<int> paths[] = {{OptionsFromMenu}, {Playing, OptionsOverGame}, {Playing, QuickGameOver},
                                      {Playing, QuickGameOver, NameEntry}};
    for (const auto& path : paths) {
        for (int state : path)
            game.SetState(state);
        const int state = game.m_nState;
        const int depth = g_PauseDepth;
        sounds.clear();
        game.OnKeyDown(kF1);
        EXPECT_EQ(game.m_nState, state);
        EXPECT_EQ(g_PauseDepth, depth);
        EXPECT_TRUE(sounds.empty());
        game.SetState(MainMenu);
    }
    EXPECT_TRUE(options.keys.empty());
    EXPECT_TRUE(entry.keys.empty());

    // Other keys reach them.
    Go({OptionsFromMenu});
    game.OnKeyDown('Q');
    Go({Playing, QuickGameOver, NameEntry});
    game.OnKeyDown(kEnter);
    game.OnChar('e');
    game.SetState(Playing);
    game.OnChar('f'); // typed outside the name entry: nobody's
    EXPECT_EQ(options.keys, std::vector<int>{'Q'});
    EXPECT_EQ(entry.keys, std::vector<int>{kEnter});
    EXPECT_EQ(entry.chars, std::vector<int>{'e'});
    g_pOptions = savedOptions;
    g_pEditName = savedEntry;
}

TEST_F(StateKeys, F2AndF3ChooseTheStyleReloadingScoresAndJourneyEvenWhenUnchanged)
{
    for (int start : {0, -1, 1, -2}) {
        for (int key : {kF2, kF3}) {
            g_PushPull = start;
            Go({MainMenu});
            g_pScoreBoard->m_arrNames.assign(10, "stale");
            game.OnKeyDown(key);
            EXPECT_EQ(g_PushPull, key == kF2 ? -1 : -2);
            EXPECT_NE(g_pScoreBoard->m_arrNames[0], "stale");
            EXPECT_EQ(sounds, std::vector<std::string>{kClick});
            EXPECT_EQ(game.m_nState, MainMenu);
        }
    }
    // Outside the menu they do nothing.
    g_PushPull = 0;
    Go({Playing});
    game.OnKeyDown(kF2);
    EXPECT_EQ(g_PushPull, 0);
}

TEST_F(StateKeys, FirstHintYesTurnsTheHintOff)
{
    g_FirstHint = 1;
    Go({FirstHintQuestion});
    ASSERT_EQ(game.m_nState, FirstHintQuestion);
    game.OnKeyDown(kMouseYes);
    EXPECT_EQ(g_FirstHint, 0);
    EXPECT_EQ(game.m_nState, MainMenu);
    g_FirstHint = 1;
    Go({FirstHintQuestion});
    game.OnKeyDown(kEsc);
    EXPECT_EQ(g_FirstHint, 1);
    EXPECT_EQ(game.m_nState, MainMenu);
}

TEST_F(StateKeys, QuestionKeysOtherThanYesAndNoDoNothing)
{
    for (int state : {NewGameQuestion, QuitQuestionOverGame, StoryGameOver}) {
        Go({Playing, state});
        game.OnKeyDown('A');
        game.OnKeyDown(kSpace);
        EXPECT_EQ(game.m_nState, state);
        EXPECT_TRUE(sounds.empty());
    }
}

TEST_F(StateKeys, StoryQuestionStartsTheJourneyAgainOnlyOnNo)
{
    g_ShowStoryPages = 0;
    Go({StoryQuestion});
    game.m_DeskMap.m_nTrack = 3;
    game.m_DeskMap.m_nPoint = 2;
    // The second story page up.
    game.m_DeskHist.GetAt(0)->GetAt(0)->m_bVisible = 0;
    game.m_DeskHist.GetAt(0)->GetAt(1)->m_bVisible = 1;
    ASSERT_EQ(game.m_DeskHist.GetCurrentPage(), 1);
    game.OnKeyDown(kMouseNo);
    EXPECT_EQ(game.m_nState, MenuOpensToMap);
    EXPECT_EQ(game.m_DeskHist.GetCurrentPage(), 0);
    EXPECT_EQ(g_StoryMode, 1);

    g_ShowStoryPages = 1;
    Go({MainMenu, StoryQuestion});
    game.OnKeyDown(kN);
    EXPECT_EQ(game.m_nState, MenuOpensToStoryPages);
}

TEST_F(StateKeys, NewGameCommandAsksOnlyWithAScore)
{
    Go({Playing});
    game.m_dScore = 0.0;
    game.OnCommand(7);
    EXPECT_EQ(game.m_nState, MenuClosesOverBoard);
    Go({Playing});
    game.m_dScore = 1.0;
    game.OnCommand(7);
    EXPECT_EQ(game.m_nState, NewGameQuestion);
    game.OnCommand(99);
    EXPECT_EQ(game.m_nState, NewGameQuestion);
}

TEST_F(StateKeys, QuitCommandQuitsFromTheMenuAndAsksInAGame)
{
    Go({MainMenu});
    game.OnCommand(6);
    EXPECT_EQ(game.m_nState, MainMenu);
    EXPECT_EQ(game.quits, 1);
    for (const auto& path : {std::vector<int>{Playing}, std::vector<int>{Playing, Paused},
                             std::vector<int>{Playing, NewGameQuestion}}) {
        for (int state : path)
            game.SetState(state);
        game.OnCommand(6);
        EXPECT_EQ(game.m_nState, QuitQuestionOverGame);
        EXPECT_EQ(game.quits, 1);
        game.SetState(Playing);
    }
}

// The quit command at the name entry (the close button in full screen) ends the program from the menu:
// the score is stored first under the name as it stands, once; the close that follows stores nothing more.
TEST_F(StateKeys, QuitCommandAtTheNameEntryStoresTheScoreOnceUnderTheNameAsItStands)
{
    game.m_dScore = 250.0;
    Go({Playing, QuickGameOver, NameEntry});
    ASSERT_TRUE(g_pEditName->m_bVisible);
    const int row = g_pScoreBoard->m_nSelected;
    ASSERT_GE(row, 0);
    g_pEditName->m_strText = "Ful";
    game.OnCommand(6);
    EXPECT_EQ(game.m_nState, MainMenu);
    EXPECT_EQ(game.quits, 1);
    EXPECT_EQ(g_pScoreBoard->m_arrNames[static_cast<size_t>(row)], "Ful");
    EXPECT_EQ(g_pScoreBoard->m_strName, "Ful");
    g_pEditName->m_strText = "Later";
    game.OnSessionEnd();
    EXPECT_EQ(g_pScoreBoard->m_arrNames[static_cast<size_t>(row)], "Ful");
}

TEST_F(StateKeys, PauseAndF1WithoutHelpPauseTheGameAndAnyKeyGoesOn)
{
    CHelp* const help = g_pHelp;
    for (bool withHelp : {true, false}) {
        g_pHelp = withHelp ? help : nullptr;
        Go({Playing});
        game.OnKeyDown(withHelp ? 'P' : kF1);
        EXPECT_EQ(game.m_nState, Paused);
        game.m_bGameBegun = 0;
        game.OnKeyDown('Q');
        EXPECT_EQ(game.m_nState, Playing);
        EXPECT_EQ(game.m_bGameBegun, 0); // the same game goes on
        EXPECT_EQ(g_PauseDepth, 0);
    }
    g_pHelp = help;
}

// Spread style (0, and -1 pending): the pressed column gives its bottom stone to the centre, so each press
// claims the next resting stone of that column.
TEST_F(StateKeys, APressClaimsTheNextStoneOfItsColumnThatHasComeDown)
{
    for (int style : {0, -1}) {
        SCOPED_TRACE(style);
        g_PushPull = style;
        Go({Playing});
        CColumnE* column = Gems(2, {-92.0f, -82.0f});
        for (int i = 0; i < 3; ++i)
            game.OnKeyDown('X');
        EXPECT_EQ(Pending()[2], 2); // there is no third stone
        Pending()[2] = 0;
        column->DeleteAll();
    }
    for (int style : {0, -1}) {
        SCOPED_TRACE(style);
        g_PushPull = style;
        Go({Playing});
        CColumnE* column = Gems(4, {80.0f});
        game.OnKeyDown('V');
        EXPECT_EQ(Pending()[4], 0); // still falling in from the top
        column->GetAt(0)->m_vPos.y = 74.9f;
        game.OnKeyDown('V');
        EXPECT_EQ(Pending()[4], 1);
        Pending()[4] = 0;
        column->DeleteAll();
    }
}

// Collect style (1, and -2 pending): the centre gives its bottom stone to the pressed column, so a press
// claims the centre's stone after every one already claimed by any key.
TEST_F(StateKeys, APressClaimsTheCentresNextStoneAfterAllClaims)
{
    for (int style : {1, -2}) {
        SCOPED_TRACE(style);
        g_PushPull = style;
        Go({Playing});
        CColumnE* centre = Gems(0, {-92.0f, -82.0f, -72.0f, 90.0f});
        Pending()[1] = 1;
        Pending()[3] = 2;
        game.OnKeyDown('V');
        EXPECT_EQ(Pending()[4], 0); // index 3 is still above 75
        centre->GetAt(3)->m_vPos.y = -62.0f;
        game.OnKeyDown('V');
        EXPECT_EQ(Pending()[4], 1);
        game.OnKeyDown('Z');
        EXPECT_EQ(Pending()[1], 1); // index 4 does not exist
        for (int k = 0; k < 10; ++k)
            Pending()[k] = 0;
        centre->DeleteAll();
    }
}

TEST_F(StateKeys, ColumnKeysFollowTheOptionsAndActOnlyInPlay)
{
    g_KeyCodeColumn[1] = 'K';
    Go({Playing});
    Gems(2, {-92.0f});
    game.OnKeyDown('X');
    EXPECT_EQ(Pending()[2], 0);
    game.OnKeyDown('K');
    EXPECT_EQ(Pending()[2], 1);
    Pending()[2] = 0;
    Go({Playing, Paused, Playing, ScoresOverGame});
    game.OnKeyDown('K'); // closes the scores; claims nothing
    EXPECT_EQ(Pending()[2], 0);
}

class InstructionsScreen : public StateKeys
{
protected:
    int Placeholders() const
    {
        int n = 0;
        for (int i = 0; i < game.m_DeskInstr.GetSize(); ++i)
            n += game.m_DeskInstr.GetAt(i)->m_nType == 0;
        return n;
    }
    std::vector<CColumnE*> Layers(const CDesk& desk, std::initializer_list<int> types) const
    {
        std::vector<CColumnE*> layers;
        for (int i = 0; i < desk.GetSize(); ++i)
            for (int type : types)
                if (desk.GetAt(i)->m_nType == type)
                    layers.push_back(desk.GetAt(i));
        return layers;
    }
};

TEST_F(InstructionsScreen, OverTheMenuTheMenuLidIsBorrowedAndGivenBack)
{
    const int layers = game.m_DeskInstr.GetSize();
    const int placeholders = Placeholders();
    ASSERT_GE(placeholders, 1);
    Go({MainMenu});
    game.OnKeyDown(kF1);
    EXPECT_EQ(game.m_nState, HelpPanel);
    EXPECT_EQ(g_pHelp->m_nSavedState, MainMenu);
    EXPECT_EQ(game.m_DeskInstr.GetAt(0), game.m_DeskMenu.GetAt(0));
    EXPECT_EQ(game.m_DeskInstr.GetSize(), layers);
    EXPECT_EQ(Placeholders(), placeholders - 1);
    EXPECT_EQ(g_SavedState, MainMenu);
    EXPECT_EQ(g_SavedMenuActive, 1);
    EXPECT_EQ(g_SavedBoardActive, 0);

    g_pHelp->Hide();
    EXPECT_EQ(game.m_nState, MainMenu);
    EXPECT_EQ(game.m_DeskInstr.GetSize(), layers);
    EXPECT_EQ(Placeholders(), placeholders);
    EXPECT_EQ(game.m_DeskMenu.GetAt(0)->m_pDesk, &game.m_DeskMenu);
    EXPECT_EQ(ActiveDesks(), "M");
    EXPECT_EQ(g_PauseDepth, 0);
}

TEST_F(InstructionsScreen, OverAGameTheHudAndBackdropAreBorrowedInBoardOrder)
{
    const int layers = game.m_DeskInstr.GetSize();
    const int placeholders = Placeholders();
    Go({Playing});
    const std::vector<CColumnE*> borrowed = Layers(game.m_DeskBoard, {3, 4});
    ASSERT_FALSE(borrowed.empty());
    game.OnKeyDown(kF1);
    EXPECT_EQ(g_pHelp->m_nSavedState, Playing);
    const int taken = std::min<int>(static_cast<int>(borrowed.size()), placeholders);
    for (size_t i = 0; i < borrowed.size(); ++i)
        EXPECT_EQ(game.m_DeskInstr.GetAt(static_cast<int>(i)), borrowed[i]) << i;
    EXPECT_EQ(Placeholders(), placeholders - taken);
    EXPECT_EQ(game.m_DeskBoard.m_bActive, 0);
    EXPECT_EQ(game.m_DeskInstr.m_bActive, 1);

    // F1 over the open instructions keeps them; any other key closes the help first, then them.
    g_pHelp->Hide();
    EXPECT_EQ(game.m_nState, Playing);
    EXPECT_EQ(game.m_DeskInstr.GetSize(), layers);
    EXPECT_EQ(Placeholders(), placeholders);
    EXPECT_EQ(ActiveDesks(), "B");
    EXPECT_EQ(g_PauseDepth, 0);
}

// A key closes the instructions opened without the help: the state from before comes back as it was,
// without its entry actions (no new game, no click, no reset).
TEST_F(InstructionsScreen, AClosingKeyRestoresTheSavedStateWithoutEntryActions)
{
    Go({Playing});
    const int layers = game.m_DeskInstr.GetSize();
    game.SetState(Instructions);
    EXPECT_EQ(g_PauseDepth, 1);
    game.m_dScore = 42.0;
    game.m_bGameBegun = 0;
    sounds.clear();
    game.OnKeyDown(kSpace);
    EXPECT_EQ(game.m_nState, Playing);
    EXPECT_EQ(game.m_nNextState, Playing);
    EXPECT_EQ(game.m_dScore, 42.0);
    EXPECT_EQ(game.m_bGameBegun, 0);
    EXPECT_TRUE(sounds.empty());
    EXPECT_EQ(ActiveDesks(), "B");
    EXPECT_EQ(game.m_DeskInstr.GetSize(), layers);
    EXPECT_EQ(g_PauseDepth, 0);
    EXPECT_EQ(game.m_DeskInstr.m_nPauseDepth, 0);

    // F1 over them opens the help, which goes back to them as they were: a key then still returns to
    // the game.
    game.SetState(Instructions);
    game.OnKeyDown(kF1);
    EXPECT_EQ(game.m_nState, HelpPanel);
    EXPECT_EQ(g_pHelp->m_nSavedState, Instructions);
    g_pHelp->Hide();
    EXPECT_EQ(game.m_nState, Instructions);
    EXPECT_EQ(game.m_DeskInstr.m_bActive, 1);
    game.OnKeyDown(kEsc);
    EXPECT_EQ(game.m_nState, Playing);
    EXPECT_EQ(g_PauseDepth, 0);
}

} // namespace
