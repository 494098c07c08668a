// The options dialog over the main menu as the game sets them up, drawn by the software rasterizer with
// the game's real fixed-cell font (its cache made here by the data generator's entry); compared with
// tests/platform/gfx/golden/options_over_menu.ppm within a tolerance, since glyph rendering moves single
// pixels between FreeType versions (regenerate with --update after checking a change by eye).
#include <gtest/gtest.h>

#include "game/GameOptions.h"
#include "platform/fs/AppFolder.h"
#include "platform/window/FakeWindowLayer.h"
#include "screens/OControls.h"
#include "tests/elements/DrawingFixture.h"
#include "tests/game/OptionGlobals.h"

using namespace elementstest;

namespace {

class OptionsGolden : public DrawingTest
{
protected:
    void SetUp() override
    {
        DrawingTest::SetUp();
        FsSetAppFolder(m_dir);
        previous = SetWindowLayer(&layer);
        ASSERT_TRUE(layer.CreateFrame(FrameCreate_t{}));
        layer.frameRect = {0, 0, 320 + layer.border.cx, 240 + layer.border.cy};
        layer.cursorPos = {319, 239}; // on no row and no item
        saved = OptionGlobals_t{};
        g_StoryMode = 0;
        g_PushPull = 0;
        g_Speed = 2;
        g_StartPos = 0;
        g_Music = 1;
        g_SoundFX = 1;
        g_FullScreen = 0;
        savedGolden = gfxtest::GoldenDevice();
        gfxtest::GoldenDevice().tolerance = 48;
        gfxtest::GoldenDevice().minMatching = 0.995;
    }
    void TearDown() override
    {
        gfxtest::GoldenDevice() = savedGolden;
        saved.Restore();
        game.m_DeskMenu.DeleteColumns();
        game.m_DeskBoard.DeleteColumns();
        SetWindowLayer(previous);
        FsSetAppFolder("");
        DrawingTest::TearDown();
    }

    FakeWindowLayer_t layer;
    WindowLayer_t* previous = nullptr;
    OptionGlobals_t saved;
    gfxtest::GoldenDevice_t savedGolden;
};

TEST_F(OptionsGolden, OptionsOverTheMainMenu)
{
    game.m_nState = 0;
    game.OneTimeInit();
    LoadPictures(132);
    SetUpScene(320, 240, g_fCameraZ, 0.75f, 0xFF000000);
    dev.Device()->SetRenderState(gfx::RS_ZENABLE, 1);
    ASSERT_EQ(BuildBitmapFontCache("Lucida Console", 24, BitmapFontStyle::Bold, 2048, m_dir + "/"), gfx::S_OK);
    auto font = std::make_unique<BitmapFont>("Lucida Console", 24, BitmapFontStyle::Bold);
    ASSERT_EQ(font->CreateAtlas(dev.Device()), gfx::S_OK);
    ASSERT_EQ(font->CreateStateBlocks(), gfx::S_OK);
    game.m_pFontMono = std::move(font);
    monoFont = nullptr;

    CDesk& menu = game.m_DeskMenu;
    menu.m_bActive = 0;
    menu.SetActive(1);
    ASSERT_NE(g_pOptions, nullptr);
    game.SetState(1);
    g_pOptions->Open();
    // The hovered row of a frame shows in the next: two frames, the pointer away from the rows.
    menu.Render();
    ASSERT_EQ(dev.Device()->Clear(0, nullptr, gfx::CLEAR_TARGET | gfx::CLEAR_ZBUFFER, 0xFF000000, 1.0f, 0), gfx::S_OK);
    menu.Render();
    CompareGolden("options_over_menu");
}

} // namespace
