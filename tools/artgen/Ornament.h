#pragma once
// Ornaments shared by the interface pictures: carved panels with bevelled edges, gold trims and
// rims, rosettes and plaques.

#include "tools/artgen/Colour.h"

#include <cairo.h>

namespace artgen {

struct PanelStyle_t {
    Rgb_t top;
    Rgb_t bottom;
    double radius = 10;
    double bevel = 3;           // width of the lit and shaded edges
    double bevelAlpha = 0.35;
    bool sunken = false;        // lit from below right: a recess rather than a raised plate
};

// A raised (or sunken) plate with a vertical gradient and bevelled edges.
void Panel(cairo_t* cr, double x, double y, double w, double h, const PanelStyle_t& style);

// A gold rim stroked along the current path (kept), metallic shading across its width.
void GoldRim(cairo_t* cr, double width, double x0, double y0, double x1, double y1);

// A metal line between two points: gold when gold is set, otherwise silver.
void TrimLine(cairo_t* cr, double x0, double y0, double x1, double y1, double width, bool gold);

// A round rosette of petals around a small gem (kind 0 to 4).
void Rosette(cairo_t* cr, double cx, double cy, double radius, Rgb_t petal, int gemKind);

// A plaque: a dark plate with a gold rim and rounded corners, for lettering to sit on.
void Plaque(cairo_t* cr, double x, double y, double w, double h, double radius);

// A raised plate with a gold rim and a sheen, filling most of a w x h picture.
void ButtonPlate(cairo_t* cr, double w, double h, double radius);

// A button picture: the plate with the text engraved in gold across it.
void LetteredButton(cairo_t* cr, double w, double h, const char* text);

// Gold metal gradient from (x0, y0) to (x1, y1).
void SetGold(cairo_t* cr, double x0, double y0, double x1, double y1);

// Fills the current path with that gold and strokes its outline; the path is used up.
void GoldAndOutline(cairo_t* cr, double x0, double y0, double x1, double y1, Rgb_t outline, double lineWidth);

} // namespace artgen
