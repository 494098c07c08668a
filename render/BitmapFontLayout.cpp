// Laying the alphabet out in the atlas and rendering its glyphs through the glyph layer. Cells lie in
// rows from the top left: each is the glyph's advance plus a margin of m_spacing texels on either side,
// neighbouring cells touch, and rows are one texel more than the cell height apart.
#include "render/BitmapFont.h"

#include <algorithm>
#include <cmath>

#include "platform/window/TextCodePage.h"

int32_t BitmapFont::ScaledHeight() const
{
    // Rounds the height scaled by m_textScale, e.g. 22 at 0.5 gives 11; a result below 1, or NaN,
    // falls to 1 through the negated test, and large values are clamped to one past
    // kGlyphBitmapMaxSide.
    const double scaled = std::round(static_cast<double>(m_height) * static_cast<double>(m_textScale));
    if (!(scaled >= 1.0))
        return 1;
    return static_cast<int32_t>(std::min(scaled, static_cast<double>(kGlyphBitmapMaxSide + 1)));
}

gfx::Result_t BitmapFont::CreateGdiFont(GlyphContext& dc, std::unique_ptr<GlyphFont_t>& font)
{
    (void)dc;
    GlyphFontSpec_t spec;
    spec.face = m_faceName;
    spec.height = -ScaledHeight();
    spec.weight = (m_flags & BitmapFontStyle::Bold) ? 700 : 400;
    spec.italic = (m_flags & BitmapFontStyle::Italic) != 0;
    font = GetGlyphSource().CreateFont(spec);
    return font ? gfx::S_OK : gfx::E_FAIL;
}

gfx::Result_t BitmapFont::PaintAlphabet(GlyphContext& dc, bool measureOnly)
{
    if (!dc.font || (!measureOnly && !dc.bitmap))
        return gfx::E_FAIL;
    GlyphExtent_t extent;
    if (!dc.font->Measure(U'x', extent) || extent.cy < 0)
        return gfx::E_FAIL;
    // The margin is 30% of the height of 'x', rounded up: a height of 22 gives ceil(6.6) = 7
    // texels on either side of every glyph.
    m_spacing = static_cast<uint32_t>(std::ceil(static_cast<float>(extent.cy) * 0.3f));

    // The pen arithmetic runs in 64 bits, so adding widths and margins cannot wrap before the
    // comparisons with the atlas size.
    const uint64_t spacing = m_spacing;
    uint64_t x = spacing;
    uint64_t y = 0;
    float sumW = 0.0f;
    for (uint32_t c = kFontFirstChar; c < kFontFirstChar + kFontCharCount; ++c) {
        const char32_t ch = Cp1252ToCodePoint(static_cast<unsigned char>(c));
        if (!dc.font->Measure(ch, extent) || extent.cx < 0 || extent.cy < 0)
            return gfx::E_FAIL;
        const uint64_t cx = static_cast<uint64_t>(extent.cx);
        const uint64_t cy = static_cast<uint64_t>(extent.cy);
        // When the glyph and its right margin would pass the right edge, it starts a new row,
        // which lies this glyph's height plus one texel lower.
        if (x + cx + spacing > m_texWidth) {
            x = spacing;
            y = y + cy + 1;
        }
        // A glyph wider than the atlas would stick out of it even alone on its row.
        if (y + cy > m_texHeight || x + cx + spacing > m_texWidth)
            return kFontAtlasTooSmall;
        // Only the drawing pass writes cells and sums widths, so after a measuring pass sumW is 0
        // and m_maxW ends at 0 until RenderAlphabet runs.
        if (!measureOnly) {
            if (!dc.font->Draw(ch, static_cast<int32_t>(x), static_cast<int32_t>(y), *dc.bitmap))
                return gfx::E_FAIL;
            const float w = static_cast<float>(m_texWidth);
            const float h = static_cast<float>(m_texHeight);
            FontCell& cell = m_texCoords[c - kFontFirstChar];
            cell.left = static_cast<float>(x - spacing) / w;
            cell.top = static_cast<float>(y) / h;
            cell.right = static_cast<float>(x + cx + spacing) / w;
            cell.bottom = static_cast<float>(y + cy) / h;
            sumW += cell.right - cell.left;
        }
        x = x + cx + 2 * spacing;
    }
    // The mean of all 224 cell widths, margins included; the monospaced drawing gives every
    // character a cell of this width.
    m_maxW = sumW / static_cast<float>(kFontCharCount);
    return gfx::S_OK;
}

