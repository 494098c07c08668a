/*
 * Paints the metal and plate ornaments of the interface pictures from cairo paths and gradients.
 * SetGold is the shared gold gradient used by GoldAndOutline, GoldRim, Rosette and the plates.
 * Plaque and ButtonPlate build on GoldRim and soft shadows, and LetteredButton puts fitted gold
 * lettering on a ButtonPlate. Panel, GoldRim, TrimLine, Rosette and Plaque bracket their work in
 * cairo_save and cairo_restore. SetGold, GoldAndOutline, ButtonPlate and LetteredButton leave the
 * source and line settings they set on the context.
 */
#include "tools/artgen/Ornament.h"

#include "tools/artgen/Draw.h"
#include "tools/artgen/Gems.h"
#include "tools/artgen/Lettering.h"

#include <cmath>

namespace artgen {

void SetGold(cairo_t* cr, double x0, double y0, double x1, double y1)
{
    // Five stops alternate light and dark along (x0, y0) to (x1, y1), with the darkest at 0.55,
    // giving the banded look of polished metal.
    cairo_pattern_t* p = cairo_pattern_create_linear(x0, y0, x1, y1);
    cairo_pattern_add_color_stop_rgb(p, 0.0, 1.0, 0.95, 0.72);
    cairo_pattern_add_color_stop_rgb(p, 0.3, 0.90, 0.66, 0.18);
    cairo_pattern_add_color_stop_rgb(p, 0.55, 0.55, 0.34, 0.06);
    cairo_pattern_add_color_stop_rgb(p, 0.8, 0.88, 0.62, 0.16);
    cairo_pattern_add_color_stop_rgb(p, 1.0, 0.45, 0.28, 0.05);
    cairo_set_source(cr, p);
    // The context holds its own reference to the source, so the pattern can be released at once.
    cairo_pattern_destroy(p);
}

void GoldAndOutline(cairo_t* cr, double x0, double y0, double x1, double y1, Rgb_t outline, double lineWidth)
{
    SetGold(cr, x0, y0, x1, y1);
    // fill_preserve keeps the path, so the outline stroke that follows traces the same shape.
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, lineWidth);
    SetColour(cr, outline);
    cairo_stroke(cr);
}

void Panel(cairo_t* cr, double x, double y, double w, double h, const PanelStyle_t& style)
{
    cairo_save(cr);
    cairo_new_path(cr);
    RoundedRectPath(cr, x, y, w, h, style.radius);
    Pattern_t fill = Linear(0, y, 0, y + h, {{0.0, style.top}, {1.0, style.bottom}});
    FillPattern(cr, fill, true);
    // Clipping to the current path keeps the bevel stroke inside the plate; the final restore
    // undoes the clip.
    cairo_clip(cr);
    const double b = style.bevel;
    const double lit = style.sunken ? 0.0 : 1.0;
    // Upper-left edge.
    cairo_new_path(cr);
    // Inset by half the bevel so the whole stroke width lies inside the outline, with the corner
    // radius cut by the same amount to stay concentric; with bevel 3 the path sits 1.5 pixels in.
    RoundedRectPath(cr, x + b / 2, y + b / 2, w - b, h - b, style.radius - b / 2);
    cairo_set_line_width(cr, b);
    cairo_pattern_t* edge = cairo_pattern_create_linear(x, y, x + w, y + h);
    // Along the diagonal the lit colour sits at the upper left, fades to transparent at the
    // middle, and the opposite colour sits at the lower right. Sunken swaps white (1) and black
    // (0), so the light seems to come from below right.
    cairo_pattern_add_color_stop_rgba(edge, 0.0, lit, lit, lit, style.bevelAlpha);
    cairo_pattern_add_color_stop_rgba(edge, 0.5, 0.5, 0.5, 0.5, 0.0);
    cairo_pattern_add_color_stop_rgba(edge, 1.0, 1 - lit, 1 - lit, 1 - lit, style.bevelAlpha);
    cairo_set_source(cr, edge);
    cairo_stroke(cr);
    cairo_pattern_destroy(edge);
    cairo_restore(cr);
}

