// Laying the alphabet out in the atlas with fake glyphs: the growth sequence, the margins, exact fits,
// the scale-down to a device's width, the bounds of both loops, and the rendered cells.
#include <gtest/gtest.h>

#include <cstring>

#include "FontTestSupport.h"
#include "platform/window/TextCodePage.h"
#include "render/BitmapFont.h"

using namespace fonttest;

namespace {

class FontLayout : public FontTest
{
};

TEST_F(FontLayout, ConstructionKeepsTheFaceCutAndNothingElse)
{
    const std::string longName(100, 'F');
    BitmapFont font(longName.c_str(), 22, BitmapFontStyle::Bold);
    EXPECT_EQ(std::string(font.m_faceName), longName.substr(0, 79));
    EXPECT_EQ(font.m_height, 22u);
    EXPECT_EQ(font.m_flags, BitmapFontStyle::Bold);
    EXPECT_EQ(font.m_device, nullptr);
    EXPECT_FALSE(font.m_atlas);
    EXPECT_EQ(font.m_vertices, nullptr);
    EXPECT_EQ(font.m_texWidth, 0u);
    EXPECT_EQ(font.m_texHeight, 0u);
    EXPECT_EQ(font.m_spacing, 0u);
    EXPECT_EQ(font.m_fromCache, 0u);
    EXPECT_EQ(font.m_savedStateBlock, 0u);
    EXPECT_EQ(font.m_drawStateBlock, 0u);
    EXPECT_EQ(font.CachePath("/data/", ".ini"), "/data/" + longName.substr(0, 79) + "22.ini");
}

TEST_F(FontLayout, GlyphFontFollowsTheStyle)
{
    struct Case
    {
        uint32_t flags;
        int32_t weight;
        bool italic;
    } cases[] = {{0, 400, false},
                 {BitmapFontStyle::Bold, 700, false},
                 {BitmapFontStyle::Italic, 400, true},
                 {BitmapFontStyle::Bold | BitmapFontStyle::Italic | BitmapFontStyle::ZEnable, 700, true}};
    for (const Case& c : cases) {
        glyphs.fontsCreated.clear();
        BitmapFont font("Lucida Console", 24, c.flags);
        font.m_textScale = 1.0f;
        GlyphContext dc;
        std::unique_ptr<GlyphFont_t> made;
        ASSERT_EQ(font.CreateGdiFont(dc, made), gfx::S_OK);
        ASSERT_EQ(glyphs.fontsCreated.size(), 1u);
        const GlyphFontSpec_t& spec = glyphs.fontsCreated[0];
        EXPECT_EQ(spec.face, "Lucida Console");
        EXPECT_EQ(spec.height, -24) << "the em height, as a negative height";
        EXPECT_EQ(spec.weight, c.weight) << c.flags;
        EXPECT_EQ(spec.italic, c.italic) << c.flags;
    }
    glyphs.failCreateFont = true;
    BitmapFont font("Lucida Console", 24, 0);
    GlyphContext dc;
    std::unique_ptr<GlyphFont_t> made;
    EXPECT_EQ(font.CreateGdiFont(dc, made), gfx::E_FAIL);
}

TEST_F(FontLayout, AtlasGrowsWidthFirstUntilTheAlphabetFits)
{
    // Sizes tried: 128 x 128, 256 x 128, 256 x 256, 512 x 256, ...
    struct Case
    {
        int32_t cx, cy;
        uint32_t width, height;
    } cases[] = {
        {1, 2, 128, 128},   // margin 1: 42 cells a row, 6 rows of 3 texels
        {4, 8, 256, 128},   // margin 3: 12 a row need 170 rows at 128 wide; 25 a row fit 80 rows
        {10, 21, 512, 256}, // margin 7: 21 cells a row, 11 rows of 22 texels: 241
    };
    for (const Case& c : cases) {
        glyphs.metrics = Uniform(c.cx, c.cy);
        BitmapFont font("Face", 20, 0);
        std::unique_ptr<GlyphBitmap_t> pixels;
        ASSERT_EQ(font.BuildAtlasImage(2048, pixels), gfx::S_OK) << c.cx;
        EXPECT_EQ(font.m_texWidth, c.width) << c.cx;
        EXPECT_EQ(font.m_texHeight, c.height) << c.cx;
        EXPECT_EQ(font.m_textScale, 1.0f);
        ASSERT_NE(pixels, nullptr);
        EXPECT_EQ(pixels->Width(), static_cast<int32_t>(c.width));
        EXPECT_EQ(pixels->Height(), static_cast<int32_t>(c.height));
    }
}

TEST_F(FontLayout, MarginIsThreeTenthsOfTheHeightOfX)
{
    struct Case
    {
        int32_t xHeight;
        uint32_t spacing;
    } cases[] = {{7, 3}, {11, 4}, {1, 1}, {0, 0}, {12, 4},
                 // 30 * 0.3 is a hair above 9 in exact arithmetic, exactly 9 in single precision.
                 {30, 9}};
    for (const Case& c : cases) {
        glyphs.metrics = [&c](char32_t ch, int32_t) { return GlyphExtent_t{5, ch == U'x' ? c.xHeight : 12}; };
        BitmapFont font("Face", 20, 0);
        std::unique_ptr<GlyphBitmap_t> pixels;
        ASSERT_EQ(font.BuildAtlasImage(2048, pixels), gfx::S_OK);
        EXPECT_EQ(font.m_spacing, c.spacing) << c.xHeight;
    }
}

TEST_F(FontLayout, CellsAndRowsThatEndExactlyAtTheEdgeFit)
{
    // Cells of 10 + 2 * 3 texels: sixteen fill a 256-texel row exactly; 14 rows of 11 texels, the last
    // one 10 high, end exactly at 153.
    glyphs.metrics = Uniform(10, 10);
    struct Case
    {
        uint32_t width, height;
        gfx::Result_t result;
    } cases[] = {{256, 153, gfx::S_OK}, {256, 152, kFontAtlasTooSmall}, {255, 153, kFontAtlasTooSmall}};
    for (const Case& c : cases) {
        BitmapFont font("Face", 20, 0);
        font.m_textScale = 1.0f;
        font.m_texWidth = c.width;
        font.m_texHeight = c.height;
        GlyphContext dc;
        std::unique_ptr<GlyphFont_t> made;
        ASSERT_EQ(font.CreateGdiFont(dc, made), gfx::S_OK);
        dc.font = made.get();
        GlyphBitmap_t bitmap(static_cast<int32_t>(c.width), static_cast<int32_t>(c.height));
        dc.bitmap = &bitmap;
        EXPECT_EQ(font.PaintAlphabet(dc, true), c.result) << c.width << "x" << c.height;
        EXPECT_EQ(font.PaintAlphabet(dc, false), c.result) << c.width << "x" << c.height;
        if (c.result != gfx::S_OK)
            continue;
        const FontCell& lastOfRow = font.m_texCoords[15];
        EXPECT_EQ(lastOfRow.right, 1.0f);
        EXPECT_EQ(lastOfRow.top, 0.0f);
        const FontCell& firstOfRow = font.m_texCoords[16];
        EXPECT_EQ(firstOfRow.left, 0.0f);
        EXPECT_EQ(firstOfRow.top, 11.0f / 153.0f);
        EXPECT_EQ(font.m_texCoords[223].bottom, 1.0f);
        EXPECT_EQ(font.m_texCoords[223].right, 1.0f);
        // Every cell is 16 texels: the mean width is one sixteenth.
        EXPECT_FLOAT_EQ(font.m_maxW, 16.0f / 256.0f);
    }
}

TEST_F(FontLayout, MeasuringLeavesTheCellsAndMeanWidthAlone)
{
    glyphs.metrics = Uniform(6, 10);
    BitmapFont font("Face", 20, 0);
    font.m_textScale = 1.0f;
    font.m_texWidth = font.m_texHeight = 256;
    font.m_texCoords[5] = FontCell{0.25f, 0.5f, 0.75f, 1.0f};
    font.m_maxW = 0.5f;
    GlyphContext dc;
    std::unique_ptr<GlyphFont_t> made;
    ASSERT_EQ(font.CreateGdiFont(dc, made), gfx::S_OK);
    dc.font = made.get();
    ASSERT_EQ(font.PaintAlphabet(dc, true), gfx::S_OK);
    EXPECT_EQ(font.m_texCoords[5].left, 0.25f);
    EXPECT_EQ(font.m_maxW, 0.0f);
    EXPECT_EQ(glyphs.draws, 0);
}

TEST_F(FontLayout, RenderedGlyphsLieInTheirCells)
{
    // Widths vary by character; each fake glyph is a box of the character's low byte as coverage.
    glyphs.metrics = [](char32_t ch, int32_t) { return GlyphExtent_t{4 + static_cast<int32_t>(ch % 5), 12}; };
    BitmapFont font("Face", 20, 0);
    std::unique_ptr<GlyphBitmap_t> pixels;
    ASSERT_EQ(font.BuildAtlasImage(2048, pixels), gfx::S_OK);
    ASSERT_NE(pixels, nullptr);
    EXPECT_EQ(glyphs.draws, 224);
    const uint32_t s = font.m_spacing;
    ASSERT_EQ(s, 4u);
    float sum = 0.0f;
    for (uint32_t c = 32; c < 256; ++c) {
        const FontCell& cell = font.m_texCoords[c - 32];
        const char32_t ch = Cp1252ToCodePoint(static_cast<unsigned char>(c));
        const int32_t left = static_cast<int32_t>(cell.left * font.m_texWidth + 0.5f);
        const int32_t top = static_cast<int32_t>(cell.top * font.m_texHeight + 0.5f);
        const int32_t right = static_cast<int32_t>(cell.right * font.m_texWidth + 0.5f);
        const int32_t bottom = static_cast<int32_t>(cell.bottom * font.m_texHeight + 0.5f);
        ASSERT_EQ(right - left, 4 + static_cast<int32_t>(ch % 5) + 8) << c;
        ASSERT_EQ(bottom - top, 12) << c;
        const uint32_t v = FakeGlyphSource_t::CoverageOf(ch);
        EXPECT_EQ(pixels->At(left + 5, top + 6), v | v << 8 | v << 16) << "glyph of " << c;
        EXPECT_EQ(pixels->At(left + 1, top + 6), 0u) << "margin of " << c;
        EXPECT_EQ(pixels->At(right - 2, top + 6), 0u) << "margin of " << c;
        sum += cell.right - cell.left;
    }
    EXPECT_FLOAT_EQ(font.m_maxW, sum / 224.0f);
}

TEST_F(FontLayout, AlphabetWiderThanTheDeviceIsShrunkUntilItFits)
{
    // Glyphs with a fixed overhead, so that shrinking the font helps only slowly. At em 40 the
    // alphabet needs 1024 x 512; on a 128-texel device the first pass asks for round(40 * 0.125) = 5,
    // which does not fit 128 x 128, the second for round(40 * 0.125 * 0.9) = 4 (0.9 is a hair below
    // nine tenths in single precision), which fits.
    glyphs.metrics = [](char32_t, int32_t em) { return GlyphExtent_t{em / 2 + 6, em}; };
    BitmapFont font("Face", 40, 0);
    std::unique_ptr<GlyphBitmap_t> pixels;
    ASSERT_EQ(font.BuildAtlasImage(128, pixels), gfx::S_OK);
    std::vector<int32_t> heights;
    for (const GlyphFontSpec_t& spec : glyphs.fontsCreated)
        heights.push_back(spec.height);
    EXPECT_EQ(heights, (std::vector<int32_t>{-40, -5, -4}));
    EXPECT_EQ(font.m_texWidth, 128u);
    EXPECT_EQ(font.m_texHeight, 128u);
    EXPECT_EQ(font.m_textScale, 0.125f * 0.9f);
    EXPECT_EQ(glyphs.liveFonts, 0);
}

TEST_F(FontLayout, BothLoopsAreBounded)
{
    // No width the device allows ever holds a glyph: the font shrinks to one pixel, then gives up.
    glyphs.metrics = Uniform(200, 12);
    {
        BitmapFont font("Face", 24, 0);
        std::unique_ptr<GlyphBitmap_t> pixels;
        EXPECT_EQ(font.BuildAtlasImage(128, pixels), gfx::E_FAIL);
        ASSERT_FALSE(glyphs.fontsCreated.empty());
        EXPECT_EQ(glyphs.fontsCreated.back().height, -1);
        EXPECT_LT(glyphs.fontsCreated.size(), 40u);
    }
    // No atlas size at all holds a glyph (a glyph wider than the atlas never fits, even alone on
    // its row): growth stops past 16384 texels.
    glyphs.fontsCreated.clear();
    glyphs.metrics = Uniform(20000, 12);
    BitmapFont font("Face", 24, 0);
    std::unique_ptr<GlyphBitmap_t> pixels;
    EXPECT_EQ(font.BuildAtlasImage(1u << 30, pixels), gfx::E_FAIL);
    EXPECT_EQ(glyphs.fontsCreated.size(), 1u);
    EXPECT_EQ(pixels, nullptr);
}

TEST_F(FontLayout, GlyphLayerFailuresEndTheBuild)
{
    struct Case
    {
        const char* what;
        std::function<void(FakeGlyphSource_t&)> arrange;
    } cases[] = {
        {"no font", [](FakeGlyphSource_t& g) { g.failCreateFont = true; }},
        {"x not measured", [](FakeGlyphSource_t& g) { g.failMeasureOf = U'x'; }},
        {"euro not measured", [](FakeGlyphSource_t& g) { g.failMeasureOf = U'\u20AC'; }},
        {"A not drawn", [](FakeGlyphSource_t& g) { g.failDrawOf = U'A'; }},
        {"no bitmap", [](FakeGlyphSource_t& g) { g.failCreateBitmap = true; }},
    };
    for (const Case& c : cases) {
        FakeGlyphSource_t fresh;
        SetGlyphSource(&fresh);
        c.arrange(fresh);
        BitmapFont font("Face", 20, 0);
        std::unique_ptr<GlyphBitmap_t> pixels;
        EXPECT_EQ(font.BuildAtlasImage(2048, pixels), gfx::E_FAIL) << c.what;
        SetGlyphSource(&glyphs);
    }
}

TEST(GlyphTexels, WhiteWithTheBlueByteAsFourBitAlpha)
{
    struct Case
    {
        uint32_t pixel;
        uint16_t texel;
    } cases[] = {{0x000000, 0x0FFF}, {0x00000F, 0x0FFF}, {0x000010, 0x1FFF}, {0x00007F, 0x7FFF},
                 {0x0000FF, 0xFFFF}, {0xFFFF00, 0x0FFF}, {0x808080, 0x8FFF}};
    for (const Case& c : cases)
        EXPECT_EQ(GlyphTexel(c.pixel), c.texel) << std::hex << c.pixel;
}

} // namespace
