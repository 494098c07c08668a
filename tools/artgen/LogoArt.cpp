/*
 * Paints the title picture on an 800 by 600 canvas, back to front: a dark radial ground with
 * grain, a fan of rays, the gem colours in an arc, the fitted title and subtitle in gold, a stone
 * below them, then a double frame with corner rosettes, and returns the canvas as a picture.
 */
#include "tools/artgen/LogoArt.h"

#include "tools/artgen/Draw.h"
#include "tools/artgen/Gems.h"
#include "tools/artgen/Lettering.h"
#include "tools/artgen/Noise.h"
#include "tools/artgen/Ornament.h"

#include <cmath>

namespace artgen {

Picture_t DrawLogo()
{
    Canvas_t canvas(800, 600);
    cairo_t* cr = canvas.Cr();
    cairo_rectangle(cr, 0, 0, 800, 600);
    Pattern_t ground = Radial(400, 280, 40, 400, 300, 560, {{0.0, Hex(0x3a4290)}, {0.5, Hex(0x1a1e4a)}, {1.0, Hex(0x080a1c)}});
    FillPattern(cr, ground);
    cairo_push_group(cr);
    PaintGrain(cr, 0, 0, 800, 600, {Hex(0x080a1c), Hex(0x3a4290), 120, 4, 1.0, 1.0, 321u});
    cairo_pop_group_to_source(cr);
    cairo_paint_with_alpha(cr, 0.25);
    // Rays behind the title.
    for (int i = 0; i < 36; ++i) {
        // 36 wedges, each filling half of its 10° slot. A radius of 700 reaches past every corner,
        // the farthest being about 531 from (400, 250).
        const double a0 = 2 * kPi * i / 36, a1 = a0 + kPi / 36;
        cairo_new_path(cr);
        cairo_move_to(cr, 400, 250);
        cairo_arc(cr, 400, 250, 700, a0, a1);
        cairo_close_path(cr);
        Pattern_t ray = Radial(400, 250, 40, 400, 250, 520, {{0.0, Hex(0xffd870), 0.16}, {1.0, Hex(0xffd870), 0.0}});
        FillPattern(cr, ray);
    }
    // The five gems in an arc over the title.
    for (int k = 0; k < kGemColours; ++k) {
        // Evenly spaced from 1.2π to 1.8π, the upper arc since y grows downward; k 0 lands at
        // about (214, 195). This needs kGemColours above 1.
        const double a = kPi * (1.2 + 0.6 * k / (kGemColours - 1));
        const double x = 400 + 230 * std::cos(a), y = 330 + 230 * std::sin(a);
        Glow(cr, x, y, 50, Hex(0xfff0c0), 0.35);
        DrawStone(cr, k, x, y, 56);
    }
    // Size 0 is replaced by the fitted size below; spacing 10 is kept as it is.
    Font_t title{kSerif, true, 0, 10};
    title.size = FitFontSize(cr, "VELMORA", title, 600, 100);
    LetterStyle_t style = GoldLetters();
    style.outlineWidth = 4;
    style.shadowOffset = 6;
    // Putting the baseline half a cap height below 300 centres the capitals on y 300.
    DrawLettering(cr, "VELMORA", title, 400, 300 + CapHeight(cr, title) / 2, style);
    TrimLine(cr, 180, 382, 620, 382, 3, true);
    Font_t sub{kSans, true, 22, 5};
    sub.size = FitFontSize(cr, "A PUZZLE OF FIVE GEM COLUMNS", sub, 470, 18);
    LetterStyle_t subStyle = GoldLetters();
    subStyle.outlineWidth = 1.5;
    subStyle.bevel = 0.2;
    DrawLettering(cr, "A PUZZLE OF FIVE GEM COLUMNS", sub, 400, 420, subStyle);
    DrawStone(cr, 5, 400, 500, 44);
    // Frame.
    cairo_new_path(cr);
    RoundedRectPath(cr, 14, 14, 772, 572, 18);
    GoldRim(cr, 4, 0, 0, 800, 600);
    cairo_new_path(cr);
    RoundedRectPath(cr, 26, 26, 748, 548, 12);
    cairo_set_line_width(cr, 1.2);
    SetColour(cr, Hex(0xffd870), 0.5);
    cairo_stroke(cr);
    for (int i = 0; i < 4; ++i)
        Rosette(cr, i % 2 ? 760 : 40, i / 2 ? 560 : 40, 22, Hex(0x3a4a9c), (i * 2 + 1) % 5);
    return canvas.ToPicture(true);
}

} // namespace artgen
