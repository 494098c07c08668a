// What entering a state starts beside desks and dialogs: the menu lid, the fades, the trophy's flight,
// the options' working copy and the menu page; and the pause levels the dialogs take and give back.
#include "StateMachineFixture.h"

namespace {

class StateEntry : public StateMachineFixture
{
protected:
    // Scans the board's layers in order and returns the first whose type is 5. Callers get nullptr
    // when no layer matches.
    CColumnE* TrophyLayer() const
    {
        for (int i = 0; i < game.m_DeskBoard.GetSize(); ++i)
            if (game.m_DeskBoard.GetAt(i)->m_nType == 5)
                return game.m_DeskBoard.GetAt(i);
        return nullptr;
    }
};

TEST_F(StateEntry, TheLidSwingsFromAFifthOfASecondAfterTheFreshMenuClockFor2AndAHalfSeconds)
{
    // Each case lists the states walked through first, then the state whose entry must restart the
    // menu clock and set the lid's timing. Cases run one after another without a fixture reset.
    const struct {
        std::vector<int> path;
        int state;
    } cases[] = {{{}, MenuOpensToBoard},          {{Playing}, MenuClosesOverBoard},
                 {{StoryQuestion}, MenuOpensToMap}, {{JourneyMap}, MenuClosesOverMap},
                 {{}, MenuOpensToTutorial},       {{StoryQuestion}, MenuOpensToStoryPages}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.state);
        for (int state : c.path)
            game.SetState(state);
        Advance(3.0); // the menu clock would read 3 s and more without its restart
        // Three seconds have passed, yet the menu desk's time must read under 0.01 s. So this
        // entry restarts that clock rather than letting it run on.
        game.SetState(c.state);
        EXPECT_LT(game.m_DeskMenu.m_fAppTime, 0.01f);
        // The start is checked relative to the restarted clock, so a small residue in m_fAppTime
        // cannot break it. For example, 0.003 s gives an expected start of 0.203 s.
        EXPECT_FLOAT_EQ(Lid()->m_fStartTime, game.m_DeskMenu.m_fAppTime + 0.2f);
        EXPECT_FLOAT_EQ(Lid()->m_fDuration, 2.5f);
        // Going back to the menu and zeroing the lid's timing means the next case, and the check
        // after the loop, see only what their own entry writes.
        game.SetState(MainMenu);
        Lid()->m_fStartTime = 0.0f;
        Lid()->m_fDuration = 0.0f;
    }
    // Other states leave the lid alone.
    game.SetState(Playing);
    // Neither Playing nor Paused is in the table. A start time still at zero after both shows that
    // neither wrote the lid.
    game.SetState(Paused);
    EXPECT_EQ(Lid()->m_fStartTime, 0.0f);
}

TEST_F(StateEntry, MenuPageIsStoredComplementedForTheHighlight)
{
    // The stored page is complemented, so -2 is ~1 and -1 is ~0. The options page is 1 whether
    // opened from the menu or over a game, and the menu is page 0.
    game.SetState(OptionsFromMenu);
    EXPECT_EQ(g_OptionsShown, -2);
    game.SetState(MainMenu);
    EXPECT_EQ(g_OptionsShown, -1);
    game.SetState(Playing);
    game.SetState(OptionsOverGame);
    EXPECT_EQ(g_OptionsShown, -2);
}

TEST_F(StateEntry, OptionsOpenOnAPlainCopyOfTheOptions)
{
    g_StoryMode = 1;
    g_PushPull = -2;
    g_Speed = -6;
    g_StartPos = 3;
    g_KeyCodeColumn[2] = 'Q';
    g_Music = -1;
    g_SoundFX = 1;
    g_FullScreen = 0;
    g_pOptions->m_nRow = 4;
    game.SetState(OptionsFromMenu);
    const int expected[11] = {1, 1, 5, 3, 'Z', 'X', 'Q', 'V', 0, 1, 0};
    for (int i = 0; i < 11; ++i)
        EXPECT_EQ(g_pOptions->m_Options[i], expected[i]) << i;
    // On entry the row becomes -1 whatever it held before; here it held 4.
    EXPECT_EQ(g_pOptions->m_nRow, -1);
    EXPECT_EQ(g_pOptions->m_bVisible, 1);
    // TearDown does not reset Music or FullScreen, so the test puts them back itself.
    g_Music = 1;
    g_FullScreen = 1;
}

