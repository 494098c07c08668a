#pragma once
// A device context on a surface: short status texts drawn straight into its pixels with the
// layer's own small bitmap font (printable ASCII, 5x8 glyphs in 6x9 cells; other bytes show as a
// box), and 32-bit pictures copied in. Taken with Surface_t::GetDC and given back with
// Surface_t::ReleaseDC.
#include <cstdint>

#include "platform/gfx/Geometry.h"
#include "platform/gfx/Result.h"

namespace gfx {

class Surface_t;

enum BkMode_e : uint32_t { BK_TRANSPARENT = 1, BK_OPAQUE = 2 };

class DeviceContext_t {
 public:
  explicit DeviceContext_t(Surface_t& surface) : m_surface(surface) {}
  void Reset();  // white text on black, opaque background

  void SetTextColor(uint32_t rgb) { m_textColor = rgb & 0xFFFFFF; }  // 0x00RRGGBB
  void SetBkColor(uint32_t rgb) { m_bkColor = rgb & 0xFFFFFF; }
  void SetBkMode(uint32_t mode) { m_bkMode = mode; }
  // Draws length bytes of text (a negative length: up to the terminating zero) with the cell's top
  // left corner at (x, y); pixels outside the surface are skipped. Line breaks are not interpreted.
  Result_t TextOut(int32_t x, int32_t y, const char* text, int32_t length);

  // Copies a 32-bit picture (0xAARRGGBB, rows pitch pixels apart, top row first) onto the surface
  // with its top left corner at (x, y), converted to the surface's format; pixels outside the
  // surface are skipped. This is how a loaded bitmap is drawn into a staging surface.
  Result_t DrawBitmap(int32_t x, int32_t y, int32_t width, int32_t height, const uint32_t* pixels, int32_t pitch);

  static constexpr int32_t kCellWidth = 6;
  static constexpr int32_t kCellHeight = 9;
  static Size_t TextExtent(int32_t length) { return {length * kCellWidth, kCellHeight}; }

 private:
  Surface_t& m_surface;
  uint32_t m_textColor = 0xFFFFFF;
  uint32_t m_bkColor = 0;
  uint32_t m_bkMode = BK_OPAQUE;
};

// The glyph of a byte: eight rows, bit 4 the leftmost of five columns.
const uint8_t* StatusGlyph(unsigned char c);

}  // namespace gfx
