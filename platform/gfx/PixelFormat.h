#pragma once
// Pixel formats of surfaces: bit count and channel masks, as the rendering code reads and compares
// them. The layer keeps every surface's pixels in memory in the surface's own format; the helpers
// here convert single pixels between those formats and 32-bit ARGB (alpha in the top byte).
#include <cstdint>

namespace gfx {

// PixelFormat_t::flags.
inline constexpr uint32_t PF_ALPHAPIXELS = 0x1;
inline constexpr uint32_t PF_FOURCC = 0x4;
inline constexpr uint32_t PF_PALETTEINDEXED8 = 0x20;
inline constexpr uint32_t PF_RGB = 0x40;
inline constexpr uint32_t PF_ZBUFFER = 0x400;
inline constexpr uint32_t PF_LUMINANCE = 0x20000;
inline constexpr uint32_t PF_BUMPLUMINANCE = 0x40000;
inline constexpr uint32_t PF_BUMPDUDV = 0x80000;

struct PixelFormat_t {
  uint32_t flags = 0;     // PF_*
  uint32_t fourCC = 0;    // always 0: the layer offers no FourCC formats
  uint32_t bitCount = 0;  // bits per pixel; for a Z format the depth bits it reports
  uint32_t rMask = 0;     // for a Z format: the depth bit mask
  uint32_t gMask = 0;
  uint32_t bMask = 0;
  uint32_t aMask = 0;
  friend bool operator==(const PixelFormat_t&, const PixelFormat_t&) = default;
};

// The formats the layer knows. Colour surfaces take the first five (the texture formats, in the
// order a device offers them) and X8R8G8B8/R5G6B5 as display and back-buffer formats; Z surfaces
// take the three Z formats.
enum class Format_e : uint8_t {
  Unknown,
  A8R8G8B8,
  X8R8G8B8,
  R5G6B5,
  A1R5G5B5,
  A4R4G4B4,
  Z16,
  Z24,  // 24 depth bits in a 32-bit word
  Z32,
};

PixelFormat_t MakeFormat(Format_e f);
// The known format a description stands for, or Unknown (palettes, luminance, FourCC, 24-bit RGB...).
Format_e FormatOf(const PixelFormat_t& pf);
// Bytes one pixel takes in memory. Z surfaces keep 32-bit words whatever their format (depth is
// stored with 24-bit precision), so all Z formats answer 4.
uint32_t BytesPerPixel(Format_e f);
bool IsDepthFormat(Format_e f);
bool HasAlpha(Format_e f);

// One pixel to ARGB8888: channels widened by bit replication; a format without alpha reads as opaque.
uint32_t ReadArgb(Format_e f, const uint8_t* pixel);
// ARGB8888 to one pixel: channels narrowed with rounding to nearest.
void WriteArgb(Format_e f, uint32_t argb, uint8_t* pixel);
uint32_t PackArgb(Format_e f, uint32_t argb);  // the bits WriteArgb stores (16 or 32 of them)
// ReadArgb of count pixels in a row (a 16-bit frame is widened this way on every present: R5G6B5
// four pixels at a time).
void ReadArgbRow(Format_e f, const uint8_t* row, uint32_t* out, int32_t count);

// Channel narrowing/widening used by the conversions above (exposed for the rasterizer and tests).
inline uint32_t Narrow8(uint32_t c, uint32_t bits) {
  const uint32_t maxv = (1u << bits) - 1;
  return (c * maxv + 127) / 255;
}
inline uint32_t Widen8(uint32_t v, uint32_t bits) {
  switch (bits) {
    case 1: return v ? 255 : 0;
    case 4: return v * 17;
    case 5: return (v << 3) | (v >> 2);
    case 6: return (v << 2) | (v >> 4);
    default: return v & 0xFF;
  }
}

}  // namespace gfx