TEST_F(StateEntry, TheOpeningLidShowsTheStartLevelChosenInTheOptions)
{
    // Start level 6 chosen and confirmed: Speed holds 5 in its pending form until the game starts.
    game.SetState(OptionsFromMenu);
    // The copy's Speed entry becomes 5 and Enter (13) confirms it. The global then holds -6, the
    // complement, until a board opens.
    g_pOptions->m_Options[2] = 5;
    g_pOptions->OnKeyDown(13);
    ASSERT_EQ(game.m_nState, MainMenu);
    ASSERT_EQ(g_Speed, -6);
    // Opening the board turns the pending -6 back into level 5. The colour count is 5 as well for
    // this level.
    game.SetState(MenuOpensToBoard);
    EXPECT_EQ(game.m_nLevel, 5) << "shown as 6";
    EXPECT_EQ(game.m_nColors, 5);
}

TEST_F(StateEntry, EachFadeStartsOnItsDeskAtThatDesksTime)
{
    // Each case names the desk whose fade the entered state must start, after walking to the
    // listed state first.
    const struct {
        std::vector<int> path;
        int state;
        CDesk* desk;
    } cases[] = {{{Playing}, BoardFadeOutToMap, &game.m_DeskBoard}, {{JourneyMap}, MapFadeIn, &game.m_DeskMap},
                 {{JourneyMap}, MapFadeOutToBoard, &game.m_DeskMap}, {{JourneyMap}, BoardFadeIn, &game.m_DeskBoard},
                 {{JourneyMap}, MapFadeOutToTutorial, &game.m_DeskMap}, {{JourneyMap}, TutorialFadeIn, &game.m_DeskTutor}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.state);
        for (int state : c.path)
            game.SetState(state);
        ASSERT_NE(c.desk->m_pFade, nullptr);
        c.desk->m_pFade->m_bVisible = 0;
        Advance(1.25);
        c.desk->Tick();
        game.SetState(c.state);
        EXPECT_EQ(c.desk->m_pFade->m_bVisible, 1);
        EXPECT_EQ(c.desk->m_pFade->m_fStartTime, c.desk->m_fAppTime);
        EXPECT_FLOAT_EQ(c.desk->m_pFade->m_fDuration, 0.5f);
    }
}

TEST_F(StateEntry, TheTrophyOfTheCurrentPointAloneFliesToItsGroove)
{
    CColumnE* layer = TrophyLayer();
    ASSERT_NE(layer, nullptr);
    game.SetState(Playing);
    // The score is 20 short of the target. Entering the award must raise it to 1500, keep the
    // level at 6 and launch only point 2's trophy.
    game.m_nLevel = 6;
    game.m_dScore = 1480.0;
    game.m_DeskMap.m_nPoint = 2;
    game.m_DeskMap.m_dTarget = 1500.0;
    Advance(2.0);
    // Ticking after 2 s moves the board's clock off zero, so the start-time check below can fail.
    game.m_DeskBoard.Tick();
    game.SetState(TrophyAward);

    EXPECT_EQ(game.m_nLevel, 6);
    EXPECT_EQ(game.m_dScore, 1500.0);
    EXPECT_EQ(game.m_nNextState, TrophyAward); // the trophy asks for the fade when it lands
    int flying = 0;
    // Elements below kind 106, or with no start time, are skipped. Each remaining one must belong
    // to point 2, start at the board's time and fly for 3 s. Its velocity must hold the position
    // of the element below kind 106 with index 2.
    for (int i = 0; i < layer->GetSize(); ++i) {
        CElement* e = layer->GetAt(i);
        if (e->m_nKind < 106 || e->m_fStartTime == 0.0f)
            continue;
        ++flying;
        EXPECT_EQ(e->m_nIndex, 2);
        EXPECT_EQ(e->m_fStartTime, game.m_DeskBoard.m_fAppTime);
        EXPECT_FLOAT_EQ(e->m_fDuration, 3.0f);
        for (int j = 0; j < layer->GetSize(); ++j) {
            const CElement* groove = layer->GetAt(j);
            if (groove->m_nKind < 106 && groove->m_nIndex == 2) {
                EXPECT_EQ(e->m_vVel.x, groove->m_vPos.x);
                EXPECT_EQ(e->m_vVel.y, groove->m_vPos.y);
            }
        }
    }
    // Exactly one element launched.
    EXPECT_EQ(flying, 1);
}

