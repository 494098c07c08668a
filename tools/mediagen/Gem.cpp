/*
 * Draws gems with cairo from a table of looks: light and dark colours, corner count and rotation,
 * picked by kind clamped to 0..4. OutlinePath builds the outline, either a circle or a regular
 * polygon. DrawGem paints in layers: an optional halo, a radially shaded body, a dark rim, an
 * inner facet line and a white glint. The layers sit between cairo_save and cairo_restore, so the
 * caller's source and line width come back afterwards. GemColour averages a look's light and dark
 * colours.
 */
#include "tools/mediagen/Gem.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace mediagen {

namespace {

constexpr double kPi = 3.141592653589793;

struct GemLook_t {
    Rgb_t light;
    Rgb_t dark;
    int corners;      // 0 round, otherwise a regular polygon
    double rotation;  // radians
};

// The entry's position is the gem kind passed to DrawGem and GemColour.
const std::array<GemLook_t, kGemKinds> kLooks = {{
    {{0.62, 0.55, 0.78}, {0.16, 0.12, 0.24}, 0, 0.0},              // onyx, round
    {{0.98, 0.97, 1.00}, {0.55, 0.58, 0.72}, 6, kPi / 6.0},         // pearl, hexagon
    {{1.00, 0.35, 0.40}, {0.42, 0.01, 0.07}, 4, 0.0},               // ruby, diamond
    {{0.45, 1.00, 0.60}, {0.02, 0.32, 0.14}, 8, kPi / 8.0},         // emerald, octagon
    {{0.45, 0.70, 1.00}, {0.04, 0.10, 0.42}, 3, -kPi / 2.0},        // sapphire, triangle
}};

void OutlinePath(cairo_t* cr, const GemLook_t& look, double x, double y, double radius)
{
    // Starting a new path keeps cairo_arc from joining a line from a leftover current point.
    cairo_new_path(cr);
    if (look.corners == 0) {
        cairo_arc(cr, x, y, radius, 0.0, 2.0 * kPi);
        return;
    }
    // Triangles look small beside the others; give them a little more reach.
    const double r = look.corners == 3 ? radius * 1.18 : radius;
    // A triangle pointing up, with rotation −π/2, reaches r above its centre but only r/2 below
    // it. Shifting it down rebalances it: with radius 10, r is 11.8, the tip lands at y − 10.3 and
    // the base at y + 7.4.
    const double dy = look.corners == 3 ? radius * 0.15 : 0.0;
    for (int i = 0; i < look.corners; ++i) {
        // Corners are spaced evenly from the rotation angle; the hexagon's π/6 puts its corners at
        // 30°, 90°, 150° and so on.
        const double a = look.rotation + 2.0 * kPi * i / look.corners;
        const double px = x + r * std::cos(a);
        const double py = y + dy + r * std::sin(a);
        if (i == 0)
            cairo_move_to(cr, px, py);
        else
            cairo_line_to(cr, px, py);
    }
    cairo_close_path(cr);
}

} // namespace

Rgb_t GemColour(int kind)
{
    // A kind out of range is clamped: 7 draws the sapphire, −1 the onyx.
    const GemLook_t& look = kLooks[static_cast<std::size_t>(std::clamp(kind, 0, kGemKinds - 1))];
    // Ruby red, for example, is (1.00 + 0.42) / 2 = 0.71.
    return {(look.light.r + look.dark.r) / 2, (look.light.g + look.dark.g) / 2, (look.light.b + look.dark.b) / 2};
}

void DrawGem(cairo_t* cr, int kind, double x, double y, double size, double alpha, double glow)
{
    if (alpha <= 0.0 || size <= 0.0)
        return;
    const GemLook_t& look = kLooks[static_cast<std::size_t>(std::clamp(kind, 0, kGemKinds - 1))];
    const double radius = size / 2.0;
    cairo_save(cr);

    // Soft halo behind the stone.
    if (glow > 0.0) {
        // The halo runs from 0.3 to 2.2 radii and fades to transparent, starting at 0.55 × glow ×
        // alpha opacity.
        cairo_pattern_t* halo = cairo_pattern_create_radial(x, y, radius * 0.3, x, y, radius * 2.2);
        cairo_pattern_add_color_stop_rgba(halo, 0.0, look.light.r, look.light.g, look.light.b, 0.55 * glow * alpha);
        cairo_pattern_add_color_stop_rgba(halo, 1.0, look.light.r, look.light.g, look.light.b, 0.0);
        cairo_set_source(cr, halo);
        cairo_arc(cr, x, y, radius * 2.2, 0.0, 2.0 * kPi);
        cairo_fill(cr);
        cairo_pattern_destroy(halo);
    }

    // Body: lit from the upper left.
    OutlinePath(cr, look, x, y, radius);
    // Offsetting the gradient's inner circle up and left puts the lit side there.
    cairo_pattern_t* body = cairo_pattern_create_radial(x - radius * 0.35, y - radius * 0.4, radius * 0.1, x, y, radius * 1.15);
    // Glow brightens the light stop, capped at 1, and the dark stop by half as much; with glow up
    // to 1 the largest dark value, 0.72 + 0.175, stays below 1.
    const double lift = 0.35 * glow;
    cairo_pattern_add_color_stop_rgba(body, 0.0, std::min(1.0, look.light.r + lift), std::min(1.0, look.light.g + lift),
                                      std::min(1.0, look.light.b + lift), alpha);
    cairo_pattern_add_color_stop_rgba(body, 1.0, look.dark.r + lift * 0.5, look.dark.g + lift * 0.5, look.dark.b + lift * 0.5, alpha);
    cairo_set_source(cr, body);
    // The path is preserved so the rim stroke below follows the same outline.
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(body);

    // Facet rim and outline.
    cairo_set_line_width(cr, std::max(1.0, size * 0.06));
    cairo_set_source_rgba(cr, look.dark.r * 0.5, look.dark.g * 0.5, look.dark.b * 0.5, 0.9 * alpha);
    cairo_stroke(cr);
    // A second outline at 0.62 of the radius draws the faint inner facet.
    OutlinePath(cr, look, x, y, radius * 0.62);
    cairo_set_line_width(cr, std::max(0.6, size * 0.025));
    cairo_set_source_rgba(cr, 1.0, 1.0, 1.0, 0.22 * alpha);
    cairo_stroke(cr);

    // Highlight glint.
    cairo_pattern_t* glint = cairo_pattern_create_radial(x - radius * 0.38, y - radius * 0.42, 0.0,
                                                         x - radius * 0.38, y - radius * 0.42, radius * 0.42);
    cairo_pattern_add_color_stop_rgba(glint, 0.0, 1.0, 1.0, 1.0, 0.85 * alpha);
    cairo_pattern_add_color_stop_rgba(glint, 1.0, 1.0, 1.0, 1.0, 0.0);
    cairo_set_source(cr, glint);
    cairo_arc(cr, x - radius * 0.38, y - radius * 0.42, radius * 0.42, 0.0, 2.0 * kPi);
    cairo_fill(cr);
    cairo_pattern_destroy(glint);

    cairo_restore(cr);
}

} // namespace mediagen
