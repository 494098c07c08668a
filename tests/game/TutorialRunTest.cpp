// The tutorial and the story pages in the running game: the built game on a clock stepped by hand, one
// game step per frame, keys as the player presses them.
#include "StateMachineFixture.h"

#include "elements/StoneKinds.h"
#include "render/TextureManager.h"
#include "screens/DeskTutor.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <set>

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
    // From the menu into the tutorial, then frames of 1/60 s until its closing question (or five
    // minutes): each awaited column key is pressed as soon as it counts, unless ready(step) holds it
    // back for the frame; the try-again page, should it come, is answered.
    void PlayTutorial(const std::function<bool(int)>& ready = {})
    {
        g_FirstTutor = 1;
        g_TutorPending = 1;
        Go({MainMenu});
        game.OnKeyDown(kSpace);
        ASSERT_TRUE(RunUntil(Tutorial));
        const CDeskTutor& tutor = game.m_DeskTutor;
        for (int frame = 0; frame < 60 * 300 && game.m_nState != TutorialEndQuestion; ++frame) {
            Advance(1.0 / 60);
            game.FrameMove();
            if (game.m_nState == TutorialStageMessage) {
                game.OnKeyDown(kEnter);
                continue;
            }
            const int step = tutor.m_nStep;
            if (game.m_nState == Tutorial && step > 0 && step < kTutorStepCount && kTutorSteps[step].key != 0 &&
                (!ready || ready(step)))
                game.OnKeyDown(g_KeyCodeColumn[kTutorSteps[step].key - 1]);
        }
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
    PlayTutorial();
    ASSERT_EQ(game.m_nState, TutorialEndQuestion);
    EXPECT_EQ(VisibleDialogs(), "Q");
    game.OnKeyDown(kEnter);
    ASSERT_TRUE(RunUntil(Playing));
    EXPECT_EQ(g_FirstTutor, 0);
    EXPECT_TRUE(game.m_DeskBoard.m_bActive);
    EXPECT_EQ(VisibleDialogs(), "");
}

// Screen pixels (800 x 600, y down) of a world point of the board's plane.
double ScreenX(float x) { return 400.0 + x * 3.0; }
double ScreenY(float y) { return 300.0 - y * 3.0; }

// On every page of the tutorial, once the stones have come to rest, the guide's picture (the shipped
// one, where the game places it) leaves every stone of the board in sight: the picture's mean alpha
// over each stone's square stays below 2 percent.
TEST_F(TutorialRun, TheGuideLeavesEveryStoneInSightOnEveryPage)
{
    const std::string path = std::string(VELMORA_STAGE_DIR) + "/Tutor_Wizard.tga";
    ASSERT_EQ(TextureManager_CreateFromFile(path.c_str(), 0, 0), gfx::S_OK);
    const TextureContainer* picture = TextureManager_Find(path.c_str());
    ASSERT_NE(picture, nullptr);
    const int pw = static_cast<int>(picture->m_width), ph = static_cast<int>(picture->m_height);
    ASSERT_EQ(picture->m_pixels.size(), static_cast<size_t>(pw) * static_cast<size_t>(ph));

    CDeskTutor& tutor = game.m_DeskTutor;
    const auto stones = [&] {
        std::vector<const CElement*> out;
        for (int c = 0; c < tutor.GetSize(); ++c)
            if (tutor.GetAt(c)->m_nType == kGemColumnType)
                for (int i = 0; i < tutor.GetAt(c)->GetSize(); ++i)
                    out.push_back(tutor.GetAt(c)->GetAt(i));
        return out;
    };
    const auto atRest = [&] {
        for (const CElement* stone : stones())
            if (stone->m_vVel.y != 0.0f)
                return false;
        return true;
    };
    // An element's quad on the screen: left, top, right, bottom.
    const auto quad = [](const CElement& e) {
        float l = 1e9f, r = -1e9f, b = 1e9f, t = -1e9f;
        for (int v = 0; v < 4; ++v) {
            l = std::min(l, e.m_pVertices[v].x);
            r = std::max(r, e.m_pVertices[v].x);
            b = std::min(b, e.m_pVertices[v].y);
            t = std::max(t, e.m_pVertices[v].y);
        }
        return std::array<double, 4>{ScreenX(e.m_vPos.x + l), ScreenY(e.m_vPos.y + t), ScreenX(e.m_vPos.x + r),
                                     ScreenY(e.m_vPos.y + b)};
    };
    // The share of the stone's square that the figure's picture covers, weighted by its alpha.
    const auto coverage = [&](const CElement& figure, const CElement& stone) {
        const auto [fl, ft, fr, fb] = quad(figure);
        const auto [sl, st, sr, sb] = quad(stone);
        double sum = 0;
        int n = 0;
        for (double y = st + 0.5; y < sb; y += 1.0)
            for (double x = sl + 0.5; x < sr; x += 1.0) {
                ++n;
                const int u = static_cast<int>(std::floor((x - fl) / (fr - fl) * pw));
                const int v = static_cast<int>(std::floor((y - ft) / (fb - ft) * ph));
                if (u >= 0 && u < pw && v >= 0 && v < ph)
                    sum += (picture->m_pixels[static_cast<size_t>(v) * static_cast<size_t>(pw) + static_cast<size_t>(u)] & 0xFF) / 255.0;
            }
        return n > 0 ? sum / n : 1.0;
    };

    // Each page once its stones rest, before its key is pressed.
    std::set<int> pages;
    PlayTutorial([&](int step) {
        const int page = kTutorSteps[step].message;
        if (page <= 0 || pages.count(page))
            return true;
        if (!atRest())
            return false;
        pages.insert(page);
        const CElement* figure = tutor.m_pFigures[kTutorSteps[step].key - 1];
        EXPECT_TRUE(figure && figure->m_bVisible && figure->m_pVertices) << "page " << page;
        if (!figure || !figure->m_pVertices)
            return true;
        for (const CElement* stone : stones())
            EXPECT_LT(coverage(*figure, *stone), 0.02)
                << "page " << page << ": the stone at " << ScreenX(stone->m_vPos.x) << "," << ScreenY(stone->m_vPos.y);
        return true;
    });
    EXPECT_EQ(pages, (std::set<int>{1, 2, 3, 4, 5, 6, 7, 8}));
    TextureManager_InvalidateAll();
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
