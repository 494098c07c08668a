// The FreeType glyph source on the faces the build installs: substitutes found and checked, sizes in
// the Windows conventions, synthetic styles, the horizontal fit of the proportional face, and glyphs
// drawn white on black into their cells.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "platform/glyphs/FaceSubstitution.h"
#include "platform/glyphs/FreeTypeGlyphSource.h"

namespace {

struct Box
{
    int32_t left = INT32_MAX, top = INT32_MAX, right = INT32_MIN, bottom = INT32_MIN; // inclusive
    int lit = 0;
    bool Empty() const { return lit == 0; }
};

// The bounding box of pixels brighter than the threshold, and how many there are.
Box LitBox(const GlyphBitmap_t& b, uint32_t threshold = 0)
{
    Box box;
    for (int32_t y = 0; y < b.Height(); ++y)
        for (int32_t x = 0; x < b.Width(); ++x)
            if ((b.At(x, y) & 0xFF) > threshold) {
                box.left = std::min(box.left, x);
                box.right = std::max(box.right, x);
                box.top = std::min(box.top, y);
                box.bottom = std::max(box.bottom, y);
                ++box.lit;
            }
    return box;
}

GlyphFontSpec_t Spec(const char* face, int32_t height, bool bold = false, bool italic = false)
{
    GlyphFontSpec_t s;
    s.face = face;
    s.height = height;
    s.weight = bold ? 700 : 400;
    s.italic = italic;
    return s;
}

class FreeTypeGlyphs : public ::testing::Test
{
protected:
    FreeTypeGlyphSource_t source;
};

TEST(FaceSubstitution, KnownFacesHaveTheirSubstitutesOthersFallBack)
{
    using List = std::vector<std::string>;
    EXPECT_EQ(GlyphFaceCandidates("Comic Sans MS"), (List{"Comic Neue", "DejaVu Sans"}));
    EXPECT_EQ(GlyphFaceCandidates("comic sans ms"), (List{"Comic Neue", "DejaVu Sans"}));
    EXPECT_EQ(GlyphFaceCandidates("Lucida Console"), (List{"DejaVu Sans Mono", "Liberation Mono"}));
    EXPECT_EQ(GlyphFaceCandidates("Liberation Serif"), (List{"Liberation Serif", "DejaVu Sans"}));
    EXPECT_EQ(GlyphFaceCandidates("dejavu sans"), (List{"dejavu sans"}));
    EXPECT_EQ(GlyphFaceCandidates(""), (List{"DejaVu Sans"}));
}

TEST_F(FreeTypeGlyphs, FacesComeFromTheTableAndAreCheckedAgainstFontconfig)
{
    struct Case
    {
        const char* face;
        bool bold, italic;
        const char* family;
        bool syntheticBold, syntheticItalic;
    } cases[] = {
        {"Comic Sans MS", true, false, "Comic Neue", false, false},
        {"Lucida Console", true, false, "DejaVu Sans Mono", false, false},
        {"Lucida Console", false, true, "DejaVu Sans Mono", false, false}, // its oblique face
        // fontconfig answers some face for any name; an unknown one must not count as found.
        {"No Such Face Anywhere", false, false, "DejaVu Sans", false, false},
        // A family with light faces only: bold is made from the outline.
        {"Comic Neue Light", true, false, "Comic Neue Light", true, false},
    };
    for (const Case& c : cases) {
        FreeTypeGlyphSource_t::FaceChoice_t choice;
        ASSERT_TRUE(source.FindFace(Spec(c.face, -22, c.bold, c.italic), choice)) << c.face;
        EXPECT_EQ(choice.family, c.family) << c.face;
        EXPECT_EQ(choice.syntheticBold, c.syntheticBold) << c.face;
        EXPECT_EQ(choice.syntheticItalic, c.syntheticItalic) << c.face;
        EXPECT_FALSE(choice.file.empty());
    }
}

TEST_F(FreeTypeGlyphs, RefusesSizesItCannotMake)
{
    for (int32_t height : {0, -100000, 100000})
        EXPECT_EQ(source.CreateFont(Spec("DejaVu Sans", height)), nullptr) << height;
}

TEST_F(FreeTypeGlyphs, NegativeHeightIsTheEmAndTheCellHoldsAscentAndDescent)
{
    std::unique_ptr<GlyphFont_t> font = source.CreateFont(Spec("Lucida Console", -24, true));
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font->Family(), "DejaVu Sans Mono");
    GlyphExtent_t x, m, i;
    ASSERT_TRUE(font->Measure(U'x', x));
    ASSERT_TRUE(font->Measure(U'M', m));
    ASSERT_TRUE(font->Measure(U'i', i));
    // A monospaced face: one advance for every character, about 0.6 em.
    EXPECT_EQ(m.cx, i.cx);
    EXPECT_GE(m.cx, 13);
    EXPECT_LE(m.cx, 16);
    // The cell is taller than the em: the Windows ascent and descent include the accents' room.
    EXPECT_EQ(x.cy, m.cy);
    EXPECT_GT(m.cy, 24);
    EXPECT_LT(m.cy, 36);

