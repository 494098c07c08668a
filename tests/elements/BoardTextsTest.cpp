// The texts drawn over element quads, on the recording fonts: the board's numbers over the score
// background and a tutorial figure's speech lines.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DrawingFixture.h"
#include "elements/BoardElements.h"
#include "game/GameOptions.h"

using namespace elementstest;

namespace {

class BoardTexts : public DrawingTest
{
protected:
    void SetUp() override
    {
        DrawingTest::SetUp();
        MakeDevice();
        LoadPictures(76);
        g_StoryMode = 0;
        game.m_nLevel = 0;
        game.m_dScore = 0.0;
        game.m_DeskMap.m_dTarget = 0.0;
        game.m_DeskTutor.m_nStep = 0;
        game.m_TutorLines.clear();
        for (int i = 0; i < 32; ++i)
            game.m_TutorLines.push_back("line " + std::to_string(i));
    }
    void TearDown() override
    {
        g_StoryMode = 0;
        DrawingTest::TearDown();
    }

    // The score background of a backdrop column on the desk of a mode.
    CElement* ScoreBackground(int mode)
    {
        desk.m_nMode = mode;
        CColumnE* backdrops = Column(4);
        while (backdrops->GetSize() < g_nHudBackIndex)
            Add(backdrops, 10)->BuildGeometry();
        CElement* background = Add(backdrops, 10);
        background->BuildGeometry();
        return background;
    }
    std::vector<TextCall> Drawn(CElement* e)
    {
        monoFont->calls.clear();
        popupFont->calls.clear();
        e->Render();
        EXPECT_TRUE(popupFont->calls.empty());
        return monoFont->calls;
    }
};

TEST_F(BoardTexts, ScoreTargetAndLevel)
{
    CElement* background = ScoreBackground(1);
    struct Case
    {
        double score;
        int level;
        int storyMode;
        double target;
        std::vector<std::string> texts;
    };
    const Case cases[] = {
        {1234.0, 0, 0, 5000.0, {"     1234", "1"}},
        {-56.9, 9, 0, 0.0, {"      -56", "10"}},
        {987654321.0, 4, 1, 15000.75, {" 987654321", "   15000", "5"}},
        // A target too large for an int shows as the largest one.
        {0.0, 2, 1, 1e12, {"        0", "  2147483647", "3"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.score);
        game.m_dScore = c.score;
        game.m_nLevel = c.level;
        g_StoryMode = c.storyMode;
        game.m_DeskMap.m_dTarget = c.target;
        const std::vector<TextCall> calls = Drawn(background);
        ASSERT_EQ(calls.size(), c.texts.size());
        for (size_t i = 0; i < calls.size(); ++i) {
            EXPECT_EQ(calls[i].text, c.texts[i]);
            EXPECT_FALSE(calls[i].monospaced);
            EXPECT_EQ(calls[i].colour, 0xFFFFCC4Du);
            EXPECT_FLOAT_EQ(calls[i].scaleX, 0.04f);
            EXPECT_FLOAT_EQ(calls[i].scaleY, 0.04f);
            EXPECT_EQ(calls[i].z, 0.0f);
        }
        // Score and target right-aligned at 0.872, the level centred at -0.675.
        EXPECT_FLOAT_EQ(calls[0].x, 0.872f);
        EXPECT_FLOAT_EQ(calls[0].y, -0.5f);
        EXPECT_EQ(calls[0].flags, 0x1au);
        if (c.storyMode) {
            EXPECT_FLOAT_EQ(calls[1].x, 0.872f);
            EXPECT_FLOAT_EQ(calls[1].y, -0.29f);
            EXPECT_EQ(calls[1].flags, 0x1au);
        }
        EXPECT_FLOAT_EQ(calls.back().x, -0.675f);
        EXPECT_FLOAT_EQ(calls.back().y, -0.5f);
        EXPECT_EQ(calls.back().flags, 0xbu);
    }
}

TEST_F(BoardTexts, NoNumbersOnTheTutorialOrOverARefusedQuad)
{
    game.m_dScore = 1234.0;
    EXPECT_TRUE(Drawn(ScoreBackground(5)).empty());

    desk.DeleteColumns();
    CElement* background = ScoreBackground(1);
    // Only the score background carries the numbers.
    EXPECT_TRUE(Drawn(background->m_pColumn->GetAt(0)).empty());
    EXPECT_EQ(Drawn(background).size(), 2u);
    dev.fake->validateResult = gfx::Code(0x887602A2);
    EXPECT_TRUE(Drawn(background).empty());
}

TEST_F(BoardTexts, FigureSpeaksTheLinesOfTheCurrentMessage)
{
    CColumnE* figures = Column(24);
    std::vector<CElement*> figure;
    for (int i = 0; i < 4; ++i) {
        figure.push_back(Add(figures, 76));
        figure.back()->BuildGeometry();
    }

    game.m_DeskTutor.m_nStep = 13; // page 3
    std::vector<TextCall> calls = Drawn(figure[2]);
    ASSERT_EQ(calls.size(), 4u);
    const float tops[] = {0.3197f, 0.4197f, 0.5197f, 0.6197f};
    for (size_t k = 0; k < 4; ++k) {
        EXPECT_EQ(calls[k].text, "line " + std::to_string(8 + k));
        EXPECT_NEAR(calls[k].x, 0.065f, 1e-6f);
        EXPECT_NEAR(calls[k].y, tops[k], 1e-4f);
        EXPECT_FLOAT_EQ(calls[k].scaleX, 0.022f);
        EXPECT_FLOAT_EQ(calls[k].scaleY, 0.022f);
        EXPECT_EQ(calls[k].colour, 0xFFFFCC4Du);
        EXPECT_EQ(calls[k].flags, 9u);
    }

    // Each figure centres on its own rectangle; the last one sits two pixels higher.
    game.m_DeskTutor.m_nStep = 33; // page 8
    calls = Drawn(figure[3]);
    ASSERT_EQ(calls.size(), 4u);
    EXPECT_EQ(calls[0].text, "line 28");
    EXPECT_EQ(calls[3].text, "line 31");
    EXPECT_NEAR(calls[0].x, 102.0f / 400.0f, 1e-6f);
    EXPECT_NEAR(calls[0].y, 162.0f / 300.0f - 0.227f, 1e-5f);

    // No page, the closing step and a step past the script draw nothing; so does a hidden figure.
    for (int step : {0, 14, 35, 36}) {
        game.m_DeskTutor.m_nStep = step;
        EXPECT_TRUE(Drawn(figure[0]).empty()) << step;
    }
    game.m_DeskTutor.m_nStep = 7; // page 1
    figure[1]->m_bVisible = 0;
    EXPECT_TRUE(Drawn(figure[1]).empty());
    figure[1]->m_bVisible = 1;
    EXPECT_EQ(Drawn(figure[1]).size(), 4u);

    // Without the texts (a game that never loaded them) there is nothing to read.
    game.m_TutorLines.resize(5);
    game.m_DeskTutor.m_nStep = 10; // page 2
    calls = Drawn(figure[0]);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].text, "line 4");
}

} // namespace