gfx::Result_t BitmapFont::LayOutAlphabet(GlyphContext& dc, std::unique_ptr<GlyphFont_t>& font,
                                         uint32_t maxTextureWidth)
{
    m_textScale = 1.0f;
    dc.font = nullptr;
    if (gfx::Result_t r = CreateGdiFont(dc, font); gfx::Failed(r))
        return r;
    dc.font = font.get();

    // Grow until the alphabet fits: 128 x 128, 256 x 128, 256 x 256, 512 x 256, ...
    m_texWidth = m_texHeight = 128;
    gfx::Result_t r;
    // Starting from 128 x 128, each failure doubles the width of a square atlas and otherwise the
    // height: 256 x 128, 256 x 256, 512 x 256. Growth stops with E_FAIL once a side passes 16384.
    while ((r = PaintAlphabet(dc, true)) == kFontAtlasTooSmall) {
        if (m_texWidth == m_texHeight)
            m_texWidth *= 2;
        else
            m_texHeight *= 2;
        if (m_texWidth > kFontAtlasMaxSide || m_texHeight > kFontAtlasMaxSide)
            return gfx::E_FAIL;
    }
    if (gfx::Failed(r))
        return r;

    // Wider than the device allows: a square of the largest width, and a smaller font each pass.
    if (m_texWidth > maxTextureWidth) {
        // With a 1024-texel alphabet and a limit of 512, the first pass tries scale 0.5. Later
        // passes multiply by 0.9, giving 0.45, then 0.405, until the alphabet fits the 512 x 512
        // square.
        m_textScale = static_cast<float>(maxTextureWidth) / static_cast<float>(m_texWidth);
        m_texHeight = m_texWidth = maxTextureWidth;
        for (bool first = true;; first = false) {
            if (!first)
                m_textScale *= 0.9f;
            // dc.font is cleared before the old font is destroyed, so dc never points at a freed
            // font.
            dc.font = nullptr;
            font.reset();
            if (gfx::Result_t created = CreateGdiFont(dc, font); gfx::Failed(created))
                return created;
            dc.font = font.get();
            r = PaintAlphabet(dc, true);
            if (r != kFontAtlasTooSmall)
                break;
            // At a height of 1 a further reduction changes nothing, so the search ends here.
            if (ScaledHeight() <= 1)
                return gfx::E_FAIL;
        }
    }
    return gfx::S_OK;
}

gfx::Result_t BitmapFont::RenderAlphabet(GlyphContext& dc, std::unique_ptr<GlyphBitmap_t>& bitmap)
{
    dc.bitmap = nullptr;
    bitmap = GetGlyphSource().CreateBitmap(static_cast<int32_t>(std::min<uint32_t>(m_texWidth, INT32_MAX)),
                                           static_cast<int32_t>(std::min<uint32_t>(m_texHeight, INT32_MAX)));
    if (!bitmap)
        return gfx::E_FAIL;
    dc.bitmap = bitmap.get();
    // The drawing pass runs at the size and scale found by LayOutAlphabet, with the font still
    // chosen in dc, and fills the cell table and m_maxW.
    return PaintAlphabet(dc, false);
}

gfx::Result_t BitmapFont::BuildAtlasImage(uint32_t maxTextureWidth, std::unique_ptr<GlyphBitmap_t>& pixels)
{
    GlyphContext dc;
    std::unique_ptr<GlyphFont_t> font;
    // The font is a local here and stays alive through RenderAlphabet, which draws with dc.font.
    if (gfx::Result_t r = LayOutAlphabet(dc, font, maxTextureWidth); gfx::Failed(r))
        return r;
    return RenderAlphabet(dc, pixels);
}
