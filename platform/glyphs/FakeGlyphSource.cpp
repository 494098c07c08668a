/*
 * A configurable fake glyph source. CreateFont records every spec, and each font it returns holds
 * a reference back to the source to count measures, draws and its own lifetime in the source's
 * public fields. The source must therefore outlive its fonts.
 */
#include "platform/glyphs/FakeGlyphSource.h"

namespace {

class FakeGlyphFont_t : public GlyphFont_t
{
public:
    FakeGlyphFont_t(FakeGlyphSource_t& source, int32_t em) : m_source(source), m_em(em) { ++m_source.liveFonts; }
    ~FakeGlyphFont_t() override { --m_source.liveFonts; }

    bool Measure(char32_t ch, GlyphExtent_t& extent) override
    {
        ++m_source.measures;
        // With 0 meaning "no failure", character U+0000 can never be made to fail.
        if (m_source.failMeasureOf != 0 && ch == m_source.failMeasureOf)
            return false;
        extent = m_source.ExtentOf(ch, m_em);
        return true;
    }

    bool Draw(char32_t ch, int32_t x, int32_t y, GlyphBitmap_t& target) override
    {
        ++m_source.draws;
        if (m_source.failDrawOf != 0 && ch == m_source.failDrawOf)
            return false;
        const GlyphExtent_t e = m_source.ExtentOf(ch, m_em);
        // The whole cell is cleared so its border ring stays empty. With the default metrics and
        // em 16, the cell is 8x16 and the glyph covers 6x14 pixels.
        target.ClearRect(x, y, e.cx, e.cy);
        // The glyph: the cell without its outermost ring of pixels.
        for (int32_t row = y + 1; row < y + e.cy - 1; ++row)
            for (int32_t col = x + 1; col < x + e.cx - 1; ++col)
                target.BlendWhite(col, row, FakeGlyphSource_t::CoverageOf(ch));
        return true;
    }

    std::string Family() const override { return "Fake"; }

private:
    FakeGlyphSource_t& m_source;
    int32_t m_em;
};

} // namespace

GlyphExtent_t FakeGlyphSource_t::ExtentOf(char32_t ch, int32_t em) const
{
    if (metrics)
        return metrics(ch, em);
    return GlyphExtent_t{em / 2, em};
}

std::unique_ptr<GlyphFont_t> FakeGlyphSource_t::CreateFont(const GlyphFontSpec_t& spec)
{
    fontsCreated.push_back(spec);
    // The spec is recorded even when creation fails. A negative height is taken by magnitude, so
    // -12 and 12 both give em 12.
    if (failCreateFont || spec.height == 0)
        return nullptr;
    return std::make_unique<FakeGlyphFont_t>(*this, spec.height < 0 ? -spec.height : spec.height);
}

std::unique_ptr<GlyphBitmap_t> FakeGlyphSource_t::CreateBitmap(int32_t width, int32_t height)
{
    ++bitmapsCreated;
    if (failCreateBitmap)
        return nullptr;
    return GlyphSource_t::CreateBitmap(width, height);
}
