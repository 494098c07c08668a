#include "tools/artgen/StoryArt.h"

#include "tools/artgen/Draw.h"
#include "tools/artgen/Gems.h"
#include "tools/artgen/Lettering.h"
#include "tools/artgen/Noise.h"
#include "tools/artgen/Ornament.h"

#include <cmath>

namespace artgen {

namespace {

// The text fills x 0-650 and y 0-440 of the page; the illustration lies below it, the margin with
// the button to its right.
constexpr double kTextBottom = 446;
constexpr double kMarginLeft = 664;

void Parchment(cairo_t* cr)
{
    cairo_rectangle(cr, 0, 0, 800, 600);
    SetColour(cr, palette::kParchment);
    cairo_fill(cr);
    cairo_push_group(cr);
    PaintGrain(cr, 0, 0, 800, 600, {Hex(0xe6d2a8), Hex(0xfbf3e0), 90, 5, 1.0, 1.4, 177u});
    cairo_pop_group_to_source(cr);
    cairo_paint_with_alpha(cr, 0.6);
    // Age toward the right and the foot, away from the text.
    Pattern_t age = Radial(260, 180, 300, 360, 260, 640, {{0.0, Hex(0xb08a50), 0.0}, {1.0, Hex(0x8a6430), 0.45}});
    cairo_rectangle(cr, 0, 0, 800, 600);
    FillPattern(cr, age);
}

void Margin(cairo_t* cr, int page)
{
    cairo_new_path(cr);
    cairo_move_to(cr, kMarginLeft, 10);
    cairo_line_to(cr, kMarginLeft, kTextBottom - 6);
    cairo_set_line_width(cr, 2);
    SetColour(cr, Hex(0x8a5a20), 0.8);
    cairo_stroke(cr);
    // A vine climbing the margin with the five gems as its fruit.
    cairo_new_path(cr);
    cairo_move_to(cr, 732, kTextBottom - 4);
    for (int i = 0; i < 6; ++i) {
        const double y0 = kTextBottom - 4 - i * 72;
        cairo_curve_to(cr, i % 2 ? 700 : 764, y0 - 24, i % 2 ? 700 : 764, y0 - 48, 732, y0 - 72);
    }
    cairo_set_line_width(cr, 2.5);
    SetColour(cr, Hex(0x4a6a28), 0.85);
    cairo_stroke(cr);
    for (int i = 0; i < 12; ++i) {
        const double y = kTextBottom - 20 - i * 36;
        if (y > 270 && y < 335)
            continue;  // beside the button's top and bottom edges
        const double x = 732 + (i % 2 ? -20 : 20);
        cairo_new_path(cr);
        EllipsePath(cr, x, y, 9, 4.5);
        SetColour(cr, Hex(0x5a8a30), 0.8);
        cairo_fill(cr);
    }
    const double gems[5] = {60, 140, 380, 200, 420};
    for (int k = 0; k < 5; ++k) {
        const double y = gems[k];
        if (y > 230 && y < 340)
            continue;  // the button's place
        DrawStone(cr, (k + page) % 5, 732, y, 22);
    }
}

void NextButton(cairo_t* cr, double l, double t, double r, double b)
{
    const double cx = (l + r) / 2, cy = (t + b) / 2, w = r - l, h = b - t;
    const double radius = std::min(w, h) / 2;
    SoftShadow(cr, [&](cairo_t* m) { RoundedRectPath(m, l, t, w, h, radius); cairo_fill(m); }, 2, 3, 5, {0, 0, 0}, 0.5);
    cairo_new_path(cr);
    RoundedRectPath(cr, l, t, w, h, radius);
    Pattern_t seal = Radial(cx - w * 0.2, cy - h * 0.25, 2, cx, cy, std::max(w, h) * 0.6,
                            {{0.0, Hex(0xe0584a)}, {0.6, Hex(0xa0181c)}, {1.0, Hex(0x5a0808)}});
    FillPattern(cr, seal, true);
    GoldRim(cr, 2.5, l, t, r, b);
    // An arrow pointing on.
    const double s = std::min(w * 0.3, h * 0.36);
    cairo_new_path(cr);
    cairo_move_to(cr, cx - s * 1.2, cy - s * 0.35);
    cairo_line_to(cr, cx + s * 0.1, cy - s * 0.35);
    cairo_line_to(cr, cx + s * 0.1, cy - s * 0.9);
    cairo_line_to(cr, cx + s * 1.3, cy);
    cairo_line_to(cr, cx + s * 0.1, cy + s * 0.9);
    cairo_line_to(cr, cx + s * 0.1, cy + s * 0.35);
    cairo_line_to(cr, cx - s * 1.2, cy + s * 0.35);
    cairo_close_path(cr);
    FillAndOutline(cr, Hex(0xffe8a0), Hex(0x4a1004), 1.2);
}

void Hills(cairo_t* cr, double baseY, double amplitude, double scale, unsigned seed, Rgb_t top, Rgb_t bottom)
{
    cairo_new_path(cr);
    cairo_move_to(cr, 0, 600);
    for (int x = 0; x <= 800; x += 8)
        cairo_line_to(cr, x, baseY - amplitude * Fbm(x, 0, scale, 3, seed));
    cairo_line_to(cr, 800, 600);
    cairo_close_path(cr);
    Pattern_t p = Linear(0, baseY - amplitude, 0, 600, {{0.0, top}, {1.0, bottom}});
    FillPattern(cr, p);
}

void Walker(cairo_t* cr, double x, double y, double h)
{
    // The lamp-keeper with her lantern, in silhouette against the dawn.
    cairo_new_path(cr);
    cairo_move_to(cr, x - h * 0.22, y);
    cairo_curve_to(cr, x - h * 0.18, y - h * 0.5, x - h * 0.1, y - h * 0.7, x, y - h * 0.78);
    cairo_curve_to(cr, x + h * 0.12, y - h * 0.7, x + h * 0.16, y - h * 0.4, x + h * 0.2, y);
    cairo_close_path(cr);
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + h * 0.02, y - h * 0.86, h * 0.11, 0, 2 * kPi);
    SetColour(cr, Hex(0x2a1a30));
    cairo_fill(cr);
    cairo_new_path(cr);
    cairo_move_to(cr, x - h * 0.3, y + 1);
    cairo_line_to(cr, x - h * 0.24, y - h * 1.05);
    cairo_set_line_width(cr, h * 0.035);
    SetColour(cr, Hex(0x2a1a30));
    cairo_stroke(cr);
    Glow(cr, x + h * 0.32, y - h * 0.45, h * 0.45, Hex(0xffd060), 0.7);
    cairo_new_path(cr);
    cairo_move_to(cr, x + h * 0.1, y - h * 0.6);
    cairo_line_to(cr, x + h * 0.32, y - h * 0.52);
    cairo_set_line_width(cr, h * 0.05);
    SetColour(cr, Hex(0x2a1a30));
    cairo_stroke(cr);
    cairo_new_path(cr);
    RoundedRectPath(cr, x + h * 0.26, y - h * 0.52, h * 0.12, h * 0.16, h * 0.02);
    SetColour(cr, Hex(0xfff0a0));
    cairo_fill(cr);
}

void Illustration(cairo_t* cr, int page)
{
    // A framed scene across the foot of the page.
    const double top = kTextBottom + 8;
    cairo_save(cr);
    cairo_new_path(cr);
    RoundedRectPath(cr, 8, top, 784, 600 - top - 8, 14);
    cairo_clip_preserve(cr);
    Pattern_t sky = Linear(0, top, 0, 600,
                           page == 0 ? std::initializer_list<Stop_t>{{0.0, Hex(0x6a5aa0)}, {0.45, Hex(0xf0a070)}, {1.0, Hex(0xffe0a0)}}
                                     : std::initializer_list<Stop_t>{{0.0, Hex(0x7ab0e0)}, {0.6, Hex(0xd8ecf4)}, {1.0, Hex(0xfff4d8)}});
    FillPattern(cr, sky);
    if (page == 0) {
        Glow(cr, 400, 560, 160, Hex(0xfff0b0), 0.8);
        Hills(cr, 560, 70, 140, 3, Hex(0x8a6a9a), Hex(0x5a4a7a));
        // The five springs on the slopes, glowing like their gems.
        const double springs[5][2] = {{110, 540}, {250, 520}, {400, 548}, {545, 522}, {690, 538}};
        for (int k = 0; k < 5; ++k) {
            Glow(cr, springs[k][0], springs[k][1], 34, Hex(0xfff4c0), 0.55);
            DrawStone(cr, k, springs[k][0], springs[k][1], 26);
        }
        Hills(cr, 596, 40, 90, 5, Hex(0x3a2a4a), Hex(0x241a30));
        Walker(cr, 452, 590, 60);
    } else {
        Hills(cr, 540, 50, 160, 7, Hex(0xd8b878), Hex(0xc09858));
        // Dunes and a resting camel train, the steaming pools, the lake and its leaping fish.
        for (int i = 0; i < 3; ++i) {
            const double x = 150 + i * 46;
            cairo_new_path(cr);
            EllipsePath(cr, x, 534, 16, 7);
            cairo_arc(cr, x - 4, 526, 6, 0, 2 * kPi);
            cairo_move_to(cr, x + 12, 532);
            cairo_line_to(cr, x + 20, 518);
            cairo_line_to(cr, x + 26, 518);
            cairo_line_to(cr, x + 17, 534);
            SetColour(cr, Hex(0x7a5a34));
            cairo_fill(cr);
        }
        for (int i = 0; i < 3; ++i) {
            const double x = 400 + i * 40;
            cairo_new_path(cr);
            EllipsePath(cr, x, 560, 18, 5);
            SetColour(cr, Hex(0x5ad0d0));
            cairo_fill(cr);
            for (int k = 0; k < 3; ++k)
                Glow(cr, x + (k - 1) * 5, 540 - k * 12, 10 + k * 3, {1, 1, 1}, 0.35);
        }
        cairo_new_path(cr);
        EllipsePath(cr, 660, 580, 130, 26);
        Pattern_t lake = Linear(0, 556, 0, 606, {{0.0, Hex(0x7ac8f0)}, {1.0, Hex(0x2a6aa8)}});
        FillPattern(cr, lake);
        cairo_new_path(cr);
        cairo_arc(cr, 650, 568, 30, kPi * 1.15, kPi * 1.85);
        cairo_set_line_width(cr, 1.5);
        const double dash[] = {3, 4};
        cairo_set_dash(cr, dash, 2, 0);
        SetColour(cr, Hex(0x2a4a6a), 0.6);
        cairo_stroke(cr);
        cairo_set_dash(cr, nullptr, 0, 0);
        cairo_new_path(cr);
        EllipsePath(cr, 676, 540, 10, 4);
        SetColour(cr, Hex(0xd8e4f8));
        cairo_fill(cr);
        Hills(cr, 600, 24, 70, 9, Hex(0x6a8a3a), Hex(0x4a6a2a));
        Walker(cr, 310, 596, 50);
    }
    cairo_restore(cr);
    cairo_new_path(cr);
    RoundedRectPath(cr, 8, top, 784, 600 - top - 8, 14);
    GoldRim(cr, 3, 0, top, 800, 600);
}

} // namespace

