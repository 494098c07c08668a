#include "tools/artgen/MenuArt.h"

#include "tools/artgen/Draw.h"
#include "tools/artgen/Gems.h"
#include "tools/artgen/Lettering.h"
#include "tools/artgen/Noise.h"
#include "tools/artgen/Ornament.h"

#include <cmath>

namespace artgen {

namespace {

constexpr Rgb_t kLeatherTop = Hex(0x262a5a);
constexpr Rgb_t kLeatherBottom = Hex(0x121430);

void Stud(cairo_t* cr, double x, double y, double r)
{
    cairo_new_path(cr);
    cairo_arc(cr, x, y, r, 0, 2 * kPi);
    Pattern_t p = Radial(x - r * 0.4, y - r * 0.4, 0, x, y, r, {{0.0, Hex(0xfff4c8)}, {0.5, Hex(0xd09a30)}, {1.0, Hex(0x5a3608)}});
    FillPattern(cr, p);
}

// A gold corner fitting with a gem, turned to its corner.
void CornerFitting(cairo_t* cr, double x, double y, double angle, int gem)
{
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_rotate(cr, angle);
    cairo_new_path(cr);
    cairo_move_to(cr, 0, 0);
    cairo_line_to(cr, 96, 0);
    cairo_curve_to(cr, 84, 14, 62, 16, 50, 22);
    cairo_curve_to(cr, 34, 30, 30, 34, 22, 50);
    cairo_curve_to(cr, 16, 62, 14, 84, 0, 96);
    cairo_close_path(cr);
    GoldAndOutline(cr, 0, 0, 70, 70, Hex(0x2a1804), 2);
    // Engraved scroll.
    cairo_new_path(cr);
    cairo_move_to(cr, 10, 70);
    cairo_curve_to(cr, 14, 40, 40, 14, 70, 10);
    cairo_set_line_width(cr, 1.5);
    SetColour(cr, Hex(0x5a3a0a), 0.8);
    cairo_stroke(cr);
    cairo_restore(cr);
    // The gem sits in the very corner, outside the 736 x 552 panels of help and the instructions
    // (32 pixels in from the sides, 24 from the top and bottom), so that it never shows beside a
    // panel's own corner jewel.
    const double gx = x + 13 * std::cos(angle) - 13 * std::sin(angle);
    const double gy = y + 13 * std::sin(angle) + 13 * std::cos(angle);
    Dot(cr, gx, gy, 10, Hex(0x2a1804));
    DrawStone(cr, gem, gx, gy, 17);
}

} // namespace

void PaintLid(Canvas_t& canvas)
{
    cairo_t* cr = canvas.Design(800.0, 600.0);
    // Leather over the whole lid.
    cairo_rectangle(cr, 0, 0, 800, 600);
    Pattern_t base = Radial(400, 250, 50, 400, 300, 560, {{0.0, Hex(0x30346a)}, {0.6, kLeatherTop}, {1.0, kLeatherBottom}});
    FillPattern(cr, base);
    cairo_push_group(cr);
    PaintGrain(cr, 0, 0, 800, 600, {Hex(0x0a0c20), Hex(0x3c4282), 6, 3, 1.0, 1.0, 77u});
    cairo_pop_group_to_source(cr);
    cairo_paint_with_alpha(cr, 0.28);
    // Tooled borders.
    for (int i = 0; i < 2; ++i) {
        const double in = 20 + i * 12;
        cairo_new_path(cr);
        RoundedRectPath(cr, in, in, 800 - 2 * in, 600 - 2 * in, 18 - i * 4);
        GoldRim(cr, i == 0 ? 4 : 1.8, 0, 0, 800, 600);
    }
    for (double x = 70; x < 740; x += 40) {
        Stud(cr, x, 26, 3.2);
        Stud(cr, x, 574, 3.2);
    }
    for (double y = 70; y < 540; y += 40) {
        Stud(cr, 26, y, 3.2);
        Stud(cr, 774, y, 3.2);
    }
    // Central panel where the captions stand, and a glow behind the title.
    Panel(cr, 92, 108, 616, 398, {Hex(0x20245a), Hex(0x161840), 26, 4, 0.25, true});
    cairo_new_path(cr);
    RoundedRectPath(cr, 100, 116, 600, 382, 20);
    cairo_set_line_width(cr, 1.5);
    SetColour(cr, Hex(0xe0b050), 0.55);
    cairo_stroke(cr);
    Glow(cr, 400, 58, 260, Hex(0x5060c0), 0.35);
    // Flourishes between the rows of captions.
    for (double side : {-1.0, 1.0}) {
        cairo_new_path(cr);
        cairo_move_to(cr, 400 + side * 40, 304);
        cairo_curve_to(cr, 400 + side * 80, 290, 400 + side * 110, 318, 400 + side * 150, 304);
        cairo_set_line_width(cr, 1.6);
        SetColour(cr, Hex(0xe0b050), 0.5);
        cairo_stroke(cr);
    }
    DrawStone(cr, 5, 400, 304, 26);
    // The five gems in gold settings across the panel's head.
    for (int k = 0; k < 5; ++k) {
        const double gx = 400 + (k - 2) * 62, gy = 158 - (k == 2 ? 6 : (k == 1 || k == 3 ? 2 : -4));
        cairo_new_path(cr);
        cairo_arc(cr, gx, gy, 17, 0, 2 * kPi);
        GoldAndOutline(cr, gx - 17, gy - 17, gx + 17, gy + 17, Hex(0x2a1804), 1.5);
        DrawStone(cr, (k + 2) % 5, gx, gy, 26);
    }
    // Side medallions in the panel's free corners.
    Rosette(cr, 150, 420, 30, Hex(0x3a4a9c), 3);
    Rosette(cr, 650, 420, 30, Hex(0x3a4a9c), 2);
    // The clasp under the exit caption.
    cairo_new_path(cr);
    cairo_move_to(cr, 320, 600);
    cairo_line_to(cr, 320, 540);
    cairo_curve_to(cr, 320, 516, 350, 506, 400, 506);
    cairo_curve_to(cr, 450, 506, 480, 516, 480, 540);
    cairo_line_to(cr, 480, 600);
    cairo_close_path(cr);
    GoldAndOutline(cr, 320, 506, 480, 600, Hex(0x2a1804), 2);
    CornerFitting(cr, 0, 0, 0, 4);
    CornerFitting(cr, 800, 0, kPi / 2, 2);
    CornerFitting(cr, 800, 600, kPi, 1);
    CornerFitting(cr, 0, 600, 3 * kPi / 2, 3);
}

void PaintLidEdge(Canvas_t& canvas)
{
    // The lid's thickness, seen as it swings up: leather with a gold trim and studs.
    cairo_t* cr = canvas.Cr();
    const double w = canvas.Width(), h = canvas.Height();
    cairo_rectangle(cr, 0, 0, w, h);
    Pattern_t g = Linear(0, 0, 0, h, {{0.0, Hex(0x0c0e22)}, {0.5, kLeatherTop}, {1.0, Hex(0x0c0e22)}});
    FillPattern(cr, g);
    cairo_push_group(cr);
    PaintGrain(cr, 0, 0, static_cast<int>(w), static_cast<int>(h), {Hex(0x0a0c20), Hex(0x3c4282), 5, 2, 1.0, 4.0, 78u});
    cairo_pop_group_to_source(cr);
    cairo_paint_with_alpha(cr, 0.3);
    const double y = h * 0.5;
    cairo_new_path(cr);
    cairo_rectangle(cr, 0, y - h * 0.12, w, h * 0.24);
    SetGold(cr, 0, y - h * 0.12, 0, y + h * 0.12);
    cairo_fill(cr);
    for (double x = w * 0.04; x < w; x += w * 0.08)
        Stud(cr, x, y, h * 0.16);
}

void PaintMenuTitle(Canvas_t& canvas)
{
    cairo_t* cr = canvas.Cr();
    const double W = 813, H = 101;
    cairo_scale(cr, canvas.Width() / W, canvas.Height() / H);
    Font_t font{kSerif, true, 0, 18};
    font.size = FitFontSize(cr, "VELMORA", font, W * 0.66, H * 0.72);
    const double cap = CapHeight(cr, font);
    // Halo behind the letters.
    Glow(cr, W / 2, H / 2, W * 0.4, Hex(0xffd060), 0.25);
    LetterStyle_t style = GoldLetters();
    style.outlineWidth = 3;
    style.shadowOffset = 4;
    DrawLettering(cr, "VELMORA", font, W / 2, H / 2 + cap / 2, style);
    const double half = TextWidth(cr, "VELMORA", font) / 2;
    for (double side : {-1.0, 1.0}) {
        const double x0 = W / 2 + side * (half + 24), x1 = W / 2 + side * (W / 2 - 8);
        cairo_new_path(cr);
        cairo_move_to(cr, x0, H / 2);
        cairo_curve_to(cr, (x0 * 2 + x1) / 3, H / 2 - 16, (x0 + x1 * 2) / 3, H / 2 + 16, x1, H / 2);
        cairo_set_line_width(cr, 3);
        SetGold(cr, x0, H / 2 - 10, x1, H / 2 + 10);
        cairo_stroke(cr);
        DrawStone(cr, side < 0 ? 2 : 4, W / 2 + side * (half + 44), H / 2, 40);
    }
}

void PaintMenuCaption(Canvas_t& canvas, int kind)
{
    static const char* const kWords[] = {"Quick Play", "Journey", "Instructions", "Options", "High Scores", "Exit"};
    const char* text = kWords[kind - 31];
    cairo_t* cr = canvas.Cr();
    const double w = canvas.Width(), h = canvas.Height();
    // The exit caption runs past the screen's bottom edge: its plate sits in the upper part.
    LetteredButton(cr, w, kind == 36 ? h * 0.62 : h, text);
}

} // namespace artgen
