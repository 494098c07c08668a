// The tutorial and the story pages in the running game: the built game on a clock stepped by hand, one
// game step per frame, keys as the player presses them.
#include "StateMachineFixture.h"

#include "screens/DeskTutor.h"

namespace {

constexpr int kEnter = 0x0D, kEsc = 0x1B, kSpace = 0x20, kN = 0x4E;

class TutorialRun : public StateMachineFixture
{
protected:
    void Go(std::initializer_list<int> path)
    {
        for (int state : path)
            game.SetState(state);
        sounds.clear();
    }
    // Frames of 1/60 s until the state is reached (or a minute has gone); whether it was.
    bool RunUntil(int state)
    {
        for (int frame = 0; frame < 60 * 60; ++frame) {
            if (game.m_nState == state)
                return true;
            Advance(1.0 / 60);
            game.FrameMove();
        }
        return game.m_nState == state;
    }
};

TEST_F(TutorialRun, TheFirstQuickGameIsPrecededByTheTutorialWhichEscLeavesForANewGame)
{
    g_FirstTutor = 1;
    g_TutorPending = 1;
    Go({MainMenu});
    game.OnKeyDown(kSpace);
    ASSERT_TRUE(RunUntil(Tutorial));
    EXPECT_TRUE(game.m_DeskTutor.m_bActive);
    EXPECT_EQ(game.m_DeskTutor.m_nStep, 1);
    // The script runs: its first stone drops.
    for (int frame = 0; frame < 60 && game.m_DeskTutor.m_nStep < 3; ++frame) {
        Advance(1.0 / 60);
        game.FrameMove();
    }
    EXPECT_GE(game.m_DeskTutor.m_nStep, 3);

    game.OnKeyDown(kEsc);
    EXPECT_EQ(g_FirstTutor, 0);
    EXPECT_EQ(g_TutorPending, 0);
    ASSERT_TRUE(RunUntil(Playing));
    EXPECT_TRUE(game.m_DeskBoard.m_bActive);
    EXPECT_FALSE(game.m_DeskTutor.m_bActive);
    EXPECT_EQ(game.m_DeskTutor.m_nStep, 0);
    EXPECT_EQ(game.m_bGameBegun, 1);
}

TEST_F(TutorialRun, PlayedToTheEndTheTutorialAsksItsClosingQuestionAndEnterStartsTheGame)
{
    g_FirstTutor = 1;
    g_TutorPending = 1;
    Go({MainMenu});
    game.OnKeyDown(kSpace);
    ASSERT_TRUE(RunUntil(Tutorial));
    // Each awaited column key as soon as it counts; the try-again page, should it come, answered.
    const CDeskTutor& tutor = game.m_DeskTutor;
    for (int frame = 0; frame < 60 * 300 && game.m_nState != TutorialEndQuestion; ++frame) {
        Advance(1.0 / 60);
        game.FrameMove();
        if (game.m_nState == TutorialStageMessage) {
            game.OnKeyDown(kEnter);
            continue;
        }
        const int step = tutor.m_nStep;
        if (game.m_nState == Tutorial && step > 0 && step < kTutorStepCount && kTutorSteps[step].key != 0)
            game.OnKeyDown(g_KeyCodeColumn[kTutorSteps[step].key - 1]);
    }
    ASSERT_EQ(game.m_nState, TutorialEndQuestion);
    EXPECT_EQ(VisibleDialogs(), "Q");
    game.OnKeyDown(kEnter);
    ASSERT_TRUE(RunUntil(Playing));
    EXPECT_EQ(g_FirstTutor, 0);
    EXPECT_TRUE(game.m_DeskBoard.m_bActive);
    EXPECT_EQ(VisibleDialogs(), "");
}

TEST_F(TutorialRun, ANewJourneyShowsTheStoryPagesThenTheMap)
{
    Go({MainMenu, StoryQuestion});
    game.OnKeyDown(kN);
    ASSERT_TRUE(RunUntil(StoryPages));
    EXPECT_TRUE(game.m_DeskHist.m_bActive);
    EXPECT_EQ(game.m_DeskHist.GetCurrentPage(), 0);
    sounds.clear();
    game.OnKeyDown(kEnter);
    EXPECT_EQ(game.m_DeskHist.GetCurrentPage(), 1);
    EXPECT_EQ(sounds.size(), 1u);
    game.OnKeyDown(kEnter);
    ASSERT_TRUE(RunUntil(JourneyMap));
    EXPECT_TRUE(game.m_DeskMap.m_bActive);
}

} // namespace
