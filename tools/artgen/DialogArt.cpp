#include "tools/artgen/DialogArt.h"

#include "tools/artgen/Draw.h"
#include "tools/artgen/Gems.h"
#include "tools/artgen/Lettering.h"
#include "tools/artgen/Noise.h"
#include "tools/artgen/Ornament.h"

#include <cmath>

namespace artgen {

namespace {

constexpr Rgb_t kPanelTop = Hex(0x1d2150);
constexpr Rgb_t kPanelMiddle = Hex(0x141738);
constexpr Rgb_t kPanelBottom = Hex(0x0e1028);

} // namespace

void PaintFrame(Canvas_t& canvas)
{
    // Plain inside: the frame is stretched to many shapes (440x180 up to 736x552), and its middle
    // quarter, shown over the whole screen, is the colour of the fades. Only a narrow border carries
    // ornament: the options dialog shows this picture at 400x300 and writes its rows from 16 pixels
    // inside the left edge and its hint line down to 12 pixels above the bottom, the About page from
    // 40 pixels in, so band, line and jewels keep within 17/552 of the height (9 pixels there).
    // Outside the rounded outline the picture is transparent.
    cairo_t* cr = canvas.Cr();
    const double w = canvas.Width(), h = canvas.Height();
    const double u = std::min(w, h) / 552.0;
    const double corner = 16 * u;
    cairo_new_path(cr);
    RoundedRectPath(cr, 0, 0, w, h, corner);
    Pattern_t ground = Linear(0, 0, 0, h, {{0.0, kPanelTop}, {0.3, kPanelMiddle}, {0.7, kPanelMiddle}, {1.0, kPanelBottom}});
    FillPattern(cr, ground);
    // Outer dark edge, gold band, fine inner line.
    cairo_new_path(cr);
    RoundedRectPath(cr, 2.5 * u, 2.5 * u, w - 5 * u, h - 5 * u, corner - 2.5 * u);
    cairo_set_line_width(cr, 5 * u);
    SetColour(cr, Hex(0x07081a));
    cairo_stroke(cr);
    cairo_new_path(cr);
    RoundedRectPath(cr, 8.5 * u, 8.5 * u, w - 17 * u, h - 17 * u, corner - 8.5 * u);
    cairo_set_line_width(cr, 5 * u);
    SetGold(cr, 0, 0, w * 0.3, h);
    cairo_stroke(cr);
    cairo_new_path(cr);
    RoundedRectPath(cr, 14 * u, 14 * u, w - 28 * u, h - 28 * u, 4 * u);
    cairo_set_line_width(cr, std::max(1.0, 1.2 * u));
    SetColour(cr, Hex(0xe8b850), 0.6);
    cairo_stroke(cr);
    // Corner jewels on the band's corners.
    const double at = 9 * u, radius = 7.5 * u;
    for (int i = 0; i < 4; ++i) {
        const double x = (i % 2) ? w - at : at;
        const double y = (i / 2) ? h - at : at;
        cairo_new_path(cr);
        cairo_arc(cr, x, y, radius, 0, 2 * kPi);
        SetGold(cr, x - radius, y - radius, x + radius, y + radius);
        cairo_fill(cr);
        DrawStone(cr, (i * 2 + 2) % 5, x, y, radius * 1.35);
    }
}

void PaintScoreBoard(Canvas_t& canvas)
{
    // A tall tablet: "HIGH SCORES" engraved at the head, the table's title at y 171 to 191 of the
    // screen, ten lines from y 192 in 32 pixel steps, the prompt from y 513 to 533 under a rule at
    // 507. The board covers y 51 to 549; its rims run all round, a margin below the prompt, and no
    // line crosses the title's or the prompt's band: the rule that closes the head stands above the
    // title.
    cairo_t* cr = canvas.Cr();
    const double W = 249, H = 498;
    cairo_scale(cr, canvas.Width() / W, canvas.Height() / H);
    const double r = 16;
    cairo_new_path(cr);
    RoundedRectPath(cr, 2, 2, W - 4, H - 4, r);
    Pattern_t ground = Linear(0, 0, 0, H, {{0.0, Hex(0x2a2f66)}, {0.2, kPanelMiddle}, {1.0, kPanelBottom}});
    FillPattern(cr, ground, true);
    GoldRim(cr, 3, 0, 0, W * 0.4, H);
    cairo_new_path(cr);
    RoundedRectPath(cr, 9, 9, W - 18, H - 18, r - 6);
    cairo_set_line_width(cr, 1);
    SetColour(cr, Hex(0xe8b850), 0.55);
    cairo_stroke(cr);
    // Head with the engraved name.
    Plaque(cr, 22, 20, W - 44, 62, 10);
    Font_t font{kSerif, true, 0, 1.5};
    // The engraving keeps clear of the two stones beside it.
    font.size = FitFontSize(cr, "HIGH SCORES", font, W - 128, 20);
    DrawLettering(cr, "HIGH SCORES", font, W / 2, 51 + CapHeight(cr, font) / 2, GoldLetters());
    for (int k = 0; k < 2; ++k)
        DrawStone(cr, k ? 4 : 2, k ? W - 38 : 38, 51, 16);
    // A rule between the head and the table's title, faint bands behind alternate lines, and a rule
    // between the last line and the prompt.
    const double titleY = 171 - 51, firstLine = 192 - 51;
    TrimLine(cr, 30, titleY - 14, W - 30, titleY - 14, 1.5, true);
    for (int n = 0; n < 10; ++n) {
        if (n % 2)
            continue;
        cairo_new_path(cr);
        RoundedRectPath(cr, 14, firstLine + 32 * n - 2, W - 28, 30, 6);
        SetColour(cr, Hex(0x3a4290), 0.25);
        cairo_fill(cr);
    }
    TrimLine(cr, 30, 507 - 51, W - 30, 507 - 51, 1.5, true);
}

void PaintPlate(Canvas_t& canvas)
{
    // A plate on a transparent ground, stretched to each item's width and to the name entry's box,
    // which shows it squeezed to about half its width: its ends are only slightly rounded and its
    // rim keeps to the outer 5 of 256 pixels across and 6 of 64 down, so that the name's cells
    // (the middle 64/71 by 16/23) lie on the plain inside, and the sheen spans that inside whole.
    cairo_t* cr = canvas.Cr();
    const double w = canvas.Width(), h = canvas.Height();
    const double r = h * 0.16;
    cairo_new_path(cr);
    RoundedRectPath(cr, 1.5, 1.5, w - 3, h - 3, r);
    Pattern_t fill = Linear(0, 0, 0, h, {{0.0, Hex(0x4a3f92)}, {0.5, Hex(0x2a2466)}, {1.0, Hex(0x17133e)}});
    FillPattern(cr, fill, true);
    GoldRim(cr, 2.5, 0, 0, w * 0.3, h);
    cairo_new_path(cr);
    cairo_rectangle(cr, 4, 4, w - 8, h * 0.4);
    Pattern_t sheen = Linear(0, 4, 0, 4 + h * 0.4, {{0.0, {1, 1, 1}, 0.12}, {1.0, {1, 1, 1}, 0.0}});
    FillPattern(cr, sheen);
}

} // namespace artgen
