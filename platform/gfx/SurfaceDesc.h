#pragma once
// Description of a surface: what CreateSurface is asked for, what GetSurfaceDesc and Lock answer,
// and the entries of the display-mode list.
#include <cstdint>

#include "platform/gfx/PixelFormat.h"

namespace gfx {

// SurfaceDesc_t::flags: which fields of a request are meaningful.
inline constexpr uint32_t SD_CAPS = 0x1;
inline constexpr uint32_t SD_HEIGHT = 0x2;
inline constexpr uint32_t SD_WIDTH = 0x4;
inline constexpr uint32_t SD_PITCH = 0x8;
inline constexpr uint32_t SD_BACKBUFFERCOUNT = 0x20;
inline constexpr uint32_t SD_PIXELFORMAT = 0x1000;
inline constexpr uint32_t SD_REFRESHRATE = 0x40000;
inline constexpr uint32_t SD_TEXTURESTAGE = 0x100000;

// SurfaceCaps_t::caps.
inline constexpr uint32_t CAPS_BACKBUFFER = 0x4;
inline constexpr uint32_t CAPS_COMPLEX = 0x8;
inline constexpr uint32_t CAPS_FLIP = 0x10;
inline constexpr uint32_t CAPS_FRONTBUFFER = 0x20;
inline constexpr uint32_t CAPS_OFFSCREENPLAIN = 0x40;
inline constexpr uint32_t CAPS_PRIMARYSURFACE = 0x200;
inline constexpr uint32_t CAPS_SYSTEMMEMORY = 0x800;
inline constexpr uint32_t CAPS_TEXTURE = 0x1000;
inline constexpr uint32_t CAPS_3DDEVICE = 0x2000;
inline constexpr uint32_t CAPS_VIDEOMEMORY = 0x4000;
inline constexpr uint32_t CAPS_ZBUFFER = 0x20000;
// SurfaceCaps_t::caps2.
inline constexpr uint32_t CAPS2_TEXTUREMANAGE = 0x10;
inline constexpr uint32_t CAPS2_STEREOSURFACELEFT = 0x80000;

struct SurfaceCaps_t {
  uint32_t caps = 0;
  uint32_t caps2 = 0;
};

struct SurfaceDesc_t {
  uint32_t flags = 0;            // SD_*
  uint32_t width = 0;
  uint32_t height = 0;
  int32_t pitch = 0;             // bytes from one row to the next (Lock and GetSurfaceDesc fill it)
  uint32_t backBufferCount = 0;
  uint32_t refreshRate = 0;      // display modes: 0, the default rate
  void* surface = nullptr;       // Lock: the first byte of the locked rectangle
  SurfaceCaps_t caps;
  PixelFormat_t pixelFormat;
  uint32_t textureStage = 0;
};

}  // namespace gfx
