/*
 * Holds the pixels in one vector sized from the clamped width and height, and offers a clipped
 * clear and a gray blend.
 */
#include "platform/glyphs/GlyphBitmap.h"

#include <algorithm>

GlyphBitmap_t::GlyphBitmap_t(int32_t width, int32_t height)
    : m_width(std::max(width, 0)),
      m_height(std::max(height, 0)),
      m_pixels(static_cast<size_t>(m_width) * static_cast<size_t>(m_height), 0u)
{
}

void GlyphBitmap_t::ClearRect(int32_t x, int32_t y, int32_t w, int32_t h)
{
    const int64_t x0 = std::max<int64_t>(x, 0), y0 = std::max<int64_t>(y, 0);
    // 64-bit sums, so x + w cannot overflow. An empty column range returns early, and an empty row
    // range leaves the loop without passes.
    const int64_t x1 = std::min<int64_t>(int64_t{x} + w, m_width), y1 = std::min<int64_t>(int64_t{y} + h, m_height);
    if (x1 <= x0)
        return;
    for (int64_t row = y0; row < y1; ++row)
        std::fill(m_pixels.begin() + row * m_width + x0, m_pixels.begin() + row * m_width + x1, 0u);
}

void GlyphBitmap_t::BlendWhite(int32_t x, int32_t y, uint8_t coverage)
{
    if (!Contains(x, y) || coverage == 0)
        return;
    uint32_t& pixel = At(x, y);
    // Every channel holds the same value: white text on a black ground.
    const uint32_t under = pixel & 0xFFu;
    // The pixel moves towards 255 by coverage/255, rounded. From 0, coverage 128 gives 128; a
    // pixel at 255 stays 255.
    const uint32_t value = under + ((255u - under) * coverage + 127u) / 255u;
    pixel = value | value << 8 | value << 16;
}
