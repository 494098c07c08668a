#pragma once
// Capabilities of a display driver and descriptions of its 3D devices.
#include <cstdint>
#include <string>

#include "platform/gfx/Guid.h"

namespace gfx {

// DisplayCaps_t::caps2.
inline constexpr uint32_t DCAPS2_CANRENDERWINDOWED = 0x80000;

struct DisplayCaps_t {
  uint32_t caps = 0;
  uint32_t caps2 = 0;
  uint32_t videoMemoryTotal = 0;  // bytes; 0 where memory is not counted
};

// DeviceDesc_t::devCaps.
inline constexpr uint32_t DEVCAPS_HWRASTERIZATION = 0x80000;
// DeviceDesc_t::renderBitDepth and zBufferBitDepth.
inline constexpr uint32_t BD_16 = 0x400;
inline constexpr uint32_t BD_24 = 0x200;
inline constexpr uint32_t BD_32 = 0x100;
// PrimCaps_t::rasterCaps.
inline constexpr uint32_t RASTERCAPS_ZTEST = 0x10;
inline constexpr uint32_t RASTERCAPS_ZBUFFERLESSHSR = 0x8000;
// PrimCaps_t::textureCaps.
inline constexpr uint32_t TEXTURECAPS_PERSPECTIVE = 0x1;
inline constexpr uint32_t TEXTURECAPS_POW2 = 0x2;
inline constexpr uint32_t TEXTURECAPS_ALPHA = 0x4;
inline constexpr uint32_t TEXTURECAPS_SQUAREONLY = 0x20;
inline constexpr uint32_t TEXTURECAPS_ALPHAPALETTE = 0x80;

struct PrimCaps_t {
  uint32_t rasterCaps = 0;
  uint32_t textureCaps = 0;
};

struct DeviceDesc_t {
  Guid_t deviceGuid;
  uint32_t devCaps = 0;
  PrimCaps_t triCaps;
  uint32_t renderBitDepth = 0;   // BD_*: colour depths the device renders to
  uint32_t zBufferBitDepth = 0;  // BD_*
  uint32_t maxTextureWidth = 0;
  uint32_t maxTextureHeight = 0;
  uint16_t maxTextureBlendStages = 0;
  uint16_t maxSimultaneousTextures = 0;
};

}  // namespace gfx
