/*
 * Keeps the texture-stage settings as globals that start from the built-in tables, and pushes them
 * onto a device each frame through ApplyStage, which sets one stage from the entries at that index
 * of every array.
 */
#include "render/TextureStageSettings.h"

#include "platform/gfx/States.h"
#include "render/TextureManager.h"

namespace {

// Built in: stage 0 shows the texture alone; stages 1 and 2 are off. Colour and alpha alike.
using StageValues_t = std::array<uint16_t, kStageCount>;
constexpr StageValues_t kBuiltInOp = {gfx::TOP_SELECTARG1, gfx::TOP_DISABLE, gfx::TOP_DISABLE};
constexpr StageValues_t kBuiltInArg1 = {gfx::TA_TEXTURE, gfx::TA_TEXTURE, gfx::TA_TEXTURE};
constexpr StageValues_t kBuiltInArg2 = {gfx::TA_DIFFUSE, gfx::TA_CURRENT, gfx::TA_CURRENT};

} // namespace

std::array<std::string, kStageCount> g_StageTextureName;
std::array<uint16_t, kStageCount> g_StageColorOp = kBuiltInOp;
std::array<uint16_t, kStageCount> g_StageColorArg1 = kBuiltInArg1;
std::array<uint16_t, kStageCount> g_StageColorArg2 = kBuiltInArg2;
std::array<uint16_t, kStageCount> g_StageAlphaOp = kBuiltInOp;
std::array<uint16_t, kStageCount> g_StageAlphaArg1 = kBuiltInArg1;
std::array<uint16_t, kStageCount> g_StageAlphaArg2 = kBuiltInArg2;
uint32_t g_TextureFactor = 0xFFFFFFFFu;
uint32_t g_TextureStagesChanged = 0;
uint32_t g_MaxBlendStages = 1;

namespace {

// The texture is looked up by the stage's name on each call rather than kept here, so a renamed
// stage or a rebuilt surface is picked up at the next apply; the caller chooses the texture
// coordinate set.
void ApplyStage(gfx::Device_t& device, uint32_t stage, uint32_t texCoordIndex)
{
    device.SetTexture(stage, TextureManager_GetSurface(g_StageTextureName[stage].c_str()).Get());
    device.SetTextureStageState(stage, gfx::TSS_TEXCOORDINDEX, texCoordIndex);
    device.SetTextureStageState(stage, gfx::TSS_MAGFILTER, gfx::TFILTER_LINEAR);
    device.SetTextureStageState(stage, gfx::TSS_COLORARG1, g_StageColorArg1[stage]);
    device.SetTextureStageState(stage, gfx::TSS_COLOROP, g_StageColorOp[stage]);
    device.SetTextureStageState(stage, gfx::TSS_COLORARG2, g_StageColorArg2[stage]);
    device.SetTextureStageState(stage, gfx::TSS_ALPHAARG1, g_StageAlphaArg1[stage]);
    device.SetTextureStageState(stage, gfx::TSS_ALPHAOP, g_StageAlphaOp[stage]);
    device.SetTextureStageState(stage, gfx::TSS_ALPHAARG2, g_StageAlphaArg2[stage]);
}

} // namespace

void ResetTextureStageSettings()
{
    for (std::string& name : g_StageTextureName)
        name.clear();
    // The chained assignments give colour and alpha the same built-in tables. g_MaxBlendStages is
    // left as it is, since it follows the device in use rather than the settings.
    g_StageColorOp = g_StageAlphaOp = kBuiltInOp;
    g_StageColorArg1 = g_StageAlphaArg1 = kBuiltInArg1;
    g_StageColorArg2 = g_StageAlphaArg2 = kBuiltInArg2;
    g_TextureFactor = 0xFFFFFFFFu;
    g_TextureStagesChanged = 0;
}

gfx::Result_t ApplyTextureStageSettings(gfx::Device_t* device)
{
    if (!device)
        return gfx::S_OK;
    if (g_TextureStagesChanged)
        TextureManager_RestoreAll(device);
    // Cleared whether or not the rebuild worked, because its result is not examined; a rebuild
    // that failed is not tried again next frame.
    g_TextureStagesChanged = 0;
    device->SetRenderState(gfx::RS_TEXTUREFACTOR, g_TextureFactor);
    ApplyStage(*device, 0, 0);
    // With g_MaxBlendStages at 2, stages 0 and 1 are set and stage 2 is not touched, so it keeps
    // whatever the device last had.
    if (g_MaxBlendStages > 1)
        ApplyStage(*device, 1, 1);
    if (g_MaxBlendStages > 2)
        ApplyStage(*device, 2, 0);
    return gfx::S_OK;
}
