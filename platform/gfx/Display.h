#pragma once
// The display object: cooperative level, display modes, creation of surfaces and clippers, and the
// 3D engine interface. Made by CreateDisplay (System.h); reference counted.
//
// Presentation model. Surfaces keep their pixels in memory. The primary surface stands for the
// screen: windowed, a Blt onto it shows the source (the back buffer) in the clipper's window, filling
// its client area (the destination rectangle's position plays no part); in full screen the primary
// and its back buffer form a flipping chain and Flip shows the new front buffer letterboxed in the
// exclusive window. Full-screen modes are emulated: SetDisplayMode changes no real screen mode.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/gfx/Caps.h"
#include "platform/gfx/RefCounted.h"
#include "platform/gfx/Result.h"
#include "platform/gfx/SurfaceDesc.h"
#include "platform/gfx/System.h"

namespace gfx {

class Clipper_t;
class Engine3D_t;
class IPresentTarget;
class Surface_t;

// SetCooperativeLevel flags.
inline constexpr uint32_t SCL_FULLSCREEN = 0x1;
inline constexpr uint32_t SCL_ALLOWREBOOT = 0x2;
inline constexpr uint32_t SCL_NORMAL = 0x8;
inline constexpr uint32_t SCL_EXCLUSIVE = 0x10;
inline constexpr uint32_t SCL_FPUSETUP = 0x800;  // accepted; floating point is never touched
// SetDisplayMode flags.
inline constexpr uint32_t SDM_STANDARDVGAMODE = 0x1;

// State a display shares with its surfaces; it outlives the display while a surface holds it.
struct DisplayShared_t {
  std::shared_ptr<System_t> system;
  Display_t* display = nullptr;  // null once the display object is gone
  std::vector<Surface_t*> surfaces;
  SurfaceDesc_t mode;            // current display mode
  IPresentTarget* window = nullptr;
  uint32_t cooperativeFlags = 0;
  std::vector<uint32_t> presentScratch;  // 16-bit frames are widened here before presenting
  bool Exclusive() const { return (cooperativeFlags & SCL_EXCLUSIVE) != 0; }
};

using ModeCallback_t = std::function<EnumResult_e(const SurfaceDesc_t& mode)>;

class Display_t : public RefCounted_t {
 public:
  explicit Display_t(std::shared_ptr<System_t> system);

  // NORMAL (windowed, window may be null) or EXCLUSIVE | FULLSCREEN (window required); ALLOWREBOOT
  // and FPUSETUP are accepted. Leaving exclusive mode restores the desktop mode.
  Result_t SetCooperativeLevel(IPresentTarget* window, uint32_t flags);
  // S_OK, or DDERR_NOEXCLUSIVEMODE while an exclusive display's window has lost the focus; every
  // surface is then lost until restored.
  Result_t TestCooperativeLevel();
  Result_t GetDisplayMode(SurfaceDesc_t* out) const;
  // Exclusive mode only (else DDERR_NOEXCLUSIVEMODE); the mode must be listed (else DDERR_INVALIDMODE).
  Result_t SetDisplayMode(uint32_t width, uint32_t height, uint32_t bits, uint32_t refreshRate, uint32_t flags);
  Result_t RestoreDisplayMode();
  // Every listed mode (flags and filter are accepted and ignored), in sorted order.
  Result_t EnumDisplayModes(uint32_t flags, const SurfaceDesc_t* filter, const ModeCallback_t& callback) const;
  Result_t GetCaps(DisplayCaps_t* driverCaps, DisplayCaps_t* emulationCaps) const;

  // Surface kinds (by caps):
  //  PRIMARYSURFACE: the screen; with FLIP|COMPLEX and a back-buffer count of 1 (exclusive mode
  //    only) a mode-sized flipping chain whose back buffer GetAttachedSurface(BACKBUFFER) gives;
  //  ZBUFFER: width, height and a Z pixel format (16, 24 or 32 bits) required;
  //  TEXTURE / OFFSCREENPLAIN / 3DDEVICE: width and height required, pixel format optional (the
  //    display mode's format when missing); colour formats A8R8G8B8, X8R8G8B8, R5G6B5, A1R5G5B5,
  //    A4R4G4B4 (else DDERR_INVALIDPIXELFORMAT).
  // Zero sizes are refused (DDERR_INVALIDPARAMS), as are sizes above 8192 (textures above 2048).
  // New surfaces are zeroed. The surface comes with one reference, owned by the caller.
  Result_t CreateSurface(const SurfaceDesc_t& desc, Surface_t** out);
  Result_t CreateClipper(uint32_t flags, Clipper_t** out);
  // The 3D engine interface of this display (adds a reference to the display, as the engine holds one).
  Result_t QueryEngine3D(Engine3D_t** out);
  // Restores every lost surface of this display (contents are kept).
  Result_t RestoreAllSurfaces();

  System_t& System() const { return *m_shared->system; }
  const std::shared_ptr<DisplayShared_t>& Shared() const { return m_shared; }

 protected:
  ~Display_t() override;

 private:
  std::shared_ptr<DisplayShared_t> m_shared;
};

}  // namespace gfx