    // A positive height asks for that cell height instead.
    std::unique_ptr<GlyphFont_t> byCell = source.CreateFont(Spec("Lucida Console", m.cy, true));
    ASSERT_NE(byCell, nullptr);
    GlyphExtent_t cell;
    ASSERT_TRUE(byCell->Measure(U'M', cell));
    EXPECT_NEAR(cell.cy, m.cy, 1);
}

TEST_F(FreeTypeGlyphs, SyntheticBoldWidensTheStrokes)
{
    std::unique_ptr<GlyphFont_t> light = source.CreateFont(Spec("Comic Neue Light", -40));
    std::unique_ptr<GlyphFont_t> bold = source.CreateFont(Spec("Comic Neue Light", -40, true));
    ASSERT_NE(light, nullptr);
    ASSERT_NE(bold, nullptr);
    GlyphExtent_t a, b;
    ASSERT_TRUE(light->Measure(U'm', a));
    ASSERT_TRUE(bold->Measure(U'm', b));
    EXPECT_GT(b.cx, a.cx);
    GlyphBitmap_t ink1(80, 80), ink2(80, 80);
    ASSERT_TRUE(light->Draw(U'm', 10, 10, ink1));
    ASSERT_TRUE(bold->Draw(U'm', 10, 10, ink2));
    EXPECT_GT(LitBox(ink2, 127).lit, LitBox(ink1, 127).lit * 5 / 4);
}

TEST_F(FreeTypeGlyphs, DrawsWhiteOnBlackInsideItsCell)
{
    std::unique_ptr<GlyphFont_t> font = source.CreateFont(Spec("Comic Sans MS", -22, true));
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font->Family(), "Comic Neue");
    GlyphExtent_t w;
    ASSERT_TRUE(font->Measure(U'W', w));

    // A white page: the cell becomes black, the glyph white over it, the rest stays as it was.
    GlyphBitmap_t page(64, 64);
    std::fill(page.Pixels(), page.Pixels() + 64 * 64, 0x00FFFFFFu);
    const int32_t x0 = 10, y0 = 12;
    ASSERT_TRUE(font->Draw(U'W', x0, y0, page));
    int dark = 0;
    for (int32_t y = 0; y < 64; ++y)
        for (int32_t x = 0; x < 64; ++x) {
            const uint32_t p = page.At(x, y);
            // Grey levels only: the three channels agree.
            ASSERT_EQ(p & 0xFF, (p >> 8) & 0xFF);
            ASSERT_EQ(p & 0xFF, (p >> 16) & 0xFF);
            const bool inCell = x >= x0 && x < x0 + w.cx && y >= y0 && y < y0 + w.cy;
            if (!inCell)
                EXPECT_EQ(p, 0x00FFFFFFu) << x << "," << y;
            else if (p == 0)
                ++dark;
        }
    EXPECT_GT(dark, w.cx * w.cy / 3) << "the cell is filled with the background";

    // On black, the ink of a capital lies in the upper part of the cell, over the baseline.
    GlyphBitmap_t ink(64, 64);
    ASSERT_TRUE(font->Draw(U'W', x0, y0, ink));
    const Box box = LitBox(ink, 127);
    ASSERT_FALSE(box.Empty());
    EXPECT_GE(box.left, x0 - 1);
    EXPECT_LE(box.right, x0 + w.cx);
    EXPECT_GE(box.top, y0);
    EXPECT_LT(box.bottom, y0 + w.cy * 4 / 5);
    EXPECT_GT(box.bottom - box.top, 22 / 2);

    // The blank has a cell but no ink.
    GlyphBitmap_t blank(64, 64);
    ASSERT_TRUE(font->Draw(U' ', 0, 0, blank));
    EXPECT_TRUE(LitBox(blank).Empty());
}