void PaintStoryPage(Canvas_t& canvas, int page)
{
    cairo_t* cr = canvas.Design(800.0, 600.0);
    Parchment(cr);
    Margin(cr, page);
    Illustration(cr, page);
    // The "next" button, where a click turns the page: the same on both pages, in the part that the
    // first page's click area (design 440-498, 220-277) shares with the other's (437-494, 244-276).
    NextButton(cr, 440 * 800 / 512.0, 244 * 600 / 512.0, 494 * 800 / 512.0, 276 * 600 / 512.0);
}

void PaintTutorGuide(Canvas_t& canvas)
{
    // The guide is a small lamp spirit perched on a speech panel. The panel holds three gold lines
    // (centred at x 160, y 140 to 215; the fourth line is left empty) and ends at y 234, above the
    // second stone of any column below it (y 245 to 275 of the picture). The pointer runs down in the
    // gap right of the column to press and points left at its bottom stone (x 191 to 221, y 275 to
    // 305), so every stone of the two lowest rows stays in sight.
    cairo_t* cr = canvas.Design(320.0, 320.0);
    const double tipX = 227, tipY = 290;
    // Pointer: a shaft down from the panel, bending into a head that points at the stone.
    auto pointer = [&](cairo_t* c) {
        cairo_new_path(c);
        cairo_move_to(c, tipX, tipY);
        cairo_line_to(c, tipX + 17, tipY - 13);
        cairo_line_to(c, tipX + 17, tipY - 6);
        cairo_line_to(c, 243, tipY - 6);
        cairo_line_to(c, 243, 226);
        cairo_line_to(c, 255, 226);
        cairo_line_to(c, 255, tipY + 6);
        cairo_line_to(c, tipX + 17, tipY + 6);
        cairo_line_to(c, tipX + 17, tipY + 13);
        cairo_close_path(c);
    };
    SoftShadow(cr, [&](cairo_t* m) { pointer(m); cairo_fill(m); }, 2, 1, 1.5, {0, 0, 0}, 0.5);
    pointer(cr);
    Pattern_t arrow = Linear(0, 226, 0, tipY + 13, {{0.0, Hex(0xfff2b0)}, {1.0, Hex(0xe0961c)}});
    FillPattern(cr, arrow, true);
    cairo_set_line_width(cr, 2);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    SetColour(cr, Hex(0x3a2204));
    cairo_stroke(cr);
    // Speech panel.
    const double l = 12, t = 122, r = 308, b = 234;
    SoftShadow(cr, [&](cairo_t* m) { RoundedRectPath(m, l, t, r - l, b - t, 18); cairo_fill(m); }, 3, 3, 4, {0, 0, 0}, 0.6);
    cairo_new_path(cr);
    RoundedRectPath(cr, l, t, r - l, b - t, 18);
    Pattern_t panel = Linear(0, t, 0, b, {{0.0, Hex(0x262a60)}, {1.0, Hex(0x10122e)}});
    FillPattern(cr, panel, true);
    GoldRim(cr, 3, l, t, r, b);
    cairo_new_path(cr);
    RoundedRectPath(cr, l + 8, t + 8, r - l - 16, b - t - 16, 12);
    cairo_set_line_width(cr, 1);
    SetColour(cr, Hex(0xffd870), 0.35);
    cairo_stroke(cr);
    // The lamp spirit: a lantern with a kindly face, a flame for a crown.
    const double cx = 70, cy = 78;
    Glow(cr, cx, cy, 62, Hex(0xffd060), 0.5);
    cairo_new_path(cr);
    cairo_move_to(cr, cx - 30, cy - 24);
    cairo_line_to(cr, cx + 30, cy - 24);
    cairo_line_to(cr, cx + 36, cy + 34);
    cairo_line_to(cr, cx - 36, cy + 34);
    cairo_close_path(cr);
    Pattern_t glass = Radial(cx, cy + 4, 4, cx, cy + 4, 44, {{0.0, Hex(0xfffbe0)}, {0.5, Hex(0xffd870)}, {1.0, Hex(0xe08a20)}});
    FillPattern(cr, glass, true);
    GoldRim(cr, 3, cx - 36, cy - 24, cx + 36, cy + 34);
    cairo_new_path(cr);
    cairo_move_to(cr, cx - 40, cy - 24);
    cairo_line_to(cr, cx, cy - 50);
    cairo_line_to(cr, cx + 40, cy - 24);
    cairo_close_path(cr);
    GoldAndOutline(cr, cx - 40, cy - 50, cx + 40, cy - 24, Hex(0x3a2204), 2);
    cairo_new_path(cr);
    cairo_move_to(cr, cx, cy - 76);
    cairo_curve_to(cr, cx + 12, cy - 64, cx + 10, cy - 54, cx, cy - 50);
    cairo_curve_to(cr, cx - 10, cy - 54, cx - 12, cy - 64, cx, cy - 76);
    Pattern_t flame = Linear(0, cy - 76, 0, cy - 50, {{0.0, Hex(0xffffff)}, {1.0, Hex(0xff9a20)}});
    FillPattern(cr, flame);
    cairo_new_path(cr);
    cairo_rectangle(cr, cx - 40, cy + 34, 80, 10);
    SetGold(cr, cx - 40, cy + 34, cx + 40, cy + 44);
    cairo_fill(cr);
    for (double side : {-1.0, 1.0}) {
        cairo_new_path(cr);
        EllipsePath(cr, cx + side * 11, cy + 2, 4.5, 6);
        SetColour(cr, Hex(0x3a2208));
        cairo_fill(cr);
        Dot(cr, cx + side * 11 + 1.5, cy, 1.6, {1, 1, 1});
        cairo_new_path(cr);
        EllipsePath(cr, cx + side * 20, cy + 13, 5, 3);
        SetColour(cr, Hex(0xff8a60), 0.5);
        cairo_fill(cr);
    }
    cairo_new_path(cr);
    cairo_arc(cr, cx, cy + 12, 8, 0.15 * kPi, 0.85 * kPi);
    cairo_set_line_width(cr, 2.5);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    SetColour(cr, Hex(0x3a2208));
    cairo_stroke(cr);
}

} // namespace artgen
