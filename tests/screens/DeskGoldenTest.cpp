// The menu, board and journey map desks as the game sets them up, switched on (which makes their pictures'
// surfaces) and drawn through CDesk::Render by the software rasterizer; compared with
// tests/platform/gfx/golden/desk_*.ppm (regenerate with --update after checking a change by eye).
// The pictures are made here: each kind a flat colour of its own, a few with a pattern or soft edges.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <functional>
#include <memory>

#include "core/Random15.h"
#include "elements/MapScenery.h"
#include "game/GameOptions.h"
#include "platform/fs/AppFolder.h"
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
        SetUpScene(160, 120, g_fCameraZ, 0.75f, 0xFF000000);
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
    // Owned with the desk's clock: the game's desks read it again when the fixture is torn down.
    auto clock = std::make_shared<double>(50.0);
    menu.SetTimeSource([clock] { return *clock; });
    menu.Restart();
    menu.Tick();
    // A game was asked for: the lid starts 0.2 s later and takes 2.5 s.
    game.m_nState = 3;
    CElement& lid = *menu.GetAt(0)->GetAt(0);
    lid.m_fStartTime = menu.m_fAppTime + 0.2f;
    lid.m_fDuration = 2.5f;
    // Half open: turned by a quarter turn's half, 1.768 s into the swing.
    *clock += 0.2 + 1.7678;
    menu.Tick();
    menu.FrameMove();
    ASSERT_NEAR(std::atan2(lid.m_matWorld._23, lid.m_matWorld._22), 0.785398f, 1e-3f);
    menu.Render();
    CompareGolden("desk_menu_lid_open");
}

TEST_F(DeskGolden, InstructionsFirstPageShown)
{
    game.m_DeskMenu.SetActive(0);
    game.m_nState = 17;
    CDeskInstr& instr = game.m_DeskInstr;
    // Owned with the desk's clock: the game's desks read it again when the fixture is torn down.
    auto clock = std::make_shared<double>(80.0);
    instr.SetTimeSource([clock] { return *clock; });
    instr.SetActive(1);
    instr.Restart();
    // 5 s into the show: the first page fully shown at its press, the second dimmed.
    while (instr.m_fAppTime < 5.0f) {
        *clock += 1.0 / 16.0;
        instr.FrameMove();
    }
    ASSERT_EQ(instr.m_nPageShade[0], 0);
    ASSERT_EQ(instr.m_nPageShade[1], 144);
    instr.Render();
    CompareGolden("desk_instructions");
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

// The journey map's own fixture pictures: round track points, the scenery's outlines (so that what lies
// under them shows), and a chequered map picture.
class JourneyMapGolden : public DeskGolden
{
protected:
    void SetUp() override
    {
        pictures.resize(133);
        for (int kind : {69, 70})
            pictures[static_cast<size_t>(kind)] = Texels(16, [=](int column, int row) {
                const int dx = column * 2 - 15, dy = row * 2 - 15;
                return dx * dx + dy * dy < 225 ? KindColour(kind) << 8 | 0xFF : 0u;
            });
        for (int kind = 48; kind <= 68; ++kind)
            pictures[static_cast<size_t>(kind)] = Texels(16, [=](int column, int row) {
                const bool edge = column < 2 || row < 2 || column > 13 || row > 13;
                return edge ? KindColour(kind) << 8 | 0xFF : 0u;
            });
        pictures[46] = Texels(16, [](int column, int row) {
            return ((column / 4 + row / 4) % 2 ? 0x3A6A3Au : 0x4A7A4Au) << 8 | 0xFF;
        });
        DeskGolden::SetUp();
    }
    void TearDown() override
    {
        ResetMapScenery();
        DeskGolden::TearDown();
    }
};

// The journey map on track 5 at its second point, at desk time 2.3 s: the map picture of track 5 with the
// drop swelling, the steam, the camel and the fish in its jump with a splash; the reached points and
// those ahead, the next target sinking in its pulse; the buttons.
TEST_F(JourneyMapGolden, JourneyMap)
{
    std::ofstream(Path("map.ini")) << "[track01]\nx00=100\ny00=500\np00=0.25\nx01=160\ny01=470\np01=0.25\ns01=100\n"
                                      "[track02]\nx00=220\ny00=440\np00=0.25\ns00=200\n"
                                      "[track03]\nx00=280\ny00=400\np00=0.25\ns00=300\n"
                                      "[track04]\nx00=340\ny00=360\np00=0.25\ns00=400\n"
                                      "[track05]\nx00=400\ny00=320\np00=0.3\ns00=500\nx01=460\ny01=280\np01=0.3\n"
                                      "s01=600\nx02=520\ny02=240\np02=0.3\ns02=700\n"
                                      "[track06]\nx00=580\ny00=200\np00=0.25\ns00=800\n";
    FsSetAppFolder(Path(""));
    CDeskMap& map = game.m_DeskMap;
    map.Build();
    map.PlaceAll();
    map.BuildGeometryAll();
    FsSetAppFolder("");
    game.m_DeskMenu.SetActive(0);
    game.m_nState = 25;
    map.m_nTrack = 5;
    map.m_nPoint = 1;
    // Owned with the desk's clock: the game's desks read it again when the fixture is torn down.
    auto clock = std::make_shared<double>(0.0);
    map.SetTimeSource([clock] { return *clock; });
    map.Restart();
    map.SetActive(1);
    SeedRand15(3);
    for (int frame = 0; frame <= 147; ++frame) {
        *clock = frame / 64.0;
        map.Tick();
        map.FrameMove();
    }
    EXPECT_EQ(map.GetAt(0)->GetAt(0)->m_nKind, 46);
    map.Render();
    CompareGolden("desk_journey_map");
}

} // namespace
