// The fade plane: opacity over a fade's half second, out and in, the next state of each chain asked for
// at the end, and the plane hidden outside the fades.
#include "game/Game.h"
#include "screens/ElBlank.h"

#include <gtest/gtest.h>

namespace {

class FadePlane : public ::testing::Test
{
protected:
    void SetUp() override
    {
        game.OneTimeInit();
        for (CDesk* desk : {static_cast<CDesk*>(&game.m_DeskBoard), static_cast<CDesk*>(&game.m_DeskMap),
                            static_cast<CDesk*>(&game.m_DeskTutor)}) {
            desk->SetTimeSource([this] { return clock; });
            desk->Restart();
        }
    }
    // Starts the fade of a desk's plane in a state at desk time 10 and runs its frame at 10 + e.
    CElBlank& Fade(CDesk& desk, int state, double e)
    {
        game.m_nState = state;
        game.m_nNextState = state;
        CElBlank& fade = *desk.m_pFade;
        fade.m_bVisible = 1;
        fade.m_fStartTime = 10.0f;
        fade.m_fDuration = 0.5f;
        At(desk, 10.0 + e);
        fade.FrameMove();
        return fade;
    }
    void At(CDesk& desk, double t)
    {
        clock = t;
        desk.Tick();
    }

    CGame game;
    double clock = 0.0;
};

TEST_F(FadePlane, EachFadeAsksForTheNextStateOfItsChainAtTheEnd)
{
    struct Case
    {
        CDesk* desk;
        int state, next;
        bool in;
    };
    const Case cases[] = {
        {&game.m_DeskBoard, 22, 23, false}, {&game.m_DeskMap, 23, 19, true},  {&game.m_DeskMap, 24, 25, false},
        {&game.m_DeskBoard, 25, 8, true},   {&game.m_DeskMap, 34, 35, false}, {&game.m_DeskTutor, 35, 30, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        CElBlank& fade = Fade(*c.desk, c.state, 0.0);
        EXPECT_EQ(fade.m_nAlpha, c.in ? 255 : 0);
        EXPECT_EQ(game.m_nNextState, c.state);
        Fade(*c.desk, c.state, 0.25);
        EXPECT_EQ(fade.m_nAlpha, 127);
        EXPECT_EQ(game.m_nNextState, c.state);
        Fade(*c.desk, c.state, 0.5);
        EXPECT_EQ(fade.m_nAlpha, c.in ? 0 : 255);
        EXPECT_EQ(game.m_nNextState, c.next);
        // Past the end the alpha holds and the request is made again every frame.
        for (double t : {10.6, 11.0, 14.0}) {
            game.m_nNextState = c.state;
            At(*c.desk, t);
            fade.FrameMove();
            EXPECT_EQ(fade.m_nAlpha, c.in ? 0 : 255) << t;
            EXPECT_EQ(game.m_nNextState, c.next) << t;
        }
        EXPECT_TRUE(fade.m_bVisible);
    }
}

TEST_F(FadePlane, APlaneOfAnotherDeskFadesOutAndAsksForNothing)
{
    CElBlank& fade = Fade(game.m_DeskTutor, 24, 0.25);
    EXPECT_EQ(fade.m_nAlpha, 127);
    Fade(game.m_DeskTutor, 24, 1.0);
    EXPECT_EQ(fade.m_nAlpha, 255);
    EXPECT_EQ(game.m_nNextState, 24);
    // The board's plane in the map's fade-in fades out too.
    Fade(game.m_DeskBoard, 23, 0.0);
    EXPECT_EQ(game.m_DeskBoard.m_pFade->m_nAlpha, 0);
}

TEST_F(FadePlane, OutsideTheFadesThePlaneHidesAtItsNextFrameOrDrawing)
{
    CElBlank& fade = Fade(game.m_DeskMap, 24, 0.25);
    game.m_nState = 19;
    fade.FrameMove();
    EXPECT_FALSE(fade.m_bVisible);
    EXPECT_EQ(fade.m_nAlpha, 255);

    Fade(game.m_DeskMap, 24, 0.25);
    game.m_nState = 8;
    EXPECT_EQ(fade.Render(), 0);
    EXPECT_FALSE(fade.m_bVisible);
    EXPECT_EQ(fade.m_nAlpha, 255);

    // A hidden plane is left alone.
    fade.m_nAlpha = 10;
    game.m_nState = 22;
    fade.FrameMove();
    EXPECT_EQ(fade.m_nAlpha, 10);
}

TEST_F(FadePlane, AFadeWithoutADurationEndsAtOnceAndItsPlaneLiesBeforeTheCamera)
{
    CElBlank& fade = *game.m_DeskMap.m_pFade;
    game.m_nState = 23;
    fade.m_bVisible = 1;
    fade.m_fStartTime = 10.0f;
    fade.m_fDuration = 0.0f;
    At(game.m_DeskMap, 10.0);
    fade.FrameMove();
    EXPECT_EQ(fade.m_nAlpha, 0);
    EXPECT_EQ(game.m_nNextState, 19);

    EXPECT_EQ(fade.m_vPos, (Vec3{0.0f, 0.0f, static_cast<float>(0.99 * -373.205078125)}));
    EXPECT_EQ(fade.m_matWorld._43, fade.m_vPos.z);
}

} // namespace
