#pragma once
// The stones of the board: five gem colours that differ in cut as well as colour (a round onyx
// cabochon, a hexagonal pearl, a ruby rhombus, an emerald octagon in step cut, a sapphire
// triangle), the joker, the mine, the bomb and the watch, and the watch's dial and hand.

#include "tools/artgen/Canvas.h"

#include <cairo.h>

namespace artgen {

constexpr int kGemColours = 5;

// Draws stone kind 0 to 8 centred at (cx, cy), size pixels across (the other pictures use the
// stones as ornaments too).
void DrawStone(cairo_t* cr, int kind, double cx, double cy, double size);

// Kinds 0 to 8, and 19 (watch dial) and 20 (watch hand).
void PaintStone(Canvas_t& canvas, int kind);

} // namespace artgen
