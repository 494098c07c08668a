#pragma once
// Glyph rendering for the bitmap font, in place of the platform's font rasteriser: fonts made by face
// name, height, weight and italic; one character measured as its advance width and cell height; one
// character drawn white on black into a 32-bit top-down bitmap. Characters are Unicode code points
// (the font's caller maps its single-byte text to them).
//
// The program's source is FreeType with fontconfig (FreeTypeGlyphSource.h); tests install a fake one
// (FakeGlyphSource.h) with SetGlyphSource. User-interface thread only.
#include <cstdint>
#include <memory>
#include <string>

#include "platform/glyphs/GlyphBitmap.h"

struct GlyphFontSpec_t
{
    std::string face;     // face name as the program names it (substitutes are found for it)
    int32_t height = 0;   // negative: the em height in pixels; positive: the cell height in pixels
    int32_t weight = 400; // 400 regular, 700 bold (600 and above count as bold)
    bool italic = false;
};

struct GlyphExtent_t
{
    int32_t cx = 0; // advance width in pixels
    int32_t cy = 0; // cell height in pixels (ascent + descent of the face)
};

class GlyphFont_t
{
public:
    virtual ~GlyphFont_t() = default;
    // The advance width and cell height of one character; false when it cannot be measured.
    virtual bool Measure(char32_t ch, GlyphExtent_t& extent) = 0;
    // Fills the character's cell (advance x cell height, top-left corner at (x, y)) with black, then
    // lays the glyph's coverage over it in white, baseline at y + ascent. Everything is clipped to the
    // bitmap; parts of a glyph may fall outside its cell. False when the glyph cannot be drawn.
    virtual bool Draw(char32_t ch, int32_t x, int32_t y, GlyphBitmap_t& target) = 0;
    // The family the font was made from (a substitute's name where one was used), for messages.
    virtual std::string Family() const = 0;
};

class GlyphSource_t
{
public:
    virtual ~GlyphSource_t() = default;
    // A font, or null when no face can be found for the request.
    virtual std::unique_ptr<GlyphFont_t> CreateFont(const GlyphFontSpec_t& spec) = 0;
    // A black bitmap of the size, or null when it cannot be made (no size, too large, no memory).
    virtual std::unique_ptr<GlyphBitmap_t> CreateBitmap(int32_t width, int32_t height);
};

// Largest side a bitmap may have.
inline constexpr int32_t kGlyphBitmapMaxSide = 16384;

// The glyph source the program uses: FreeType unless SetGlyphSource installed another.
GlyphSource_t& GetGlyphSource();
// Installs a source (null: back to FreeType) and answers the one installed before (null: FreeType).
GlyphSource_t* SetGlyphSource(GlyphSource_t* source);
