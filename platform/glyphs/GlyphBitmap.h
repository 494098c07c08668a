#pragma once
// A 32-bit top-down bitmap that glyphs are drawn into: pixel (x, y) is Pixels()[y * Width() + x],
// 0x00RRGGBB with blue in the lowest byte, rows packed without padding (4 * Width() bytes each).
// A new bitmap is all black.
#include <cstddef>
#include <cstdint>
#include <vector>

class GlyphBitmap_t
{
public:
    GlyphBitmap_t(int32_t width, int32_t height);

    int32_t Width() const { return m_width; }
    int32_t Height() const { return m_height; }
    uint32_t* Pixels() { return m_pixels.data(); }
    const uint32_t* Pixels() const { return m_pixels.data(); }
    uint32_t& At(int32_t x, int32_t y) { return m_pixels[static_cast<size_t>(y) * m_width + x]; }
    uint32_t At(int32_t x, int32_t y) const { return m_pixels[static_cast<size_t>(y) * m_width + x]; }
    bool Contains(int32_t x, int32_t y) const { return x >= 0 && y >= 0 && x < m_width && y < m_height; }

    // Fills the part of the rectangle [x, x + w) x [y, y + h) inside the bitmap with black.
    void ClearRect(int32_t x, int32_t y, int32_t w, int32_t h);
    // Lays white of the given coverage (0..255) over the pixel, when it lies inside the bitmap.
    void BlendWhite(int32_t x, int32_t y, uint8_t coverage);

private:
    int32_t m_width;
    int32_t m_height;
    std::vector<uint32_t> m_pixels;
};
