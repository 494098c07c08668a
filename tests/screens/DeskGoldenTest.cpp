// The menu desk and the board desk as the game sets them up, switched on (which makes their pictures'
// surfaces) and drawn through CDesk::Render by the software rasterizer; compared with
// tests/platform/gfx/golden/desk_*.ppm (regenerate with --update after checking a change by eye).
// The pictures are made here: each kind a flat colour of its own, a few with a pattern or soft edges.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "game/GameOptions.h"
#include "tests/elements/DrawingFixture.h"

using namespace elementstest;

namespace {

// A size x size picture whose texel (column, row) has the colour 0xRRGGBBAA the function gives.
Picture Texels(uint16_t size, const std::function<uint32_t(int, int)>& texel)
{
    Picture picture{size, size, {}};
    for (int row = 0; row < size; ++row)
        for (int column = 0; column < size; ++column)
            picture.rgba.push_back(texel(column, row));
    return picture;
}

// The kind's own colour inside a frame of another colour, the middle see-through when asked.
Picture Framed(int kind, uint32_t frameRgb, bool clearMiddle)
{
    return Texels(16, [=](int column, int row) {
        const bool edge = column < 2 || row < 2 || column > 13 || row > 13;
        if (edge)
            return frameRgb << 8 | 0xFFu;
        return clearMiddle && column > 4 && column < 11 && row > 4 && row < 11 ? 0u : KindColour(kind) << 8 | 0xFFu;
    });
}

class DeskGolden : public DrawingTest
{
protected:
    void SetUp() override
    {
        DrawingTest::SetUp();
        pictures.resize(133);
        // The lid in diagonal bands, the board's background in horizontal ones.
        pictures[9] = Texels(16, [](int column, int row) { return ((column + row) / 4 % 2 ? 0x5A4428u : 0x2C3A48u) << 8 | 0xFF; });
        pictures[10] = Texels(16, [](int, int row) { return (row / 4 % 2 ? 0x1E3A2Au : 0x284C36u) << 8 | 0xFF; });
        // Captions and labels: framed, with a see-through middle where the picture under them shows.
        for (int kind : {30, 31, 32, 33, 34, 35, 36, 37, 38, 39})
            pictures[static_cast<size_t>(kind)] = Framed(kind, 0xF0E0A0, true);
        // The key lamps and the side pictures: framed and solid.
        for (int kind : {12, 40, 41})
            pictures[static_cast<size_t>(kind)] = Framed(kind, 0x202020, false);
        g_StoryMode = 0;
        // Set up at the main menu: the menu desk is marked active, no desk has surfaces yet.
        game.m_nState = 0;
        game.OneTimeInit();
        LoadPictures(132);
        SetUpScene(160, 120, g_CameraZ, 0.75f, 0xFF000000);
        dev.Device()->SetRenderState(gfx::RS_ZENABLE, 1);
    }
    void TearDown() override
    {
        g_StoryMode = 0;
        DrawingTest::TearDown();
    }
};

TEST_F(DeskGolden, MainMenu)
{
    CDesk& menu = game.m_DeskMenu;
    // Switched on as after the device is made: its pictures get their surfaces.
    menu.m_bActive = 0;
    menu.SetActive(1);
    EXPECT_TRUE(SurfaceOf(9));
    menu.Render();
    CompareGolden("desk_menu");
}

TEST_F(DeskGolden, MainMenuLidHalfOpen)
{
    CDesk& menu = game.m_DeskMenu;
    menu.m_bActive = 0;
    menu.SetActive(1);
    double clock = 50.0;
    menu.SetTimeSource([&clock] { return clock; });
    menu.Restart();
    menu.Tick();
    // A game was asked for: the lid starts 0.2 s later and takes 2.5 s.
    game.m_nState = 3;
    CElement& lid = *menu.GetAt(0)->GetAt(0);
    lid.m_fStartTime = menu.m_fAppTime + 0.2f;
    lid.m_fDuration = 2.5f;
    // Half open: turned by a quarter turn's half, 1.768 s into the swing.
    clock += 0.2 + 1.7678;
    menu.Tick();
    menu.FrameMove();
    ASSERT_NEAR(std::atan2(lid.m_matWorld._23, lid.m_matWorld._22), 0.785398f, 1e-3f);
    menu.Render();
    CompareGolden("desk_menu_lid_open");
}

TEST_F(DeskGolden, QuickGameBoard)
{
    game.m_DeskMenu.SetActive(0);
    game.m_nState = 8;
    CDesk& board = game.m_DeskBoard;
    board.SetActive(1);
    EXPECT_TRUE(SurfaceOf(10));
    EXPECT_FALSE(SurfaceOf(39));
    board.Render();
    CompareGolden("desk_board");
}

} // namespace