void GoldRim(cairo_t* cr, double width, double x0, double y0, double x1, double y1)
{
    cairo_save(cr);
    // A dark stroke 2 pixels wider goes down first, so the gold on top leaves a 1 pixel dark
    // border on each side; both strokes preserve the path for the caller.
    cairo_set_line_width(cr, width + 2);
    SetColour(cr, Hex(0x2a1804), 0.9);
    cairo_stroke_preserve(cr);
    cairo_set_line_width(cr, width);
    SetGold(cr, x0, y0, x1, y1);
    cairo_stroke_preserve(cr);
    cairo_restore(cr);
}

void TrimLine(cairo_t* cr, double x0, double y0, double x1, double y1, double width, bool gold)
{
    cairo_save(cr);
    cairo_new_path(cr);
    cairo_move_to(cr, x0, y0);
    cairo_line_to(cr, x1, y1);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
    // The dark underlay is 1.5 wider, 0.75 on each side, and butt caps keep both strokes from
    // running past the end points.
    cairo_set_line_width(cr, width + 1.5);
    SetColour(cr, {0, 0, 0}, 0.6);
    cairo_stroke_preserve(cr);
    cairo_set_line_width(cr, width);
    // Shade across the line's width.
    const double dx = y1 - y0, dy = x0 - x1;
    const double len = std::hypot(dx, dy);
    const double nx = len > 0 ? dx / len * width / 2 : 0, ny = len > 0 ? dy / len * width / 2 : 0;
    const double mx = (x0 + x1) / 2, my = (y0 + y1) / 2;
    cairo_pattern_t* p = cairo_pattern_create_linear(mx - nx, my - ny, mx + nx, my + ny);
    if (gold) {
        cairo_pattern_add_color_stop_rgb(p, 0.0, 0.45, 0.28, 0.05);
        cairo_pattern_add_color_stop_rgb(p, 0.45, 1.0, 0.9, 0.55);
        cairo_pattern_add_color_stop_rgb(p, 1.0, 0.55, 0.36, 0.08);
    } else {
        cairo_pattern_add_color_stop_rgb(p, 0.0, 0.30, 0.32, 0.42);
        cairo_pattern_add_color_stop_rgb(p, 0.45, 0.85, 0.88, 0.98);
        cairo_pattern_add_color_stop_rgb(p, 1.0, 0.35, 0.37, 0.48);
    }
    cairo_set_source(cr, p);
    cairo_stroke(cr);
    cairo_pattern_destroy(p);
    cairo_restore(cr);
}

void Rosette(cairo_t* cr, double cx, double cy, double radius, Rgb_t petal, int gemKind)
{
    cairo_save(cr);
    const int petals = 8;
    for (int i = 0; i < petals; ++i) {
        // Eight petals at 45 degree steps. Each is drawn in a frame moved to the centre and
        // rotated, so every petal is the same shape running along +x from 0 to radius; the inner
        // save and restore undo that frame.
        const double a = 2 * kPi * i / petals;
        cairo_save(cr);
        cairo_translate(cr, cx, cy);
        cairo_rotate(cr, a);
        cairo_new_path(cr);
        cairo_move_to(cr, 0, 0);
        cairo_curve_to(cr, radius * 0.35, -radius * 0.32, radius * 0.8, -radius * 0.22, radius, 0);
        cairo_curve_to(cr, radius * 0.8, radius * 0.22, radius * 0.35, radius * 0.32, 0, 0);
        // Each petal is darker at the root, its own colour at 0.6 and lighter at the tip.
        Pattern_t p = Linear(0, 0, radius, 0, {{0.0, Shade(petal, -0.3)}, {0.6, petal}, {1.0, Shade(petal, 0.25)}});
        FillPattern(cr, p, true);
        cairo_set_line_width(cr, std::max(0.8, radius * 0.04));
        SetColour(cr, Shade(petal, -0.7), 0.8);
        cairo_stroke(cr);
        cairo_restore(cr);
    }
    cairo_new_path(cr);
    // A gold disc of 0.36 radius covers the petal roots before the stone is drawn over it.
    cairo_arc(cr, cx, cy, radius * 0.36, 0, 2 * kPi);
    SetGold(cr, cx - radius * 0.36, cy - radius * 0.36, cx + radius * 0.36, cy + radius * 0.36);
    cairo_fill(cr);
    DrawStone(cr, gemKind, cx, cy, radius * 0.5);
    cairo_restore(cr);
}

