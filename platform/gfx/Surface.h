#pragma once
// A surface: pixels in memory in the surface's own format, with lock, blit, flip, attachments,
// a clipper and a device context for status text. Reference counted; a surface never holds a 3D
// device (devices hold their render target and textures).
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/gfx/Geometry.h"
#include "platform/gfx/PixelFormat.h"
#include "platform/gfx/RefCounted.h"
#include "platform/gfx/Result.h"
#include "platform/gfx/SurfaceDesc.h"

namespace gfx {

class Clipper_t;
class DeviceContext_t;
class Display_t;
class IDeviceDriver;
struct DisplayShared_t;

// Lock flags (accepted; a lock never waits).
inline constexpr uint32_t LOCK_WAIT = 0x1;
inline constexpr uint32_t LOCK_READONLY = 0x10;
inline constexpr uint32_t LOCK_WRITEONLY = 0x20;
// Blt flags.
inline constexpr uint32_t BLT_COLORFILL = 0x400;
inline constexpr uint32_t BLT_WAIT = 0x1000000;
// Flip flags.
inline constexpr uint32_t FLIP_WAIT = 0x1;
inline constexpr uint32_t FLIP_STEREO = 0x10;

struct BltFx_t {
  uint32_t fillColor = 0;  // BLT_COLORFILL: the pixel value in the destination's format
};

class Surface_t : public RefCounted_t {
 public:
  Surface_t(std::shared_ptr<DisplayShared_t> shared, const SurfaceDesc_t& desc, Format_e format,
            bool withPixels);

  // The description: flags CAPS|WIDTH|HEIGHT|PITCH|PIXELFORMAT (+TEXTURESTAGE), caps as created
  // (the memory bit the layer placed it in added).
  Result_t GetSurfaceDesc(SurfaceDesc_t* out) const;
  // Locks a rectangle (null: all) for CPU access; out->surface points at its first pixel and
  // out->pitch gives the row distance. DDERR_SURFACEBUSY when locked already, DDERR_INVALIDRECT for
  // a rectangle outside the surface, DDERR_CANTLOCKSURFACE for a surface without pixels (a windowed
  // primary), DDERR_SURFACELOST when lost. Z surfaces lock as 32-bit words of 24-bit depth.
  Result_t Lock(const Rect_t* rect, SurfaceDesc_t* out, uint32_t flags);
  Result_t Unlock(const Rect_t* rect);
  // Copies src (srcRect, null: all) onto dst rectangle (null: all), converting formats and
  // stretching with nearest neighbours: source index = floor((d + 0.5) * srcSize / dstSize).
  // BLT_COLORFILL fills dstRect with fx->fillColor instead. On a windowed primary surface the blit
  // presents src in the window of the primary's clipper (or the cooperative-level window).
  Result_t Blt(const Rect_t* dstRect, Surface_t* src, const Rect_t* srcRect, uint32_t flags, const BltFx_t* fx);
  // Front buffer of a flipping chain: exchanges the pixels of the front and back buffers and shows
  // the new front buffer letterboxed in the exclusive window. DDERR_NOTFLIPPABLE elsewhere,
  // DDERR_SURFACELOST (all surfaces lost) when the exclusive window has lost the focus.
  Result_t Flip(Surface_t* targetOverride, uint32_t flags);

  // The attached surface with all the given caps bits (BACKBUFFER, ZBUFFER...). Adds no reference:
  // the caller AddRefs what it keeps. DDERR_NOTFOUND when none.
  Result_t GetAttachedSurface(const SurfaceCaps_t& caps, Surface_t** out);
  // Attaches a Z surface (the surface holds a reference to it). DDERR_SURFACEALREADYATTACHED when
  // it has one; DDERR_CANNOTATTACHSURFACE for anything but a Z surface of the same size.
  Result_t AddAttachedSurface(Surface_t* attached);
  Result_t DeleteAttachedSurface(uint32_t flags, Surface_t* attached);

  Result_t SetClipper(Clipper_t* clipper);  // null detaches
  Result_t GetClipper(Clipper_t** out);     // adds a reference

  // The display that created the surface (adds a reference); DDERR_INVALIDOBJECT when it is gone.
  Result_t GetDirectDraw(Display_t** out) const;

  // A device context for text on the surface (see DeviceContext.h); one at a time.
  Result_t GetDC(DeviceContext_t** out);
  Result_t ReleaseDC(DeviceContext_t* dc);

  Result_t IsLost() const { return m_lost ? DDERR_SURFACELOST : S_OK; }
  Result_t Restore() { m_lost = false; return S_OK; }

  // --- For drivers and the front-end -------------------------------------------------------
  Format_e Format() const { return m_format; }
  uint32_t Width() const { return m_desc.width; }
  uint32_t Height() const { return m_desc.height; }
  uint32_t Caps() const { return m_desc.caps.caps; }
  int32_t Pitch() const { return m_pitch; }
  uint8_t* Pixels() { return m_pixels.empty() ? nullptr : m_pixels.data(); }
  const uint8_t* Pixels() const { return m_pixels.empty() ? nullptr : m_pixels.data(); }
  uint8_t* Row(uint32_t y) { return m_pixels.data() + static_cast<size_t>(y) * m_pitch; }
  const uint8_t* Row(uint32_t y) const { return m_pixels.data() + static_cast<size_t>(y) * m_pitch; }
  // Changes whenever the CPU pixels change through the front-end; drivers compare it with the
  // version they uploaded.
  uint64_t ContentVersion() const { return m_version; }
  // Unique for the life of the program (drivers key their caches by it, never by address).
  uint64_t Serial() const { return m_serial; }
  void Touch() { ++m_version; }
  Surface_t* ZBuffer() const { return m_zAttached; }
  // The driver that renders into this surface (set while it is a device's render target).
  void SetRenderer(IDeviceDriver* driver) { m_renderer = driver; }
  IDeviceDriver* Renderer() const { return m_renderer; }
  // Called before the CPU touches the pixels: the renderer, and every driver with draws pending that
  // read this surface as a texture, finish their work on it first.
  void SyncToCpu();
  void AddPendingReader(IDeviceDriver* driver);
  void RemovePendingReader(IDeviceDriver* driver);
  void SetLost() { m_lost = true; }
  bool IsPrimary() const { return (m_desc.caps.caps & CAPS_PRIMARYSURFACE) != 0; }
  // A flipping chain's front buffer gets its back buffer attached here (the front holds a reference).
  void AttachBackBuffer(Surface_t* back);

 protected:
  ~Surface_t() override;

 private:
  Result_t PresentFrom(Surface_t& src, const Rect_t& srcRect);
  Result_t ShowFront();

  std::shared_ptr<DisplayShared_t> m_shared;
  SurfaceDesc_t m_desc;
  Format_e m_format;
  int32_t m_pitch = 0;
  std::vector<uint8_t> m_pixels;
  uint64_t m_version = 0;
  uint64_t m_serial;
  bool m_locked = false;
  bool m_lost = false;
  Surface_t* m_backBuffer = nullptr;  // flipping chain: referenced
  Surface_t* m_zAttached = nullptr;   // referenced
  Clipper_t* m_clipper = nullptr;     // referenced
  IDeviceDriver* m_renderer = nullptr;
  std::vector<IDeviceDriver*> m_pendingReaders;
  std::unique_ptr<DeviceContext_t> m_dc;
  bool m_dcTaken = false;
};

}  // namespace gfx