// A point with no trophy on the board (the board has six places) would leave the game in the award
// for good: it asks for the fade to the map itself.
TEST_F(StateEntry, AWonLegWithoutItsTrophyStillFadesToTheMap)
{
    game.SetState(Playing);
    game.m_DeskMap.m_nPoint = 7;
    game.SetState(TrophyAward);
    EXPECT_EQ(game.m_nState, TrophyAward);
    EXPECT_EQ(game.m_nNextState, BoardFadeOutToMap);
    // No element of the layer received a start time, so nothing is in flight.
    for (int i = 0; i < TrophyLayer()->GetSize(); ++i)
        EXPECT_EQ(TrophyLayer()->GetAt(i)->m_fStartTime, 0.0f);
    // Carrying out the requested state lands in the fade with only the board desk active.
    game.SetState(game.m_nNextState);
    EXPECT_EQ(game.m_nState, BoardFadeOutToMap);
    EXPECT_EQ(ActiveDesks(), "B");
}

TEST_F(StateEntry, FirstHintIsTheMenuWhileTheHintIsOff)
{
    // With the hint off, entering the question falls through to the menu. The menu's entry runs,
    // leaving page -1 and no dialog shown.
    g_FirstHint = 0;
    game.SetState(Playing);
    game.SetState(FirstHintQuestion);
    EXPECT_EQ(game.m_nState, MainMenu);
    EXPECT_EQ(ActiveDesks(), "M");
    EXPECT_EQ(VisibleDialogs(), "");
    EXPECT_EQ(g_OptionsShown, -1);
}

TEST_F(StateEntry, EveryRoadFromADialogBackToMenuOrPlayEndsUnpausedWithTheTimerRunning)
{
    // Roads run back to back without a reset, so each starts where the last one ended. Any pause
    // level left over would also show up in the next road's check.
    const std::vector<std::vector<int>> roads = {
        {OptionsFromMenu, MainMenu},
        {Playing, OptionsOverGame, Playing},
        {Playing, NewGameQuestion, Playing},
        {Playing, NewGameQuestion, MenuClosesOverBoard, MainMenu},
        {QuitQuestionFromMenu, MainMenu},
        {Playing, QuitQuestionOverGame, Playing},
        {Playing, QuitQuestionOverGame, MainMenu},
        {ScoresFromMenu, MainMenu},
        {Playing, ScoresOverGame, Playing},
        {Playing, QuickGameOver, Playing},
        {Playing, QuickGameOver, NameEntry, Playing},
        {Playing, Paused, Playing},
        {Playing, Paused, QuitQuestionOverGame, Playing},
        {Playing, Instructions, Playing},
        {Instructions, MainMenu},
        {StoryQuestion, MenuOpensToMap, JourneyMap, MenuClosesOverMap, MainMenu},
        {StoryQuestion, MenuOpensToStoryPages, StoryPages, JourneyMap},
        {StoryQuestion, MainMenu},
        {Playing, StoryGameOver, Playing},
        {Playing, StoryGameOver, MenuClosesOverBoard, MainMenu},
        {Tutorial, TutorialEndQuestion, Playing},
        {Tutorial, TutorialEndQuestion, MenuClosesOverBoard, MainMenu},
        {Playing, HelpPanel},
        {HelpPanel},
    };
    for (const auto& road : roads) {
        SCOPED_TRACE(::testing::PrintToString(road));
        for (int state : road) {
            // The help panel is not entered through SetState. F1 opens it and Hide returns to the
            // state it was opened from.
            if (state == HelpPanel) {
                game.OnKeyDown(0x70); // F1: the help over the instructions
                g_pHelp->Hide();      // back to the state it was opened from
            } else {
                game.SetState(state);
            }
        }
        EXPECT_EQ(g_PauseDepth, 0);
        EXPECT_TRUE(TimerRuns());
        EXPECT_EQ(VisibleDialogs(), "");
    }
}

