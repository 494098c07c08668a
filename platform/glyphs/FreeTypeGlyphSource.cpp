/*
 * Finds a face file through fontconfig for a font request, sizes it with FreeType and wraps it in
 * a font that measures and draws one character at a time. Start creates the FreeType library and a
 * private fontconfig configuration once. Every font receives the shared owner of both as a
 * keep-alive, so they are released only after the source and all its fonts are gone. FindFace
 * tries each candidate family in turn, accepts the first match whose family name agrees, and reads
 * the face file itself to decide whether bold or italic must be synthesised. CreateFont turns the
 * requested height into an em size, and each font's Load applies slant, emboldening and the width
 * fit before Measure or Draw reads the glyph slot.
 */
#include "platform/glyphs/FreeTypeGlyphSource.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include FT_SYNTHESIS_H
#include FT_TRUETYPE_TABLES_H

#include "platform/glyphs/FaceSubstitution.h"

// Owns the FreeType library and the fontconfig configuration. Each is released only when it was
// made, so a Start that fails halfway leaves nothing behind.
struct FreeTypeGlyphSource_t::Shared_t
{
    FT_Library library = nullptr;
    FcConfig* config = nullptr;
    ~Shared_t()
    {
        if (library)
            FT_Done_FreeType(library);
        if (config)
            FcConfigDestroy(config);
    }
};

namespace {

// A 26.6 fixed-point value rounded to whole pixels.
int32_t RoundPixels(FT_Pos v)
{
    // Adding 32, half of 64, before the shift rounds halves up: 96 (1.5 px) gives 2 and 95 gives
    // 1.
    return static_cast<int32_t>((v + 32) >> 6);
}

// The face's OS/2 table, or null when it has none.
const TT_OS2* Os2Of(FT_Face face)
{
    const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
    // FreeType reports version 0xFFFF for an OS/2 table the face does not really carry, so that
    // case counts as none.
    return os2 && os2->version != 0xFFFF ? os2 : nullptr;
}

// The face's cell above and below the baseline in font units: the Windows ascent and descent where
// the face gives them, else its own ascender and descender.
std::pair<FT_Pos, FT_Pos> WindowsCell(FT_Face face)
{
    // A table whose Windows ascent and descent are both zero counts as absent. FreeType's
    // descender is negative below the baseline, so it is negated to make both values distances.
    if (const TT_OS2* os2 = Os2Of(face); os2 && os2->usWinAscent + os2->usWinDescent > 0)
        return {os2->usWinAscent, os2->usWinDescent};
    return {face->ascender, -face->descender};
}

// Owns one sized FT_Face and frees it on destruction. m_keepAlive holds the shared library, so the
// face never outlives it.
class FreeTypeFont_t : public GlyphFont_t
{
public:
    FreeTypeFont_t(std::shared_ptr<void> keepAlive, FT_Face face, const FreeTypeGlyphSource_t::FaceChoice_t& choice)
        : m_keepAlive(std::move(keepAlive)),
          m_face(face),
          m_family(choice.family),
          m_bold(choice.syntheticBold),
          m_italic(choice.syntheticItalic),
          m_fit(choice.fit)
    {
        // Computed once from the size CreateFont set before construction: font units times y_scale
        // give 26.6 pixels, rounded separately. The cell height is therefore the sum of two
        // rounded values.
        const auto [winAscent, winDescent] = WindowsCell(face);
        m_ascent = RoundPixels(FT_MulFix(winAscent, face->size->metrics.y_scale));
        m_descent = RoundPixels(FT_MulFix(winDescent, face->size->metrics.y_scale));
    }
    ~FreeTypeFont_t() override { FT_Done_Face(m_face); }

    bool Measure(char32_t ch, GlyphExtent_t& extent) override
    {
        if (!Load(ch))
            return false;
        extent.cx = RoundPixels(m_face->glyph->advance.x);
        extent.cy = m_ascent + m_descent;
        return true;
    }

    bool Draw(char32_t ch, int32_t x, int32_t y, GlyphBitmap_t& target) override
    {
        if (!Load(ch))
            return false;
        FT_GlyphSlot slot = m_face->glyph;
        // The advance is the one Load left in the slot, which the width fit may already have
        // replaced.
        const int32_t advance = RoundPixels(slot->advance.x);
        if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0)
            return false;
        // The cell is cleared before anything is blended, so the glyph lies over black. Coverage
        // that overhangs the cell blends over whatever is already there.
        target.ClearRect(x, y, advance, m_ascent + m_descent);
        const FT_Bitmap& bitmap = slot->bitmap;
        // Only 8-bit gray bitmaps are copied. Any other mode counts as drawn only when the bitmap
        // is empty, as for a blank glyph.
        if (bitmap.pixel_mode != FT_PIXEL_MODE_GRAY)
            return bitmap.rows == 0 || bitmap.width == 0;
        // 64-bit sums, so offsets added to positions near the int32 limits cannot overflow.
        // bitmap_top is the height of the top row above the baseline, and the baseline is y +
        // ascent.
        const int64_t left = int64_t{x} + slot->bitmap_left;
        const int64_t top = int64_t{y} + m_ascent - slot->bitmap_top;
        const int pitch = std::abs(bitmap.pitch);
        for (unsigned row = 0; row < bitmap.rows; ++row) {
            // A negative pitch stores the rows bottom-up. With 3 rows, visual row 0 is then read
            // from memory row 2.
            const unsigned memoryRow = bitmap.pitch >= 0 ? row : bitmap.rows - 1 - row;
            const unsigned char* src = bitmap.buffer + static_cast<size_t>(memoryRow) * pitch;
            const int64_t ty = top + row;
            // Rows outside the target are skipped whole; columns are clipped one by one below.
            if (ty < 0 || ty >= target.Height())
                continue;
            for (unsigned col = 0; col < bitmap.width; ++col) {
                const int64_t tx = left + col;
                if (tx >= 0 && tx < target.Width())
                    target.BlendWhite(static_cast<int32_t>(tx), static_cast<int32_t>(ty), src[col]);
            }
        }
        return true;
    }

