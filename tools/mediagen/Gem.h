#pragma once
// The five gem kinds of the title art: onyx, pearl, ruby, emerald and sapphire, each with a cut
// of its own (round, hexagon, diamond, octagon, triangle) so they differ in shape as in colour.

#include <cairo.h>

namespace mediagen {

constexpr int kGemKinds = 5;

// Draws gem `kind` centred at (x, y), `size` pixels across, with `alpha` 0..1 and an extra
// inner `glow` 0..1 that lights it up.
void DrawGem(cairo_t* cr, int kind, double x, double y, double size, double alpha, double glow);

struct Rgb_t {
    double r, g, b;
};

// The gem's main colour, used for its sparkles and trails.
Rgb_t GemColour(int kind);

} // namespace mediagen
