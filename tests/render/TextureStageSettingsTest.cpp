// The per-frame stage reset: which stages are set for one, two and three blend stages, what each
// gets, and that a change of the stage textures rebuilds the surfaces exactly once.
#include <gtest/gtest.h>

#include "TextureTestSupport.h"
#include "platform/gfx/States.h"
#include "render/TextureManager.h"
#include "render/TextureStageSettings.h"

using namespace texturetest;

namespace {

using TextureStageSettings = TextureTest;

// Written into every stage state before the reset, so a stage still holding it afterwards was not
// touched by ApplyTextureStageSettings.
constexpr uint32_t kSentinel = 0x77;
// The stage states the reset is checked against; the seeding loop and the untouched-stage check
// both walk this list, so a state added here is seeded and checked alike.
const gfx::StageState_e kStageStates[] = {gfx::TSS_TEXCOORDINDEX, gfx::TSS_MAGFILTER, gfx::TSS_COLORARG1,
                                          gfx::TSS_COLOROP,       gfx::TSS_COLORARG2, gfx::TSS_ALPHAARG1,
                                          gfx::TSS_ALPHAOP,       gfx::TSS_ALPHAARG2};

// Reads one stage state through EXPECT rather than ASSERT, so a failed read is recorded and the
// test carries on with whatever v then holds.
uint32_t StageState(gfx::Device_t& d, uint32_t stage, gfx::StageState_e s)
{
    uint32_t v = 0;
    EXPECT_EQ(d.GetTextureStageState(stage, s, &v), gfx::S_OK);
    return v;
}

// Returns the texture bound at a stage, or null when the stage has none; the local Ref's own
// reference is dropped on return.
gfx::Surface_t* StageTexture(gfx::Device_t& d, uint32_t stage)
{
    gfx::Ref<gfx::Surface_t> t;
    d.GetTexture(stage, t.Out());
    return t.Get(); // the device keeps its own reference
}

// Checks what ResetTextureStageSettings, run by the fixture's SetUp, leaves behind: stage 0
// selects its texture over the diffuse colour, the later stages are disabled and would take the
// current result as second argument, and the alpha settings mirror the colour ones.
TEST_F(TextureStageSettings, BuiltInValues)
{
    EXPECT_EQ(g_TextureFactor, 0xFFFFFFFFu);
    EXPECT_EQ(g_TextureStagesChanged, 0u);
    for (uint32_t s = 0; s < kStageCount; ++s) {
        EXPECT_TRUE(g_StageTextureName[s].empty());
        EXPECT_EQ(g_StageColorOp[s], s == 0 ? gfx::TOP_SELECTARG1 : gfx::TOP_DISABLE);
        EXPECT_EQ(g_StageAlphaOp[s], g_StageColorOp[s]);
        EXPECT_EQ(g_StageColorArg1[s], gfx::TA_TEXTURE);
        EXPECT_EQ(g_StageAlphaArg1[s], gfx::TA_TEXTURE);
        EXPECT_EQ(g_StageColorArg2[s], s == 0 ? gfx::TA_DIFFUSE : gfx::TA_CURRENT);
        EXPECT_EQ(g_StageAlphaArg2[s], g_StageColorArg2[s]);
    }
}

// For each blend-stage count, fills every stage with a foreign texture and sentinel states,
// applies the settings and checks that only the first stages were rewritten.
TEST_F(TextureStageSettings, OnlyTheDevicesStagesAreSet)
{
    const std::string stone = Put("stone.tga", Targa32(1, 1, {0xFF0000FF}));
    const std::string other = Put("other.tga", Targa32(1, 1, {0x00FF00FF}));
    for (uint32_t blendStages : {1u, 2u, 3u, 8u}) {
        SCOPED_TRACE(blendStages);
        // A fresh rig each pass, so bound textures and stage states do not carry over from the
        // previous count.
        DeviceRig device;
        device.Create();
        gfx::Device_t& d = *device.Device();
        ASSERT_EQ(TextureManager_CreateFromFile(stone.c_str(), 0, 0), gfx::S_OK);
        ASSERT_EQ(TextureManager_CreateFromFile(other.c_str(), 0, 0), gfx::S_OK);
        ASSERT_EQ(TextureManager_RestoreAll(&d), gfx::S_OK);
        // Held so the pointer compared against in the untouched stages stays alive while the
        // device state is checked.
        gfx::Ref<gfx::Surface_t> otherSurface = TextureManager_GetSurface(other.c_str());
        // Stages left over from the last frame: another texture, states that no setting has.
        for (uint32_t s = 0; s < kStageCount; ++s) {
            d.SetTexture(s, otherSurface.Get());
            for (gfx::StageState_e st : kStageStates)
                d.SetTextureStageState(s, st, kSentinel);
        }
        // Zero here, so reading the factor back later proves it was written from g_TextureFactor.
        d.SetRenderState(gfx::RS_TEXTUREFACTOR, 0);

        g_MaxBlendStages = blendStages;
        // Stage 0 names a loaded texture, stage 1 an empty name and stage 2 a file never created
        // as a texture; stages 1 and 2 must end with no texture bound.
        g_StageTextureName = {stone, "", Path("not-loaded.tga")};
        // Distinct values per stage (stage 2 gets colour arg1 0x12, colour op 6, alpha op 10) so a
        // stage written with another stage's settings is caught.
        for (uint32_t s = 0; s < kStageCount; ++s) {
            g_StageColorArg1[s] = static_cast<uint16_t>(0x10 + s);
            g_StageColorOp[s] = static_cast<uint16_t>(4 + s);
            g_StageColorArg2[s] = static_cast<uint16_t>(0x20 + s);
            g_StageAlphaArg1[s] = static_cast<uint16_t>(0x30 + s);
            g_StageAlphaOp[s] = static_cast<uint16_t>(8 + s);
            g_StageAlphaArg2[s] = static_cast<uint16_t>(0x40 + s);
        }
        g_TextureFactor = 0x80402010;
        EXPECT_EQ(ApplyTextureStageSettings(&d), gfx::S_OK);

        uint32_t factor = 0;
        d.GetRenderState(gfx::RS_TEXTUREFACTOR, &factor);
        EXPECT_EQ(factor, 0x80402010u);
        EXPECT_EQ(StageTexture(d, 0), TextureManager_GetSurface(stone.c_str()).Get());
        // The reset sets at most kStageCount stages however many blend stages are allowed; with
        // blendStages 2 only stages 0 and 1 change and the rest keep otherSurface and the
        // sentinel.
        const uint32_t setStages = std::min(blendStages, kStageCount);
        for (uint32_t s = 0; s < kStageCount; ++s) {
            SCOPED_TRACE(s);
            if (s >= setStages) {
                EXPECT_EQ(StageTexture(d, s), otherSurface.Get());
                for (gfx::StageState_e st : kStageStates)
                    EXPECT_EQ(StageState(d, s, st), kSentinel) << "state " << st;
                continue;
            }
            if (s > 0) {
                EXPECT_EQ(StageTexture(d, s), nullptr) << "an empty name, or one with no texture";
            }
            // Stage 1 alone uses texture coordinate set 1; every other stage that is set uses set
            // 0, whatever the settings hold.
            EXPECT_EQ(StageState(d, s, gfx::TSS_TEXCOORDINDEX), s == 1 ? 1u : 0u);
            EXPECT_EQ(StageState(d, s, gfx::TSS_MAGFILTER), uint32_t{gfx::TFILTER_LINEAR});
            EXPECT_EQ(StageState(d, s, gfx::TSS_COLORARG1), 0x10 + s);
            EXPECT_EQ(StageState(d, s, gfx::TSS_COLOROP), 4 + s);
            EXPECT_EQ(StageState(d, s, gfx::TSS_COLORARG2), 0x20 + s);
            EXPECT_EQ(StageState(d, s, gfx::TSS_ALPHAARG1), 0x30 + s);
            EXPECT_EQ(StageState(d, s, gfx::TSS_ALPHAOP), 8 + s);
            EXPECT_EQ(StageState(d, s, gfx::TSS_ALPHAARG2), 0x40 + s);
        }
        // Releases the test's reference before the manager destroys its textures and the rig goes.
        otherSurface.Reset();
        TextureManager_DestroyAll();
    }
}

// Counts CreateSurface calls through a fault plan that fails nothing, to show that the change flag
// triggers one restore of every texture and that later frames do not restore on their own.
TEST_F(TextureStageSettings, AChangeRebuildsTheSurfacesOnce)
{
    DeviceRig device;
    device.Create();
    const std::string a = Put("a.tga", Targa32(1, 1, {0xFFFFFFFF}));
    const std::string b = Put("b.tga", Targa32(1, 1, {0x000000FF}));
    ASSERT_EQ(TextureManager_CreateFromFile(a.c_str(), 0, 0), gfx::S_OK);
    ASSERT_EQ(TextureManager_CreateFromFile(b.c_str(), 0, 0), gfx::S_OK);
    // b is created but never restored, so it has no surface until a restore happens.
    g_StageTextureName[0] = b;
    gfx::FaultPlan_t counter; // no failures: counts the surfaces made
    device.system->SetFaultHook(counter.Hook());
    auto surfacesMade = [&] { return counter.Calls(gfx::Op_e::CreateSurface); };

    // With g_TextureStagesChanged still 0 nothing is restored and stage 0 gets no texture.
    ApplyTextureStageSettings(device.Device());
    EXPECT_EQ(surfacesMade(), 0) << "nothing changed: nothing rebuilt";
    EXPECT_EQ(StageTexture(*device.Device(), 0), nullptr) << "b has no surface yet";

    // Setting the flag makes the next apply restore every texture, a included although no stage
    // names it, and then clear the flag.
    g_TextureStagesChanged = 1;
    ApplyTextureStageSettings(device.Device());
    EXPECT_EQ(g_TextureStagesChanged, 0u);
    // Two textures, each making a texture surface and a staging surface: 2 × 2 = 4.
    EXPECT_EQ(surfacesMade(), 4) << "both textures, each with its staging surface";
    EXPECT_TRUE(TextureManager_GetSurface(a.c_str()));
    EXPECT_EQ(StageTexture(*device.Device(), 0), TextureManager_GetSurface(b.c_str()).Get())
        << "rebuilt before the stages are set";

    // Surfaces are dropped while the flag stays 0, so the next applies neither restore nor bind a
    // texture.
    TextureManager_InvalidateAll();
    ApplyTextureStageSettings(device.Device());
    ApplyTextureStageSettings(device.Device());
    EXPECT_EQ(surfacesMade(), 4) << "the frames after it do not restore again";
    EXPECT_EQ(StageTexture(*device.Device(), 0), nullptr);

    g_TextureStagesChanged = 1;
    ApplyTextureStageSettings(device.Device());
    // Four more: a second full restore of both textures, triggered again only by the flag.
    EXPECT_EQ(surfacesMade(), 8);
    // Removes the counting hook before the plan it came from goes out of scope.
    device.system->SetFaultHook({});
}

} // namespace
