#include "tools/artgen/BoardArt.h"

#include "tools/artgen/BoardLayout.h"
#include "tools/artgen/Draw.h"
#include "tools/artgen/Gems.h"
#include "tools/artgen/Lettering.h"
#include "tools/artgen/Noise.h"
#include "tools/artgen/Ornament.h"

#include <cmath>
#include <cstring>

namespace artgen {

namespace {

using namespace board;

struct BoardLook_t {
    Rgb_t groundTop, groundBottom;  // the ground around the well
    Rgb_t grainDark, grainLight;
    Rgb_t wellTop, wellBottom;      // the recessed column area
    Rgb_t channel;                  // inside of a track
    Rgb_t panelTop, panelBottom;    // side panels
    Rgb_t petal;                    // corner rosettes
    bool goldOuter;                 // outer tracks' rails in gold too
};

// Quick Start: cool night blues with silver rails; Story Mode: deep teal with bronze and gold.
// Both stay mid-dark, since the level-up fireworks show the background four times brighter.
const BoardLook_t kQuick = {Hex(0x1c2142), Hex(0x0f1228), Hex(0x0d1024), Hex(0x2a3060), Hex(0x0c0e20), Hex(0x080a18),
                            Hex(0x121733), Hex(0x262c52), Hex(0x161a36), Hex(0x3a4a8c), false};
const BoardLook_t kStory = {Hex(0x163436), Hex(0x0b1c1e), Hex(0x0a1a1a), Hex(0x24484a), Hex(0x091616), Hex(0x050e0e),
                            Hex(0x0e2426), Hex(0x1f3e40), Hex(0x10282a), Hex(0x8a5a2a), true};

void Ground(cairo_t* cr, const BoardLook_t& look, bool story)
{
    cairo_rectangle(cr, 0, 0, 800, 600);
    Pattern_t g = Linear(0, 0, 0, 600, {{0.0, look.groundTop}, {1.0, look.groundBottom}});
    FillPattern(cr, g);
    cairo_save(cr);
    cairo_push_group(cr);
    PaintGrain(cr, 0, 0, 800, 600, {look.grainDark, look.grainLight, 60, 5, 1.0, 1.6, story ? 21u : 11u});
    cairo_pop_group_to_source(cr);
    cairo_paint_with_alpha(cr, 0.35);
    cairo_restore(cr);
}

void SidePanel(cairo_t* cr, double x, double w, const BoardLook_t& look)
{
    // Plain: the numbers, the labels, the side pictures and the grooves stand on it.
    Panel(cr, x, 6, w, 588, {look.panelTop, look.panelBottom, 14, 3, 0.22, false});
}

void CornerRosettes(cairo_t* cr, const BoardLook_t& look)
{
    // Quarter rosettes mark the four corners, which answer the mouse on the playing screen.
    const double r = 40;
    const struct {
        double x, y;
        int gem;
    } corners[4] = {{0, 0, 4}, {800, 0, 2}, {0, 600, 3}, {800, 600, 1}};
    for (const auto& c : corners) {
        cairo_save(cr);
        cairo_rectangle(cr, 0, 0, 800, 600);
        cairo_clip(cr);
        Rosette(cr, c.x, c.y, r, look.petal, c.gem);
        cairo_new_path(cr);
        cairo_arc(cr, c.x, c.y, r + 4, 0, 2 * kPi);
        cairo_set_line_width(cr, 2);
        SetGold(cr, c.x - r, c.y - r, c.x + r, c.y + r);
        cairo_stroke(cr);
        cairo_restore(cr);
    }
}

void Well(cairo_t* cr, const BoardLook_t& look, bool story)
{
    const double x = kWellLeft, w = kWellRight - kWellLeft;
    cairo_new_path(cr);
    cairo_rectangle(cr, x, 0, w, 600);
    Pattern_t g = Linear(0, 0, 0, 600, {{0.0, look.wellTop}, {1.0, look.wellBottom}});
    FillPattern(cr, g);
    cairo_save(cr);
    cairo_rectangle(cr, x, 0, w, 600);
    cairo_clip(cr);
    // A faint pattern deep in the well: stars for quick play, the contour lines of a map for the
    // journey.
    Random_t rnd(story ? 5 : 3);
    if (story) {
        for (int i = 0; i < 9; ++i) {
            const double cx = rnd.Range(x, x + w), cy = rnd.Range(40, 560);
            for (int k = 1; k < 5; ++k) {
                cairo_new_path(cr);
                EllipsePath(cr, cx, cy, 14.0 * k * rnd.Range(0.9, 1.3), 9.0 * k * rnd.Range(0.8, 1.2));
                cairo_set_line_width(cr, 0.8);
                SetColour(cr, Hex(0x5a9a90), 0.12);
                cairo_stroke(cr);
            }
        }
    } else {
        for (int i = 0; i < 140; ++i) {
            const double sx = rnd.Range(x, x + w), sy = rnd.Range(40, 560);
            Glow(cr, sx, sy, rnd.Range(1.0, 2.6), Hex(0x9fb0ff), rnd.Range(0.15, 0.45));
        }
    }
    // Inner shadow along the well's sides.
    Pattern_t left = Linear(x, 0, x + 26, 0, {{0.0, {0, 0, 0}, 0.7}, {1.0, {0, 0, 0}, 0.0}});
    cairo_rectangle(cr, x, 0, 26, 600);
    FillPattern(cr, left);
    Pattern_t right = Linear(x + w, 0, x + w - 26, 0, {{0.0, {0, 0, 0}, 0.6}, {1.0, {0, 0, 0}, 0.0}});
    cairo_rectangle(cr, x + w - 26, 0, 26, 600);
    FillPattern(cr, right);
    cairo_restore(cr);
    TrimLine(cr, x, 0, x, 600, 3, true);
    TrimLine(cr, x + w, 0, x + w, 600, 3, true);
}

void Channel(cairo_t* cr, double cx, const BoardLook_t& look, bool centre)
{
    const double half = 19, top = kTopBand - 4, bottom = kBottomBand + 4;
    cairo_new_path(cr);
    cairo_rectangle(cr, cx - half, top, half * 2, bottom - top);
    // Concave: shaded on the left, catching light on the right.
    Pattern_t g = Linear(cx - half, 0, cx + half, 0,
                         {{0.0, Scale(look.channel, 0.4)}, {0.35, look.channel}, {0.8, Shade(look.channel, 0.08)}, {1.0, Shade(look.channel, 0.16)}});
    FillPattern(cr, g);
    if (centre) {
        Pattern_t glow = Linear(cx - half, 0, cx + half, 0,
                                {{0.0, Hex(0xffc040), 0.0}, {0.5, Hex(0xffc040), 0.07}, {1.0, Hex(0xffc040), 0.0}});
        cairo_rectangle(cr, cx - half, top, half * 2, bottom - top);
        FillPattern(cr, glow);
    }
    // Rungs where the stones come to rest.
    for (double y = kBottomBand; y > kTopBand + 10; y -= kStone) {
        cairo_new_path(cr);
        cairo_move_to(cr, cx - half + 2, y);
        cairo_line_to(cr, cx - half + 7, y);
        cairo_move_to(cr, cx + half - 7, y);
        cairo_line_to(cr, cx + half - 2, y);
        cairo_set_line_width(cr, 1.2);
        SetColour(cr, centre || look.goldOuter ? Hex(0xd8a840) : Hex(0x9aa4d8), 0.35);
        cairo_stroke(cr);
    }
    const bool gold = centre || look.goldOuter;
    TrimLine(cr, cx - half, top, cx - half, bottom, centre ? 2.6 : 2, gold);
    TrimLine(cr, cx + half, top, cx + half, bottom, centre ? 2.6 : 2, gold);
}

void TopBand(cairo_t* cr, const BoardLook_t& look)
{
    // A carved beam across the well; stones enter from under it.
    const double x = kWellLeft - 10, w = kWellRight - kWellLeft + 20;
    SoftShadow(cr, [&](cairo_t* m) { cairo_rectangle(m, x, 0, w, kTopBand); cairo_fill(m); }, 0, 5, 8, {0, 0, 0}, 0.8);
    cairo_new_path(cr);
    cairo_rectangle(cr, x, 0, w, kTopBand);
    Pattern_t g = Linear(0, 0, 0, kTopBand, {{0.0, Shade(look.panelTop, 0.06)}, {0.7, look.panelBottom}, {1.0, Scale(look.panelBottom, 0.7)}});
    FillPattern(cr, g);
    cairo_save(cr);
    cairo_rectangle(cr, x, 0, w, kTopBand);
    cairo_clip(cr);
    PaintGrain(cr, static_cast<int>(x), 0, static_cast<int>(w), static_cast<int>(kTopBand),
               {Scale(look.panelBottom, 0.6), Shade(look.panelTop, 0.1), 30, 3, 0.25, 3.0, 41u});
    cairo_restore(cr);
    TrimLine(cr, x, kTopBand - 2, x + w, kTopBand - 2, 3.5, true);
    TrimLine(cr, x, 3, x + w, 3, 1.5, true);
    // Studs along the beam at the tracks.
    for (double tx : kTrackX) {
        cairo_new_path(cr);
        cairo_arc(cr, tx, kTopBand - 9, 3, 0, 2 * kPi);
        SetGold(cr, tx - 3, kTopBand - 12, tx + 3, kTopBand - 6);
        cairo_fill(cr);
    }
}

void BottomBand(cairo_t* cr, const BoardLook_t& look)
{
    const double x = kWellLeft - 10, w = kWellRight - kWellLeft + 20;
    SoftShadow(cr, [&](cairo_t* m) { cairo_rectangle(m, x, kBottomBand, w, 600 - kBottomBand); cairo_fill(m); }, 0, -4, 7,
               {0, 0, 0}, 0.75);
    cairo_new_path(cr);
    cairo_rectangle(cr, x, kBottomBand, w, 600 - kBottomBand);
    Pattern_t g = Linear(0, kBottomBand, 0, 600, {{0.0, Shade(look.panelTop, 0.1)}, {1.0, look.panelBottom}});
    FillPattern(cr, g);
    TrimLine(cr, x, kBottomBand + 1.5, x + w, kBottomBand + 1.5, 3.5, true);
    // Sockets for the key lamps, and the centre column's emblem. The instruction pages show this band
    // in their miniature boards right above their captions, so nothing is drawn in its last 11 rows.
    for (double lx : kLampX) {
        Panel(cr, lx - 33, kBottomBand + 6, 66, 22, {Scale(look.channel, 0.6), Shade(look.channel, 0.05), 9, 2, 0.3, true});
    }
    const double emblemY = kBottomBand + 17;
    DrawStone(cr, 5, 400, emblemY, 20);
    cairo_new_path(cr);
    cairo_arc(cr, 400, emblemY, 11, 0, 2 * kPi);
    cairo_set_line_width(cr, 2);
    SetGold(cr, 389, emblemY - 11, 411, emblemY + 11);
    cairo_stroke(cr);
}

} // namespace

void PaintBoardBackground(Canvas_t& canvas, bool story)
{
    cairo_t* cr = canvas.Design(800.0, 600.0);
    const BoardLook_t& look = story ? kStory : kQuick;
    Ground(cr, look, story);
    SidePanel(cr, 8, kWellLeft - 12, look);
    SidePanel(cr, kWellRight + 4, 800 - kWellRight - 12, look);
    CornerRosettes(cr, look);
    Well(cr, look, story);
    for (std::size_t i = 0; i < kTrackX.size(); ++i)
        Channel(cr, kTrackX[i], look, i == 2);
    TopBand(cr, look);
    BottomBand(cr, look);
}

void PaintKeyLamp(Canvas_t& canvas, bool lit)
{
    // The lamps overlap one another and the bottom stone: everything stays within the middle 70
    // pixels across and below the bottom band's edge, and in the band's sockets, which end 11 pixels
    // above the screen's bottom (the instruction pages' captions follow right below their miniature
    // boards).
    cairo_t* cr = canvas.Design(200.0, 150.0);
    const double cx = 100, cy = 96, w = 124, h = 44;
    if (lit)
        Glow(cr, cx, cy, 70, Hex(0xffb030), 0.55);
    cairo_new_path(cr);
    RoundedRectPath(cr, cx - w / 2, cy - h / 2, w, h, 22);
    SetGold(cr, cx - w / 2, cy - h / 2, cx + w / 2, cy + h / 2);
    cairo_fill(cr);
    cairo_new_path(cr);
    RoundedRectPath(cr, cx - w / 2 + 6, cy - h / 2 + 6, w - 12, h - 12, 17);
    if (lit) {
        Pattern_t lens = Radial(cx, cy - 4, 4, cx, cy, w / 2,
                                {{0.0, Hex(0xfffbe0)}, {0.3, Hex(0xffd860)}, {0.8, Hex(0xf08a18)}, {1.0, Hex(0xa04a08)}});
        FillPattern(cr, lens);
    } else {
        Pattern_t lens = Radial(cx - 10, cy - 10, 2, cx, cy, w / 2,
                                {{0.0, Hex(0x4a4060)}, {0.5, Hex(0x221c34)}, {1.0, Hex(0x0c0a14)}});
        FillPattern(cr, lens);
    }
    // Glass highlight.
    cairo_new_path(cr);
    RoundedRectPath(cr, cx - w / 2 + 14, cy - h / 2 + 9, w - 28, 11, 5.5);
    SetColour(cr, {1, 1, 1}, lit ? 0.55 : 0.22);
    cairo_fill(cr);
    // A small gem set in the middle of the lens.
    cairo_new_path(cr);
    PolygonPath(cr, cx, cy + 4, 8, 4, 0);
    SetColour(cr, lit ? Hex(0xfff6d0) : Hex(0x5a5078), lit ? 0.95 : 0.7);
    cairo_fill(cr);
}

void PaintBoardLogo(Canvas_t& canvas)
{
    cairo_t* cr = canvas.Cr();
    const double W = 566, H = 71;
    cairo_scale(cr, canvas.Width() / W, canvas.Height() / H);
    Font_t font{kSerif, true, 0, 12};
    font.size = FitFontSize(cr, "VELMORA", font, W * 0.7, H * 0.62);
    const double cap = CapHeight(cr, font);
    DrawLettering(cr, "VELMORA", font, W / 2, H / 2 + cap / 2, GoldLetters());
    const double half = TextWidth(cr, "VELMORA", font) / 2;
    DrawStone(cr, 2, W / 2 - half - 34, H / 2, 34);
    DrawStone(cr, 4, W / 2 + half + 34, H / 2 + 1, 34);
}

void PaintBoardLabel(Canvas_t& canvas, const char* text)
{
    cairo_t* cr = canvas.Cr();
    // The journey's "GOAL" stands 2 pixels right of the well's frame: its plaque takes the right
    // seven tenths of the picture, clear of the frame and nearer the middle of the side panel.
    const double left = std::strcmp(text, "GOAL") == 0 ? canvas.Width() * 0.3 : 0.0;
    const double W = canvas.Width() - left, H = canvas.Height();
    cairo_translate(cr, left, 0);
    Plaque(cr, W * 0.05, H * 0.12, W * 0.9, H * 0.74, H * 0.2);
    Font_t font{kSerif, true, 0, 2};
    font.size = FitFontSize(cr, text, font, W * 0.72, H * 0.36);
    const double cap = CapHeight(cr, font);
    LetterStyle_t style = GoldLetters();
    style.outlineWidth = std::max(1.0, H * 0.015);
    style.shadowOffset = H * 0.02;
    DrawLettering(cr, text, font, W / 2, H / 2 + cap / 2, style);
}

void PaintSidePicture(Canvas_t& canvas, bool right)
{
    // A lamp post of the valley: a slender column carrying the five gems, a lantern on top.
    cairo_t* cr = canvas.Cr();
    const double W = 144, H = 568;
    cairo_scale(cr, canvas.Width() / W, canvas.Height() / H);
    const double cx = W / 2;
    // Lantern light.
    Glow(cr, cx, 70, 70, right ? Hex(0x9fd0ff) : Hex(0xffc860), 0.45);
    // Pedestal.
    cairo_new_path(cr);
    cairo_move_to(cr, cx - 50, H - 6);
    cairo_line_to(cr, cx + 50, H - 6);
    cairo_line_to(cr, cx + 40, H - 40);
    cairo_line_to(cr, cx + 24, H - 52);
    cairo_line_to(cr, cx - 24, H - 52);
    cairo_line_to(cr, cx - 40, H - 40);
    cairo_close_path(cr);
    Pattern_t stone = Linear(cx - 50, 0, cx + 50, 0, {{0.0, Hex(0x2a2e50)}, {0.4, Hex(0x5a6098)}, {1.0, Hex(0x1a1c34)}});
    FillPattern(cr, stone, true);
    GoldRim(cr, 2.5, cx - 50, H - 52, cx + 50, H);
    cairo_new_path(cr);
    // Column shaft.
    cairo_rectangle(cr, cx - 12, 120, 24, H - 172);
    Pattern_t shaft = Linear(cx - 12, 0, cx + 12, 0, {{0.0, Hex(0x1e2240)}, {0.35, Hex(0x5c64a0)}, {0.6, Hex(0x3a4070)}, {1.0, Hex(0x14162c)}});
    FillPattern(cr, shaft);
    // Spiral gold band round the shaft.
    for (double y = 130; y < H - 60; y += 34) {
        cairo_new_path(cr);
        cairo_move_to(cr, cx - 12, y);
        cairo_curve_to(cr, cx - 4, y + 6, cx + 4, y + 10, cx + 12, y + 17);
        cairo_set_line_width(cr, 2.2);
        SetGold(cr, cx - 12, y, cx + 12, y + 17);
        cairo_stroke(cr);
    }
    // Gems set into the shaft.
    const int order[2][5] = {{2, 3, 4, 1, 0}, {4, 1, 2, 0, 3}};
    for (int i = 0; i < 5; ++i) {
        const double gy = 175 + i * 68;
        cairo_new_path(cr);
        cairo_arc(cr, cx, gy, 16, 0, 2 * kPi);
        SetGold(cr, cx - 16, gy - 16, cx + 16, gy + 16);
        cairo_fill(cr);
        DrawStone(cr, order[right ? 1 : 0][i], cx, gy, 26);
    }
    // Capital and lantern.
    Panel(cr, cx - 30, 104, 60, 18, {Hex(0x5a6098), Hex(0x232848), 5, 2, 0.4, false});
    cairo_new_path(cr);
    cairo_move_to(cr, cx, 104);
    cairo_line_to(cr, cx, 92);
    cairo_set_line_width(cr, 3);
    SetGold(cr, cx - 2, 92, cx + 2, 104);
    cairo_stroke(cr);
    const Rgb_t flame = right ? Hex(0xb8e0ff) : Hex(0xffe080);
    cairo_new_path(cr);
    cairo_move_to(cr, cx - 22, 90);
    cairo_line_to(cr, cx + 22, 90);
    cairo_line_to(cr, cx + 28, 50);
    cairo_line_to(cr, cx - 28, 50);
    cairo_close_path(cr);
    Pattern_t glass = Radial(cx, 70, 2, cx, 70, 30, {{0.0, {1, 1, 1}}, {0.4, flame}, {1.0, Shade(flame, -0.4)}});
    FillPattern(cr, glass, true);
    GoldRim(cr, 2.5, cx - 28, 50, cx + 28, 90);
    cairo_new_path(cr);
    cairo_move_to(cr, cx - 32, 50);
    cairo_line_to(cr, cx, 24);
    cairo_line_to(cr, cx + 32, 50);
    cairo_close_path(cr);
    GoldAndOutline(cr, cx - 32, 24, cx + 32, 50, Hex(0x2a1804), 1.5);
    cairo_new_path(cr);
    cairo_arc(cr, cx, 18, 7, 0, 2 * kPi);
    SetGold(cr, cx - 7, 11, cx + 7, 25);
    cairo_fill(cr);
}

} // namespace artgen
