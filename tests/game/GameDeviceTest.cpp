// The game's one-time set-up and its device objects: what exists before the first device, and what a
// device change gives back (the surfaces of the desks that show, the fonts).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "elements/Element.h"
#include "game/Game.h"
#include "game/KindTextures.h"
#include "game/RandomStreams.h"
#include "platform/fs/AppFolder.h"
#include "render/TextureManager.h"
#include "render/Timer.h"
#include "tests/render/TextureTestSupport.h"

namespace {

// Texture-test fixture that gives each test a fresh CGame and an empty application folder under
// the test's directory.
class GameDevice : public texturetest::TextureTest
{
protected:
    void SetUp() override
    {
        TextureTest::SetUp();
        // The list of loaded textures is global. Clearing it at both ends keeps one test's
        // pictures out of the next.
        g_LoadedTextures.clear();
        std::filesystem::create_directories(Path("app"));
        FsSetAppFolder(Path("app"));
    }
    void TearDown() override
    {
        // The global clock and application folder are put back, so later tests read neither this
        // test's clock nor its folder.
        TimerSetClock({});
        FsSetAppFolder("");
        g_LoadedTextures.clear();
        TextureTest::TearDown();
    }
    void Pictures(int count)
    {
        // Writes a 1 x 1 grey Targa under the file name of each of the first count kinds, in the
        // application folder.
        for (int kind = 0; kind < count; ++kind)
            Put("app/" + std::string(g_KindTextureNames[static_cast<size_t>(kind)]),
                texturetest::Targa32(1, 1, {0x808080FFu}));
    }
    // True when the texture manager holds a surface for that kind's path.
    static bool HasSurface(int kind) { return static_cast<bool>(TextureManager_GetSurface(KindTexturePath(kind))); }
    // A desk showing one element of a kind.
    static void Give(CDesk& desk, int kind)
    {
        // A column holding one element of the given kind at index 0; the desk takes ownership of
        // the column.
        auto column = std::make_unique<CColumnE>(&desk, 2, 0);
        column->InsertAt(0, std::make_unique<CElement>(column.get(), kind, 0));
        desk.Add(std::move(column));
    }