void Plaque(cairo_t* cr, double x, double y, double w, double h, double radius)
{
    cairo_save(cr);
    SoftShadow(cr, [&](cairo_t* m) { RoundedRectPath(m, x, y, w, h, radius); cairo_fill(m); }, 2, 3, 5, {0, 0, 0}, 0.6);
    cairo_new_path(cr);
    RoundedRectPath(cr, x, y, w, h, radius);
    Pattern_t fill = Linear(0, y, 0, y + h, {{0.0, Hex(0x2c3160)}, {0.5, Hex(0x1a1d3c)}, {1.0, Hex(0x10122a)}});
    FillPattern(cr, fill, true);
    // The rim is 6% of the height but at least 2 wide, and its gradient spans the first 30% of the
    // width. The inner line is inset 12% of the height, at least 4, and its radius never falls
    // below 1. For h = 50, the rim is 3 wide and the inset is 6.
    GoldRim(cr, std::max(2.0, h * 0.06), x, y, x + w * 0.3, y + h);
    cairo_new_path(cr);
    const double in = std::max(4.0, h * 0.12);
    RoundedRectPath(cr, x + in, y + in, w - 2 * in, h - 2 * in, std::max(1.0, radius - in));
    cairo_set_line_width(cr, 1);
    SetColour(cr, Hex(0xffd870), 0.35);
    cairo_stroke(cr);
    cairo_restore(cr);
}

void ButtonPlate(cairo_t* cr, double w, double h, double radius)
{
    // The plate spans 94% of the width and 80% of the height from (3%, 10%), leaving margin for
    // shadow and rim. For w = 200 and h = 60, it covers x 6 to 194 and y 6 to 54; the shadow shape
    // repeats that rectangle.
    SoftShadow(cr, [&](cairo_t* m) { RoundedRectPath(m, w * 0.03, h * 0.1, w * 0.94, h * 0.8, radius); cairo_fill(m); },
               w * 0.01, h * 0.05, h * 0.08, {0, 0, 0}, 0.7);
    cairo_new_path(cr);
    RoundedRectPath(cr, w * 0.03, h * 0.1, w * 0.94, h * 0.8, radius);
    Pattern_t fill = Linear(0, h * 0.1, 0, h * 0.9, {{0.0, Hex(0x4a3a8a)}, {0.45, Hex(0x2a2260)}, {1.0, Hex(0x141038)}});
    FillPattern(cr, fill, true);
    GoldRim(cr, std::max(2.5, h * 0.055), 0, 0, w * 0.4, h);
    cairo_new_path(cr);
    const double in = h * 0.13;
    // A fine inner line inset 13% of the height from the plate edge, with a smaller corner radius.
    RoundedRectPath(cr, w * 0.03 + in, h * 0.1 + in, w * 0.94 - 2 * in, h * 0.8 - 2 * in, radius * 0.6);
    cairo_set_line_width(cr, std::max(1.0, h * 0.015));
    SetColour(cr, Hex(0xffe08a), 0.45);
    cairo_stroke(cr);
    // Sheen across the upper half.
    cairo_new_path(cr);
    RoundedRectPath(cr, w * 0.06, h * 0.14, w * 0.88, h * 0.3, radius * 0.7);
    // White fading from 22% opacity to none over the band from 14% to 44% of the height.
    Pattern_t sheen = Linear(0, h * 0.14, 0, h * 0.44, {{0.0, {1, 1, 1}, 0.22}, {1.0, {1, 1, 1}, 0.0}});
    FillPattern(cr, sheen);
}

void LetteredButton(cairo_t* cr, double w, double h, const char* text)
{
    ButtonPlate(cr, w, h, h * 0.22);
    Font_t font{kSerif, true, 0, 1};
    // The size is chosen so the text fits within 78% of the width and 40% of the height.
    font.size = FitFontSize(cr, text, font, w * 0.78, h * 0.4);
    const double cap = CapHeight(cr, font);
    LetterStyle_t style = GoldLetters();
    style.outlineWidth = std::max(1.5, h * 0.025);
    style.shadowOffset = std::max(1.5, h * 0.03);
    // The baseline sits half a capital height below the middle, which centres capitals vertically.
    // For h = 60, the outline is 1.5 and the shadow offset 1.8.
    DrawLettering(cr, text, font, w / 2, h / 2 + cap / 2, style);
}

} // namespace artgen
