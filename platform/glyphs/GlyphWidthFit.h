#pragma once
// A horizontal fit of a face's glyphs, for a face whose text is also drawn in cells of one width.
// The bitmap font draws such text with every character in a cell of the mean advance, each glyph
// nudged inside its cell by its neighbours' widths: in a face whose advances differ a lot, wide
// letters then run into each other and narrow ones stand apart. The fit pulls every advance part of
// the way towards a typical advance: a wider glyph is drawn condensed to its new advance, a narrower
// one keeps its shape and gets the room beside it (a mark that closes a word after it, one that opens
// a word before it, any other on both sides). A little tracking keeps every pair of glyphs apart.
// Proportional text keeps the face's letter shapes, the widest ones narrower, in evener spacing.
#include <cstdint>

struct GlyphWidthFit_t
{
    double typical = 0.0;  // the advance the fit pulls towards, in ems
    double keep = 1.0;     // the share of a glyph's difference from the typical advance that stays
    // The same for the marks that close a word. The font sets a line's last glyph at the right edge of
    // its cell, so a narrow mark that ends a line stands off from its word unless its advance is near
    // the cell's width; its room lies after it, where a blank or the line's end follows anyway.
    double keepClosing = 1.0;
    double tracking = 0.0; // room added beside every glyph but the blanks, in ems
};

// Where a fitted glyph goes in its cell, in pixels: its outline scaled across by scaleX from the
// pen, then moved right by shift; the pen advances by advance. Whole pixels for shift and advance.
struct GlyphFitPlacement_t
{
    double scaleX = 1.0;
    double shift = 0.0;
    double advance = 0.0;
};

// The placement of the character whose face advance is `advance` pixels, in a face `em` pixels high.
// The blanks keep their advance: they set the space between words.
GlyphFitPlacement_t FitGlyphWidth(const GlyphWidthFit_t& fit, char32_t ch, double advance, double em);
