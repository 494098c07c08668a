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
    // Opaque and plain inside: the frame is stretched to many shapes (440x180 up to 736x552), and
    // its middle quarter, shown over the whole screen, is the colour of the fades. Only a border
    // about the edge carries ornament.
    cairo_t* cr = canvas.Cr();
    const double w = canvas.Width(), h = canvas.Height();
    cairo_rectangle(cr, 0, 0, w, h);
    Pattern_t ground = Linear(0, 0, 0, h, {{0.0, kPanelTop}, {0.3, kPanelMiddle}, {0.7, kPanelMiddle}, {1.0, kPanelBottom}});
    FillPattern(cr, ground);
    const double b = std::min(w, h) * 0.035;
    // Outer dark edge, gold band, fine inner line.
    cairo_new_path(cr);
    cairo_rectangle(cr, b * 0.5, b * 0.5, w - b, h - b);
    cairo_set_line_width(cr, b);
    SetColour(cr, Hex(0x07081a));
    cairo_stroke(cr);
    cairo_new_path(cr);
    cairo_rectangle(cr, b * 1.3, b * 1.3, w - 2.6 * b, h - 2.6 * b);
    cairo_set_line_width(cr, b * 0.6);
    SetGold(cr, 0, 0, w * 0.3, h);
    cairo_stroke(cr);
    cairo_new_path(cr);
    cairo_rectangle(cr, b * 2.2, b * 2.2, w - 4.4 * b, h - 4.4 * b);
    cairo_set_line_width(cr, std::max(1.0, b * 0.12));
    SetColour(cr, Hex(0xe8b850), 0.6);
    cairo_stroke(cr);
    // Corner jewels.
    for (int i = 0; i < 4; ++i) {
        const double x = (i % 2) ? w - b * 1.3 : b * 1.3;
        const double y = (i / 2) ? h - b * 1.3 : b * 1.3;
        cairo_new_path(cr);
        cairo_arc(cr, x, y, b * 1.15, 0, 2 * kPi);
        SetGold(cr, x - b, y - b, x + b, y + b);
        cairo_fill(cr);
        DrawStone(cr, (i * 2 + 2) % 5, x, y, b * 1.6);
    }
}

void PaintScoreBoard(Canvas_t& canvas)
{
    // A tall tablet: "HIGH SCORES" engraved at the head, the table's title at y 171 of the screen,
    // ten lines from y 192 in 32 pixel steps, the prompt at y 529. The board covers y 51 to 549.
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
    font.size = FitFontSize(cr, "HIGH SCORES", font, W - 104, 20);
    DrawLettering(cr, "HIGH SCORES", font, W / 2, 51 + CapHeight(cr, font) / 2, GoldLetters());
    for (int k = 0; k < 2; ++k)
        DrawStone(cr, k ? 4 : 2, k ? W - 38 : 38, 51, 16);
    // A rule under the table's title, faint bands behind alternate lines, and a rule over the prompt.
    const double titleY = 171 - 51, firstLine = 192 - 51;
    TrimLine(cr, 30, titleY + 13, W - 30, titleY + 13, 1.5, true);
    for (int n = 0; n < 10; ++n) {
        if (n % 2)
            continue;
        cairo_new_path(cr);
        RoundedRectPath(cr, 14, firstLine + 32 * n - 2, W - 28, 30, 6);
        SetColour(cr, Hex(0x3a4290), 0.25);
        cairo_fill(cr);
    }
    TrimLine(cr, 30, 529 - 51 - 22, W - 30, 529 - 51 - 22, 1.5, true);
}

void PaintPlate(Canvas_t& canvas)
{
    // Rounded ends on a transparent ground: the plate is stretched to each item's width.
    cairo_t* cr = canvas.Cr();
    const double w = canvas.Width(), h = canvas.Height();
    const double r = h * 0.42;
    cairo_new_path(cr);
    RoundedRectPath(cr, 2, 2, w - 4, h - 4, r);
    Pattern_t fill = Linear(0, 0, 0, h, {{0.0, Hex(0x4a3f92)}, {0.5, Hex(0x2a2466)}, {1.0, Hex(0x17133e)}});
    FillPattern(cr, fill, true);
    GoldRim(cr, 3, 0, 0, w * 0.3, h);
    cairo_new_path(cr);
    RoundedRectPath(cr, 8, 6, w - 16, h * 0.36, r * 0.6);
    Pattern_t sheen = Linear(0, 6, 0, 6 + h * 0.36, {{0.0, {1, 1, 1}, 0.25}, {1.0, {1, 1, 1}, 0.0}});
    FillPattern(cr, sheen);
}

} // namespace artgen
