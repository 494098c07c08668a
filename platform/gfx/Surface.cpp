/*
 * Keeps a surface's pixels in a CPU byte array, one row per pitch, and serves the locks, blits,
 * flips, presents and device contexts that read or write them. Before any CPU access, SyncToCpu
 * lets the attached renderer and every driver on the pending-reader list bring the bytes up to
 * date, and after a CPU write the code calls Touch. Blt scales by nearest sampling and converts
 * unlike formats through ARGB. A destination with no pixels turns a blit into a present to the
 * window. The back buffer, attached depth surface and clipper are each held by a reference that
 * the destructor releases.
 */
#include "platform/gfx/Surface.h"

#include <algorithm>
#include <cstring>

#include "platform/gfx/Clipper.h"
#include "platform/gfx/DeviceContext.h"
#include "platform/gfx/DeviceDriver.h"
#include "platform/gfx/Display.h"
#include "platform/gfx/PresentTarget.h"

namespace gfx {

namespace {

// Right and bottom are exclusive, so a 4x4 surface accepts {0,0,4,4} but not {0,0,5,4}; left and
// top are checked non-negative before the unsigned casts.
bool RectInside(const Rect_t& r, uint32_t w, uint32_t h) {
  return !r.IsEmpty() && r.left >= 0 && r.top >= 0 && static_cast<uint32_t>(r.right) <= w &&
         static_cast<uint32_t>(r.bottom) <= h;
}

Rect_t Whole(const Surface_t& s) {
  return Rect_t{0, 0, static_cast<int32_t>(s.Width()), static_cast<int32_t>(s.Height())};
}

}  // namespace

Surface_t::Surface_t(std::shared_ptr<DisplayShared_t> shared, const SurfaceDesc_t& desc, Format_e format,
                     bool withPixels)
    : m_shared(std::move(shared)), m_desc(desc), m_format(format) {
  // Serials count up from 1 across every surface made in the process.
  static uint64_t nextSerial = 1;
  m_serial = nextSerial++;
  // These fields are always reported, whatever desc carried.
  m_desc.flags |= SD_CAPS | SD_WIDTH | SD_HEIGHT | SD_PIXELFORMAT;
  // Without pixels the vector stays empty, so Lock and GetDC refuse the surface and Blt into it
  // presents instead. Rows are unpadded: 640 pixels at 4 bytes each give a pitch of 2560.
  if (withPixels) {
    m_pitch = static_cast<int32_t>(desc.width * BytesPerPixel(format));
    m_pixels.assign(static_cast<size_t>(m_pitch) * desc.height, 0);
  }
  // The shared list lets Flip mark every surface lost; the destructor takes this one off it again.
  m_shared->surfaces.push_back(this);
  ++m_shared->system->Live().surfaces;
}

Surface_t::~Surface_t() {
  auto& list = m_shared->surfaces;
  list.erase(std::remove(list.begin(), list.end(), this), list.end());
  if (m_backBuffer) m_backBuffer->Release();
  if (m_zAttached) m_zAttached->Release();
  if (m_clipper) m_clipper->Release();
  --m_shared->system->Live().surfaces;
}

void Surface_t::AttachBackBuffer(Surface_t* back) {
  // AddRef comes before Release so that attaching the surface already attached never drops its
  // count to zero.
  back->AddRef();
  if (m_backBuffer) m_backBuffer->Release();
  m_backBuffer = back;
}

void Surface_t::SyncToCpu() {
  if (m_renderer) m_renderer->SyncToCpu(*this);
  // A reader's sync takes it off the list: work on a copy.
  if (!m_pendingReaders.empty()) {
    const std::vector<IDeviceDriver*> readers = m_pendingReaders;
    for (IDeviceDriver* r : readers) r->SyncToCpu(*this);
  }
}

// A driver is listed at most once, so SyncToCpu syncs it once.
void Surface_t::AddPendingReader(IDeviceDriver* driver) {
  if (std::find(m_pendingReaders.begin(), m_pendingReaders.end(), driver) == m_pendingReaders.end())
    m_pendingReaders.push_back(driver);
}

void Surface_t::RemovePendingReader(IDeviceDriver* driver) { std::erase(m_pendingReaders, driver); }

Result_t Surface_t::GetSurfaceDesc(SurfaceDesc_t* out) const {
  if (!out) return E_INVALIDARG;
  *out = m_desc;
  // Only SD_TEXTURESTAGE survives from the stored flags; pitch is reported only when pixels exist.
  out->flags = SD_CAPS | SD_WIDTH | SD_HEIGHT | SD_PIXELFORMAT | (m_desc.flags & SD_TEXTURESTAGE);
  if (!m_pixels.empty()) {
    out->flags |= SD_PITCH;
    out->pitch = m_pitch;
  }
  if (m_backBuffer) {
    out->flags |= SD_BACKBUFFERCOUNT;
    out->backBufferCount = 1;
  }
  // A plain description carries no pointer; Lock fills it in afterwards.
  out->surface = nullptr;
  return S_OK;
}

Result_t Surface_t::Lock(const Rect_t* rect, SurfaceDesc_t* out, uint32_t /*flags*/) {
  if (!out) return E_INVALIDARG;
  if (m_lost) return DDERR_SURFACELOST;
  if (m_pixels.empty()) return DDERR_CANTLOCKSURFACE;
  if (m_locked || m_dcTaken) return DDERR_SURFACEBUSY;
  const Rect_t r = rect ? *rect : Whole(*this);
  if (!RectInside(r, Width(), Height())) return DDERR_INVALIDRECT;
  if (Result_t f = m_shared->system->Fault(Op_e::Lock); Failed(f)) return f;
  SyncToCpu();
  GetSurfaceDesc(out);
  // Points at the rectangle's top-left byte: left 8, top 2, pitch 2560 and 4 bytes per pixel give
  // offset 2*2560 + 8*4 = 5152.
  out->surface = Row(static_cast<uint32_t>(r.top)) + static_cast<size_t>(r.left) * BytesPerPixel(m_format);
  m_locked = true;
  return S_OK;
}

Result_t Surface_t::Unlock(const Rect_t* /*rect*/) {
  if (!m_locked) return DDERR_NOTLOCKED;
  m_locked = false;
  Touch();
  return S_OK;
}

Result_t Surface_t::PresentFrom(Surface_t& src, const Rect_t& srcRect) {
  // A clipper's window takes precedence over the shared window.
  IPresentTarget* target = m_clipper && m_clipper->Window() ? m_clipper->Window() : m_shared->window;
  if (!target) return S_OK;  // nothing on screen to show it in
  const bool fullscreen = m_shared->Exclusive();
  const PresentMode_e mode = fullscreen ? PresentMode_e::Letterbox : PresentMode_e::Fill;
  // A renderer that presents directly skips the CPU copy entirely.
  if (src.Renderer() && src.Renderer()->Present(src, *target, mode)) return S_OK;
  src.SyncToCpu();
  Frame_t frame;
  frame.width = srcRect.Width();
  frame.height = srcRect.Height();
  if (src.Format() == Format_e::X8R8G8B8 || src.Format() == Format_e::A8R8G8B8) {
    frame.pixels = reinterpret_cast<const uint32_t*>(src.Row(static_cast<uint32_t>(srcRect.top))) + srcRect.left;
    // Frame pitch is in pixels, not bytes.
    frame.pitch = src.Pitch() / 4;
  } else {
    // Other formats are widened to ARGB row by row into a shared scratch buffer whose pitch is the
    // frame width.
    auto& buf = m_shared->presentScratch;
    buf.resize(static_cast<size_t>(frame.width) * frame.height);
    const uint32_t bpp = BytesPerPixel(src.Format());
    for (int32_t y = 0; y < frame.height; ++y)
      ReadArgbRow(src.Format(), src.Row(static_cast<uint32_t>(srcRect.top + y)) + srcRect.left * bpp,
                  buf.data() + static_cast<size_t>(y) * frame.width, frame.width);
    frame.pixels = buf.data();
    frame.pitch = frame.width;
  }
  return target->Present(frame, mode);
}

Result_t Surface_t::Blt(const Rect_t* dstRect, Surface_t* src, const Rect_t* srcRect, uint32_t flags,
                        const BltFx_t* fx) {
  if (m_lost || (src && src->m_lost)) return DDERR_SURFACELOST;
  if (m_locked || (src && src->m_locked)) return DDERR_SURFACEBUSY;
  if (Result_t f = m_shared->system->Fault(Op_e::Blt); Failed(f)) return f;

  // A colour fill copies the first bpp bytes of fillColor into each pixel; a surface without
  // pixels accepts it and does nothing.
  if (flags & BLT_COLORFILL) {
    if (!fx) return DDERR_INVALIDPARAMS;
    if (m_pixels.empty()) return S_OK;
    const Rect_t d = dstRect ? *dstRect : Whole(*this);
    if (!RectInside(d, Width(), Height())) return DDERR_INVALIDRECT;
    SyncToCpu();
    const uint32_t bpp = BytesPerPixel(m_format);
    for (int32_t y = d.top; y < d.bottom; ++y) {
      uint8_t* row = Row(static_cast<uint32_t>(y)) + d.left * bpp;
      for (int32_t x = 0; x < d.Width(); ++x) std::memcpy(row + x * bpp, &fx->fillColor, bpp);
    }
    Touch();
    return S_OK;
  }
  if (!src) return DDERR_INVALIDPARAMS;
  const Rect_t s = srcRect ? *srcRect : Whole(*src);
  if (!RectInside(s, src->Width(), src->Height())) return DDERR_INVALIDRECT;
  // The destination rectangle plays no part here: the whole source rectangle is presented.
  if (m_pixels.empty()) return PresentFrom(*src, s);

  const Rect_t d = dstRect ? *dstRect : Whole(*this);
  if (!RectInside(d, Width(), Height())) return DDERR_INVALIDRECT;
  const bool depth = IsDepthFormat(m_format) || IsDepthFormat(src->m_format);
  // Depth data is never converted, only copied between identical formats.
  if (depth && m_format != src->m_format) return DDERR_INVALIDPIXELFORMAT;
  src->SyncToCpu();
  SyncToCpu();

  // A blit within one surface reads from a copy so that overlapping rectangles stay correct.
  std::vector<uint8_t> copy;
  const uint8_t* srcPixels = src->m_pixels.data();
  if (src == this) {
    copy = m_pixels;
    srcPixels = copy.data();
  }
  const uint32_t sbpp = BytesPerPixel(src->m_format), dbpp = BytesPerPixel(m_format);
  const int64_t sw = s.Width(), sh = s.Height(), dw = d.Width(), dh = d.Height();
  const bool sameFormat = m_format == src->m_format;
  for (int64_t y = 0; y < dh; ++y) {
    // Nearest sampling at pixel centres: with sh 2 and dh 4, rows y 0..3 read (1, 3, 5, 7)*2/8 =
    // 0, 0, 1, 1.
    const int64_t sy = s.top + ((2 * y + 1) * sh) / (2 * dh);
    const uint8_t* srow = srcPixels + sy * src->m_pitch;
    uint8_t* drow = Row(static_cast<uint32_t>(d.top + y)) + static_cast<size_t>(d.left) * dbpp;
    // An unscaled row in the same format is one memcpy; vertical scaling still applies through sy.
    if (sameFormat && sw == dw) {
      std::memcpy(drow, srow + s.left * sbpp, static_cast<size_t>(dw) * dbpp);
      continue;
    }
    for (int64_t x = 0; x < dw; ++x) {
      const int64_t sx = s.left + ((2 * x + 1) * sw) / (2 * dw);
      const uint8_t* sp = srow + sx * sbpp;
      if (sameFormat)
        std::memcpy(drow + x * dbpp, sp, dbpp);
      else
        WriteArgb(m_format, ReadArgb(src->m_format, sp), drow + x * dbpp);
    }
  }
  Touch();
  return S_OK;
}

Result_t Surface_t::ShowFront() {
  IPresentTarget* target = m_shared->window;
  if (!target) return S_OK;
  return PresentFrom(*this, Whole(*this));
}

Result_t Surface_t::Flip(Surface_t* /*targetOverride*/, uint32_t /*flags*/) {
  if (!m_backBuffer) return DDERR_NOTFLIPPABLE;
  if (m_lost || m_backBuffer->m_lost) return DDERR_SURFACELOST;
  if (Result_t f = m_shared->system->Fault(Op_e::Flip); Failed(f)) return f;
  // Flipping while an exclusive window lacks focus marks every surface lost, this one included.
  if (m_shared->Exclusive() && m_shared->window && !m_shared->window->HasFocus()) {
    for (Surface_t* s : m_shared->surfaces) s->SetLost();
    return DDERR_SURFACELOST;
  }
  Surface_t& back = *m_backBuffer;
  // When the renderer presents the back buffer, no pixels are swapped.
  if (back.Renderer() && m_shared->window &&
      back.Renderer()->Present(back, *m_shared->window, PresentMode_e::Letterbox))
    return S_OK;
  back.SyncToCpu();
  // The front takes the back buffer's pixels and the back buffer now holds the previous front
  // image.
  std::swap(m_pixels, back.m_pixels);
  Touch();
  back.Touch();
  return ShowFront();
}

Result_t Surface_t::GetAttachedSurface(const SurfaceCaps_t& caps, Surface_t** out) {
  if (!out) return E_INVALIDARG;
  *out = nullptr;
  if (Result_t f = m_shared->system->Fault(Op_e::GetAttachedSurface); Failed(f)) return f;
  // The back buffer is tried before the depth surface; a match needs every requested caps and
  // caps2 bit. No reference is added.
  for (Surface_t* s : {m_backBuffer, m_zAttached}) {
    if (s && (s->m_desc.caps.caps & caps.caps) == caps.caps && (s->m_desc.caps.caps2 & caps.caps2) == caps.caps2) {
      *out = s;
      return S_OK;
    }
  }
  return DDERR_NOTFOUND;
}

Result_t Surface_t::AddAttachedSurface(Surface_t* attached) {
  if (!attached || attached == this) return E_INVALIDARG;
  if (Result_t f = m_shared->system->Fault(Op_e::AddAttachedSurface); Failed(f)) return f;
  // Only a depth surface of equal size can attach, and only to a surface that is not itself depth.
  if (!IsDepthFormat(attached->m_format) || IsDepthFormat(m_format) || attached->Width() != Width() ||
      attached->Height() != Height())
    return DDERR_CANNOTATTACHSURFACE;
  if (m_zAttached) return DDERR_SURFACEALREADYATTACHED;
  attached->AddRef();
  m_zAttached = attached;
  return S_OK;
}

Result_t Surface_t::DeleteAttachedSurface(uint32_t /*flags*/, Surface_t* attached) {
  if (!m_zAttached || (attached && attached != m_zAttached)) return DDERR_NOTFOUND;
  // The pointer is cleared before Release runs.
  std::exchange(m_zAttached, nullptr)->Release();
  return S_OK;
}

Result_t Surface_t::SetClipper(Clipper_t* clipper) {
  if (clipper) clipper->AddRef();
  if (m_clipper) m_clipper->Release();
  m_clipper = clipper;
  return S_OK;
}

Result_t Surface_t::GetClipper(Clipper_t** out) {
  if (!out) return E_INVALIDARG;
  *out = m_clipper;
  if (!m_clipper) return DDERR_NOCLIPPERATTACHED;
  m_clipper->AddRef();
  return S_OK;
}

Result_t Surface_t::GetDirectDraw(Display_t** out) const {
  if (!out) return E_INVALIDARG;
  *out = m_shared->display;
  if (!*out) return DDERR_INVALIDOBJECT;
  (*out)->AddRef();
  return S_OK;
}

Result_t Surface_t::GetDC(DeviceContext_t** out) {
  if (!out) return E_INVALIDARG;
  *out = nullptr;
  if (m_lost) return DDERR_SURFACELOST;
  if (m_pixels.empty() || IsDepthFormat(m_format)) return DDERR_CANTLOCKSURFACE;
  if (m_dcTaken) return DDERR_DCALREADYCREATED;
  if (m_locked) return DDERR_SURFACEBUSY;
  if (Result_t f = m_shared->system->Fault(Op_e::GetDC); Failed(f)) return f;
  SyncToCpu();
  // One context is made on first use and reset for each later GetDC.
  if (!m_dc) m_dc = std::make_unique<DeviceContext_t>(*this);
  m_dc->Reset();
  m_dcTaken = true;
  *out = m_dc.get();
  return S_OK;
}

Result_t Surface_t::ReleaseDC(DeviceContext_t* dc) {
  // Only the context handed out by GetDC, while taken, is accepted.
  if (!m_dcTaken || dc != m_dc.get()) return DDERR_NODC;
  m_dcTaken = false;
  Touch();
  return S_OK;
}

}  // namespace gfx
