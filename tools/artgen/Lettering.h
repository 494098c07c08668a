#pragma once
// Lettering of the art (titles, captions, labels, buttons), set with system fonts through cairo
// and FreeType: engraved gold on the dark pictures, ink on the light ones.

#include "tools/artgen/Colour.h"

#include <cairo.h>

namespace artgen {

struct Font_t {
    const char* family = "DejaVu Serif";
    bool bold = true;
    double size = 24;
    double spacing = 0;  // extra pixels between letters
};

constexpr const char* kSerif = "DejaVu Serif";
constexpr const char* kSans = "DejaVu Sans";

// Width of the text as set, spacing included.
double TextWidth(cairo_t* cr, const char* text, const Font_t& font);

// Adds the outline of the text to the current path, centred on cx, with its baseline at baseline.
void TextPath(cairo_t* cr, const char* text, const Font_t& font, double cx, double baseline);

// The font size at which the text's width is at most maxWidth and its capital height at most
// maxCapHeight.
double FitFontSize(cairo_t* cr, const char* text, Font_t font, double maxWidth, double maxCapHeight);

struct LetterStyle_t {
    Rgb_t top;           // fill gradient, top to bottom
    Rgb_t bottom;
    Rgb_t outline;
    double outlineWidth = 2;
    double shadowAlpha = 0.6;  // soft dark shadow under the letters
    double shadowOffset = 2;
    double bevel = 0.35;       // light line along the upper edges
};

LetterStyle_t GoldLetters();
LetterStyle_t InkLetters();

// Draws the text centred on cx with its baseline at baseline.
void DrawLettering(cairo_t* cr, const char* text, const Font_t& font, double cx, double baseline,
                   const LetterStyle_t& style);

// The capital height of the font, for placing baselines.
double CapHeight(cairo_t* cr, const Font_t& font);

} // namespace artgen
