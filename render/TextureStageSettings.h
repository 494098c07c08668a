#pragma once
// The program's texture-stage settings for the first three blend stages: a texture name, the colour
// and alpha operations with their arguments, and one texture factor. At the start of every frame
// ApplyTextureStageSettings puts the device's stages back to them; the element drawing reads the
// same settings as its defaults. They keep their built-in values unless the settings form
// (TextureStageForm.h) changes them. User-interface thread only; no lock.
#include <array>
#include <cstdint>
#include <string>

#include "platform/gfx/Device.h"
#include "platform/gfx/Result.h"

inline constexpr uint32_t kStageCount = 3;
// Longest texture name a stage keeps; longer names are refused.
inline constexpr size_t kStageTextureNameMax = 255;

// Per stage; operations and arguments are the device's texture-operation and argument codes.
extern std::array<std::string, kStageCount> g_StageTextureName; // empty: no texture
extern std::array<uint16_t, kStageCount> g_StageColorOp;
extern std::array<uint16_t, kStageCount> g_StageColorArg1;
extern std::array<uint16_t, kStageCount> g_StageColorArg2;
extern std::array<uint16_t, kStageCount> g_StageAlphaOp;
extern std::array<uint16_t, kStageCount> g_StageAlphaArg1;
extern std::array<uint16_t, kStageCount> g_StageAlphaArg2;
// One colour for all stages (0xAARRGGBB).
extern uint32_t g_TextureFactor;
// Set when the stages were given new textures: the next frame rebuilds every texture surface.
extern uint32_t g_TextureStagesChanged;
// Texture blend stages of the device in use (1 until a device is chosen, then the device's count).
extern uint32_t g_MaxBlendStages;

// Puts the built-in values back (the program starts with them; tests use this between cases).
void ResetTextureStageSettings();

// Once per frame, after the scene began and before anything is drawn: rebuilds every texture surface
// when the stages changed (and clears the flag), sets the texture factor, then for stage 0 and for
// each further stage the device has (up to stage 2): the stage's texture, its texture coordinate set
// (1 for stage 1, 0 for the others), linear magnification, and the colour and alpha operations with
// their arguments. The device's answers are not examined: S_OK.
gfx::Result_t ApplyTextureStageSettings(gfx::Device_t* device);
