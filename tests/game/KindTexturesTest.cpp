// The pictures of the element kinds: loaded in kind order from the application folder or its parent,
// listed by kind, and found again as surfaces on the game's device.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/ConsoleLog.h"

#include "game/Game.h"
#include "game/KindTextures.h"
#include "platform/fs/AppFolder.h"
#include "render/TextureManager.h"
#include "render/TextureStageSettings.h"
#include "tests/render/TextureTestSupport.h"
#include "tools/artgen/ArtPlan.h"

namespace {

// A CGame whose render device is the public field device, null until a test sets it, so surface
// lookups can be checked both without a device and with one.
class DeviceGame : public CGame
{
public:
    gfx::Device_t* GetRenderDevice() const override { return device; }
    gfx::Device_t* device = nullptr;
};

// Each test starts with an empty g_LoadedTextures list and an "app" folder under Path set as the
// application folder. TearDown clears both so the next test starts from the same state.
class KindTextures : public texturetest::TextureTest
{
protected:
    void SetUp() override
    {
        TextureTest::SetUp();
        // LoadNextTexture appends to this global list, so entries left by an earlier test would
        // shift every index checked below.
        g_LoadedTextures.clear();
        std::filesystem::create_directories(Path("app"));
        FsSetAppFolder(Path("app"));
    }
    void TearDown() override
    {
        FsSetAppFolder("");
        g_LoadedTextures.clear();
        TextureTest::TearDown();
    }
    // A one-texel picture of a kind, in the application folder or the one above it.
    void Picture(int kind, bool parent = false)
    {
        // With parent set, the file goes to Path's top folder, the one above "app", so it is found
        // only by the parent-folder lookup.
        Put((parent ? "" : "app/") + std::string(g_KindTextureNames[static_cast<size_t>(kind)]),
            texturetest::Targa32(1, 1, {0x808080FFu}));
    }
    DeviceGame game;
};

TEST_F(KindTextures, NamesAreThoseTheDataSetIsDrawnUnder)
{
    // The loop checks every kind index from 0 to kKindCount-1 against the same index of the art
    // plan.
    for (int kind = 0; kind < kKindCount; ++kind)
        EXPECT_STREQ(g_KindTextureNames[static_cast<size_t>(kind)], artgen::ArtPlan()[static_cast<size_t>(kind)].name)
            << kind;
}

TEST_F(KindTextures, LoadedInKindOrderFromTheFolderOrItsParent)
{
    // Only kind 2 is put in the parent folder, so index 2 must come back without the "app/" part.
    for (int kind = 0; kind < kKindCount; ++kind)
        Picture(kind, kind == 2);
    // Each call takes one kind's turn and returns 0 while kinds remain.
    for (int i = 0; i < kKindCount; ++i)
        EXPECT_EQ(game.LoadNextTexture(), 0);
    // The list holds one path per kind, 136 in all, so index 135 is the last valid one.
    ASSERT_EQ(g_LoadedTextures.size(), 136u);
    EXPECT_EQ(g_LoadedTextures[0], Path("app/black_trans.tga"));
    EXPECT_EQ(g_LoadedTextures[2], Path("red.tga"));
    EXPECT_STREQ(KindTexturePath(135), Path("app/Lucida Console24.tga").c_str());
    // All listed: nothing more to do.
    EXPECT_EQ(game.LoadNextTexture(), 1);
    EXPECT_EQ(g_LoadedTextures.size(), 136u);
    // An index past the end or below zero gives null rather than reading outside the list.
    EXPECT_EQ(KindTexturePath(136), nullptr);
    EXPECT_EQ(KindTexturePath(-1), nullptr);
}

TEST_F(KindTextures, TheLastKindsTurnEndsThePendingRestoreLoadedOrNot)
{
    // The loop runs twice and clears the list each pass, so the second pass loads every kind again
    // from the start.
    for (bool lastThere : {false, true}) {
        SCOPED_TRACE(lastThere ? "the last picture there" : "the last picture missing");
        g_LoadedTextures.clear();
        for (int kind = 0; kind < kKindCount - 1; ++kind)
            Picture(kind);
        if (lastThere)
            Picture(kKindCount - 1);
        // A pending stage restore is marked here. It must survive the first kKindCount-1 calls and
        // be cleared only by the last kind's call, whether or not its picture exists.
        g_TextureStagesChanged = 1;
        for (int i = 0; i < kKindCount - 1; ++i)
            game.LoadNextTexture();
        EXPECT_EQ(g_TextureStagesChanged, 1u) << "only the last kind's turn clears it";
        EXPECT_EQ(game.LoadNextTexture(), 0);
        EXPECT_EQ(g_LoadedTextures.size(), 136u);
        EXPECT_EQ(KindTexturePath(kKindCount - 1) != nullptr, lastThere);
        EXPECT_EQ(g_TextureStagesChanged, 0u);
    }
}

std::vector<std::string> g_Warnings;

// The spy keeps warnings only, so other console output cannot change the count checked below.
void KeepWarnings(MsgLevel_e level, const char* text)
{
    if (level == MsgWarning)
        g_Warnings.push_back(text);
}

TEST_F(KindTextures, AMissingPictureIsNamedOnceAndPassedOver)
{
    // Only kind 10's picture is left out. Its single warning must appear across all kKindCount
    // calls and the extra call that follows them.
    for (int kind = 0; kind < kKindCount; ++kind)
        if (kind != 10)
            Picture(kind);
    g_Warnings.clear();
    ConsoleSetSpy(KeepWarnings);
    for (int i = 0; i < kKindCount; ++i)
        EXPECT_EQ(game.LoadNextTexture(), 0);
    // Every kind has had its turn: nothing more to do, nothing more said.
    EXPECT_EQ(game.LoadNextTexture(), 1);
    ConsoleSetSpy(nullptr);
    ASSERT_EQ(g_Warnings.size(), 1u);
    EXPECT_NE(g_Warnings[0].find("Back All Off.tga\": missing"), std::string::npos) << g_Warnings[0];
    ASSERT_EQ(g_LoadedTextures.size(), 136u);
    EXPECT_EQ(KindTexturePath(10), nullptr);
    // The kinds on either side of the missing one keep their full app-folder paths.
    EXPECT_STREQ(KindTexturePath(9), Path("app/" + std::string(g_KindTextureNames[9])).c_str());
    EXPECT_STREQ(KindTexturePath(11), Path("app/" + std::string(g_KindTextureNames[11])).c_str());
}

TEST_F(KindTextures, TheRootFolderHasNoFolderAboveItToLookIn)
{
    // The picture lies in the working directory: a bare file name must not be tried.
    Picture(0);
    // The copy sits in the working directory, which is made Path's top folder. With "/" as the
    // application folder there is no folder above to try, so the bare name must not be looked up
    // there.
    std::filesystem::copy_file(Path("app/black_trans.tga"), Path("black_trans.tga"));
    const std::filesystem::path was = std::filesystem::current_path();
    std::filesystem::current_path(Path(""));
    FsSetAppFolder("/");
    EXPECT_EQ(game.LoadNextTexture(), 0);
    std::filesystem::current_path(was);
    EXPECT_EQ(KindTexturePath(0), nullptr);

    // One level down, the root is the folder above.
    g_LoadedTextures.clear();
    // This folder does not exist, and its parent is "/", which holds no black_trans.tga, so the
    // lookup still finds nothing.
    FsSetAppFolder("/velmora-no-such-folder/");
    EXPECT_EQ(game.LoadNextTexture(), 0);
    EXPECT_EQ(KindTexturePath(0), nullptr);
}

TEST_F(KindTextures, SurfaceMadeOnTheGamesDeviceWhenItHasNone)
{
    Picture(0);
    ASSERT_EQ(game.LoadNextTexture(), 0);
    const char* path = KindTexturePath(0);
    // No device: no surface.
    EXPECT_FALSE(game.GetTextureByName(path));

    texturetest::DeviceRig dev;
    dev.Create();
    game.device = dev.Device();
    const gfx::Ref<gfx::Surface_t> surface = game.GetTextureByName(path);
    ASSERT_TRUE(surface);
    // A second lookup returns the same surface object, not a new one.
    EXPECT_EQ(game.GetTextureByName(path).Get(), surface.Get());
    EXPECT_FALSE(game.GetTextureByName(Path("app/unknown.tga").c_str()));
    // An invalidated texture is made again.
    TextureManager_InvalidateAll();
    EXPECT_TRUE(game.GetTextureByName(path));
}

} // namespace