    CGame game;
};

TEST_F(GameDevice, SetUpListsEveryPictureAndLeavesOnlyTheMenuShowingWithNoSurfaceMade)
{
    Pictures(kKindCount);
    // A millisecond clock that moves on at every reading: separate readings give separate seeds.
    uint32_t ms = 1000;
    // The clock starts at 1000 ms and moves on at each reading, so a seed read later is larger.
    // This shows g_RandColumn and then g_RandSpecial are seeded in OneTimeInit, and g_RandColour
    // only in InitDeviceObjects.
    TimerSetClock({[](int64_t&) { return false; }, nullptr, [&ms] { return ms++; }});
    game.OneTimeInit();

    // Every kind is listed, yet no surface exists until a device is made.
    EXPECT_EQ(g_LoadedTextures.size(), size_t{kKindCount});
    for (int kind = 0; kind < kKindCount; ++kind)
        EXPECT_FALSE(HasSurface(kind)) << kind;
    ASSERT_TRUE(game.m_pFont);
    ASSERT_TRUE(game.m_pFontMono);
    EXPECT_STREQ(game.m_pFont->m_faceName, "Comic Sans MS");
    EXPECT_EQ(game.m_pFontMono->m_height, 24u);
    EXPECT_EQ(game.m_DeskMenu.m_bActive, 1);
    EXPECT_EQ(game.m_DeskBoard.m_bActive, 0);
    EXPECT_EQ(game.m_DeskMap.m_nMode, 4);
    EXPECT_EQ(game.m_dScore, 0.0);

    EXPECT_GE(g_RandColumn, 1000u);
    EXPECT_GT(g_RandSpecial, g_RandColumn);
    texturetest::DeviceRig dev;
    dev.Create();
    game.InitDeviceObjects(0, dev.Device());
    EXPECT_GT(g_RandColour, g_RandSpecial);
    game.DeleteDeviceObjects();
}

TEST_F(GameDevice, ADeviceChangeGivesSurfacesBackToTheDesksThatShowOnly)
{
    Pictures(4);
    for (int i = 0; i < 4; ++i)
        game.LoadNextTexture();
    // The menu shows kind 2 and is active; the board shows kind 3 and is not. So each device gets
    // a surface for kind 2 only.
    Give(game.m_DeskMenu, 2);
    Give(game.m_DeskBoard, 3);
    game.m_DeskMenu.m_bActive = 1;

    texturetest::DeviceRig first;
    first.Create();
    game.InitDeviceObjects(0, first.Device());
    EXPECT_EQ(game.GetRenderDevice(), first.Device());
    EXPECT_TRUE(HasSurface(2));
    EXPECT_FALSE(HasSurface(3));

    // Deleting the device objects drops both the device and the surface. The second device
    // rebuilds only the showing desk's surface and leaves the active flags as they were.
    game.DeleteDeviceObjects();
    EXPECT_EQ(game.GetRenderDevice(), nullptr);
    EXPECT_FALSE(HasSurface(2));

    texturetest::DeviceRig second;
    second.Create();
    game.InitDeviceObjects(0, second.Device());
    EXPECT_EQ(game.GetRenderDevice(), second.Device());
    EXPECT_EQ(game.m_DeskMenu.m_bActive, 1);
    EXPECT_EQ(game.m_DeskBoard.m_bActive, 0);
    EXPECT_TRUE(HasSurface(2));
    EXPECT_FALSE(HasSurface(3));
    // The hidden desk makes its own when it shows.
    game.m_DeskBoard.SetActive(1);
    EXPECT_TRUE(HasSurface(3));
    game.DeleteDeviceObjects();
}

TEST_F(GameDevice, BothFontsAreRebuiltWhenAStepOfTheFirstFails)
{
    game.m_pFont = std::make_unique<BitmapFont>("Comic Sans MS", 22, BitmapFontStyle::Bold);
    game.m_pFontMono = std::make_unique<BitmapFont>("Lucida Console", 24, BitmapFontStyle::Bold);
    texturetest::DeviceRig dev;
    dev.Create();
    // The first font's atlas surface cannot be made.
    gfx::FaultPlan_t plan;
    // The plan fails CreateSurface with E_OUTOFMEMORY while InitDeviceObjects runs. The hook is
    // removed right after, so later calls work.
    plan.Fail(gfx::Op_e::CreateSurface, gfx::E_OUTOFMEMORY);
    dev.system->SetFaultHook(plan.Hook());
    game.InitDeviceObjects(0, dev.Device());
    dev.system->SetFaultHook(nullptr);

    // The first font has no atlas but still has its vertices; the mono font is complete on this
    // device.
    EXPECT_FALSE(game.m_pFont->m_atlas);
    EXPECT_TRUE(game.m_pFont->m_vertices) << "its state blocks are made all the same";
    EXPECT_TRUE(game.m_pFontMono->m_atlas);
    EXPECT_TRUE(game.m_pFontMono->m_vertices);
    EXPECT_EQ(game.m_pFontMono->m_device, dev.Device());
    game.DeleteDeviceObjects();
}

TEST_F(GameDevice, AMissingPictureCostsOnlyItselfAndTheFontsKeepTheirAtlases)
{
    // Every picture but the first of the list; the fonts' metrics as the data set has them.
    for (int kind = 1; kind < kKindCount; ++kind)
        Put("app/" + std::string(g_KindTextureNames[static_cast<size_t>(kind)]),
            texturetest::Targa32(1, 1, {0x808080FFu}));
    // The fonts' metrics files are placed in the folder before the first listing, so they are not
    // counted as written.
    for (const char* metrics : {"Comic Sans MS22.ini", "Lucida Console24.ini"})
        std::filesystem::copy_file(std::filesystem::path(VELMORA_STAGE_DIR) / metrics,
                                   std::filesystem::path(Path("app")) / metrics);
    // Each file's name and size, sorted so binary_search works on it. A new file, or one whose
    // size changed, is not found in the earlier listing.
    auto listing = [this] {
        std::vector<std::pair<std::string, uintmax_t>> files;
        for (const auto& entry : std::filesystem::directory_iterator(Path("app")))
            files.emplace_back(entry.path().filename().string(), entry.file_size());
        std::sort(files.begin(), files.end());
        return files;
    };
    const auto before = listing();

    game.OneTimeInit();
    EXPECT_EQ(g_LoadedTextures.size(), size_t{kKindCount});
    // Kind 0 has no picture: it still counts among the loaded textures but has no path.
    EXPECT_EQ(KindTexturePath(0), nullptr);
    int listed = 0;
    for (int kind = 1; kind < kKindCount; ++kind)
        listed += KindTexturePath(kind) != nullptr;
    EXPECT_EQ(listed, kKindCount - 1) << "every other picture is listed";

    // The menu shows, and draws, without it; the fonts take their pictures as they are.
    texturetest::DeviceRig dev;
    dev.Create();
    game.InitDeviceObjects(0, dev.Device());
    // Two frames render with result 0 even though a picture is missing.
    EXPECT_EQ(game.Render(), 0);
    EXPECT_EQ(game.Render(), 0);
    EXPECT_TRUE(game.m_pFont->m_fromCache);
    EXPECT_TRUE(game.m_pFontMono->m_fromCache);
    const auto after = listing();
    // Collects every file absent from the first listing or changed in size; the expectation wants
    // none.
    std::string written;
    for (const auto& file : after)
        if (!std::binary_search(before.begin(), before.end(), file))
            written += " \"" + file.first + "\"";
    EXPECT_EQ(written, "") << "nothing is written into the application folder";
    game.DeleteDeviceObjects();
}

} // namespace
