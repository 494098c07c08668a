/*
 * Maps each Format_e to a canonical pixel-format description and back, and converts pixels between
 * those formats and 32-bit ARGB. MakeFormat holds the only table of masks. FormatOf identifies a
 * description by comparing it against MakeFormat's output, so both directions stay consistent.
 * Single pixels widen through Widen8 and narrow through Narrow8. ReadArgbRow takes faster paths
 * for the common formats and hands leftover pixels to ReadArgb.
 */
#include "platform/gfx/PixelFormat.h"

#include <cstring>
#include <initializer_list>

#include "platform/gfx/SoftwareVec4.h"

namespace gfx {

PixelFormat_t MakeFormat(Format_e f) {
  PixelFormat_t pf;
  switch (f) {
    case Format_e::A8R8G8B8:
      pf = {PF_RGB | PF_ALPHAPIXELS, 0, 32, 0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000};
      break;
    case Format_e::X8R8G8B8: pf = {PF_RGB, 0, 32, 0x00FF0000, 0x0000FF00, 0x000000FF, 0}; break;
    case Format_e::R5G6B5: pf = {PF_RGB, 0, 16, 0xF800, 0x07E0, 0x001F, 0}; break;
    case Format_e::A1R5G5B5: pf = {PF_RGB | PF_ALPHAPIXELS, 0, 16, 0x7C00, 0x03E0, 0x001F, 0x8000}; break;
    case Format_e::A4R4G4B4: pf = {PF_RGB | PF_ALPHAPIXELS, 0, 16, 0x0F00, 0x00F0, 0x000F, 0xF000}; break;
    case Format_e::Z16: pf = {PF_ZBUFFER, 0, 16, 0xFFFF, 0, 0, 0}; break;
    // Z24 and Z32 both report 32 bits, so FormatOf tells them apart by the mask alone.
    case Format_e::Z24: pf = {PF_ZBUFFER, 0, 32, 0x00FFFFFF, 0, 0, 0}; break;
    case Format_e::Z32: pf = {PF_ZBUFFER, 0, 32, 0xFFFFFFFF, 0, 0, 0}; break;
    // Unknown keeps the default description, with flags and every mask at 0.
    case Format_e::Unknown: break;
  }
  return pf;
}

Format_e FormatOf(const PixelFormat_t& pf) {
  if (pf.flags & PF_ZBUFFER) {
    // Depth formats are identified by bit count and rMask only, and every other mask is ignored.
    if (pf.bitCount == 16 && pf.rMask == 0xFFFF) return Format_e::Z16;
    if (pf.bitCount == 32 && pf.rMask == 0x00FFFFFF) return Format_e::Z24;
    if (pf.bitCount == 32 && pf.rMask == 0xFFFFFFFF) return Format_e::Z32;
    return Format_e::Unknown;
  }
  if (!(pf.flags & PF_RGB) || (pf.flags & (PF_FOURCC | PF_PALETTEINDEXED8 | PF_LUMINANCE |
                                           PF_BUMPLUMINANCE | PF_BUMPDUDV)))
    return Format_e::Unknown;
  for (Format_e f : {Format_e::A8R8G8B8, Format_e::X8R8G8B8, Format_e::R5G6B5, Format_e::A1R5G5B5,
                     Format_e::A4R4G4B4}) {
    const PixelFormat_t k = MakeFormat(f);
    // aMask counts only under PF_ALPHAPIXELS. A 32-bit FF0000/FF00/FF description without that
    // flag fails A8R8G8B8 and then matches X8R8G8B8, whatever its aMask holds.
    const uint32_t a = (pf.flags & PF_ALPHAPIXELS) ? pf.aMask : 0;
    if (pf.bitCount == k.bitCount && pf.rMask == k.rMask && pf.gMask == k.gMask &&
        pf.bMask == k.bMask && a == k.aMask)
      return f;
  }
  return Format_e::Unknown;
}

uint32_t BytesPerPixel(Format_e f) {
  switch (f) {
    case Format_e::R5G6B5:
    case Format_e::A1R5G5B5:
    case Format_e::A4R4G4B4: return 2;
    case Format_e::Unknown: return 0;
    // Covers the two 32-bit colour formats and every Z format.
    default: return 4;
  }
}

bool IsDepthFormat(Format_e f) {
  return f == Format_e::Z16 || f == Format_e::Z24 || f == Format_e::Z32;
}

bool HasAlpha(Format_e f) {
  return f == Format_e::A8R8G8B8 || f == Format_e::A1R5G5B5 || f == Format_e::A4R4G4B4;
}

uint32_t ReadArgb(Format_e f, const uint8_t* p) {
  uint32_t v32 = 0;
  uint16_t v = 0;
  switch (f) {
    // memcpy reads the word in host byte order and avoids an unaligned load.
    case Format_e::A8R8G8B8: std::memcpy(&v32, p, 4); return v32;
    case Format_e::X8R8G8B8: std::memcpy(&v32, p, 4); return v32 | 0xFF000000u;
    case Format_e::R5G6B5:
      std::memcpy(&v, p, 2);
      // Example: 0xF800 gives red 31, and Widen8(31, 5) = 248 | 7 = 255, so the result is
      // 0xFFFF0000.
      return 0xFF000000u | Widen8(v >> 11, 5) << 16 | Widen8((v >> 5) & 63, 6) << 8 | Widen8(v & 31, 5);
    case Format_e::A1R5G5B5:
      std::memcpy(&v, p, 2);
      return Widen8(v >> 15, 1) << 24 | Widen8((v >> 10) & 31, 5) << 16 | Widen8((v >> 5) & 31, 5) << 8 |
             Widen8(v & 31, 5);
    case Format_e::A4R4G4B4:
      std::memcpy(&v, p, 2);
      return Widen8(v >> 12, 4) << 24 | Widen8((v >> 8) & 15, 4) << 16 | Widen8((v >> 4) & 15, 4) << 8 |
             Widen8(v & 15, 4);
    default: return 0;
  }
}

uint32_t PackArgb(Format_e f, uint32_t argb) {
  const uint32_t a = argb >> 24, r = (argb >> 16) & 0xFF, g = (argb >> 8) & 0xFF, b = argb & 0xFF;
  switch (f) {
    case Format_e::A8R8G8B8: return argb;
    // The alpha byte is cleared on store, even though ReadArgb reports it as 0xFF.
    case Format_e::X8R8G8B8: return argb & 0x00FFFFFFu;
    // Example: g = 128 narrows to (128*63+127)/255 = 32, which widens back to 130, so a round trip
    // need not return the same value.
    case Format_e::R5G6B5: return Narrow8(r, 5) << 11 | Narrow8(g, 6) << 5 | Narrow8(b, 5);
    case Format_e::A1R5G5B5:
      // Narrow8(a, 1) gives 1 only when a is at least 128.
      return Narrow8(a, 1) << 15 | Narrow8(r, 5) << 10 | Narrow8(g, 5) << 5 | Narrow8(b, 5);
    case Format_e::A4R4G4B4:
      return Narrow8(a, 4) << 12 | Narrow8(r, 4) << 8 | Narrow8(g, 4) << 4 | Narrow8(b, 4);
    default: return 0;
  }
}

void WriteArgb(Format_e f, uint32_t argb, uint8_t* p) {
  const uint32_t v = PackArgb(f, argb);
  // Unknown has 0 bytes per pixel, so nothing is written.
  if (BytesPerPixel(f) == 4) {
    std::memcpy(p, &v, 4);
  } else if (BytesPerPixel(f) == 2) {
    const uint16_t v16 = static_cast<uint16_t>(v);
    std::memcpy(p, &v16, 2);
  }
}

void ReadArgbRow(Format_e f, const uint8_t* row, uint32_t* out, int32_t count) {
  int32_t x = 0;
  if (f == Format_e::R5G6B5) {
    // Whole groups of four only. With count 10 this loop stops at x = 8, and the last two pixels
    // go through the loop at the end.
    for (; x + 4 <= count; x += 4) soft::StorePx4(soft::Unpack565x4(row + x * 2), out + x);
  } else if (f == Format_e::X8R8G8B8 || f == Format_e::A8R8G8B8) {
    // ORing with 0 keeps A8R8G8B8's own alpha. This loop finishes the row, so the final loop does
    // nothing for these two formats.
    const uint32_t opaque = f == Format_e::X8R8G8B8 ? 0xFF000000u : 0;
    for (; x < count; ++x) {
      uint32_t v;
      std::memcpy(&v, row + x * 4, 4);
      out[x] = v | opaque;
    }
  }
  const uint32_t bpp = BytesPerPixel(f);
  // Handles the other 16-bit formats and any R5G6B5 leftovers. For Unknown, ReadArgb answers 0 for
  // every pixel.
  for (; x < count; ++x) out[x] = ReadArgb(f, row + x * bpp);
}

}  // namespace gfx