TEST_F(StateEntry, TheBoxAlreadyUpTakesNoSecondLevelAndNoClick)
{
    game.SetState(QuitQuestionFromMenu);
    // Clearing the recorded sounds after the first entry means only the repeated entry is checked.
    // It must play nothing and leave the depth at 1.
    sounds.clear();
    game.SetState(QuitQuestionFromMenu);
    EXPECT_EQ(g_PauseDepth, 1);
    EXPECT_TRUE(sounds.empty());
}

TEST_F(StateEntry, TheMenuGivesBackTheLevelsOfScoresAndQuestionBoth)
{
    game.SetState(Playing);
    game.SetState(ScoresOverGame);
    game.SetState(QuitQuestionFromMenu);
    // The scores and the question each took one level. Entering the menu must give back both at
    // once.
    ASSERT_EQ(VisibleDialogs(), "QS");
    ASSERT_EQ(g_PauseDepth, 2);
    EXPECT_FALSE(TimerRuns());
    game.SetState(MainMenu);
    EXPECT_EQ(g_PauseDepth, 0);
    EXPECT_TRUE(TimerRuns());
}

TEST_F(StateEntry, OnlyTheOutermostPauseStopsTheTimerAndOnlyDepthZeroStartsIt)
{
    // Two pauses and one resume leave depth 1. The board desk's own counter follows the same
    // depth.
    game.Pause(true);
    game.Pause(true);
    game.Pause(false);
    EXPECT_FALSE(TimerRuns());
    EXPECT_EQ(game.m_DeskBoard.m_nPauseDepth, 1);
    game.Pause(false);
    EXPECT_TRUE(TimerRuns());
    EXPECT_EQ(game.GetPauseCount(), 0);
    // A resume too many goes below 0 and starts nothing; the next pause brings the depth back to 0.
    game.Pause(false);
    EXPECT_EQ(g_PauseDepth, -1);
    game.Pause(true);
    EXPECT_EQ(g_PauseDepth, 0);
    EXPECT_TRUE(TimerRuns());
}

} // namespace

namespace {

// The game step carries out a written request at the start of the next frame, but not over the
// instructions and their help panel: there it waits.
TEST_F(StateEntry, TheFirstFrameEntersTheMenuAndRequestsWaitOutTheInstructions)
{
    // After OneTimeInit the game sits in the menu with FirstHintQuestion requested. SetUp turned
    // the hint off, so the first frame resolves that request into the menu.
    ASSERT_EQ(game.m_nState, MainMenu);
    ASSERT_EQ(game.m_nNextState, FirstHintQuestion);
    g_OptionsShown = 0;
    game.m_dScore = 5.0;
    game.FrameMove();
    EXPECT_EQ(game.m_nState, MainMenu);
    EXPECT_EQ(game.m_nNextState, MainMenu);
    EXPECT_EQ(g_OptionsShown, -1); // the menu's entry actions ran
    EXPECT_EQ(game.m_dScore, 0.0);

    // For each way into the instructions or the help, a request set by hand must survive three
    // frames of 1/60 s untouched.
    const std::vector<int> paths[] = {{Instructions}, {InstructionsAlt}, {Playing, HelpPanel}};
    for (const auto& path : paths) {
        for (int state : path) {
            if (state == HelpPanel)
                game.OnKeyDown(0x70);
            else
                game.SetState(state);
        }
        const int waiting = game.m_nState;
        game.m_nNextState = JourneyMap;
        for (int i = 0; i < 3; ++i) {
            Advance(1.0 / 60.0);
            game.FrameMove();
        }
        EXPECT_EQ(game.m_nState, waiting);
        EXPECT_EQ(game.m_nNextState, JourneyMap);
        // Each path returns to the menu so that the next one starts from there.
        game.SetState(MainMenu);
    }
}

} // namespace