TEST_F(FreeTypeGlyphs, WindowsCharactersAndClippedGlyphs)
{
    std::unique_ptr<GlyphFont_t> font = source.CreateFont(Spec("Comic Sans MS", -22, true));
    ASSERT_NE(font, nullptr);
    // The euro sign and the accented capitals of the upper half have their own glyphs.
    for (char32_t ch : {U'\u20AC', U'\u00C9', U'\u0160'}) {
        GlyphBitmap_t b(40, 40);
        ASSERT_TRUE(font->Draw(ch, 4, 4, b));
        EXPECT_GT(LitBox(b, 127).lit, 10) << static_cast<uint32_t>(ch);
    }
    // A character no face has is measured and drawn as the missing-glyph shape.
    GlyphExtent_t e;
    EXPECT_TRUE(font->Measure(U'\u0081', e));
    EXPECT_GT(e.cy, 0);

    // Glyphs partly or wholly outside the bitmap are clipped.
    GlyphBitmap_t small(8, 8);
    for (auto [x, y] : {std::pair{-6, -9}, std::pair{5, 5}, std::pair{-1000, 3}, std::pair{3, 1000}})
        EXPECT_TRUE(font->Draw(U'W', x, y, small));
}

TEST_F(FreeTypeGlyphs, TheProportionalFaceIsFittedToEvenerAdvancesWithItsInkInsideThem)
{
    EXPECT_TRUE(GlyphFaceWidthFit("comic sans ms").has_value());
    EXPECT_FALSE(GlyphFaceWidthFit("Lucida Console").has_value());
    EXPECT_FALSE(GlyphFaceWidthFit("Comic Neue").has_value());

    // The same family, asked for by the game's name (fitted) and by its own (as drawn by the face).
    std::unique_ptr<GlyphFont_t> fitted = source.CreateFont(Spec("Comic Sans MS", -22, true));
    std::unique_ptr<GlyphFont_t> own = source.CreateFont(Spec("Comic Neue", -22, true));
    ASSERT_NE(fitted, nullptr);
    ASSERT_NE(own, nullptr);
    ASSERT_EQ(fitted->Family(), own->Family());
    auto advance = [](GlyphFont_t& font, char32_t ch) {
        GlyphExtent_t e;
        EXPECT_TRUE(font.Measure(ch, e));
        return e.cx;
    };
    // Between the narrowest and the widest letters: less than half the face's own difference.
    const int32_t ownSpread = advance(*own, U'm') - advance(*own, U'i');
    const int32_t fittedSpread = advance(*fitted, U'm') - advance(*fitted, U'i');
    EXPECT_GT(ownSpread, 8);
    EXPECT_GE(fittedSpread, 0);
    EXPECT_LT(fittedSpread * 2, ownSpread);
    // The blank keeps the face's word space.
    EXPECT_EQ(advance(*fitted, U' '), advance(*own, U' '));

    // Every glyph's ink lies inside its advance, clear of both neighbours' cells; a narrow letter
    // stands in the middle of its room, a full stop at the start of it, by its word.
    struct Case
    {
        char32_t ch;
        int where; // -1 left, 0 middle
    } cases[] = {{U'W', 0}, {U'm', 0}, {U'M', 0}, {U'i', 0}, {U'l', 0}, {U'.', -1}, {U',', -1}};
    for (const Case& c : cases) {
        const int32_t cx = advance(*fitted, c.ch);
        GlyphBitmap_t ink(80, 48);
        const int32_t x0 = 20;
        ASSERT_TRUE(fitted->Draw(c.ch, x0, 4, ink));
        const Box box = LitBox(ink, 127);
        ASSERT_FALSE(box.Empty()) << static_cast<uint32_t>(c.ch);
        const int32_t before = box.left - x0, after = x0 + cx - 1 - box.right;
        EXPECT_GE(before, 0) << static_cast<uint32_t>(c.ch);
        EXPECT_GE(after, 0) << static_cast<uint32_t>(c.ch);
        if (c.where == 0)
            EXPECT_LE(std::abs(before - after), 2) << static_cast<uint32_t>(c.ch);
        else
            EXPECT_GT(after, before + 2) << static_cast<uint32_t>(c.ch);
    }
}

TEST(GlyphBitmaps, RefusesSizesItCannotHold)
{
    FreeTypeGlyphSource_t source;
    EXPECT_NE(source.CreateBitmap(1, 1), nullptr);
    EXPECT_NE(source.CreateBitmap(16384, 1), nullptr);
    for (auto [w, h] : {std::pair{0, 4}, std::pair{4, 0}, std::pair{-1, 4}, std::pair{16385, 1}})
        EXPECT_EQ(source.CreateBitmap(w, h), nullptr) << w << "x" << h;
    std::unique_ptr<GlyphBitmap_t> b = source.CreateBitmap(3, 2);
    ASSERT_NE(b, nullptr);
    EXPECT_TRUE(std::all_of(b->Pixels(), b->Pixels() + 6, [](uint32_t p) { return p == 0; }));
}

} // namespace
