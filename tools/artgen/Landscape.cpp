/*
 * Paints the valley picture on an 800 by 600 design canvas through cairo. PaintLandscape calls the
 * scene painters back to front, so later parts such as the village, trees, route and vignette lie
 * over earlier ones. Each painter switches on its living parts by stage: the cliff's water from
 * stage 1, the basin's terraces from 2, the oasis from 3, the lake from 4 and the lit lamp at 5.
 * Greenness tints the land, fields and trees by stage. Random placements come from Random_t and
 * noise with fixed seeds, and shapes are built with SmoothPath and BlobPath and then filled or
 * stroked with the Draw helpers.
 */
#include "tools/artgen/Landscape.h"

#include "tools/artgen/Draw.h"
#include "tools/artgen/MapTracks.h"
#include "tools/artgen/Noise.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace artgen {

namespace {

// A point in design coordinates, used as a control point for SmoothPath.
struct P_t {
    double x, y;
};

// A closed or open smooth curve through the points (Catmull-Rom turned into Bezier segments).
void SmoothPath(cairo_t* cr, const std::vector<P_t>& pts, bool closed)
{
    // With fewer than two points nothing is added to the path, not even a sub-path.
    const std::size_t n = pts.size();
    if (n < 2)
        return;
    // Maps any segment index to a point. Closed curves wrap with a double modulo, so negative
    // indices also work: with n 5, i -1 gives ((-1 % 5) + 5) % 5 = 4. Open curves clamp, so the
    // first and last segments use their own end point as the missing neighbour.
    auto at = [&](long i) -> const P_t& {
        if (closed)
            return pts[static_cast<std::size_t>((i % static_cast<long>(n) + static_cast<long>(n)) % static_cast<long>(n))];
        return pts[static_cast<std::size_t>(std::clamp(i, 0L, static_cast<long>(n) - 1))];
    };
    // A new sub-path keeps the curve from being joined to whatever current point the path already
    // has.
    cairo_new_sub_path(cr);
    cairo_move_to(cr, pts[0].x, pts[0].y);
    // A closed curve needs n segments, the last one running from pts[n-1] back to pts[0]; an open
    // curve needs n-1.
    const long segments = closed ? static_cast<long>(n) : static_cast<long>(n) - 1;
    for (long i = 0; i < segments; ++i) {
        const P_t &p0 = at(i - 1), &p1 = at(i), &p2 = at(i + 1), &p3 = at(i + 2);
        // Catmull-Rom to Bezier: the controls are p1 + (p2 - p0) / 6 and p2 - (p3 - p1) / 6, so
        // the curve passes through every point with its tangent parallel to the chord between the
        // point's neighbours. With p0 (0,0), p1 (6,0), p2 (12,6) and p3 (18,6), the controls are
        // (8,1) and (10,5).
        cairo_curve_to(cr, p1.x + (p2.x - p0.x) / 6, p1.y + (p2.y - p0.y) / 6, p2.x - (p3.x - p1.x) / 6,
                       p2.y - (p3.y - p1.y) / 6, p2.x, p2.y);
    }
    // The last curve already ends on pts[0], so closing adds no visible edge and only joins the
    // ends.
    if (closed)
        cairo_close_path(cr);
}

// An irregular round shape: an ellipse whose radius wanders by up to wobble.
void BlobPath(cairo_t* cr, double cx, double cy, double rx, double ry, double wobble, unsigned seed)
{
    std::vector<P_t> pts;
    const int n = 28;
    for (int i = 0; i < n; ++i) {
        const double a = 2 * kPi * i / n;
        // The noise is sampled on a circle of radius 1.6 about (5,5), so the first and last
        // samples are neighbours and the outline closes without a step. The same seed gives the
        // same wobble pattern, which is why the shore and water of the lake (seed 55) and the rim
        // and inside of the cliff pool (seed 95) stay evenly nested.
        const double k = 1.0 + wobble * (ValueNoise(std::cos(a) * 1.6 + 5, std::sin(a) * 1.6 + 5, seed) - 0.5) * 2;
        pts.push_back({cx + rx * k * std::cos(a), cy + ry * k * std::sin(a)});
    }
    SmoothPath(cr, pts, true);
}

// Paints grain over the whole canvas into a group, then lays the group down once at alpha, so the
// texture blends as a single layer.
void Grain(cairo_t* cr, Rgb_t dark, Rgb_t light, double scale, double alpha, unsigned seed, double stretch = 1.0)
{
    cairo_push_group(cr);
    PaintGrain(cr, 0, 0, 800, 600, {dark, light, scale, 4, 1.0, stretch, seed});
    cairo_pop_group_to_source(cr);
    cairo_paint_with_alpha(cr, alpha);
}

// How green the valley is at a stage: parched at the first, in full leaf at the last.
double Greenness(int stage) { return 0.12 + 0.176 * stage; }

// shade picks between the lighter and darker colour of each pair. The result is then moved toward
// green by Greenness: 0.12 of the way at stage 0 and 0.12 + 5 × 0.176 = 1.0 at stage 5.
Rgb_t Land(int stage, double shade)
{
    const Rgb_t dry = Mix(Hex(0xb89c62), Hex(0x8e7446), shade);
    const Rgb_t green = Mix(Hex(0x86aa52), Hex(0x4e7a32), shade);
    return Mix(dry, green, Greenness(stage));
}

void Ground(cairo_t* cr, int stage)
{
    cairo_rectangle(cr, 0, 0, 800, 600);
    // The land darkens from shade 0.1 at the top to 0.6 at the bottom.
    Pattern_t g = Linear(0, 0, 0, 600, {{0.0, Land(stage, 0.1)}, {0.5, Land(stage, 0.35)}, {1.0, Land(stage, 0.6)}});
    FillPattern(cr, g);
    // The grain runs between the darkest land colour and a lightened copy of the lightest one.
    Grain(cr, Land(stage, 1.0), Shade(Land(stage, 0.0), 0.25), 70, 0.45, 101);
}

void Mountains(cairo_t* cr)
{
    // The far range (layer 0) is drawn first and the nearer, lower range over it.
    for (int layer = 0; layer < 2; ++layer) {
        std::vector<P_t> ridge;
        for (int x = -20; x <= 820; x += 10) {
            // The 400 offset and the separate seed keep the two ridges from sharing a profile.
            const double n = Fbm(x + layer * 400, 0, 90, 3, 7u + static_cast<unsigned>(layer));
            // High noise gives a small y and so a taller peak. The near layer sits 16 lower: with
            // n 0.5, layer 0 gives 6 + 18 - 8 = 16 and layer 1 gives 32. The points run from -20
            // to 820 so the ridge overshoots both canvas edges.
            ridge.push_back({static_cast<double>(x), (layer ? 22.0 : 6.0) + 36 * (1 - n) - 8});
        }
        cairo_new_path(cr);
        // The filled shape runs along the ridge and then down to a flat foot at y 50 (far) or 70
        // (near).
        cairo_move_to(cr, -20, 0);
        for (const P_t& p : ridge)
            cairo_line_to(cr, p.x, p.y);
        cairo_line_to(cr, 820, layer ? 70 : 50);
        cairo_line_to(cr, -20, layer ? 70 : 50);
        cairo_close_path(cr);
        const Rgb_t rock = layer ? Hex(0x6e6a86) : Hex(0x9aa0c0);
        Pattern_t p = Linear(0, 0, 0, 70, {{0.0, Shade(rock, 0.15)}, {1.0, Shade(rock, -0.25)}});
        FillPattern(cr, p);
        // Snow on the far peaks.
        if (layer == 0) {
            // Only interior points are tested, since each needs a neighbour on both sides.
            for (std::size_t i = 1; i + 1 < ridge.size(); ++i) {
                const P_t& p1 = ridge[i];
                // A cap goes only on a strict local peak above y 14, so a flat top with an equal
                // neighbour gets none.
                if (p1.y < ridge[i - 1].y && p1.y < ridge[i + 1].y && p1.y < 14) {
                    cairo_new_path(cr);
                    cairo_move_to(cr, p1.x, p1.y);
                    cairo_line_to(cr, p1.x + 9, p1.y + 7);
                    cairo_line_to(cr, p1.x + 3, p1.y + 6);
                    cairo_line_to(cr, p1.x - 2, p1.y + 8);
                    cairo_line_to(cr, p1.x - 8, p1.y + 6);
                    cairo_close_path(cr);
                    SetColour(cr, Hex(0xf4f6ff), 0.85);
                    cairo_fill(cr);
                }
            }
        }
    }
    // Haze at the mountains' foot.
    cairo_rectangle(cr, 0, 30, 800, 50);
    // Clear at y 30 and 80 and most opaque (0.3) at y 55.
    Pattern_t haze = Linear(0, 30, 0, 80, {{0.0, Hex(0xe8e4d0), 0.0}, {0.5, Hex(0xe8e4d0), 0.3}, {1.0, Hex(0xe8e4d0), 0.0}});
    FillPattern(cr, haze);
}

// Adds a four-step random walk to the current path without stroking it, so the caller strokes all
// its cracks at once. Each step turns by up to 0.7 rad and moves 9 across and 6 down, flattening
// the cracks.
void Crack(cairo_t* cr, Random_t& rnd, double x, double y, int depth)
{
    double a = rnd.Range(0, 2 * kPi);
    cairo_move_to(cr, x, y);
    for (int i = 0; i < 4; ++i) {
        a += rnd.Range(-0.7, 0.7);
        x += std::cos(a) * 9;
        y += std::sin(a) * 6;
        cairo_line_to(cr, x, y);
        // Depth bounds the branching: depth 2 allows at most 1 + 4 + 16 walks.
        if (depth > 0 && rnd.Next() < 0.3) {
            cairo_save(cr);
            Crack(cr, rnd, x, y, depth - 1);
            cairo_restore(cr);
            // The branch leaves the current point at its own tip, and cairo_save does not keep the
            // current point, so this returns to the fork before the walk goes on.
            cairo_move_to(cr, x, y);
        }
    }
}

// The basin at the left: cracked mud in the dry year, hot mineral terraces once the springs
// return, and a lake when the water comes back.
void Basin(cairo_t* cr, int stage)
{
    // Every blob in the basin is placed around this centre, except the lake, which has its own.
    const double cx = 145, cy = 252;
    // Rim of rock.
    cairo_new_path(cr);
    // The outer rim, dark at its top and light at its bottom.
    BlobPath(cr, cx, cy, 148, 112, 0.08, 31);
    Pattern_t rim = Linear(0, cy - 112, 0, cy + 112, {{0.0, Hex(0x6e5e50)}, {0.5, Hex(0x9a8670)}, {1.0, Hex(0xc0ac8a)}});
    FillPattern(cr, rim);
    cairo_new_path(cr);
    // The floor sits 4 lower and is smaller than the rim. cairo_clip_preserve keeps this path for
    // the fill below and clips the cracks, terraces and lake to the floor until the restore at the
    // end of Basin.
    BlobPath(cr, cx, cy + 4, 136, 100, 0.07, 32);
    cairo_save(cr);
    cairo_clip_preserve(cr);
    if (stage < 2) {
        Pattern_t mud = Linear(0, cy - 100, 0, cy + 100, {{0.0, Hex(0x9a8160)}, {1.0, Hex(0xc8b088)}});
        FillPattern(cr, mud);
        // All 26 cracks, each with up to two levels of branches, go into one path and are stroked
        // once below.
        Random_t rnd(5);
        for (int i = 0; i < 26; ++i)
            Crack(cr, rnd, rnd.Range(cx - 120, cx + 120), rnd.Range(cy - 80, cy + 90), 2);
        cairo_set_line_width(cr, 1.1);
        SetColour(cr, Hex(0x5a4630), 0.6);
        cairo_stroke(cr);
    } else {
        Pattern_t stone = Linear(0, cy - 100, 0, cy + 100, {{0.0, Hex(0xcbb894)}, {1.0, Hex(0xeadcb8)}});
        FillPattern(cr, stone);
        // Terraces stepping down to the basin's floor, with warm pools and orange mineral runs.
        Random_t rnd(9);
        for (int k = 0; k < 6; ++k) {
            // Each ring is 16 narrower, 13 shorter and 4 lower than the last; the innermost (k 5)
            // is 44 by 23, centred at cy + 30.
            const double ry = 88 - k * 13, rx = 124 - k * 16;
            cairo_new_path(cr);
            BlobPath(cr, cx + 4, cy + 10 + k * 4, rx, ry, 0.05, 40u + static_cast<unsigned>(k));
            cairo_set_line_width(cr, 2.2);
            SetColour(cr, Hex(0xfff8e6), 0.8);
            // The same path is stroked twice, wide and pale then thin and dark, giving a light lip
            // with a dark edge.
            cairo_stroke_preserve(cr);
            cairo_set_line_width(cr, 1);
            SetColour(cr, Hex(0xa08050), 0.5);
            cairo_stroke(cr);
        }
        for (int i = 0; i < 14; ++i) {
            // All the pools draw from one generator in a fixed order, so adding or reordering a
            // Range call moves every later pool and run.
            const double px = rnd.Range(cx - 100, cx + 100), py = rnd.Range(cy - 60, cy + 80);
            cairo_new_path(cr);
            EllipsePath(cr, px, py, rnd.Range(7, 15), rnd.Range(3, 6));
            // The gradient radius is a fixed 14, while the pool's x radius is between 7 and 15.
            Pattern_t pool = Radial(px, py, 0, px, py, 14, {{0.0, Hex(0x9af0f0)}, {1.0, Hex(0x2fa8b8)}});
            FillPattern(cr, pool);
            cairo_new_path(cr);
            cairo_move_to(cr, px + rnd.Range(-6, 6), py + 4);
            cairo_curve_to(cr, px, py + 10, px + rnd.Range(-8, 8), py + 16, px + rnd.Range(-10, 10), py + 22);
            cairo_set_line_width(cr, 2);
            SetColour(cr, Hex(0xd07a30), 0.45);
            cairo_stroke(cr);
        }
    }
    if (stage >= 4) {
        // The lake: it fills the basin's floor and wholly covers the water window over the fish.
        cairo_new_path(cr);
        // The sand shore and the water use the same seed with slightly smaller radii, so the shore
        // shows as an even band round the water.
        BlobPath(cr, 135, 270, 134, 86, 0.04, 55);
        SetColour(cr, Hex(0xe0d0a0));
        cairo_fill(cr);
        cairo_new_path(cr);
        BlobPath(cr, 135, 270, 128, 81, 0.035, 55);
        Pattern_t water = Linear(0, 190, 0, 350, {{0.0, Hex(0x6cc0e0)}, {0.4, Hex(0x3d8fc0)}, {1.0, Hex(0x25608e)}});
        FillPattern(cr, water, true);
        cairo_save(cr);
        // Clips to the water path that is still current after the fill, so the glints and the
        // shine stay on the water.
        cairo_clip(cr);
        Random_t rnd(13);
        for (int i = 0; i < 30; ++i) {
            const double x = rnd.Range(20, 260), y = rnd.Range(195, 345);
            cairo_new_path(cr);
            cairo_move_to(cr, x, y);
            cairo_line_to(cr, x + rnd.Range(8, 26), y);
            cairo_set_line_width(cr, 1.3);
            // Thirty short horizontal glints, each with its own random alpha.
            SetColour(cr, Hex(0xe8fbff), rnd.Range(0.2, 0.5));
            cairo_stroke(cr);
        }
        // The far shore mirrored faintly.
        cairo_rectangle(cr, 0, 186, 300, 20);
        Pattern_t shine = Linear(0, 186, 0, 206, {{0.0, Hex(0xffffff), 0.25}, {1.0, Hex(0xffffff), 0.0}});
        FillPattern(cr, shine);
        // Ends the water clip; the restore below ends the floor clip from the start of Basin, and
        // the two must stay nested in this order.
        cairo_restore(cr);
    }
    cairo_restore(cr);
}

// x0 and x1 are the dune's feet on the baseline at baseY, and the crest is at (peakX, crestY). The
// shapes assume x0 < peakX < x1 and crestY < baseY, so that rise is positive.
void Dune(cairo_t* cr, double x0, double x1, double crestY, double baseY, double peakX)
{
    // A rounded ridge of sand: a long sunlit slope up to a soft crest, and the steep slip face in
    // shade beyond it.
    const double rise = baseY - crestY;
    auto outline = [&]() {
        cairo_move_to(cr, x0, baseY);
        // The lit slope rises gently from the left foot, and its second control sits level with
        // the crest, so the top is rounded.
        cairo_curve_to(cr, x0 + (peakX - x0) * 0.45, baseY - rise * 0.1, peakX - (peakX - x0) * 0.35, crestY, peakX, crestY);
        // This curve is repeated for the slip face below; if one is changed the other must match,
        // or the shade will not meet the outline.
        cairo_curve_to(cr, peakX + (x1 - peakX) * 0.2, crestY, x1 - (x1 - peakX) * 0.45, baseY - rise * 0.05, x1, baseY);
    };
    cairo_new_path(cr);
    outline();
    cairo_close_path(cr);
    Pattern_t lit = Linear(x0, crestY, peakX, baseY, {{0.0, Hex(0xf6dca4)}, {0.6, Hex(0xe8c27c)}, {1.0, Hex(0xd4a862)}});
    FillPattern(cr, lit);
    // The slip face: from the crest down, bowed into the shade.
    cairo_new_path(cr);
    cairo_move_to(cr, peakX, crestY);
    cairo_curve_to(cr, peakX + (x1 - peakX) * 0.2, crestY, x1 - (x1 - peakX) * 0.45, baseY - rise * 0.05, x1, baseY);
    // The shaded face runs back along the base to a quarter of the way from the crest to x1, then
    // bows up to the crest. For Dune(326, 530, 150, 196, 452) that point is at x 471.5.
    cairo_line_to(cr, peakX + (x1 - peakX) * 0.25, baseY);
    cairo_curve_to(cr, peakX + (x1 - peakX) * 0.08, baseY - rise * 0.35, peakX + 2, crestY + rise * 0.4, peakX, crestY);
    cairo_close_path(cr);
    Pattern_t shade = Linear(peakX, crestY, x1, baseY, {{0.0, Hex(0xa0703c), 0.75}, {1.0, Hex(0xb88650), 0.35}});
    FillPattern(cr, shade);
    // The wind-drawn crest line and a few ripples on the lit slope.
    cairo_new_path(cr);
    cairo_move_to(cr, x0 + (peakX - x0) * 0.25, baseY - rise * 0.08);
    cairo_curve_to(cr, x0 + (peakX - x0) * 0.6, baseY - rise * 0.3, peakX - (peakX - x0) * 0.3, crestY, peakX, crestY);
    cairo_set_line_width(cr, 1.4);
    SetColour(cr, Hex(0xfff4d8), 0.8);
    cairo_stroke(cr);
    for (int i = 1; i <= 3; ++i) {
        // The ripples lie at 0.48, 0.66 and 0.84 of the rise below the crest; with rise 46 and
        // crest 150 that is y 172.1, 180.4 and 188.6.
        const double y = crestY + rise * (0.3 + 0.18 * i);
        const double l = x0 + (peakX - x0) * (0.35 - 0.08 * i), r = peakX - (peakX - x0) * 0.08;
        cairo_new_path(cr);
        cairo_move_to(cr, l, y + 3);
        // The controls sit at a third and two thirds of the way from l to r, giving a gentle S.
        cairo_curve_to(cr, (l * 2 + r) / 3, y - 2, (l + r * 2) / 3, y + 2, r, y - 1);
        cairo_set_line_width(cr, 0.9);
        SetColour(cr, Hex(0xc09050), 0.45);
        cairo_stroke(cr);
    }
}

// (x, y) is the foot of the trunk and h its height. The top leans 0.12h to the right, and the
// fronds start there.
void Palm(cairo_t* cr, double x, double y, double h)
{
    cairo_new_path(cr);
    cairo_move_to(cr, x, y);
    cairo_curve_to(cr, x + h * 0.1, y - h * 0.4, x + h * 0.02, y - h * 0.7, x + h * 0.12, y - h);
    cairo_set_line_width(cr, h * 0.09);
    // Set without cairo_save, so the round cap stays in force for strokes after Palm returns.
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    SetColour(cr, Hex(0x6a4a28));
    cairo_stroke(cr);
    const double tx = x + h * 0.12, ty = y - h;
    for (int i = 0; i < 6; ++i) {
        // The angles spread from -π to 0, across the upper half since y grows downward, and are
        // nudged by ±0.1 rad in turn: i 0 gives -π - 0.1 and i 5 gives 0.1.
        const double a = -kPi + kPi * i / 5 + (i % 2 ? 0.1 : -0.1);
        cairo_new_path(cr);
        cairo_move_to(cr, tx, ty);
        // Each frond ends 0.12h lower than its arc would, so it droops.
        cairo_curve_to(cr, tx + std::cos(a) * h * 0.3, ty + std::sin(a) * h * 0.3 - h * 0.1, tx + std::cos(a) * h * 0.5,
                       ty + std::sin(a) * h * 0.3, tx + std::cos(a) * h * 0.6, ty + std::sin(a) * h * 0.3 + h * 0.12);
        cairo_set_line_width(cr, h * 0.1);
        SetColour(cr, i % 2 ? Hex(0x3e7a2a) : Hex(0x5a9a36));
        cairo_stroke(cr);
    }
}

void Dunes(cairo_t* cr, int stage)
{
    cairo_new_path(cr);
    // The sand field under the dunes, covering the area they stand on.
    BlobPath(cr, 462, 228, 150, 100, 0.1, 61);
    Pattern_t sand = Linear(0, 130, 0, 330, {{0.0, Hex(0xe8cc8e)}, {1.0, Hex(0xd2aa66)}});
    FillPattern(cr, sand);
    // Crest y grows from 150 to 276 down the list, so each dune is drawn over the ones behind it.
    Dune(cr, 326, 530, 150, 196, 452);
    Dune(cr, 440, 616, 176, 226, 556);
    Dune(cr, 312, 470, 214, 262, 400);
    Dune(cr, 400, 612, 236, 290, 520);
    Dune(cr, 330, 520, 276, 320, 444);
    if (stage >= 3) {
        // The oasis in the dunes' lee.
        cairo_new_path(cr);
        // The green ring and the water share seed 63, and the palms are drawn after the water so
        // they stand over it.
        BlobPath(cr, 378, 322, 30, 9, 0.15, 63);
        SetColour(cr, Hex(0x6a8a3a));
        cairo_fill(cr);
        cairo_new_path(cr);
        BlobPath(cr, 378, 322, 24, 6.5, 0.12, 63);
        Pattern_t water = Linear(0, 315, 0, 329, {{0.0, Hex(0x8ad8f0)}, {1.0, Hex(0x3a90c0)}});
        FillPattern(cr, water);
        Palm(cr, 354, 318, 26);
        Palm(cr, 400, 316, 30);
        Palm(cr, 372, 314, 20);
    }
}

// (x, y) is the foot and r the size. life from 0 to 1 blends the leaves from dry to green and
// widens the crown from 0.7r to r.
void Tree(cairo_t* cr, double x, double y, double r, double life, unsigned seed)
{
    cairo_new_path(cr);
    // The shadow is drawn first, offset right and down, so the trunk and crown cover part of it.
    EllipsePath(cr, x + r * 0.4, y + r * 0.15, r * 1.05, r * 0.42);
    SetColour(cr, {0, 0, 0}, 0.22);
    cairo_fill(cr);
    cairo_new_path(cr);
    cairo_rectangle(cr, x - r * 0.12, y - r * 0.7, r * 0.24, r * 0.8);
    SetColour(cr, Hex(0x5a3a20));
    cairo_fill(cr);
    const Rgb_t leaf = Mix(Hex(0x9a7a40), Hex(0x3f7a2c), life);
    cairo_new_path(cr);
    BlobPath(cr, x, y - r * 1.05, r * (0.7 + 0.3 * life), r * (0.6 + 0.3 * life), 0.18, seed);
    // The light spot sits to the upper left of the crown's centre.
    Pattern_t p = Radial(x - r * 0.3, y - r * 1.4, 0, x, y - r, r * 1.1, {{0.0, Shade(leaf, 0.3)}, {1.0, Shade(leaf, -0.35)}});
    FillPattern(cr, p);
}

// x is the house's centre, y its ground line and w its width; the wall is 0.6w high.
void House(cairo_t* cr, double x, double y, double w, bool lit)
{
    const double h = w * 0.6;
    cairo_new_path(cr);
    cairo_rectangle(cr, x - w / 2, y - h, w, h);
    Pattern_t wall = Linear(x - w / 2, 0, x + w / 2, 0, {{0.0, Hex(0xe8d8b8)}, {1.0, Hex(0xb8a080)}});
    FillPattern(cr, wall);
    cairo_new_path(cr);
    // The roof overhangs the wall by 3 on each side, with its peak 0.45w above the wall.
    cairo_move_to(cr, x - w / 2 - 3, y - h);
    cairo_line_to(cr, x, y - h - w * 0.45);
    cairo_line_to(cr, x + w / 2 + 3, y - h);
    cairo_close_path(cr);
    FillAndOutline(cr, Hex(0xa04a2a), Hex(0x5a2010), 1);
    cairo_new_path(cr);
    cairo_rectangle(cr, x - w * 0.2, y - h * 0.7, w * 0.18, h * 0.3);
    SetColour(cr, lit ? Hex(0xffd860) : Hex(0x40302a));
    cairo_fill(cr);
    if (lit)
        Glow(cr, x - w * 0.11, y - h * 0.55, w * 0.4, Hex(0xffc040), 0.35);
}

void Village(cairo_t* cr, int stage)
{
    // Each row is {x, ground y, width}.
    const double houses[][3] = {{36, 352, 22}, {84, 340, 20}, {130, 356, 24}, {178, 344, 20}, {222, 362, 22},
                                {262, 402, 18}, {256, 452, 20}, {20, 392, 18}};
    for (const auto& h : houses)
        House(cr, h[0], h[1], h[2], true);
    Tree(cr, 108, 368, 9, Greenness(stage), 71);
    Tree(cr, 240, 380, 8, Greenness(stage), 72);
}

void Fields(cairo_t* cr, int stage)
{
    // A patchwork of fields between the village, the cliff and the dunes.
    Random_t rnd(17);
    const double g = Greenness(stage);
    for (int row = 0; row < 5; ++row)
        for (int col = 0; col < 6; ++col) {
            const double x = 250 + col * 62 + rnd.Range(-6, 6), y = 368 + row * 48 + rnd.Range(-4, 4);
            // The position jitter is drawn before this test but the size and angle only after it,
            // so changing the test shifts the random values of every later field.
            if (x > 560 && y > 440)
                continue;  // the buttons' corner
            const double w = rnd.Range(48, 60), h = rnd.Range(36, 44);
            cairo_save(cr);
            // Moving to the field's centre before rotating makes each field tilt by up to 0.12 rad
            // about its own centre; the restore undoes this and the furrow clip.
            cairo_translate(cr, x + w / 2, y + h / 2);
            cairo_rotate(cr, rnd.Range(-0.12, 0.12));
            cairo_new_path(cr);
            RoundedRectPath(cr, -w / 2, -h / 2, w, h, 4);
            // Spreads four crops over the grid: row 1, col 2 gives (7 + 6) % 4 = 1. The same index
            // picks the matching green and dry colours.
            const int crop = (row * 7 + col * 3) % 4;
            const Rgb_t green[4] = {Hex(0x8ab452), Hex(0xc8c060), Hex(0x6a9a40), Hex(0xa8b858)};
            const Rgb_t dry[4] = {Hex(0xb8985a), Hex(0xa88a50), Hex(0xc4a468), Hex(0x9a8048)};
            const Rgb_t c = Mix(dry[crop], green[crop], g);
            SetColour(cr, c, 0.85);
            cairo_fill_preserve(cr);
            cairo_set_line_width(cr, 1.5);
            SetColour(cr, Shade(c, -0.4), 0.5);
            cairo_stroke(cr);
            // Furrows.
            cairo_rectangle(cr, -w / 2 + 2, -h / 2 + 2, w - 4, h - 4);
            // The clip uses a rectangle inset by 2, not the rounded outline, and cairo_clip clears
            // the path before the furrows are added.
            cairo_clip(cr);
            for (double fx = -w / 2 + 4; fx < w / 2; fx += 5) {
                cairo_move_to(cr, fx, -h / 2);
                // Furrows every 5 units, slanting one way or the other by crop parity.
                cairo_line_to(cr, fx + (crop % 2 ? 4 : -4), h / 2);
            }
            cairo_set_line_width(cr, 0.8);
            SetColour(cr, Shade(c, -0.3), 0.35);
            cairo_stroke(cr);
            cairo_restore(cr);
        }
}

// The hill of the lamp-keeper at the top right, with the lamp tower at the journey's end.
void Hill(cairo_t* cr, int stage)
{
    const bool lit = stage >= 5;
    cairo_new_path(cr);
    cairo_move_to(cr, 540, 300);
    cairo_curve_to(cr, 570, 262, 610, 236, 656, 226);
    cairo_curve_to(cr, 700, 216, 740, 206, 810, 198);
    cairo_line_to(cr, 810, 320);
    cairo_close_path(cr);
    // std::min keeps the mix at most 1 when the lit boost is added to Greenness.
    const Rgb_t grass = Mix(Hex(0xa89258), Hex(0x5e9a3e), std::min(1.0, Greenness(stage) + (lit ? 0.2 : 0.0)));
    Pattern_t p = Linear(0, 200, 0, 320, {{0.0, Shade(grass, 0.2)}, {1.0, Shade(grass, -0.3)}});
    FillPattern(cr, p);
    // The tower.
    const double tx = 762;
    cairo_new_path(cr);
    // The tower is a trapezoid 30 wide at its foot (y 200) and 20 wide at y 96.
    cairo_move_to(cr, tx - 15, 200);
    cairo_line_to(cr, tx - 10, 96);
    cairo_line_to(cr, tx + 10, 96);
    cairo_line_to(cr, tx + 15, 200);
    cairo_close_path(cr);
    Pattern_t stone = Linear(tx - 15, 0, tx + 15, 0, {{0.0, Hex(0xc8bca8)}, {0.5, Hex(0xe8dcc8)}, {1.0, Hex(0x8a7e6e)}});
    FillPattern(cr, stone);
    // Mortar lines every 14 from y 110, collected into one path and stroked together.
    for (double y = 110; y < 200; y += 14) {
        cairo_move_to(cr, tx - 14, y);
        cairo_line_to(cr, tx + 14, y);
    }
    cairo_set_line_width(cr, 0.8);
    SetColour(cr, Hex(0x6a5e50), 0.5);
    cairo_stroke(cr);
    if (lit)
        Glow(cr, tx, 80, 80, Hex(0xffd060), 0.6);
    cairo_new_path(cr);
    cairo_rectangle(cr, tx - 11, 72, 22, 22);
    SetColour(cr, lit ? Hex(0xfff0a0) : Hex(0x3a3440));
    cairo_fill(cr);
    cairo_new_path(cr);
    // The lantern's frame with a centre mullion, stroked over the filled box.
    cairo_rectangle(cr, tx - 11, 72, 22, 22);
    cairo_move_to(cr, tx, 72);
    cairo_line_to(cr, tx, 94);
    cairo_set_line_width(cr, 1.5);
    SetColour(cr, Hex(0x3a2a1a));
    cairo_stroke(cr);
    cairo_new_path(cr);
    cairo_move_to(cr, tx - 16, 72);
    cairo_line_to(cr, tx, 56);
    cairo_line_to(cr, tx + 16, 72);
    cairo_close_path(cr);
    SetColour(cr, Hex(0x8a3a22));
    cairo_fill(cr);
}

// The cliff at the right with the spring's mouth, the pool under it and the stream running off.
void Cliff(cairo_t* cr, int stage)
{
    const bool wet = stage >= 1;
    cairo_new_path(cr);
    cairo_move_to(cr, 556, 298);
    cairo_curve_to(cr, 590, 270, 640, 262, 720, 258);
    cairo_line_to(cr, 740, 330);
    cairo_curve_to(cr, 730, 380, 715, 410, 700, 420);
    cairo_line_to(cr, 570, 420);
    cairo_curve_to(cr, 560, 380, 548, 340, 556, 298);
    cairo_close_path(cr);
    Pattern_t rock = Linear(556, 0, 740, 0, {{0.0, Hex(0x7a6a62)}, {0.4, Hex(0xa8968a)}, {1.0, Hex(0x5a4c48)}});
    // cairo_clip below uses the rock outline that is still current after this fill, so the grain,
    // ledges, streak and moss stay on the rock.
    FillPattern(cr, rock, true);
    cairo_save(cr);
    cairo_clip(cr);
    cairo_push_group(cr);
    // The grain box, from (540, 250) and 210 by 180, covers the rock's whole extent of about 548
    // to 740 by 258 to 420.
    PaintGrain(cr, 540, 250, 210, 180, {Hex(0x4a3e3a), Hex(0xc8b8a8), 26, 3, 1.0, 0.25, 81});
    cairo_pop_group_to_source(cr);
    cairo_paint_with_alpha(cr, 0.45);
    // Ledges.
    for (double y = 300; y < 420; y += 24) {
        cairo_new_path(cr);
        cairo_move_to(cr, 560, y);
        cairo_curve_to(cr, 600, y - 6, 660, y + 6, 740, y - 4);
        cairo_set_line_width(cr, 1.2);
        SetColour(cr, Hex(0x3a2e2a), 0.45);
        cairo_stroke(cr);
    }
    if (wet) {
        // Moss and the wet streak under the spout.
        cairo_new_path(cr);
        cairo_rectangle(cr, 624, 296, 14, 110);
        // Clear at both edges and darkest down the middle, under the spout.
        Pattern_t streak = Linear(624, 0, 638, 0, {{0.0, Hex(0x2a4a5a), 0.0}, {0.5, Hex(0x2a4a5a), 0.45}, {1.0, Hex(0x2a4a5a), 0.0}});
        FillPattern(cr, streak);
        Random_t rnd(19);
        for (int i = 0; i < 26; ++i) {
            cairo_new_path(cr);
            // Each moss patch has its own seed, so the patches differ in outline.
            BlobPath(cr, rnd.Range(570, 720), rnd.Range(280, 410), rnd.Range(4, 9), rnd.Range(2, 4), 0.3, 90u + static_cast<unsigned>(i));
            SetColour(cr, Hex(0x4a8a34), 0.75);
            cairo_fill(cr);
        }
    }
    // Ends the rock clip; the spout and the pool below can reach past the rock's outline.
    cairo_restore(cr);
    // The spout.
    cairo_new_path(cr);
    // The dark mouth, then a stone lip over its lower edge.
    EllipsePath(cr, 631, 288, 13, 8);
    SetColour(cr, Hex(0x1a1412));
    cairo_fill(cr);
    cairo_new_path(cr);
    cairo_move_to(cr, 621, 289);
    cairo_line_to(cr, 641, 289);
    cairo_line_to(cr, 636, 296);
    cairo_line_to(cr, 626, 296);
    cairo_close_path(cr);
    SetColour(cr, Hex(0xb8a890));
    cairo_fill(cr);
    // The pool.
    cairo_new_path(cr);
    // The rim and the inside of the pool share seed 95 so they stay nested.
    BlobPath(cr, 635, 418, 78, 24, 0.08, 95);
    SetColour(cr, Hex(0x8a7a6a));
    cairo_fill(cr);
    cairo_new_path(cr);
    BlobPath(cr, 635, 418, 70, 19, 0.07, 95);
    if (wet) {
        Pattern_t water = Linear(0, 400, 0, 438, {{0.0, Hex(0x8ad0f0)}, {1.0, Hex(0x2a70a8)}});
        FillPattern(cr, water);
        for (int i = 1; i <= 3; ++i) {
            cairo_new_path(cr);
            // Rings with radii 12, 24 and 36 across and alpha 0.45, 0.225 and 0.15, fading
            // outward.
            EllipsePath(cr, 631, 414, 12.0 * i, 3.5 * i);
            cairo_set_line_width(cr, 1);
            SetColour(cr, {1, 1, 1}, 0.45 / i);
            cairo_stroke(cr);
        }
        // The stream runs off under the buttons.
        cairo_new_path(cr);
        cairo_move_to(cr, 690, 430);
        cairo_curve_to(cr, 720, 470, 680, 520, 720, 560);
        cairo_curve_to(cr, 740, 580, 730, 600, 740, 610);
        cairo_set_line_width(cr, 9);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        SetColour(cr, Hex(0x3a88b8));
        // A 9-wide dark stroke with a 3-wide pale line over the same path for the water's shine.
        cairo_stroke_preserve(cr);
        cairo_set_line_width(cr, 3);
        SetColour(cr, Hex(0xa8e0f8), 0.6);
        cairo_stroke(cr);
    } else {
        Pattern_t bowl = Linear(0, 400, 0, 438, {{0.0, Hex(0x6a5a48)}, {1.0, Hex(0xa8906a)}});
        FillPattern(cr, bowl);
        Random_t rnd(23);
        for (int i = 0; i < 8; ++i)
            Crack(cr, rnd, rnd.Range(585, 685), rnd.Range(408, 428), 1);
        cairo_set_line_width(cr, 0.9);
        SetColour(cr, Hex(0x4a3a28), 0.6);
        cairo_stroke(cr);
    }
}

void Trees(cairo_t* cr, int stage)
{
    const double g = Greenness(stage);
    Random_t rnd(29);
    // Woods on the plateau under the mountains, round the meadows and on the hill.
    const double groves[][4] = {{90, 70, 80, 16}, {240, 80, 60, 10}, {600, 90, 90, 14}, {700, 140, 50, 6},
                                {300, 580, 40, 5}, {520, 560, 50, 6}, {600, 230, 40, 5}};
    for (const auto& grove : groves)
        for (int i = 0; i < static_cast<int>(grove[3]); ++i) {
            const double x = grove[0] + rnd.Range(-grove[2], grove[2]);
            const double y = grove[1] + rnd.Range(-grove[2] * 0.3, grove[2] * 0.3);
            if (x > 728 && y < 230)
                continue;  // keep clear of the tower
            // The seed depends only on i, so the same crown outlines recur from grove to grove.
            Tree(cr, x, y, rnd.Range(6, 10), g, 200u + static_cast<unsigned>(i));
        }
    // From stage 1, six trees by the pool are drawn in full leaf whatever the stage, and they
    // continue the same generator after the groves.
    if (stage >= 1)
        for (int i = 0; i < 6; ++i)
            Tree(cr, 560 + i * 9 + rnd.Range(-3, 3), 430 + rnd.Range(-6, 6), rnd.Range(6, 9), 1.0, 300u + static_cast<unsigned>(i));
}

void Route(cairo_t* cr, int stage)
{
    const std::vector<Track_t>& tracks = JourneyTracks();
    std::vector<P_t> pts = {{150, 470}};  // leaves the village by the start
    std::vector<std::size_t> trackEnds;
    for (const Track_t& t : tracks) {
        for (const TrackPoint_t& p : t)
            pts.push_back({p.x, p.y});
        // trackEnds[k] is the index in pts of the last point of track k. For tracks of 3 and 4
        // points, pts has the start at 0, track 0 at 1 to 3 and track 1 at 4 to 7, so trackEnds is
        // {3, 7}.
        trackEnds.push_back(pts.size() - 1);
    }
    // Walked: the start and the tracks the stage's picture comes after.
    const std::size_t walked = stage == 0 ? 0 : trackEnds[static_cast<std::size_t>(stage - 1)];
    // Strokes pts from `from` to `to`, both included. A part with no length draws nothing.
    auto stroke = [&](std::size_t from, std::size_t to, bool done) {
        if (to <= from)
            return;
        std::vector<P_t> part(pts.begin() + static_cast<long>(from), pts.begin() + static_cast<long>(to) + 1);
        cairo_new_path(cr);
        SmoothPath(cr, part, false);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_set_line_width(cr, done ? 7 : 5);
        SetColour(cr, Hex(0x3a2410), done ? 0.6 : 0.35);
        // A dark, wider underlay is kept under a gold line when walked or a pale dashed line when
        // not.
        cairo_stroke_preserve(cr);
        if (done) {
            cairo_set_line_width(cr, 3.5);
            SetColour(cr, Hex(0xffcc4d));
            cairo_stroke(cr);
        } else {
            const double dash[] = {7, 6};
            cairo_set_dash(cr, dash, 2, 0);
            cairo_set_line_width(cr, 2.5);
            SetColour(cr, Hex(0xf4e8c8), 0.9);
            cairo_stroke(cr);
            // The dash is cleared so later strokes are solid.
            cairo_set_dash(cr, nullptr, 0, 0);
        }
    };
    // The unwalked part goes down first and the walked part over it; both include the point at
    // walked, so they meet. Each part is smoothed alone, so its tangent at the joint comes from
    // its own clamped end.
    stroke(walked, pts.size() - 1, false);
    stroke(0, walked, true);
}

void Vignette(cairo_t* cr)
{
    // The canvas corners are 500 from the centre, inside the 520 outer radius, so they get 0.45 ×
    // (500 - 260) / (520 - 260) ≈ 0.415 of the dark.
    Pattern_t v = Radial(400, 300, 260, 400, 300, 520, {{0.0, {0, 0, 0}, 0.0}, {1.0, Hex(0x1a1008), 0.45}});
    cairo_rectangle(cr, 0, 0, 800, 600);
    FillPattern(cr, v);
}

} // namespace

void PaintLandscape(Canvas_t& canvas, int stage)
{
    // Every painter below works in the 800 by 600 design coordinates set here.
    cairo_t* cr = canvas.Design(800.0, 600.0);
    // The order is back to front: Fields comes before Basin and Dunes so those cover fields beside
    // them, and Route comes after Trees so the path lies over the woods.
    Ground(cr, stage);
    Mountains(cr);
    Fields(cr, stage);
    Basin(cr, stage);
    Dunes(cr, stage);
    Hill(cr, stage);
    Cliff(cr, stage);
    Village(cr, stage);
    Trees(cr, stage);
    Route(cr, stage);
    Vignette(cr);
}

} // namespace artgen
