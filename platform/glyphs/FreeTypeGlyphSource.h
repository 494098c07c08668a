#pragma once
// The program's glyph source: faces found with fontconfig (through the substitution table of
// FaceSubstitution.h) and rendered with FreeType as 8-bit coverage. Sizes follow the Windows
// conventions the program was written for: a negative height is the em height in pixels, the cell
// height is the face's Windows ascent plus descent, and the advance is the hinted advance. Bold or
// italic asked of a family that has no such face is made by emboldening or slanting the outline. A face
// name with a horizontal fit (FaceSubstitution.h) has its glyphs' outlines and advances fitted.
//
// The FreeType library and the fontconfig configuration are made at the first request and live as
// long as the source and every font made from it.
#include <memory>
#include <optional>
#include <string>

#include "platform/glyphs/GlyphSource.h"
#include "platform/glyphs/GlyphWidthFit.h"

class FreeTypeGlyphSource_t : public GlyphSource_t
{
public:
    FreeTypeGlyphSource_t();
    ~FreeTypeGlyphSource_t() override;
    FreeTypeGlyphSource_t(const FreeTypeGlyphSource_t&) = delete;
    FreeTypeGlyphSource_t& operator=(const FreeTypeGlyphSource_t&) = delete;

    std::unique_ptr<GlyphFont_t> CreateFont(const GlyphFontSpec_t& spec) override;

    // The face file a request is served from.
    struct FaceChoice_t
    {
        std::string file;
        int index = 0;
        std::string family;         // the candidate family that matched
        bool syntheticBold = false; // bold asked for, and the face found is lighter
        bool syntheticItalic = false;
        std::optional<GlyphWidthFit_t> fit; // the face name's horizontal fit, whichever family serves it
    };
    // The first candidate family that fontconfig really has; false when none.
    bool FindFace(const GlyphFontSpec_t& spec, FaceChoice_t& choice);

private:
    struct Shared_t;
    bool Start();
    std::shared_ptr<Shared_t> m_shared;
    bool m_started = false;
};
