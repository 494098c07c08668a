#pragma once
// The glyph layer's test double. Fonts have metrics a test chooses, draw each glyph as a box whose
// coverage is the character's low byte (so a test can tell from the pixels which glyph lies where),
// count what they are asked, and fail where a test says so.
#include <functional>
#include <vector>

#include "platform/glyphs/GlyphSource.h"

class FakeGlyphSource_t : public GlyphSource_t
{
public:
    // The extent of a character for a font of the given em height (the magnitude of the requested
    // height). Default: advance em / 2, cell height em.
    std::function<GlyphExtent_t(char32_t ch, int32_t em)> metrics;

    // Failures.
    bool failCreateFont = false;
    bool failCreateBitmap = false;
    char32_t failMeasureOf = 0; // a character whose measurement fails (0: none)
    char32_t failDrawOf = 0;    // a character whose drawing fails (0: none)

    // Observation.
    std::vector<GlyphFontSpec_t> fontsCreated;
    int liveFonts = 0;
    int measures = 0;
    int draws = 0;
    int bitmapsCreated = 0;

    std::unique_ptr<GlyphFont_t> CreateFont(const GlyphFontSpec_t& spec) override;
    std::unique_ptr<GlyphBitmap_t> CreateBitmap(int32_t width, int32_t height) override;

    GlyphExtent_t ExtentOf(char32_t ch, int32_t em) const;
    // The coverage a fake glyph is drawn with.
    static uint8_t CoverageOf(char32_t ch) { return static_cast<uint8_t>(ch); }
};
