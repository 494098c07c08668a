/*
 * Paints the journey map's pictures onto a Canvas_t: the falling drop and its two splashes, four
 * steam frames, eight camel frames, the leaping fish, four lamp-keeper frames, the lantern glint,
 * the two kinds of track point, the lettered buttons, and the start and journey-complete
 * medallions. Most painters ask the canvas for a fixed design space through Design and then draw
 * in those units with cairo paths and the shared fill, gold, glow and lettering helpers.
 * PaintSteam instead fills a premultiplied pixel buffer at the canvas's real size. The private
 * helpers (Droplet, the camel poses and CamelLeg, Medallion) each serve one or two painters and
 * keep no state between calls.
 */
#include "tools/artgen/MapArt.h"

#include "tools/artgen/Draw.h"
#include "tools/artgen/Gems.h"
#include "tools/artgen/Lettering.h"
#include "tools/artgen/Noise.h"
#include "tools/artgen/Ornament.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

namespace artgen {

namespace {

// Converts degrees to the radians that cairo_rotate and the trig calls expect, e.g. 90 gives
// kPi/2.
double Rad(double degrees) { return degrees * kPi / 180; }

// A small water bead whose radial highlight starts 0.3 r up and left of the centre, so it reads as
// lit from the upper left; alpha scales both stops, and the outer stop gets 80 % of it.
void Droplet(cairo_t* cr, double x, double y, double r, double alpha)
{
    cairo_new_path(cr);
    cairo_arc(cr, x, y, r, 0, 2 * kPi);
    Pattern_t p = Radial(x - r * 0.3, y - r * 0.3, 0, x, y, r, {{0.0, Hex(0xffffff), alpha}, {1.0, Hex(0x4aa0d8), alpha * 0.8}});
    FillPattern(cr, p);
}

} // namespace

void PaintDrop(Canvas_t& canvas)
{
    // Hangs from the point the picture grows from (a quarter down from the top), round at the foot.
    cairo_t* cr = canvas.Design(64.0, 64.0);
    // The tip sits at (32, 12) and the round foot is a circle of radius 13 centred at y = 52 - 13
    // = 39, so the lowest point touches y = 52.
    const double x = 32, top = 12, bottom = 52, r = 13;
    cairo_new_path(cr);
    cairo_move_to(cr, x, top);
    cairo_curve_to(cr, x + 4, top + 12, x + r, bottom - r * 1.4, x + r, bottom - r);
    // From angle 0 to kPi with y pointing down, the arc runs through the bottom of the circle,
    // which closes the right flank into the left one.
    cairo_arc(cr, x, bottom - r, r, 0, kPi);
    cairo_curve_to(cr, x - r, bottom - r * 1.4, x - 4, top + 12, x, top);
    cairo_close_path(cr);
    // The gradient centre is placed 4 units up and left of the foot's centre, so the pale stop
    // falls on the upper left of the bulb.
    Pattern_t body = Radial(x - 4, bottom - r - 4, 1, x, bottom - r, r * 1.6,
                            {{0.0, Hex(0xe8f8ff), 0.95}, {0.5, Hex(0x7ac8f0), 0.85}, {1.0, Hex(0x1e6aa8), 0.9}});
    // The true argument keeps the path after the fill so the outline below can stroke the same
    // shape.
    FillPattern(cr, body, true);
    cairo_set_line_width(cr, 1.2);
    SetColour(cr, Hex(0x104a80), 0.8);
    cairo_stroke(cr);
    Highlight(cr, x - 5, bottom - r - 3, 3, 5, 0.85);
}

void PaintSplash(Canvas_t& canvas, bool second)
{
    // The water line lies at about two thirds of the height.
    cairo_t* cr = canvas.Design(256.0, 128.0);
    // cx is the horizontal centre of the 256-unit design space and wy is the water line, 86 of 128
    // units down.
    const double cx = 128, wy = 86;
    // Each variant uses its own fixed seed, 41 or 43.
    Random_t rnd(second ? 43 : 41);
    // Ripple rings on the water.
    for (int i = 0; i < (second ? 3 : 2); ++i) {
        // Rings widen by 22 units each: the first splash has rx 34 and 56, the second 60, 82 and
        // 104; ry stays at 22 % of rx so the rings lie flat.
        const double rx = (second ? 60 : 34) + i * 22, ry = rx * 0.22;
        cairo_new_path(cr);
        EllipsePath(cr, cx, wy + 6, rx, ry);
        cairo_set_line_width(cr, 3 - i * 0.7);
        SetColour(cr, {1, 1, 1}, 0.7 - i * 0.18);
        cairo_stroke(cr);
    }
    // The crown: a ring of rising sheets and droplets.
    const int spikes = second ? 7 : 9;
    for (int i = 0; i < spikes; ++i) {
        // Angles run from 0.08 pi to 0.92 pi, avoiding the horizontal ends; since bx subtracts
        // cos(a) times spread, i = 0 lands left of centre and the last spike lands right of it.
        const double a = kPi * (0.08 + 0.84 * i / (spikes - 1));
        const double spread = second ? 70 : 40;
        // Spikes are tallest in the middle, where sin(a) is 1: for the first splash that gives 46
        // times a random 0.8 to 1.1; near the ends the factor drops to about 0.6 + 0.4 * 0.25.
        const double bx = cx - std::cos(a) * spread, height = (second ? 22 : 46) * (0.6 + 0.4 * std::sin(a)) * rnd.Range(0.8, 1.1);
        cairo_new_path(cr);
        cairo_move_to(cr, bx - 6, wy + 4);
        // The tip is pushed outward by cos(a) * 10, so each sheet leans away from the centre like
        // a crown.
        cairo_curve_to(cr, bx - 4, wy - height * 0.5, bx - std::cos(a) * 8 - 2, wy - height, bx - std::cos(a) * 10, wy - height);
        cairo_curve_to(cr, bx - std::cos(a) * 8 + 2, wy - height, bx + 4, wy - height * 0.5, bx + 6, wy + 4);
        cairo_close_path(cr);
        Pattern_t sheet = Linear(0, wy - height, 0, wy + 4, {{0.0, Hex(0xffffff), 0.95}, {1.0, Hex(0x8ad0f0), 0.6}});
        FillPattern(cr, sheet);
        // A droplet flies off beyond each sheet's tip, 6 to 16 units above it.
        Droplet(cr, bx - std::cos(a) * 14, wy - height - rnd.Range(6, 16), rnd.Range(2.5, 4.5), 0.9);
    }
    cairo_new_path(cr);
    // A bright foam patch over the spike bases, wider for the second splash.
    EllipsePath(cr, cx, wy + 4, second ? 56 : 36, second ? 9 : 7);
    SetColour(cr, Hex(0xe8f8ff), 0.7);
    cairo_fill(cr);
}

void PaintSteam(Canvas_t& canvas, int frame)
{
    // Soft plumes rising from the basin's floor (lower middle of the picture), drifting and fading
    // as they climb; each frame moves the billows a step upward.
    const int w = canvas.Width(), h = canvas.Height();
    // Draws straight into a pixel buffer sized to the canvas, not into a design space. cairo
    // requires the flush before touching the data and the mark_dirty after writing it.
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    cairo_surface_flush(s);
    unsigned char* data = cairo_image_surface_get_data(s);
    const int stride = cairo_image_surface_get_stride(s);
    // Each plume is {horizontal vent position, vertical vent position}, both as fractions of the
    // picture; the plume rises from its vent toward v = 0.
    const double plumes[][2] = {{0.30, 0.70}, {0.52, 0.62}, {0.70, 0.74}, {0.42, 0.82}};
    for (int y = 0; y < h; ++y) {
        // Rows are addressed through the stride, which may exceed 4 * w; each 32-bit word is one
        // premultiplied ARGB pixel.
        auto* row = reinterpret_cast<std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
        const double v = static_cast<double>(y) / h;
        for (int x = 0; x < w; ++x) {
            const double u = static_cast<double>(x) / w;
            double density = 0;
            for (const auto& p : plumes) {
                // A plume contributes nothing below its vent.
                if (v > p[1])
                    continue;
                const double rise = (p[1] - v) / p[1];  // 0 at the vent, 1 at the top
                const double sway = 0.05 * std::sin(rise * 7 + p[0] * 20) + 0.06 * rise;
                // Example for the plume at {0.30, 0.70} on row v = 0.35: rise is 0.5, width is
                // 0.12, and fade is min(1, 4.2) * 0.5 * 0.85 = 0.425.
                const double width = 0.04 + 0.16 * rise;
                const double dx = (u - p[0] - sway) / width;
                // The first factor ramps the plume in over the first twelfth of the picture's
                // height above the vent; the (1 - rise) factor fades it to nothing at the top.
                const double fade = std::min(1.0, (p[1] - v) * 12) * (1 - rise) * (1 - rise * 0.3);
                density += std::exp(-dx * dx) * fade;
            }
            // The noise is sampled 14 rows further down for each frame, so the billow pattern
            // climbs 14 pixels from one frame to the next.
            const double billow = Fbm(x, y + frame * 14.0, 26, 4, 91u);
            // Subtracting 0.05 clears faint haze to full transparency, and the cap keeps even
            // dense steam at most 62 % opaque.
            const double a = std::clamp(density * (0.4 + 0.9 * billow) - 0.05, 0.0, 0.62);
            const auto av = static_cast<std::uint32_t>(std::lround(a * 255));
            const std::uint32_t c = static_cast<std::uint32_t>(std::lround(a * 250));  // premultiplied near-white
            // Blue may run up to 3 levels above red and green for a faint cool tint, but it never
            // exceeds alpha, which premultiplied pixels need. For example, a = 0.62 gives alpha
            // 158, red and green 155, and blue min(158, 158).
            row[x] = (av << 24) | (c << 16) | (c << 8) | std::min<std::uint32_t>(av, c + 3);
        }
    }
    cairo_surface_mark_dirty(s);
    // The canvas's context keeps its own reference to the surface as the source, so releasing this
    // one after the paint is fine.
    cairo_set_source_surface(canvas.Cr(), s, 0, 0);
    cairo_paint(canvas.Cr());
    cairo_surface_destroy(s);
}

namespace {

// One camel frame: neck turn and tail sway in degrees, and whether the mouth is drawn open.
struct CamelPose_t {
    double neck;   // degrees; negative raises the head
    bool jawOpen;
    double tail;   // degrees of sway
};

// Indexed by frame 0 to 7; the neck swings from raised (-48) down to 60 and back, with the jaw
// open in frames 4 and 5.
constexpr std::array<CamelPose_t, 8> kCamelPoses = {{
    {-48, false, 0}, {-8, false, 4}, {28, false, 8}, {56, false, 4},
    {60, true, 0}, {-22, true, -4}, {-24, false, -6}, {-38, false, -2},
}};

void CamelLeg(cairo_t* cr, double x, double top, double bottom, double lean, Rgb_t colour)
{
    // The knee sits 55 % of the way down. The hoof is shifted by the full lean and the knee by
    // half of it, so the leg bends in a straight slant.
    const double knee = top + (bottom - top) * 0.55;
    cairo_new_path(cr);
    cairo_move_to(cr, x - 4, top);
    cairo_line_to(cr, x + 4, top);
    cairo_line_to(cr, x + 2.4 + lean * 0.5, knee);
    cairo_line_to(cr, x + 2 + lean, bottom - 2);
    cairo_line_to(cr, x + 4.5 + lean, bottom);
    cairo_line_to(cr, x - 3.5 + lean, bottom);
    cairo_line_to(cr, x - 2 + lean, bottom - 2);
    cairo_line_to(cr, x - 2.4 + lean * 0.5, knee);
    cairo_close_path(cr);
    FillAndOutline(cr, colour, Hex(0x4a2e14), 0.9);
    cairo_new_path(cr);
    EllipsePath(cr, x + lean * 0.5, knee, 3.2, 2.6);
    SetColour(cr, Shade(colour, -0.15));
    cairo_fill(cr);
}

} // namespace

void PaintCamel(Canvas_t& canvas, int frame)
{
    // A caravan camel on the dune's crest, facing right; its feet stand near the picture's foot.
    cairo_t* cr = canvas.Design(128.0, 128.0);
    // Frames outside 0 to 7 are clamped, so they repeat the first or the last pose rather than
    // read past the table.
    const CamelPose_t& pose = kCamelPoses[static_cast<std::size_t>(std::clamp(frame, 0, 7))];
    const Rgb_t hide = Hex(0xc8965a), hideDark = Hex(0x9a6a38);
    const double ground = 114;
    // Shadow.
    cairo_new_path(cr);
    EllipsePath(cr, 62, ground + 1, 38, 4);
    SetColour(cr, {0, 0, 0}, 0.25);
    cairo_fill(cr);
    // Far legs, darker.
    CamelLeg(cr, 44, 66, ground - 1, -2, hideDark);
    CamelLeg(cr, 80, 66, ground - 1, 2, hideDark);
    // Tail.
    cairo_save(cr);
    // The tail hangs from the rump at (30, 58) and sways about that point by pose.tail.
    cairo_translate(cr, 30, 58);
    cairo_rotate(cr, Rad(pose.tail));
    cairo_new_path(cr);
    cairo_move_to(cr, 0, 0);
    cairo_curve_to(cr, -5, 6, -5, 14, -3, 22);
    cairo_set_line_width(cr, 2.4);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    SetColour(cr, hideDark);
    cairo_stroke(cr);
    cairo_restore(cr);
    // Body with its hump.
    cairo_new_path(cr);
    cairo_move_to(cr, 30, 60);
    cairo_curve_to(cr, 30, 48, 38, 44, 44, 42);
    cairo_curve_to(cr, 48, 26, 66, 26, 70, 42);
    cairo_curve_to(cr, 78, 44, 86, 48, 88, 56);
    cairo_curve_to(cr, 90, 66, 84, 74, 74, 76);
    cairo_line_to(cr, 40, 76);
    cairo_curve_to(cr, 32, 74, 30, 68, 30, 60);
    cairo_close_path(cr);
    // Lit from above: the top of the hump is lightened by 25 % and the belly darkens.
    Pattern_t body = Linear(0, 28, 0, 78, {{0.0, Shade(hide, 0.25)}, {0.6, hide}, {1.0, hideDark}});
    FillPattern(cr, body, true);
    cairo_set_line_width(cr, 1.1);
    SetColour(cr, Hex(0x4a2e14));
    cairo_stroke(cr);
    // Saddle cloth and bags of the caravan.
    cairo_new_path(cr);
    cairo_move_to(cr, 46, 42);
    cairo_curve_to(cr, 52, 34, 64, 34, 70, 42);
    cairo_line_to(cr, 72, 60);
    cairo_line_to(cr, 44, 60);
    cairo_close_path(cr);
    FillAndOutline(cr, Hex(0xa02838), Hex(0x4a0a14), 1);
    // Seven gold tassels at x = 47, 51, ..., 67 along the saddle cloth's hem.
    for (double x = 47; x < 71; x += 4) {
        Dot(cr, x, 61, 1.4, Hex(0xffcc4d));
    }
    cairo_new_path(cr);
    RoundedRectPath(cr, 50, 50, 14, 16, 3);
    FillAndOutline(cr, Hex(0x7a5a30), Hex(0x3a2410), 0.9);
    // Near legs.
    CamelLeg(cr, 38, 68, ground, 2, hide);
    CamelLeg(cr, 74, 68, ground, -2, hide);
    // Neck and head, turned about the shoulder.
    cairo_save(cr);
    // The neck pivots about the shoulder at (82, 54).
    cairo_translate(cr, 82, 54);
    cairo_rotate(cr, Rad(pose.neck));
    cairo_new_path(cr);
    cairo_move_to(cr, -4, -6);
    cairo_curve_to(cr, 10, -10, 18, -12, 28, -4);
    cairo_line_to(cr, 30, 4);
    cairo_curve_to(cr, 20, 0, 10, 6, 0, 10);
    cairo_close_path(cr);
    Pattern_t neck = Linear(0, -10, 0, 10, {{0.0, Shade(hide, 0.2)}, {1.0, hideDark}});
    FillPattern(cr, neck, true);
    cairo_set_line_width(cr, 1.1);
    SetColour(cr, Hex(0x4a2e14));
    cairo_stroke(cr);
    // Head at the neck's end, kept upright-ish against the turn.
    cairo_translate(cr, 29, 0);
    // Cancels 55 % of the neck's turn and adds 12 degrees, so the head's net angle is 0.45 * neck
    // + 12: for neck -48 that is about -9.6 degrees, and for neck 60 it is 39 degrees.
    cairo_rotate(cr, -Rad(pose.neck) * 0.55 + Rad(12));
    cairo_new_path(cr);
    cairo_move_to(cr, -4, -6);
    cairo_curve_to(cr, 4, -9, 14, -7, 17, -2);
    // With the jaw open the chin's control point and end rise by one or two units, leaving a gap
    // that the mouth line below fills.
    cairo_curve_to(cr, 19, 1, 18, pose.jawOpen ? 3 : 4, 15, pose.jawOpen ? 3 : 5);
    cairo_line_to(cr, 4, 6);
    cairo_curve_to(cr, -2, 6, -5, 2, -4, -6);
    cairo_close_path(cr);
    Pattern_t head = Linear(0, -9, 0, 6, {{0.0, Shade(hide, 0.3)}, {1.0, hideDark}});
    FillPattern(cr, head, true);
    cairo_set_line_width(cr, 1);
    SetColour(cr, Hex(0x4a2e14));
    cairo_stroke(cr);
    if (pose.jawOpen) {
        cairo_new_path(cr);
        cairo_move_to(cr, 6, 6);
        cairo_curve_to(cr, 10, 9, 14, 8, 16, 6);
        cairo_set_line_width(cr, 2);
        SetColour(cr, hideDark);
        cairo_stroke(cr);
    }
    Dot(cr, 6, -3, 1.4, Hex(0x1a0e06));
    cairo_new_path(cr);
    EllipsePath(cr, -1, -7, 2, 3.5);
    SetColour(cr, hideDark);
    cairo_fill(cr);
    // Restores the transform saved before the neck, undoing both rotations.
    cairo_restore(cr);
}

void PaintFish(Canvas_t& canvas)
{
    // The silver fish of the lake. Faces right: the leap turns it nose up, level at the top,
    // nose down at the far side.
    cairo_t* cr = canvas.Design(128.0, 64.0);
    const Rgb_t scale = Hex(0x8aa0c8), belly = Hex(0xf4f8ff);
    const Rgb_t fin = Hex(0x6a84b8), line = Hex(0x1e2a48);
    // Tail.
    cairo_new_path(cr);
    cairo_move_to(cr, 30, 32);
    cairo_curve_to(cr, 20, 20, 12, 12, 6, 10);
    cairo_curve_to(cr, 12, 24, 12, 40, 6, 54);
    cairo_curve_to(cr, 12, 52, 20, 44, 30, 32);
    cairo_close_path(cr);
    FillAndOutline(cr, fin, line, 1.2);
    // Fins.
    cairo_new_path(cr);
    cairo_move_to(cr, 58, 16);
    cairo_curve_to(cr, 62, 6, 74, 6, 80, 14);
    cairo_close_path(cr);
    SetColour(cr, fin);
    cairo_fill(cr);
    // Body.
    auto bodyPath = [&] {
        cairo_new_path(cr);
        cairo_move_to(cr, 28, 32);
        cairo_curve_to(cr, 40, 14, 80, 10, 112, 26);
        cairo_curve_to(cr, 120, 30, 120, 36, 112, 40);
        cairo_curve_to(cr, 80, 54, 40, 50, 28, 32);
        cairo_close_path(cr);
    };
    bodyPath();
    Pattern_t body = Linear(0, 14, 0, 50, {{0.0, Shade(scale, -0.2)}, {0.45, scale}, {0.75, belly}, {1.0, Shade(belly, -0.1)}});
    FillPattern(cr, body, true);
    cairo_set_line_width(cr, 1.3);
    SetColour(cr, line);
    cairo_stroke(cr);
    // Scales.
    cairo_save(cr);
    bodyPath();
    cairo_clip(cr);
    for (double x = 40; x < 100; x += 8)
        for (double y = 20; y < 46; y += 7) {
            cairo_new_path(cr);
            // The rows fall at y = 20, 27, 34 and 41; the odd ones (27, 41) shift 4 units right,
            // staggering the scales like brickwork. Each scale is the right half of a circle,
            // bulging toward the head.
            cairo_arc(cr, x + (static_cast<int>(y) % 2 ? 4 : 0), y, 4, -kPi / 2, kPi / 2);
            cairo_set_line_width(cr, 0.8);
            SetColour(cr, line, 0.3);
            cairo_stroke(cr);
        }
    cairo_restore(cr);
    // Gill, eye, shine.
    cairo_new_path(cr);
    cairo_move_to(cr, 96, 24);
    cairo_curve_to(cr, 92, 30, 92, 36, 96, 42);
    cairo_set_line_width(cr, 1.2);
    SetColour(cr, line, 0.6);
    cairo_stroke(cr);
    Dot(cr, 106, 29, 3.2, {1, 1, 1});
    Dot(cr, 107, 29, 1.8, Hex(0x100804));
    Highlight(cr, 74, 22, 18, 3, 0.4);
}

void PaintFigure(Canvas_t& canvas, int frame)
{
    // The lamp-keeper on her hill: a cloaked figure with a lantern, feet at the picture's foot.
    cairo_t* cr = canvas.Design(64.0, 64.0);
    const double x = 26, feet = 62;
    const Rgb_t cloak = Hex(0x2c3a78), cloakDark = Hex(0x161c40);
    // Lantern arm angle by frame: down at the side, half raised, held high, or down while the
    // other hand waves.
    const double lanternAngle[4] = {100, 30, -30, 100};
    const double armLength = 17;
    const double sx = x + 6, sy = feet - 38;  // shoulder
    const double a = Rad(lanternAngle[std::clamp(frame, 0, 3)] - 90);
    // Example for frame 2 (-30 degrees): sx = 32 and sy = 24 give hx = 32 - 5.1 + 4 = 30.9 and hy
    // = 24 - 14.7 = 9.3. For frame 0 (100 degrees) the hand is at about (46.1, 27.0).
    const double hx = sx + std::sin(Rad(lanternAngle[std::clamp(frame, 0, 3)])) * armLength * 0.6 + 4;
    const double hy = sy - std::cos(Rad(lanternAngle[std::clamp(frame, 0, 3)])) * armLength;
    (void)a;
    cairo_new_path(cr);
    EllipsePath(cr, x, feet - 1, 14, 2.5);
    SetColour(cr, {0, 0, 0}, 0.3);
    cairo_fill(cr);
    // Cloak.
    cairo_new_path(cr);
    cairo_move_to(cr, x - 4, sy - 6);
    cairo_curve_to(cr, x - 12, sy + 10, x - 14, feet - 10, x - 15, feet);
    cairo_line_to(cr, x + 13, feet);
    cairo_curve_to(cr, x + 12, feet - 12, x + 10, sy + 8, x + 5, sy - 6);
    cairo_close_path(cr);
    Pattern_t c = Linear(x - 15, 0, x + 13, 0, {{0.0, cloakDark}, {0.6, cloak}, {1.0, Shade(cloak, 0.25)}});
    FillPattern(cr, c, true);
    cairo_set_line_width(cr, 1);
    SetColour(cr, Hex(0x0a0c20));
    cairo_stroke(cr);
    // Hood and face.
    cairo_new_path(cr);
    cairo_arc(cr, x, sy - 10, 7.5, 0, 2 * kPi);
    SetColour(cr, cloak);
    cairo_fill_preserve(cr);
    SetColour(cr, Hex(0x0a0c20));
    cairo_stroke(cr);
    cairo_new_path(cr);
    EllipsePath(cr, x + 2.2, sy - 9.5, 4, 4.6);
    SetColour(cr, Hex(0xf0c8a0));
    cairo_fill(cr);
    Dot(cr, x + 3.6, sy - 10.5, 0.8, Hex(0x2a1808));
    // Waving hand in the fourth pose.
    if (frame == 3) {
        cairo_new_path(cr);
        cairo_move_to(cr, x - 4, sy);
        cairo_line_to(cr, x - 12, sy - 14);
        cairo_set_line_width(cr, 3.5);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        SetColour(cr, cloak);
        cairo_stroke(cr);
        Dot(cr, x - 12.5, sy - 16, 2.4, Hex(0xf0c8a0));
    }
    // Lantern arm and lantern.
    cairo_new_path(cr);
    cairo_move_to(cr, sx, sy);
    cairo_line_to(cr, hx, hy);
    cairo_set_line_width(cr, 3.5);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    SetColour(cr, cloak);
    cairo_stroke(cr);
    // The lantern hangs 7 units below the hand and 1 to the right, on a short cord drawn next.
    const double lx = hx + 1, ly = hy + 7;
    Glow(cr, lx, ly, 14, Hex(0xffd060), 0.7);
    cairo_new_path(cr);
    cairo_move_to(cr, hx, hy);
    cairo_line_to(cr, lx, ly - 4);
    cairo_set_line_width(cr, 1);
    SetColour(cr, Hex(0x3a2a10));
    cairo_stroke(cr);
    cairo_new_path(cr);
    RoundedRectPath(cr, lx - 3.5, ly - 4, 7, 9, 1.5);
    FillAndOutline(cr, Hex(0xfff0a0), Hex(0x5a3a10), 1);
}

void PaintGlint(Canvas_t& canvas)
{
    cairo_t* cr = canvas.Design(128.0, 64.0);
    const double cx = 64, cy = 32;
    Glow(cr, cx, cy, 26, Hex(0xfff0b0), 0.7);
    // Two crossed rays: a long horizontal one (half-length 62) and a short vertical one (26,
    // turned by kPi/2). Each is transparent at its tips and opaque white at its centre.
    for (int k = 0; k < 2; ++k) {
        const double len = k == 0 ? 62 : 26, w = k == 0 ? 3.5 : 2.5;
        cairo_save(cr);
        cairo_translate(cr, cx, cy);
        if (k == 1)
            cairo_rotate(cr, kPi / 2);
        cairo_new_path(cr);
        cairo_move_to(cr, -len, 0);
        cairo_curve_to(cr, -len * 0.4, -w * 0.3, -len * 0.1, -w, 0, -w);
        cairo_curve_to(cr, len * 0.1, -w, len * 0.4, -w * 0.3, len, 0);
        cairo_curve_to(cr, len * 0.4, w * 0.3, len * 0.1, w, 0, w);
        cairo_curve_to(cr, -len * 0.1, w, -len * 0.4, w * 0.3, -len, 0);
        cairo_close_path(cr);
        Pattern_t ray = Linear(-len, 0, len, 0, {{0.0, Hex(0xffe080), 0.0}, {0.5, {1, 1, 1}, 1.0}, {1.0, Hex(0xffe080), 0.0}});
        FillPattern(cr, ray);
        cairo_restore(cr);
    }
    // A small bright core drawn last, over the crossing.
    Glow(cr, cx, cy, 7, {1, 1, 1}, 1.0);
}

void PaintTrackPoint(Canvas_t& canvas, bool reached)
{
    // A glossy marble on the route: lit amber where the journey has been, cool blue ahead.
    cairo_t* cr = canvas.Design(128.0, 128.0);
    const double cx = 64, cy = 60, r = 44;
    cairo_new_path(cr);
    // The shadow is an ellipse offset down and right, so it falls just under the marble.
    EllipsePath(cr, cx + 6, cy + r + 6, r * 0.85, r * 0.22);
    SetColour(cr, {0, 0, 0}, 0.35);
    cairo_fill(cr);
    // Only reached points get the amber halo, drawn before the ball so it shows around its rim.
    if (reached)
        Glow(cr, cx, cy, r * 1.4, Hex(0xffb040), 0.5);
    cairo_new_path(cr);
    cairo_arc(cr, cx, cy, r, 0, 2 * kPi);
    const Rgb_t light = reached ? Hex(0xfff2b0) : Hex(0xc8dcff);
    const Rgb_t mid = reached ? Hex(0xf09020) : Hex(0x4a6ab8);
    const Rgb_t dark = reached ? Hex(0x7a2a06) : Hex(0x141e48);
    Pattern_t ball = Radial(cx - r * 0.35, cy - r * 0.4, r * 0.05, cx, cy, r, {{0.0, light}, {0.45, mid}, {1.0, dark}});
    FillPattern(cr, ball, true);
    cairo_set_line_width(cr, 4);
    SetColour(cr, reached ? Hex(0x4a1a04) : Hex(0x0a1030));
    cairo_stroke(cr);
    // A star engraved on the reached ones, a ring on those ahead.
    cairo_new_path(cr);
    // The same new path becomes a filled star for reached points or a stroked ring for those
    // ahead.
    if (reached)
        StarPath(cr, cx, cy + 2, r * 0.5, r * 0.22, 5, -kPi / 2);
    else
        cairo_arc(cr, cx, cy + 2, r * 0.42, 0, 2 * kPi);
    if (reached) {
        SetColour(cr, Hex(0xfffbe0), 0.85);
        cairo_fill(cr);
    } else {
        cairo_set_line_width(cr, 5);
        SetColour(cr, Hex(0xa8c0f0), 0.6);
        cairo_stroke(cr);
    }
    Highlight(cr, cx - r * 0.3, cy - r * 0.5, r * 0.35, r * 0.18, 0.7);
}

void PaintMapButton(Canvas_t& canvas, int kind)
{
    // Any kind other than 71 or 73 gets the "Story" caption.
    const char* text = kind == 71 ? "Main Menu" : (kind == 73 ? "Trophies" : "Story");
    LetteredButton(canvas.Cr(), canvas.Width(), canvas.Height(), text);
}

namespace {

void Medallion(cairo_t* cr, double cx, double cy, double r)
{
    // The shadow is a soft copy of the disc, offset 4 right and 6 down.
    SoftShadow(cr, [&](cairo_t* m) { cairo_arc(m, cx, cy, r, 0, 2 * kPi); cairo_fill(m); }, 4, 6, 10, {0, 0, 0}, 0.6);
    // Compass points behind the disc.
    cairo_new_path(cr);
    // Layered from the back: an eight-pointed gold star reaching 1.12 r, a gold disc of 0.86 r,
    // then a dark blue disc of 0.74 r with a thin gold edge.
    StarPath(cr, cx, cy, r * 1.12, r * 0.5, 8, -kPi / 2);
    GoldAndOutline(cr, cx - r, cy - r, cx + r, cy + r, Hex(0x3a2206), 2);
    cairo_new_path(cr);
    cairo_arc(cr, cx, cy, r * 0.86, 0, 2 * kPi);
    GoldAndOutline(cr, cx - r, cy - r, cx + r, cy + r, Hex(0x3a2206), 2);
    cairo_new_path(cr);
    cairo_arc(cr, cx, cy, r * 0.74, 0, 2 * kPi);
    Pattern_t inner = Radial(cx - r * 0.2, cy - r * 0.3, r * 0.05, cx, cy, r * 0.74,
                             {{0.0, Hex(0x5a68c8)}, {0.6, Hex(0x262c6a)}, {1.0, Hex(0x10123a)}});
    FillPattern(cr, inner, true);
    cairo_set_line_width(cr, 1.5);
    SetColour(cr, Hex(0xffd870), 0.7);
    cairo_stroke(cr);
}

} // namespace

void PaintStart(Canvas_t& canvas)
{
    // Only the upper right of the picture is on the screen (its quad runs past the left and the
    // bottom edges), so the medallion sits there.
    cairo_t* cr = canvas.Design(256.0, 256.0);
    const double cx = 136, cy = 108, r = 88;
    Medallion(cr, cx, cy, r);
    // The gems are spaced evenly on a circle of 0.6 r, the first straight above the centre.
    for (int k = 0; k < kGemColours; ++k) {
        const double a = -kPi / 2 + 2 * kPi * k / kGemColours;
        DrawStone(cr, k, cx + r * 0.6 * std::cos(a), cy + r * 0.6 * std::sin(a), 22);
    }
    Font_t font{kSerif, true, 0, 2};
    // The font size is fitted to a box r * 1.05 wide and r * 0.26 tall.
    font.size = FitFontSize(cr, "START", font, r * 1.05, r * 0.26);
    // Offset by half the cap height so the capitals straddle the medallion's centre.
    DrawLettering(cr, "START", font, cx, cy + CapHeight(cr, font) / 2, GoldLetters());
}

void PaintJourneyComplete(Canvas_t& canvas)
{
    cairo_t* cr = canvas.Design(256.0, 256.0);
    const double cx = 128, cy = 128, r = 100;
    // Each wedge spans pi/16, half of its 2 pi/16 spacing, so rays and gaps alternate evenly.
    // Radius 127 keeps them inside the 256-unit picture around its centre at 128.
    for (int i = 0; i < 16; ++i) {
        const double a0 = 2 * kPi * i / 16, a1 = a0 + kPi / 16;
        cairo_new_path(cr);
        cairo_move_to(cr, cx, cy);
        cairo_arc(cr, cx, cy, 127, a0, a1);
        cairo_close_path(cr);
        Pattern_t ray = Radial(cx, cy, r * 0.5, cx, cy, 127, {{0.0, Hex(0xffe080), 0.8}, {1.0, Hex(0xffb020), 0.0}});
        FillPattern(cr, ray);
    }
    Medallion(cr, cx, cy, r);
    // Laurel of the five gems round the top and the lamp in the middle.
    for (int k = 0; k < kGemColours; ++k) {
        // The gems fan across the top over 0.8 pi: with five colours they fall at -0.9, -0.7,
        // -0.5, -0.3 and -0.1 pi.
        const double a = -kPi * 0.9 + kPi * 0.8 * k / (kGemColours - 1);
        DrawStone(cr, k, cx + r * 0.6 * std::cos(a), cy + r * 0.6 * std::sin(a), 22);
    }
    Glow(cr, cx, cy + 4, 30, Hex(0xffd060), 0.8);
    cairo_new_path(cr);
    RoundedRectPath(cr, cx - 9, cy - 6, 18, 22, 3);
    FillAndOutline(cr, Hex(0xfff2b0), Hex(0x5a3a10), 2);
    Font_t font{kSerif, true, 0, 1};
    font.size = FitFontSize(cr, "JOURNEY", font, r * 1.1, r * 0.16);
    DrawLettering(cr, "JOURNEY", font, cx, cy + r * 0.42, GoldLetters());
    // The second word is refitted to a slightly smaller box and set lower, at 0.62 r below the
    // centre against the first word's 0.42 r.
    font.size = FitFontSize(cr, "COMPLETE", font, r * 1.0, r * 0.13);
    DrawLettering(cr, "COMPLETE", font, cx, cy + r * 0.62, GoldLetters());
}

} // namespace artgen