    std::string Family() const override { return m_family; }

private:
    // Loads the hinted outline of the character (the face's missing-glyph shape when it has none) with
    // the synthetic styles applied.
    bool Load(char32_t ch)
    {
        const FT_UInt index = FT_Get_Char_Index(m_face, ch);
        // FT_LOAD_NO_BITMAP asks for the outline even where the face has embedded bitmaps, because
        // the slant, emboldening and fit all work on outlines.
        if (FT_Load_Glyph(m_face, index, FT_LOAD_DEFAULT | FT_LOAD_NO_BITMAP) != 0)
            return false;
        if (m_italic)
            FT_GlyphSlot_Oblique(m_face->glyph);
        if (m_bold)
            FT_GlyphSlot_Embolden(m_face->glyph);
        // The fit runs last, so it starts from the advance as emboldening left it.
        if (m_fit)
            Fit(ch);
        return true;
    }

    // Fits the loaded glyph across: outline and advance as FitGlyphWidth places them.
    void Fit(char32_t ch)
    {
        FT_GlyphSlot slot = m_face->glyph;
        // x_ppem is the horizontal pixels per em, the unit that scales the fit's em values.
        const double em = static_cast<double>(m_face->size->metrics.x_ppem);
        const GlyphFitPlacement_t p = FitGlyphWidth(*m_fit, ch, RoundPixels(slot->advance.x), em);
        if (slot->format == FT_GLYPH_FORMAT_OUTLINE) {
            if (p.scaleX != 1.0) {
                // scaleX becomes 16.16 fixed point, so 0.9 gives 58982. The y entry stays 0x10000
                // (1.0), so only x is scaled, about the pen origin.
                FT_Matrix across{static_cast<FT_Fixed>(std::lround(p.scaleX * 65536.0)), 0, 0, 0x10000};
                FT_Outline_Transform(&slot->outline, &across);
            }
            // The shift in pixels becomes 26.6 units: 2 px gives 128.
            FT_Outline_Translate(&slot->outline, static_cast<FT_Pos>(std::lround(p.shift * 64.0)), 0);
        }
        // The advance is replaced even when the slot holds no outline to move.
        slot->advance.x = static_cast<FT_Pos>(std::lround(p.advance * 64.0));
    }

    std::shared_ptr<void> m_keepAlive;
    FT_Face m_face;
    std::string m_family;
    bool m_bold;
    bool m_italic;
    // Present only when the requested face name has a fit.
    std::optional<GlyphWidthFit_t> m_fit;
    // Whole pixels, fixed for the font's size.
    int32_t m_ascent = 0;
    int32_t m_descent = 0;
};

// The n-th string value of a pattern property, or empty when there is none. The text is copied out
// of the pattern into the result.
std::string PatternString(FcPattern* pattern, const char* object, int n = 0)
{
    FcChar8* value = nullptr;
    if (FcPatternGetString(pattern, object, n, &value) != FcResultMatch || !value)
        return {};
    return reinterpret_cast<const char*>(value);
}

// Starts from the fallback; the lookup's result code is ignored.
int PatternInt(FcPattern* pattern, const char* object, int fallback)
{
    int value = fallback;
    FcPatternGetInteger(pattern, object, 0, &value);
    return value;
}

struct FaceStyle_t
{
    bool bold = false;
    bool italic = false;
};

// Whether the face in the file is bold (weight class 600 or more) and italic or oblique.
bool ReadFaceStyle(FT_Library library, const std::string& file, int index, FaceStyle_t& style)
{
    FT_Face face = nullptr;
    if (FT_New_Face(library, file.c_str(), index, &face) != 0)
        return false;
    style.bold = (face->style_flags & FT_STYLE_FLAG_BOLD) != 0;
    style.italic = (face->style_flags & FT_STYLE_FLAG_ITALIC) != 0;
    // When an OS/2 table is present, its weight class replaces the bold flag. A 600 face then
    // counts as bold, and a 500 face flagged bold counts as regular.
    if (const TT_OS2* os2 = Os2Of(face))
        style.bold = os2->usWeightClass >= 600;
    FT_Done_Face(face);
    return true;
}

} // namespace

