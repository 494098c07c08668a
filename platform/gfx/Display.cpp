/*
 * Implements the display object. It creates a DisplayShared_t holding the system, a pointer back
 * to itself and the current mode, and hands that shared state to every surface it makes, so
 * surfaces still see the mode, window and flags after the display is gone. Most operations first
 * ask System().Fault for their Op_e, so an injected failure returns before any state changes. The
 * cooperative flags stored by SetCooperativeLevel decide what SetDisplayMode, TestCooperativeLevel
 * and flipping-chain creation allow.
 */
#include "platform/gfx/Display.h"

#include <algorithm>

#include "platform/gfx/Clipper.h"
#include "platform/gfx/Engine3D.h"
#include "platform/gfx/PresentTarget.h"
#include "platform/gfx/Surface.h"

namespace gfx {

namespace {
// Limits for non-primary surfaces only; a primary takes the mode's size without these checks.
constexpr uint32_t kMaxSurfaceSize = 8192;
constexpr uint32_t kMaxTextureSize = 2048;
}  // namespace

// The mode starts as the desktop mode, and Live().displays goes up here and down in the
// destructor.
Display_t::Display_t(std::shared_ptr<System_t> system) : m_shared(std::make_shared<DisplayShared_t>()) {
  m_shared->system = std::move(system);
  m_shared->display = this;
  m_shared->mode = m_shared->system->DesktopMode();
  ++m_shared->system->Live().displays;
}

Display_t::~Display_t() {
  // Cleared so surfaces that still hold the shared state see that the display is gone instead of
  // keeping a dangling pointer.
  m_shared->display = nullptr;
  --m_shared->system->Live().displays;
}

Result_t Display_t::SetCooperativeLevel(IPresentTarget* window, uint32_t flags) {
  if (Result_t r = System().Fault(Op_e::SetCooperativeLevel); Failed(r)) return r;
  const bool exclusive = (flags & SCL_EXCLUSIVE) != 0;
  const bool fullscreen = (flags & SCL_FULLSCREEN) != 0;
  const bool normal = (flags & SCL_NORMAL) != 0;
  // Only NORMAL alone or EXCLUSIVE|FULLSCREEN without NORMAL pass: 0x11 is accepted, 0x10 fails
  // (exclusive without fullscreen), 0x19 fails (normal with exclusive), 0 fails; other bits are
  // not looked at.
  if (exclusive != fullscreen || (normal && exclusive) || (!normal && !exclusive)) return DDERR_INVALIDPARAMS;
  if (exclusive && !window) return DDERR_NOHWND;
  // Runs before the flags are overwritten, because Exclusive() must still read the old level to
  // detect leaving exclusive mode.
  if (!exclusive && m_shared->Exclusive()) m_shared->mode = System().DesktopMode();
  m_shared->window = window;
  m_shared->cooperativeFlags = flags;
  return S_OK;
}

Result_t Display_t::TestCooperativeLevel() {
  if (!m_shared->Exclusive()) return S_OK;
  if (m_shared->window && m_shared->window->HasFocus()) return S_OK;
  // Every surface of the display is marked lost on each call that finds the exclusive window
  // without focus.
  for (Surface_t* s : m_shared->surfaces) s->SetLost();
  return DDERR_NOEXCLUSIVEMODE;
}

Result_t Display_t::GetDisplayMode(SurfaceDesc_t* out) const {
  // Checked before the fault hook, so a null argument is not counted as a call of the operation.
  if (!out) return E_INVALIDARG;
  if (Result_t r = System().Fault(Op_e::GetDisplayMode); Failed(r)) return r;
  *out = m_shared->mode;
  return S_OK;
}

Result_t Display_t::SetDisplayMode(uint32_t width, uint32_t height, uint32_t bits, uint32_t /*refreshRate*/,
                                   uint32_t /*flags*/) {
  if (Result_t r = System().Fault(Op_e::SetDisplayMode); Failed(r)) return r;
  if (!m_shared->Exclusive()) return DDERR_NOEXCLUSIVEMODE;
  // The first listed mode matching width, height and bit count wins and is copied whole; the
  // refresh rate plays no part.
  for (const SurfaceDesc_t& m : System().DisplayModes()) {
    if (m.width == width && m.height == height && m.pixelFormat.bitCount == bits) {
      m_shared->mode = m;
      return S_OK;
    }
  }
  return DDERR_INVALIDMODE;
}

Result_t Display_t::RestoreDisplayMode() {
  // Succeeds in any cooperative level.
  m_shared->mode = System().DesktopMode();
  return S_OK;
}

Result_t Display_t::EnumDisplayModes(uint32_t /*flags*/, const SurfaceDesc_t* /*filter*/,
                                     const ModeCallback_t& callback) const {
  if (!callback) return E_INVALIDARG;
  for (const SurfaceDesc_t& m : System().DisplayModes())
    if (callback(m) == ENUM_CANCEL) break;
  return S_OK;
}

Result_t Display_t::GetCaps(DisplayCaps_t* driverCaps, DisplayCaps_t* emulationCaps) const {
  if (!driverCaps && !emulationCaps) return E_INVALIDARG;
  if (driverCaps) *driverCaps = System().driverCaps;
  // Emulation caps are always reported empty.
  if (emulationCaps) *emulationCaps = DisplayCaps_t{};
  return S_OK;
}

Result_t Display_t::CreateSurface(const SurfaceDesc_t& descIn, Surface_t** out) {
  if (!out) return E_INVALIDARG;
  *out = nullptr;
  if (!(descIn.flags & SD_CAPS)) return DDERR_INVALIDCAPS;
  SurfaceDesc_t desc = descIn;
  const uint32_t caps = desc.caps.caps;

  if (caps & CAPS_PRIMARYSURFACE) {
    if (Result_t r = System().Fault(Op_e::CreatePrimarySurface); Failed(r)) return r;
    // A primary's size and format come from the current mode, so a caller giving any of them is
    // refused.
    if (desc.flags & (SD_WIDTH | SD_HEIGHT | SD_PIXELFORMAT)) return DDERR_INVALIDPARAMS;
    const bool chain = (caps & CAPS_FLIP) != 0;
    // A flipping chain needs COMPLEX, a back-buffer count flag and a count of exactly 1.
    if (chain && (!(caps & CAPS_COMPLEX) || !(desc.flags & SD_BACKBUFFERCOUNT) || desc.backBufferCount != 1))
      return DDERR_INVALIDPARAMS;
    if (chain && !m_shared->Exclusive()) return DDERR_NOEXCLUSIVEMODE;
    const SurfaceDesc_t& mode = m_shared->mode;
    desc.width = mode.width;
    desc.height = mode.height;
    desc.pixelFormat = mode.pixelFormat;
    desc.flags |= SD_WIDTH | SD_HEIGHT | SD_PIXELFORMAT;
    const Format_e format = FormatOf(mode.pixelFormat);
    if (!chain) {
      // The windowed primary is the whole screen: it keeps no pixels of its own.
      *out = new Surface_t(m_shared, desc, format, false);
      return S_OK;
    }
    desc.caps.caps |= CAPS_FRONTBUFFER;
    auto* front = new Surface_t(m_shared, desc, format, true);
    SurfaceDesc_t backDesc = desc;
    // The back buffer keeps the other caps (FLIP, COMPLEX) but is no longer primary or front, and
    // it gets a count of zero.
    backDesc.caps.caps = (caps & ~(CAPS_PRIMARYSURFACE | CAPS_FRONTBUFFER)) | CAPS_BACKBUFFER;
    backDesc.backBufferCount = 0;
    auto* back = new Surface_t(m_shared, backDesc, format, true);
    // Attaching comes first so the back buffer stays alive when its creation reference is dropped
    // on the next line.
    front->AttachBackBuffer(back);
    back->Release();  // the front buffer holds the chain's only reference
    *out = front;
    return S_OK;
  }

  const bool zbuffer = (caps & CAPS_ZBUFFER) != 0;
  // Z surfaces and other surfaces are counted as separate operations by the fault hook.
  if (Result_t r = System().Fault(zbuffer ? Op_e::CreateZBuffer : Op_e::CreateSurface); Failed(r)) return r;
  if (!(desc.flags & SD_WIDTH) || !(desc.flags & SD_HEIGHT)) return DDERR_INVALIDPARAMS;
  // For example, 8192x1 is accepted, while 0x64 and 8193x8 are refused.
  if (desc.width == 0 || desc.height == 0 || desc.width > kMaxSurfaceSize || desc.height > kMaxSurfaceSize)
    return DDERR_INVALIDPARAMS;
  // A 4096x4096 texture is refused even though an offscreen plain surface of that size passes.
  if ((caps & CAPS_TEXTURE) && (desc.width > kMaxTextureSize || desc.height > kMaxTextureSize))
    return DDERR_INVALIDPARAMS;
  Format_e format;
  if (zbuffer) {
    // A Z surface gets no default format; it must name a depth format.
    if (!(desc.flags & SD_PIXELFORMAT)) return DDERR_INVALIDPIXELFORMAT;
    format = FormatOf(desc.pixelFormat);
    if (!IsDepthFormat(format)) return DDERR_INVALIDPIXELFORMAT;
  } else {
    if (!(desc.flags & SD_PIXELFORMAT)) {
      // Colour surfaces without a format take the display mode's format.
      desc.pixelFormat = m_shared->mode.pixelFormat;
      desc.flags |= SD_PIXELFORMAT;
    }
    format = FormatOf(desc.pixelFormat);
    if (format == Format_e::Unknown || IsDepthFormat(format)) return DDERR_INVALIDPIXELFORMAT;
  }
  // The stored format is rebuilt from the resolved Format_e, whatever masks the caller gave.
  desc.pixelFormat = MakeFormat(format);
  // A surface that names no memory kind and is not texture-managed is marked as system memory.
  if (!(caps & (CAPS_SYSTEMMEMORY | CAPS_VIDEOMEMORY)) && !(desc.caps.caps2 & CAPS2_TEXTUREMANAGE))
    desc.caps.caps |= CAPS_SYSTEMMEMORY;
  *out = new Surface_t(m_shared, desc, format, true);
  return S_OK;
}

Result_t Display_t::CreateClipper(uint32_t /*flags*/, Clipper_t** out) {
  if (!out) return E_INVALIDARG;
  *out = nullptr;
  if (Result_t r = System().Fault(Op_e::CreateClipper); Failed(r)) return r;
  *out = new Clipper_t(m_shared->system);
  return S_OK;
}

Result_t Display_t::QueryEngine3D(Engine3D_t** out) {
  if (!out) return E_INVALIDARG;
  *out = nullptr;
  if (Result_t r = System().Fault(Op_e::QueryEngine3D); Failed(r)) return r;
  *out = new Engine3D_t(this);
  return S_OK;
}

Result_t Display_t::RestoreAllSurfaces() {
  // Restore is called on every surface, lost or not; its results are ignored.
  for (Surface_t* s : m_shared->surfaces) s->Restore();
  return S_OK;
}

}  // namespace gfx