FreeTypeGlyphSource_t::FreeTypeGlyphSource_t() = default;
FreeTypeGlyphSource_t::~FreeTypeGlyphSource_t() = default;

// Does its work only once. Later calls answer whether that first attempt succeeded, so a failed
// start is never retried.
bool FreeTypeGlyphSource_t::Start()
{
    if (m_started)
        return m_shared != nullptr;
    m_started = true;
    auto shared = std::make_shared<Shared_t>();
    if (FT_Init_FreeType(&shared->library) != 0) {
        // Reset so that Shared_t's destructor does not free a library that was never made.
        shared->library = nullptr;
        return false;
    }
    // A configuration of our own, so that releasing it never disturbs another user of fontconfig.
    shared->config = FcInitLoadConfigAndFonts();
    // Returning here drops shared, which frees the library already made, and m_shared stays null.
    if (!shared->config)
        return false;
    m_shared = std::move(shared);
    return true;
}

bool FreeTypeGlyphSource_t::FindFace(const GlyphFontSpec_t& spec, FaceChoice_t& choice)
{
    if (!Start())
        return false;
    // 600 and above count as bold, the same threshold ReadFaceStyle uses for the face.
    const bool bold = spec.weight >= 600;
    for (const std::string& family : GlyphFaceCandidates(spec.face)) {
        FcPattern* pattern = FcPatternCreate();
        // Failing to create a pattern ends the whole search, not just this candidate.
        if (!pattern)
            return false;
        FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
        FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
        FcPatternAddInteger(pattern, FC_SLANT, spec.italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
        FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
        // Configuration substitutions, then defaults, fill in the pattern's remaining properties
        // before matching.
        FcConfigSubstitute(m_shared->config, pattern, FcMatchPattern);
        FcDefaultSubstitute(pattern);
        FcResult result = FcResultNoMatch;
        FcPattern* match = FcFontMatch(m_shared->config, pattern, &result);
        FcPatternDestroy(pattern);
        if (!match)
            continue;
        bool same = false;
        // fontconfig answers its best font even for a family it lacks, so the match's family names
        // are compared with the candidate until one agrees or the list ends.
        for (int n = 0; !same; ++n) {
            std::string name = PatternString(match, FC_FAMILY, n);
            if (name.empty())
                break;
            same = GlyphSameFamily(name, family);
        }
        std::string file = PatternString(match, FC_FILE);
        const int index = PatternInt(match, FC_INDEX, 0);
        FcPatternDestroy(match);
        // The style is read from the face itself: the match answers the weight asked for where it
        // could not meet it.
        FaceStyle_t style;
        if (same && !file.empty() && ReadFaceStyle(m_shared->library, file, index, style)) {
            choice.file = std::move(file);
            choice.index = index;
            choice.family = family;
            // Bold is synthesised only when bold was asked for and the face found is not bold. For
            // example, weight 700 served by a regular-only family gives syntheticBold true.
            choice.syntheticBold = bold && !style.bold;
            choice.syntheticItalic = spec.italic && !style.italic;
            // The fit comes from the requested face name, not from the family that matched.
            choice.fit = GlyphFaceWidthFit(spec.face);
            return true;
        }
    }
    return false;
}

std::unique_ptr<GlyphFont_t> FreeTypeGlyphSource_t::CreateFont(const GlyphFontSpec_t& spec)
{
    // Zero and heights beyond the largest bitmap side in either sign are refused before any face
    // is searched.
    if (spec.height == 0 || spec.height < -kGlyphBitmapMaxSide || spec.height > kGlyphBitmapMaxSide)
        return nullptr;
    FaceChoice_t choice;
    if (!FindFace(spec, choice))
        return nullptr;
    FT_Face face = nullptr;
    if (FT_New_Face(m_shared->library, choice.file.c_str(), choice.index, &face) != 0)
        return nullptr;
    // Only scalable faces with a Unicode charmap are kept, because Load needs outlines and looks
    // up code points.
    if (!FT_IS_SCALABLE(face) || FT_Select_Charmap(face, FT_ENCODING_UNICODE) != 0) {
        FT_Done_Face(face);
        return nullptr;
    }
    // A negative height is the em size directly.
    FT_UInt em = static_cast<FT_UInt>(spec.height < 0 ? -spec.height : spec.height);
    if (spec.height > 0) {
        // A positive height is the cell height: the em that makes ascent plus descent that high.
        const auto [ascent, descent] = WindowsCell(face);
        const FT_Pos cell = ascent + descent;
        if (cell > 0)
            em = std::max<FT_UInt>(1, static_cast<FT_UInt>(std::lround(double(em) * face->units_per_EM / cell)));
    }
    if (FT_Set_Pixel_Sizes(face, 0, em) != 0) {
        FT_Done_Face(face);
        return nullptr;
    }
    // m_shared becomes the font's keep-alive.
    return std::make_unique<FreeTypeFont_t>(m_shared, face, choice);
}
