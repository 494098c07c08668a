/*
 * Paints the trophy pictures, the groove each one leaves in its empty slot, and the cabinet that
 * holds the grooves. kTrophyList pairs each slot with a material and two path functions: the
 * outline only adds a silhouette to the current path, and the detail paints on top of it.
 * PaintTrophy fills the outline with the material's gradient and then runs the detail. PaintGroove
 * reuses the same outline, shrunk and centred, as a dark hole in a socket. Fill switches cairo to
 * the even-odd rule and back, so inner circles in an outline become holes while later drawing sees
 * the winding rule again.
 */
#include "tools/artgen/TrophyArt.h"

#include "tools/artgen/Draw.h"
#include "tools/artgen/Gems.h"
#include "tools/artgen/Lettering.h"
#include "tools/artgen/Noise.h"
#include "tools/artgen/Ornament.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace artgen {

namespace {

// The four shades of one metal or stone: the light, mid and dark stops of the fill gradient, and
// the colour of the stroke round the silhouette.
struct Material_t {
    Rgb_t light, mid, dark, outline;
};

const Material_t kGold = {Hex(0xfff3b8), Hex(0xe0a530), Hex(0x7a4a0c), Hex(0x3a2204)};
const Material_t kSilver = {Hex(0xffffff), Hex(0xb8c0d8), Hex(0x5a6078), Hex(0x1e2234)};
const Material_t kBronze = {Hex(0xffd8a8), Hex(0xc07838), Hex(0x5a2e10), Hex(0x2a1404)};
const Material_t kRuby = {Hex(0xffb0c0), Hex(0xd01840), Hex(0x500010), Hex(0x2a0008)};
const Material_t kSapphire = {Hex(0xb8d8ff), Hex(0x2060d8), Hex(0x061a5a), Hex(0x020a2a)};
const Material_t kAmethyst = {Hex(0xf0d8ff), Hex(0x9048d8), Hex(0x2a0a50), Hex(0x14042a)};
const Material_t kPearl = {Hex(0xffffff), Hex(0xf2d8e2), Hex(0x9a8090), Hex(0x3a2a34)};
const Material_t kIvory = {Hex(0xfffbe8), Hex(0xe8d8b0), Hex(0x8a7a58), Hex(0x3a3020)};
const Material_t kJade = {Hex(0xd0ffe0), Hex(0x40b080), Hex(0x0a4a30), Hex(0x042418)};
const Material_t kParchment = {Hex(0xfffaf0), Hex(0xf0e0b8), Hex(0xa08858), Hex(0x4a3a20)};
const Material_t kTeal = {Hex(0xc8fff8), Hex(0x30a8b8), Hex(0x0a3a4a), Hex(0x041a24)};

// Every trophy gets the same diagonal gradient, from near the top-left of the 128 square (24,16)
// to near its bottom-right (104,112), so all are lit alike whatever their shape.
void Fill(cairo_t* cr, const Material_t& m, bool preserve = false)
{
    Pattern_t p = Linear(24, 16, 104, 112, {{0.0, m.light}, {0.45, m.mid}, {1.0, m.dark}});
    // Even-odd makes a sub-path lying inside another into a hole, which gives the key's bow, the
    // ring's band and the amulet's bail their openings.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    FillPattern(cr, p, true);
    cairo_set_line_width(cr, 2.2);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    SetColour(cr, m.outline);
    if (preserve)
        cairo_stroke_preserve(cr);
    else
        cairo_stroke(cr);
    // Restores cairo's default rule so that detail drawing and later fills in the same context are
    // not changed by the even-odd setting.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
}

// Starting a new sub-path first keeps cairo_arc from joining the circle to the previous point with
// a straight line, so several circles can share one path.
void Circle(cairo_t* cr, double x, double y, double r)
{
    cairo_new_sub_path(cr);
    cairo_arc(cr, x, y, r, 0, 2 * kPi);
}

// Each trophy is a silhouette (its outline, which the groove repeats) and the details painted
// over it. Coordinates: a 128 square, the object within 10..118.
struct Trophy_t {
    // Points at one of the constant materials above; only PaintTrophy's call to Fill reads it.
    const Material_t* material;
    // Adds the silhouette to the current path without clearing or painting it, and callers clear
    // the path first. It is also run on the shadow's context and under the groove's scaling in
    // PaintGroove, so it must draw nothing itself.
    void (*outline)(cairo_t*);
    // Runs after Fill, whose stroke leaves the path empty, and paints over the filled silhouette.
    void (*detail)(cairo_t*);
};

// A cup from the rim at y 18, narrowing to a stem between x 57 and 71 and spreading to a foot at y
// 110; every point is mirrored about x 64.
void ChaliceOutline(cairo_t* cr)
{
    cairo_move_to(cr, 30, 18);
    cairo_line_to(cr, 98, 18);
    cairo_curve_to(cr, 98, 50, 84, 66, 71, 70);
    cairo_line_to(cr, 71, 88);
    cairo_curve_to(cr, 71, 94, 88, 98, 92, 110);
    cairo_line_to(cr, 36, 110);
    cairo_curve_to(cr, 40, 98, 57, 94, 57, 88);
    cairo_line_to(cr, 57, 70);
    cairo_curve_to(cr, 44, 66, 30, 50, 30, 18);
    cairo_close_path(cr);
}
void ChaliceDetail(cairo_t* cr)
{
    // The stone sits in the bowl, and the dark ellipse laid along the rim at y 19 shows the cup's
    // open mouth.
    DrawStone(cr, 2, 64, 40, 22);
    Highlight(cr, 44, 32, 5, 10, 0.6);
    cairo_new_path(cr);
    EllipsePath(cr, 64, 19, 33, 4);
    SetColour(cr, Hex(0x5a3408), 0.8);
    cairo_fill(cr);
}

void CrownOutline(cairo_t* cr)
{
    // Four points and three dips: the outer points rise to y 52, the inner ones to y 32, and the
    // middle dip reaches 64,66; the base runs along y 100.
    cairo_move_to(cr, 18, 100);
    cairo_line_to(cr, 16, 52);
    cairo_line_to(cr, 38, 74);
    cairo_line_to(cr, 50, 32);
    cairo_line_to(cr, 64, 66);
    cairo_line_to(cr, 78, 32);
    cairo_line_to(cr, 90, 74);
    cairo_line_to(cr, 112, 52);
    cairo_line_to(cr, 110, 100);
    cairo_close_path(cr);
}
void CrownDetail(cairo_t* cr)
{
    cairo_new_path(cr);
    // A darker band across the crown's foot, with three stones on its middle line y 91 at x 38, 64
    // and 90; the centre one gets kind 2 and the outer two kind 4.
    cairo_rectangle(cr, 18, 84, 92, 14);
    SetColour(cr, Hex(0x8a5a10), 0.5);
    cairo_fill(cr);
    for (int i = 0; i < 3; ++i)
        DrawStone(cr, i == 1 ? 2 : 4, 38 + i * 26, 91, 14);
    // A pearl on each point: the outer points at x 16 and 112 peak at y 52, so their dots sit at
    // 50; the inner ones at 50 and 78 peak at 32, so their dots sit at 30.
    for (double x : {16.0, 50.0, 78.0, 112.0}) {
        Dot(cr, x, x == 16 || x == 112 ? 50 : 30, 5, Hex(0xfff0c0));
    }
}

void KeyOutline(cairo_t* cr)
{
    cairo_save(cr);
    // The key is built along the x axis about the picture's centre and then turned 45 degrees, so
    // the bow lies lower left and the bit's tip, (52,0) before the turn, lands near 100.8,27.2.
    cairo_translate(cr, 64, 64);
    cairo_rotate(cr, -kPi / 4);
    // Circles of radius 22 and 10 make a ring-shaped bow under even-odd; the shaft and the two
    // teeth are rectangles.
    Circle(cr, -30, 0, 22);
    Circle(cr, -30, 0, 10);
    cairo_new_sub_path(cr);
    cairo_rectangle(cr, -10, -6, 62, 12);
    cairo_new_sub_path(cr);
    cairo_rectangle(cr, 30, 6, 8, 16);
    cairo_new_sub_path(cr);
    cairo_rectangle(cr, 44, 6, 8, 12);
    // Cairo keeps the path in device space, so restoring the transform leaves the turned key on
    // the path.
    cairo_restore(cr);
}
void KeyDetail(cairo_t* cr)
{
    // The bow's centre, (-30,0) before the turn, lands at 64 − 30·cos 45° ≈ 42.8 and 64 + 30·sin
    // 45° ≈ 85.2, so the stone fills the bow's hole of radius 10.
    const double x = 64 - 30 * std::cos(kPi / 4), y = 64 + 30 * std::sin(kPi / 4);
    DrawStone(cr, 1, x, y, 12);
}

void LanternOutline(cairo_t* cr)
{
    // A body trapezoid from y 34 to 96, a roof triangle up to the peak at 64,14, and a base plate
    // from x 30 to 98 at y 96 to 108.
    cairo_move_to(cr, 40, 34);
    cairo_line_to(cr, 88, 34);
    cairo_line_to(cr, 94, 96);
    cairo_line_to(cr, 34, 96);
    cairo_close_path(cr);
    cairo_new_sub_path(cr);
    cairo_move_to(cr, 34, 36);
    cairo_line_to(cr, 64, 14);
    cairo_line_to(cr, 94, 36);
    cairo_close_path(cr);
    cairo_new_sub_path(cr);
    cairo_rectangle(cr, 30, 96, 68, 12);
}
void LanternDetail(cairo_t* cr)
{
    // A glow behind the glass, a lit radial fill centred at 64,66, then a dark bar at x 64 that
    // splits the glass into two panes.
    Glow(cr, 64, 66, 34, Hex(0xffd060), 0.6);
    cairo_new_path(cr);
    cairo_move_to(cr, 46, 40);
    cairo_line_to(cr, 82, 40);
    cairo_line_to(cr, 86, 90);
    cairo_line_to(cr, 42, 90);
    cairo_close_path(cr);
    Pattern_t glass = Radial(64, 66, 2, 64, 66, 30, {{0.0, Hex(0xffffff)}, {0.4, Hex(0xffe070)}, {1.0, Hex(0xe08a20)}});
    FillPattern(cr, glass);
    cairo_new_path(cr);
    cairo_move_to(cr, 64, 40);
    cairo_line_to(cr, 64, 90);
    cairo_set_line_width(cr, 3);
    SetColour(cr, Hex(0x5a2e10));
    cairo_stroke(cr);
}

void MedalOutline(cairo_t* cr)
{
    // Two ribbon quadrilaterals crossing below the top edge at y 10, then the disc of radius 32 at
    // 64,80.
    cairo_move_to(cr, 34, 10);
    cairo_line_to(cr, 56, 10);
    cairo_line_to(cr, 70, 50);
    cairo_line_to(cr, 58, 56);
    cairo_close_path(cr);
    cairo_new_sub_path(cr);
    cairo_move_to(cr, 94, 10);
    cairo_line_to(cr, 72, 10);
    cairo_line_to(cr, 58, 50);
    cairo_line_to(cr, 70, 56);
    cairo_close_path(cr);
    Circle(cr, 64, 80, 32);
}
void MedalDetail(cairo_t* cr)
{
    // Repeats MedalOutline's ribbon corners, so the two must change together. Side 0 is red and
    // side 1 blue, and the gold disc drawn next, reaching up to y 48, covers the ribbons' lower
    // ends down to y 56.
    for (int side = 0; side < 2; ++side) {
        cairo_new_path(cr);
        if (side == 0) {
            cairo_move_to(cr, 34, 10);
            cairo_line_to(cr, 56, 10);
            cairo_line_to(cr, 70, 50);
            cairo_line_to(cr, 58, 56);
        } else {
            cairo_move_to(cr, 94, 10);
            cairo_line_to(cr, 72, 10);
            cairo_line_to(cr, 58, 50);
            cairo_line_to(cr, 70, 56);
        }
        cairo_close_path(cr);
        FillAndOutline(cr, side ? Hex(0x2050c0) : Hex(0xc02030), Hex(0x10101a), 1.5);
    }
    cairo_new_path(cr);
    cairo_arc(cr, 64, 80, 32, 0, 2 * kPi);
    Fill(cr, kGold);
    cairo_new_path(cr);
    StarPath(cr, 64, 81, 20, 8.5, 5, -kPi / 2);
    FillAndOutline(cr, Hex(0xfff4c0), Hex(0x7a4a0c), 1.2);
}

void ShieldOutline(cairo_t* cr)
{
    // A flat top at y 18, with sides curving down to the point at 64,114.
    cairo_move_to(cr, 22, 18);
    cairo_line_to(cr, 106, 18);
    cairo_curve_to(cr, 108, 64, 96, 96, 64, 114);
    cairo_curve_to(cr, 32, 96, 20, 64, 22, 18);
    cairo_close_path(cr);
}
void ShieldDetail(cairo_t* cr)
{
    // The field is the outline inset by about eight units, leaving a metal border. The gold cross
    // has bars centred on x 64 (58 to 70) and y 56 (50 to 62), where the stone sits.
    cairo_new_path(cr);
    cairo_move_to(cr, 30, 26);
    cairo_line_to(cr, 98, 26);
    cairo_curve_to(cr, 99, 62, 90, 88, 64, 104);
    cairo_curve_to(cr, 38, 88, 29, 62, 30, 26);
    cairo_close_path(cr);
    Pattern_t field = Linear(30, 26, 98, 104, {{0.0, Hex(0x5a88e8)}, {1.0, Hex(0x102a70)}});
    FillPattern(cr, field);
    cairo_new_path(cr);
    cairo_rectangle(cr, 58, 26, 12, 74);
    cairo_rectangle(cr, 30, 50, 68, 12);
    SetGold(cr, 30, 26, 98, 100);
    cairo_fill(cr);
    DrawStone(cr, 1, 64, 56, 18);
}

void RingOutline(cairo_t* cr)
{
    // Circles of radius 36 and 24 give a 12-unit band under even-odd; the triangle above it
    // carries the setting.
    Circle(cr, 64, 74, 36);
    Circle(cr, 64, 74, 24);
    cairo_new_sub_path(cr);
    cairo_move_to(cr, 46, 40);
    cairo_line_to(cr, 64, 12);
    cairo_line_to(cr, 82, 40);
    cairo_close_path(cr);
}
void RingDetail(cairo_t* cr)
{
    // A stone of size 30 at y 30, over the triangular setting that spans y 12 to 40.
    DrawStone(cr, 3, 64, 30, 30);
    Highlight(cr, 42, 60, 4, 9, 0.55);
}

void AmuletOutline(cairo_t* cr)
{
    // A bail of radius 9 with a hole of radius 4, then a teardrop from its tip at 64,28 down to y
    // 116.
    Circle(cr, 64, 20, 9);
    Circle(cr, 64, 20, 4);
    cairo_new_sub_path(cr);
    cairo_move_to(cr, 64, 28);
    cairo_curve_to(cr, 84, 48, 96, 70, 96, 84);
    cairo_curve_to(cr, 96, 104, 80, 116, 64, 116);
    cairo_curve_to(cr, 48, 116, 32, 104, 32, 84);
    cairo_curve_to(cr, 32, 70, 44, 48, 64, 28);
    cairo_close_path(cr);
}
void AmuletDetail(cairo_t* cr)
{
    // An inner teardrop about ten units in, lit from its upper left with the sapphire's shades
    // whatever the trophy's own material is.
    cairo_new_path(cr);
    cairo_move_to(cr, 64, 42);
    cairo_curve_to(cr, 78, 56, 86, 72, 86, 84);
    cairo_curve_to(cr, 86, 98, 76, 106, 64, 106);
    cairo_curve_to(cr, 52, 106, 42, 98, 42, 84);
    cairo_curve_to(cr, 42, 72, 50, 56, 64, 42);
    cairo_close_path(cr);
    Pattern_t gem = Radial(56, 76, 2, 64, 84, 26, {{0.0, kSapphire.light}, {0.5, kSapphire.mid}, {1.0, kSapphire.dark}});
    FillPattern(cr, gem);
    Highlight(cr, 56, 74, 4, 8, 0.7);
}

void CrystalOutline(cairo_t* cr)
{
    // Each row holds tip x, tip y, half width and base y. The shoulders lie 1.2 half widths below
    // the tip, and the sides run straight down to the base. Example: {64,14,16,110} has shoulders
    // at x 48 and 80, y 33.2.
    const double prisms[][4] = {{64, 14, 16, 110}, {40, 40, 13, 110}, {88, 34, 13, 110}, {24, 66, 10, 110}, {104, 62, 10, 110}};
    for (const auto& p : prisms) {
        cairo_new_sub_path(cr);
        cairo_move_to(cr, p[0], p[1]);
        cairo_line_to(cr, p[0] + p[2], p[1] + p[2] * 1.2);
        cairo_line_to(cr, p[0] + p[2], p[3]);
        cairo_line_to(cr, p[0] - p[2], p[3]);
        cairo_line_to(cr, p[0] - p[2], p[1] + p[2] * 1.2);
        cairo_close_path(cr);
    }
}
void CrystalDetail(cairo_t* cr)
{
    // The same table as CrystalOutline, and the two must change together. A white line runs down
    // each prism's axis, then a rock base from x 14 to 114 at y 104 to 114 covers their feet.
    const double prisms[][4] = {{64, 14, 16, 110}, {40, 40, 13, 110}, {88, 34, 13, 110}, {24, 66, 10, 110}, {104, 62, 10, 110}};
    for (const auto& p : prisms) {
        cairo_new_path(cr);
        cairo_move_to(cr, p[0], p[1]);
        cairo_line_to(cr, p[0], p[3]);
        cairo_set_line_width(cr, 1.2);
        SetColour(cr, {1, 1, 1}, 0.5);
        cairo_stroke(cr);
    }
    cairo_new_path(cr);
    cairo_rectangle(cr, 14, 104, 100, 10);
    Pattern_t rock = Linear(0, 104, 0, 114, {{0.0, Hex(0x8a7a70)}, {1.0, Hex(0x4a3e38)}});
    FillPattern(cr, rock);
}

void ShellOutline(cairo_t* cr)
{
    // A fan from the hinge at 64,108 up to a rounded top near y 20, with a small ear rectangle
    // under the hinge.
    cairo_move_to(cr, 64, 108);
    cairo_curve_to(cr, 30, 96, 10, 60, 22, 36);
    cairo_curve_to(cr, 34, 14, 94, 14, 106, 36);
    cairo_curve_to(cr, 118, 60, 98, 96, 64, 108);
    cairo_close_path(cr);
    cairo_new_sub_path(cr);
    cairo_rectangle(cr, 50, 102, 28, 12);
}
void ShellDetail(cairo_t* cr)
{
    // Seven ribs fan out from the hinge, with i from -3 to 3 setting their spread. Their ends drop
    // three units per step outward, so the outer ribs stop at y 31 and the middle one at 22.
    for (int i = -3; i <= 3; ++i) {
        cairo_new_path(cr);
        cairo_move_to(cr, 64, 106);
        cairo_curve_to(cr, 64 + i * 8, 70, 64 + i * 13, 40, 64 + i * 14, 22 + std::abs(i) * 3);
        cairo_set_line_width(cr, 2);
        SetColour(cr, Hex(0xb07088), 0.6);
        cairo_stroke(cr);
    }
    Highlight(cr, 46, 40, 8, 5, 0.5);
}

void FeatherOutline(cairo_t* cr)
{
    // A vane shaped like a leaf, from the foot at 30,112 to the tip at 92,12.
    cairo_move_to(cr, 30, 112);
    cairo_curve_to(cr, 34, 80, 40, 40, 92, 12);
    cairo_curve_to(cr, 104, 40, 84, 86, 38, 104);
    cairo_close_path(cr);
}
void FeatherDetail(cairo_t* cr)
{
    // The quill overruns the vane at both ends. Eight barb strokes sit at ninths along the line
    // from 30,112 to 90,16, each running 12 right and 6 down; the first, at t = 1/9, starts near
    // 36.7,101.3.
    cairo_new_path(cr);
    cairo_move_to(cr, 28, 116);
    cairo_curve_to(cr, 44, 80, 62, 44, 90, 16);
    cairo_set_line_width(cr, 2.4);
    SetColour(cr, Hex(0xfff8e0));
    cairo_stroke(cr);
    for (int i = 1; i < 9; ++i) {
        const double t = i / 9.0;
        const double x = 30 + 60 * t, y = 112 - 96 * t;
        cairo_new_path(cr);
        cairo_move_to(cr, x, y);
        cairo_line_to(cr, x + 12, y + 6);
        cairo_set_line_width(cr, 1);
        SetColour(cr, Hex(0x0a4a5a), 0.6);
        cairo_stroke(cr);
    }
    Glow(cr, 80, 30, 10, Hex(0xfff0a0), 0.7);
}

void LeafOutline(cairo_t* cr)
{
    // A blade from 24,104 to the tip at 106,18, plus a stem quadrilateral reaching down to about
    // 12..16, 116..118.
    cairo_move_to(cr, 24, 104);
    cairo_curve_to(cr, 20, 60, 50, 20, 106, 18);
    cairo_curve_to(cr, 108, 74, 72, 108, 24, 104);
    cairo_close_path(cr);
    cairo_new_sub_path(cr);
    cairo_move_to(cr, 22, 106);
    cairo_line_to(cr, 12, 116);
    cairo_line_to(cr, 16, 118);
    cairo_line_to(cr, 28, 108);
    cairo_close_path(cr);
}
void LeafDetail(cairo_t* cr)
{
    cairo_new_path(cr);
    // The midrib and all ten side veins form one path, with move_to between segments, so a single
    // stroke draws them without joining them. The five pairs sit at sixths of the line from 26,102
    // to 104,20; the first, at t = 1/6, starts at 39,88.3.
    cairo_move_to(cr, 26, 102);
    cairo_curve_to(cr, 50, 76, 76, 48, 104, 20);
    for (int i = 1; i < 6; ++i) {
        const double t = i / 6.0;
        const double x = 26 + 78 * t, y = 102 - 82 * t;
        cairo_move_to(cr, x, y);
        cairo_line_to(cr, x - 4, y - 16);
        cairo_move_to(cr, x, y);
        cairo_line_to(cr, x + 14, y + 4);
    }
    cairo_set_line_width(cr, 1.6);
    SetColour(cr, Hex(0x5a4a08), 0.7);
    cairo_stroke(cr);
}

void CoinOutline(cairo_t* cr) { Circle(cr, 64, 64, 48); }
void CoinDetail(cairo_t* cr)
{
    cairo_new_path(cr);
    // An inner rim at radius 40, then 36 milled ticks, one every 10 degrees, from radius 43 to 47,
    // just inside the coin's edge at 48.
    cairo_arc(cr, 64, 64, 40, 0, 2 * kPi);
    cairo_set_line_width(cr, 2);
    SetColour(cr, Hex(0x7a4a0c), 0.8);
    cairo_stroke(cr);
    for (int i = 0; i < 36; ++i) {
        const double a = 2 * kPi * i / 36;
        cairo_new_path(cr);
        cairo_move_to(cr, 64 + 43 * std::cos(a), 64 + 43 * std::sin(a));
        cairo_line_to(cr, 64 + 47 * std::cos(a), 64 + 47 * std::sin(a));
        cairo_set_line_width(cr, 1.2);
        SetColour(cr, Hex(0x7a4a0c), 0.6);
        cairo_stroke(cr);
    }
    // The valley's five springs, raised on the face.
    for (int k = 0; k < 5; ++k) {
        // Five dots on a circle of radius 22 round the centre: the first straight up at 64,42, the
        // rest 72 degrees apart.
        const double a = -kPi / 2 + 2 * kPi * k / 5;
        Dot(cr, 64 + 22 * std::cos(a), 64 + 22 * std::sin(a), 6, Hex(0xfff2c0), 0.9);
    }
    Dot(cr, 64, 64, 8, Hex(0xfff2c0));
}

void ScrollOutline(cairo_t* cr)
{
    // The sheet spans x 32 to 96 and y 26 to 102; two rounded rolls, 84 wide and 16 deep, at y 16
    // and 96 cover its ends.
    cairo_rectangle(cr, 32, 26, 64, 76);
    cairo_new_sub_path(cr);
    RoundedRectPath(cr, 22, 16, 84, 16, 8);
    cairo_new_sub_path(cr);
    RoundedRectPath(cr, 22, 96, 84, 16, 8);
}
void ScrollDetail(cairo_t* cr)
{
    // The rolled ends, shaded as cylinders, over the sheet.
    for (double y : {16.0, 96.0}) {
        cairo_new_path(cr);
        RoundedRectPath(cr, 22, y, 84, 16, 8);
        Pattern_t roll = Linear(0, y, 0, y + 16, {{0.0, Hex(0xfff8e8)}, {0.5, Hex(0xe0c890)}, {1.0, Hex(0x8a7040)}});
        FillPattern(cr, roll, true);
        cairo_set_line_width(cr, 1.5);
        SetColour(cr, Hex(0x4a3a20));
        cairo_stroke(cr);
        for (double x : {22.0, 106.0}) {
            cairo_new_path(cr);
            EllipsePath(cr, x, y + 8, 4, 8);
            SetColour(cr, Hex(0x6a4a28));
            cairo_fill(cr);
        }
    }
    // Five lines of writing 10 apart from y 44; the last stops at x 70 instead of 86.
    for (int i = 0; i < 5; ++i) {
        cairo_new_path(cr);
        cairo_move_to(cr, 42, 44 + i * 10);
        cairo_line_to(cr, i == 4 ? 70 : 86, 44 + i * 10);
        cairo_set_line_width(cr, 2);
        SetColour(cr, Hex(0x4a3a20), 0.6);
        cairo_stroke(cr);
    }
    // The seal on its ribbon.
    cairo_new_path(cr);
    // The ribbon's two tails hang from y 100 to 118 with a notch at 80,114; the seal, two dots at
    // 81,98, is painted over their tops.
    cairo_move_to(cr, 78, 100);
    cairo_line_to(cr, 74, 118);
    cairo_line_to(cr, 80, 114);
    cairo_line_to(cr, 86, 118);
    cairo_line_to(cr, 84, 100);
    SetColour(cr, Hex(0x2050a0));
    cairo_fill(cr);
    Dot(cr, 81, 98, 10, Hex(0xb01828));
    Dot(cr, 81, 98, 6, Hex(0xd84050));
}

void CompassOutline(cairo_t* cr)
{
    // The case, of radius 44 at 64,70, and a ring of radius 9 above it at 64,20.
    Circle(cr, 64, 70, 44);
    Circle(cr, 64, 20, 9);
}
void CompassDetail(cairo_t* cr)
{
    // A pale face and a four-pointed rose, then a red needle up to y 40 and a dark one down to y
    // 100, both based on the line y 70 through the centre.
    Dot(cr, 64, 70, 36, Hex(0xfff6e0));
    cairo_new_path(cr);
    StarPath(cr, 64, 70, 32, 7, 4, -kPi / 2);
    SetColour(cr, Hex(0xd8c8a0));
    cairo_fill(cr);
    cairo_new_path(cr);
    cairo_move_to(cr, 64, 40);
    cairo_line_to(cr, 70, 70);
    cairo_line_to(cr, 58, 70);
    cairo_close_path(cr);
    SetColour(cr, Hex(0xc01828));
    cairo_fill(cr);
    cairo_new_path(cr);
    cairo_move_to(cr, 64, 100);
    cairo_line_to(cr, 70, 70);
    cairo_line_to(cr, 58, 70);
    cairo_close_path(cr);
    SetColour(cr, Hex(0x2a3040));
    cairo_fill(cr);
    Highlight(cr, 50, 52, 10, 6, 0.45);
}

void HourglassOutline(cairo_t* cr)
{
    // The top and bottom plates span x 30 to 98, then the glass bulbs pinch to a neck between x 60
    // and 68 at y 64. cairo_rectangle starts its own sub-path, so the plates need no new_sub_path.
    cairo_rectangle(cr, 30, 12, 68, 10);
    cairo_rectangle(cr, 30, 106, 68, 10);
    cairo_new_sub_path(cr);
    cairo_move_to(cr, 38, 22);
    cairo_line_to(cr, 90, 22);
    cairo_curve_to(cr, 90, 48, 68, 58, 68, 64);
    cairo_curve_to(cr, 68, 70, 90, 80, 90, 106);
    cairo_line_to(cr, 38, 106);
    cairo_curve_to(cr, 38, 80, 60, 70, 60, 64);
    cairo_curve_to(cr, 60, 58, 38, 48, 38, 22);
    cairo_close_path(cr);
}
void HourglassDetail(cairo_t* cr)
{
    // The glass is inset four units inside the outline, pale and slightly see-through. The upper
    // sand (y 44 to 62) and the lower heap (84 to 102) then share one fill, and a thin stream
    // links them through the neck.
    cairo_new_path(cr);
    cairo_move_to(cr, 42, 26);
    cairo_line_to(cr, 86, 26);
    cairo_curve_to(cr, 86, 46, 66, 56, 66, 64);
    cairo_curve_to(cr, 66, 72, 86, 82, 86, 102);
    cairo_line_to(cr, 42, 102);
    cairo_curve_to(cr, 42, 82, 62, 72, 62, 64);
    cairo_curve_to(cr, 62, 56, 42, 46, 42, 26);
    cairo_close_path(cr);
    SetColour(cr, Hex(0xe8f4ff), 0.85);
    cairo_fill(cr);
    cairo_new_path(cr);
    cairo_move_to(cr, 48, 44);
    cairo_line_to(cr, 80, 44);
    cairo_curve_to(cr, 76, 54, 66, 58, 64, 62);
    cairo_curve_to(cr, 62, 58, 52, 54, 48, 44);
    cairo_close_path(cr);
    cairo_move_to(cr, 44, 102);
    cairo_curve_to(cr, 50, 86, 60, 84, 64, 84);
    cairo_curve_to(cr, 68, 84, 78, 86, 84, 102);
    cairo_close_path(cr);
    SetColour(cr, Hex(0xe0b050));
    cairo_fill(cr);
    cairo_new_path(cr);
    cairo_move_to(cr, 64, 62);
    cairo_line_to(cr, 64, 86);
    cairo_set_line_width(cr, 1.5);
    SetColour(cr, Hex(0xe0b050));
    cairo_stroke(cr);
}

void BellOutline(cairo_t* cr)
{
    // A handle ring of radius 7; the body, from its crown at y 20 flaring to a lip at y 100; and a
    // clapper of radius 9 below it at 64,106.
    Circle(cr, 64, 16, 7);
    cairo_new_sub_path(cr);
    cairo_move_to(cr, 64, 20);
    cairo_curve_to(cr, 88, 20, 92, 46, 94, 72);
    cairo_curve_to(cr, 96, 90, 110, 96, 110, 100);
    cairo_line_to(cr, 18, 100);
    cairo_curve_to(cr, 18, 96, 32, 90, 34, 72);
    cairo_curve_to(cr, 36, 46, 40, 20, 64, 20);
    cairo_close_path(cr);
    Circle(cr, 64, 106, 9);
}
void BellDetail(cairo_t* cr)
{
    // A darker line across the lip at y 92, and a long highlight on the left shoulder.
    cairo_new_path(cr);
    cairo_move_to(cr, 26, 92);
    cairo_line_to(cr, 102, 92);
    cairo_set_line_width(cr, 3);
    SetColour(cr, Hex(0x5a2e10), 0.7);
    cairo_stroke(cr);
    Highlight(cr, 50, 50, 5, 16, 0.45);
}

void FlaskOutline(cairo_t* cr)
{
    // A cork band at y 12 to 20, a neck between x 56 and 72 down to y 44, and a round body down to
    // y 116.
    cairo_rectangle(cr, 52, 12, 24, 8);
    cairo_new_sub_path(cr);
    cairo_move_to(cr, 56, 20);
    cairo_line_to(cr, 72, 20);
    cairo_line_to(cr, 72, 44);
    cairo_curve_to(cr, 96, 52, 108, 70, 104, 90);
    cairo_curve_to(cr, 100, 108, 84, 116, 64, 116);
    cairo_curve_to(cr, 44, 116, 28, 108, 24, 90);
    cairo_curve_to(cr, 20, 70, 32, 52, 56, 44);
    cairo_close_path(cr);
}
void FlaskDetail(cairo_t* cr)
{
    // Clipping to the outline keeps the liquid rectangle, from y 74 down, and its bubbles inside
    // the body; the clip uses the winding rule that Fill left behind. The restore drops the clip
    // before the cork is repainted over the top.
    cairo_save(cr);
    cairo_new_path(cr);
    FlaskOutline(cr);
    cairo_clip(cr);
    cairo_new_path(cr);
    cairo_rectangle(cr, 0, 74, 128, 60);
    Pattern_t liquid = Linear(0, 74, 0, 116, {{0.0, Hex(0x9affc0)}, {1.0, Hex(0x1a8a50)}});
    FillPattern(cr, liquid);
    for (int i = 0; i < 5; ++i) {
        // Bubbles step 7 to the right and rise by 7 times i mod 3, giving y 96, 89, 82, 96, 89.
        Dot(cr, 50 + i * 7, 96 - (i % 3) * 7, 2.5, {1, 1, 1}, 0.6);
    }
    cairo_restore(cr);
    cairo_new_path(cr);
    cairo_rectangle(cr, 52, 10, 24, 10);
    SetColour(cr, Hex(0x8a5a30));
    cairo_fill(cr);
    Highlight(cr, 44, 80, 5, 12, 0.5);
}

void HornOutline(cairo_t* cr)
{
    // A curved band from its lower-left end (16,96 to 40,112) to its upper-right end (112,16 to
    // 116,36).
    cairo_move_to(cr, 16, 96);
    cairo_curve_to(cr, 30, 60, 70, 30, 112, 16);
    cairo_line_to(cr, 116, 36);
    cairo_curve_to(cr, 80, 46, 48, 76, 40, 112);
    cairo_close_path(cr);
}
void HornDetail(cairo_t* cr)
{
    // Three gold bands at 0.3, 0.6 and 0.85 of the way from 16,96 to 112,16, each a short thick
    // stroke. At t = 0.3 the base point is 44.8,72 and the band runs from 43.8,80.8 to 56,87.6.
    for (double t : {0.3, 0.6, 0.85}) {
        const double x = 16 + (112 - 16) * t, y = 96 + (16 - 96) * t;
        cairo_new_path(cr);
        cairo_move_to(cr, x - 4 + t * 10, y + 10 - t * 4);
        cairo_line_to(cr, x + 10 + t * 4, y + 18 - t * 8);
        cairo_set_line_width(cr, 5);
        SetGold(cr, x, y, x + 10, y + 10);
        cairo_stroke(cr);
    }
}

void OrbOutline(cairo_t* cr)
{
    // A sphere of radius 34 at 64,50 on a trapezoid stand from y 78 to 114; the sphere reaches
    // down to 84, over the stand's top.
    Circle(cr, 64, 50, 34);
    cairo_new_sub_path(cr);
    cairo_move_to(cr, 44, 78);
    cairo_line_to(cr, 84, 78);
    cairo_line_to(cr, 98, 114);
    cairo_line_to(cr, 30, 114);
    cairo_close_path(cr);
}
void OrbDetail(cairo_t* cr)
{
    // The stand is painted first and the sphere over it, so the sphere's foot hides the stand's
    // top edge.
    cairo_new_path(cr);
    cairo_move_to(cr, 44, 78);
    cairo_line_to(cr, 84, 78);
    cairo_line_to(cr, 98, 114);
    cairo_line_to(cr, 30, 114);
    cairo_close_path(cr);
    SetGold(cr, 30, 78, 98, 114);
    cairo_fill(cr);
    cairo_new_path(cr);
    cairo_arc(cr, 64, 50, 34, 0, 2 * kPi);
    // Lit from 52,38, up and to the left of the centre, fading to deep blue at the edge.
    Pattern_t orb = Radial(52, 38, 2, 64, 50, 34, {{0.0, Hex(0xe8f4ff)}, {0.4, Hex(0x6aa0f0)}, {1.0, Hex(0x102a70)}});
    FillPattern(cr, orb, true);
    cairo_set_line_width(cr, 2);
    SetColour(cr, Hex(0x081440));
    cairo_stroke(cr);
    Glow(cr, 66, 54, 14, Hex(0xc8e0ff), 0.6);
}

void BirdOutline(cairo_t* cr)
{
    // The head is at the left (the eye is at 28,60), a raised wing reaches 112,20, and a leg
    // rectangle and a perch sit below the body.
    cairo_move_to(cr, 14, 64);
    cairo_curve_to(cr, 30, 40, 54, 40, 66, 50);
    cairo_curve_to(cr, 74, 22, 92, 14, 112, 20);
    cairo_curve_to(cr, 100, 30, 92, 46, 92, 60);
    cairo_curve_to(cr, 104, 64, 112, 74, 114, 80);
    cairo_curve_to(cr, 96, 80, 84, 92, 60, 94);
    cairo_curve_to(cr, 44, 96, 30, 84, 24, 74);
    cairo_line_to(cr, 8, 74);
    cairo_close_path(cr);
    cairo_new_sub_path(cr);
    cairo_rectangle(cr, 50, 94, 8, 14);
    cairo_new_sub_path(cr);
    cairo_rectangle(cr, 36, 108, 40, 8);
}
void BirdDetail(cairo_t* cr)
{
    // An eye, and a line along the wing's leading edge.
    Dot(cr, 28, 60, 3, Hex(0x101420));
    cairo_new_path(cr);
    cairo_move_to(cr, 70, 52);
    cairo_curve_to(cr, 78, 36, 92, 26, 104, 24);
    cairo_set_line_width(cr, 1.5);
    SetColour(cr, Hex(0x3a4058), 0.7);
    cairo_stroke(cr);
}

void FishOutline(cairo_t* cr)
{
    // A body from the snout at 14,64 to the tail's fork at x 98, with the tail reaching x 118 at y
    // 34 and 94.
    cairo_move_to(cr, 14, 64);
    cairo_curve_to(cr, 34, 30, 80, 30, 98, 56);
    cairo_line_to(cr, 118, 34);
    cairo_line_to(cr, 112, 64);
    cairo_line_to(cr, 118, 94);
    cairo_line_to(cr, 98, 72);
    cairo_curve_to(cr, 80, 98, 34, 98, 14, 64);
    cairo_close_path(cr);
}
void FishDetail(cairo_t* cr)
{
    Dot(cr, 32, 58, 4, Hex(0x04241a));
    // Four scale arcs of radius 9, 11 apart from x 54, each the right half of a circle.
    for (int i = 0; i < 4; ++i) {
        cairo_new_path(cr);
        cairo_arc(cr, 54 + i * 11, 64, 9, -kPi / 2, kPi / 2);
        cairo_set_line_width(cr, 1.3);
        SetColour(cr, Hex(0x0a4a30), 0.5);
        cairo_stroke(cr);
    }
}

// A star path round the centre; the detail's disc of radius 30 covers its middle.
void SunOutline(cairo_t* cr) { StarPath(cr, 64, 64, 54, 36, 12, 0); }
void SunDetail(cairo_t* cr)
{
    cairo_new_path(cr);
    cairo_arc(cr, 64, 64, 30, 0, 2 * kPi);
    Pattern_t disc = Radial(56, 56, 2, 64, 64, 30, {{0.0, Hex(0xffffff)}, {0.4, Hex(0xffe070)}, {1.0, Hex(0xd88a10)}});
    FillPattern(cr, disc, true);
    cairo_set_line_width(cr, 2);
    SetColour(cr, Hex(0x7a4a0c));
    cairo_stroke(cr);
    DrawStone(cr, 2, 64, 64, 20);
}

void MoonOutline(cairo_t* cr)
{
    // The outer arc of radius 46 round 60,64 runs from 45 to 315 degrees, leaving the right side
    // open. The negative arc round 80,56 then cuts the bite back, giving a crescent, with a small
    // star beside it.
    cairo_arc(cr, 60, 64, 46, kPi * 0.25, kPi * 1.75);
    cairo_arc_negative(cr, 80, 56, 36, kPi * 1.6, kPi * 0.45);
    cairo_close_path(cr);
    cairo_new_sub_path(cr);
    StarPath(cr, 98, 80, 14, 6, 5, -kPi / 2);
}
void MoonDetail(cairo_t* cr)
{
    // Three craters, growing from radius 4 to 6, down the crescent's left side.
    for (int i = 0; i < 3; ++i) {
        Dot(cr, 34 + i * 6, 50 + i * 18, 4 + i, Hex(0x6a7088), 0.45);
    }
}

void FlowerOutline(cairo_t* cr)
{
    // Five circles of radius 22 whose centres lie 28 from 64,60, the first straight up; the detail
    // repaints each petal over them.
    for (int i = 0; i < 5; ++i) {
        const double a = -kPi / 2 + 2 * kPi * i / 5;
        Circle(cr, 64 + 28 * std::cos(a), 60 + 28 * std::sin(a), 22);
    }
    cairo_new_sub_path(cr);
    cairo_rectangle(cr, 60, 80, 8, 36);
}
void FlowerDetail(cairo_t* cr)
{
    cairo_new_path(cr);
    // The stem is painted first, from y 84, so the petals drawn next overlap its top.
    cairo_rectangle(cr, 60, 84, 8, 32);
    SetColour(cr, Hex(0x3a8a30));
    cairo_fill(cr);
    for (int i = 0; i < 5; ++i) {
        const double a = -kPi / 2 + 2 * kPi * i / 5;
        cairo_new_path(cr);
        cairo_arc(cr, 64 + 28 * std::cos(a), 60 + 28 * std::sin(a), 20, 0, 2 * kPi);
        // Every petal uses one radial gradient centred on the flower at 64,60, so all of them pale
        // toward the middle and deepen outward together.
        Pattern_t petal = Radial(64, 60, 8, 64, 60, 50, {{0.0, Hex(0xfff0f4)}, {0.5, Hex(0xf070a0)}, {1.0, Hex(0xa01848)}});
        FillPattern(cr, petal);
    }
    cairo_new_path(cr);
    cairo_arc(cr, 64, 60, 14, 0, 2 * kPi);
    SetGold(cr, 50, 46, 78, 74);
    cairo_fill(cr);
}

void HeartOutline(cairo_t* cr)
{
    // Two lobes meet at the dip at 64,36 and at the point at 64,112.
    cairo_move_to(cr, 64, 112);
    cairo_curve_to(cr, 20, 80, 8, 54, 16, 36);
    cairo_curve_to(cr, 26, 14, 56, 14, 64, 36);
    cairo_curve_to(cr, 72, 14, 102, 14, 112, 36);
    cairo_curve_to(cr, 120, 54, 108, 80, 64, 112);
    cairo_close_path(cr);
}
void HeartDetail(cairo_t* cr)
{
    // Faint creases: one down the middle from the dip, and a V from both lobes to 64,64.
    cairo_new_path(cr);
    cairo_move_to(cr, 64, 36);
    cairo_line_to(cr, 64, 110);
    cairo_move_to(cr, 24, 44);
    cairo_line_to(cr, 64, 64);
    cairo_line_to(cr, 104, 44);
    cairo_set_line_width(cr, 1.2);
    SetColour(cr, {1, 1, 1}, 0.4);
    cairo_stroke(cr);
    Highlight(cr, 36, 40, 8, 5, 0.7);
}

void LyreOutline(cairo_t* cr)
{
    // A U-shaped frame whose arms rise to 100,14 and 28,14 round an open middle, and a crossbar at
    // y 26 to 34.
    cairo_move_to(cr, 36, 110);
    cairo_line_to(cr, 92, 110);
    cairo_curve_to(cr, 112, 80, 118, 40, 100, 14);
    cairo_line_to(cr, 90, 20);
    cairo_curve_to(cr, 100, 44, 94, 76, 80, 96);
    cairo_line_to(cr, 48, 96);
    cairo_curve_to(cr, 34, 76, 28, 44, 38, 20);
    cairo_line_to(cr, 28, 14);
    cairo_curve_to(cr, 10, 40, 16, 80, 36, 110);
    cairo_close_path(cr);
    cairo_new_sub_path(cr);
    cairo_rectangle(cr, 30, 26, 68, 8);
}
void LyreDetail(cairo_t* cr)
{
    // Five strings from x 50 to 78, 7 apart, running from the crossbar's foot at y 34 down to the
    // frame's inner base at 96.
    for (int i = 0; i < 5; ++i) {
        cairo_new_path(cr);
        cairo_move_to(cr, 50 + i * 7, 34);
        cairo_line_to(cr, 50 + i * 7, 96);
        cairo_set_line_width(cr, 1.2);
        SetColour(cr, Hex(0xf4f4ff), 0.9);
        cairo_stroke(cr);
    }
}

// Entry k is the trophy for slot k, reached through TrophyOf by PaintTrophy and PaintGroove alike;
// 27 entries are listed.
const std::array<Trophy_t, kTrophies> kTrophyList = {{
    {&kGold, ChaliceOutline, ChaliceDetail},     {&kGold, CrownOutline, CrownDetail},
    {&kSilver, KeyOutline, KeyDetail},           {&kBronze, LanternOutline, LanternDetail},
    {&kGold, MedalOutline, MedalDetail},         {&kSilver, ShieldOutline, ShieldDetail},
    {&kGold, RingOutline, RingDetail},           {&kGold, AmuletOutline, AmuletDetail},
    {&kAmethyst, CrystalOutline, CrystalDetail}, {&kPearl, ShellOutline, ShellDetail},
    {&kTeal, FeatherOutline, FeatherDetail},     {&kGold, LeafOutline, LeafDetail},
    {&kGold, CoinOutline, CoinDetail},           {&kParchment, ScrollOutline, ScrollDetail},
    {&kBronze, CompassOutline, CompassDetail},   {&kBronze, HourglassOutline, HourglassDetail},
    {&kBronze, BellOutline, BellDetail},         {&kSilver, FlaskOutline, FlaskDetail},
    {&kIvory, HornOutline, HornDetail},          {&kGold, OrbOutline, OrbDetail},
    {&kSilver, BirdOutline, BirdDetail},         {&kJade, FishOutline, FishDetail},
    {&kGold, SunOutline, SunDetail},             {&kSilver, MoonOutline, MoonDetail},
    {&kRuby, FlowerOutline, FlowerDetail},       {&kRuby, HeartOutline, HeartDetail},
    {&kGold, LyreOutline, LyreDetail},
}};

// An out-of-range slot takes the nearest end of the table: -3 gives the chalice in slot 0, and a
// slot past the end gives the last entry.
const Trophy_t& TrophyOf(int slot) { return kTrophyList[static_cast<std::size_t>(std::clamp(slot, 0, kTrophies - 1))]; }

} // namespace

void PaintTrophy(Canvas_t& canvas, int slot)
{
    cairo_t* cr = canvas.Design(128.0, 128.0);
    const Trophy_t& t = TrophyOf(slot);
    // The shadow is cast from the silhouette alone, with even-odd so that the outline's inner
    // holes show in the shadow too; the lambda draws on its own context m.
    SoftShadow(cr, [&](cairo_t* m) {
        t.outline(m);
        cairo_set_fill_rule(m, CAIRO_FILL_RULE_EVEN_ODD);
        cairo_fill(m);
    }, 3, 4, 5, {0, 0, 0}, 0.55);
    // Fill strokes and so clears the path, and the detail then draws over the filled material.
    cairo_new_path(cr);
    t.outline(cr);
    Fill(cr, *t.material);
    t.detail(cr);
}

void PaintGroove(Canvas_t& canvas, int slot)
{
    // A round socket with the trophy's own outline sunk into it; the trophy's picture is 64
    // pixels where the groove's is 70, so the outline sits 3 pixels in at that scale, drawn 8 %
    // smaller so that it keeps inside the socket (the trophy, when won, covers it). Neighbouring
    // slots lie 63 to 65 pixels apart, so the socket with its rim stays within 55 of the 70: a gap
    // of 8 pixels or more shows between two sockets, where the holder's shelves run.
    cairo_t* cr = canvas.Design(140.0, 140.0);
    // The socket's centre; at radius 54 the socket leaves 16 units of the 140 square free on each
    // side.
    const double c = 70;
    cairo_new_path(cr);
    cairo_arc(cr, c, c, 54, 0, 2 * kPi);
    Pattern_t socket = Radial(c, c - 10, 10, c, c, 54, {{0.0, Hex(0x1e2250)}, {0.85, Hex(0x12143a)}, {1.0, Hex(0x08091e)}});
    FillPattern(cr, socket, true);
    cairo_set_line_width(cr, 2);
    SetGold(cr, 0, 0, 140, 140);
    cairo_stroke(cr);
    // Maps the trophy's 128 square so its centre, 64,64, lands on 70,70 at 92 %: x goes to 70 +
    // 0.92·(x − 64), so the object's span 10..118 becomes about 20.3..119.7, inside the socket's
    // 16..124.
    cairo_translate(cr, c, c);
    cairo_scale(cr, 0.92, 0.92);
    cairo_translate(cr, 6 - c, 6 - c);
    const Trophy_t& t = TrophyOf(slot);
    // The sunk outline: dark, with a lit lower-right lip.
    cairo_new_path(cr);
    t.outline(cr);
    // Even-odd for the sunk shape, as in Fill, so inner holes stay open; cairo_save keeps this
    // rule, so it still holds after the restore below.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    cairo_save(cr);
    // The lip is the outline shifted 1.5 right and 2 down and filled pale; the dark hole then
    // painted at the true place covers all of it but a sliver along the lower-right edges.
    cairo_translate(cr, 1.5, 2);
    cairo_new_path(cr);
    t.outline(cr);
    SetColour(cr, Hex(0x8088c8), 0.45);
    cairo_fill(cr);
    cairo_restore(cr);
    cairo_new_path(cr);
    t.outline(cr);
    Pattern_t hole = Linear(20, 10, 108, 118, {{0.0, Hex(0x020308)}, {1.0, Hex(0x0c0e26)}});
    FillPattern(cr, hole);
    // Back to the default rule for whatever the canvas draws next.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
}

void PaintTrophyHolder(Canvas_t& canvas)
{
    // A cabinet with four shelves for the 27 grooves (rows at y 150, 214, 278 and 342), the
    // "back" button at the lower left (x 14-75, y 379-434) and the name plate at the head. The
    // grooves' sockets reach 27.5 pixels round their slot, and slots lie up to a pixel off their
    // row, so each shelf runs in the 6 pixels between one row's sockets and the next's.
    cairo_t* cr = canvas.Design(512.0, 512.0);
    cairo_new_path(cr);
    // The cabinet fills the 512 square less a 4-unit margin. Its path is filled with the wood
    // gradient and then clipped to, so the grain painted as a group at 35 % stays inside the
    // rounded corners.
    RoundedRectPath(cr, 4, 4, 504, 504, 26);
    Pattern_t wood = Linear(0, 0, 512, 0, {{0.0, Hex(0x3a2414)}, {0.5, Hex(0x5e3a20)}, {1.0, Hex(0x2e1c10)}});
    FillPattern(cr, wood, true);
    cairo_save(cr);
    cairo_clip(cr);
    cairo_push_group(cr);
    PaintGrain(cr, 0, 0, 512, 512, {Hex(0x1e120a), Hex(0x7a5030), 30, 4, 1.0, 6.0, 133u});
    cairo_pop_group_to_source(cr);
    cairo_paint_with_alpha(cr, 0.35);
    // The restore removes the clip before the rim, whose path is built afresh on the next line.
    cairo_restore(cr);
    cairo_new_path(cr);
    RoundedRectPath(cr, 4, 4, 504, 504, 26);
    GoldRim(cr, 4, 0, 0, 200, 512);
    // Velvet back of the shelves.
    Panel(cr, 24, 106, 464, 280, {Hex(0x1a1d48), Hex(0x0e102c), 12, 4, 0.4, true});
    for (double row : {150.0, 214.0, 278.0, 342.0}) {
        // Each board sits 30 below its row's slot line: for the row at 150 it covers y 180 to 184,
        // below that row's sockets, which reach 177.5, and above the next row's, which start at
        // 186.5.
        const double y = row + 30;
        cairo_new_path(cr);
        cairo_rectangle(cr, 26, y, 460, 4);
        Pattern_t board = Linear(0, y, 0, y + 4, {{0.0, Hex(0x8a5a30)}, {1.0, Hex(0x3a2010)}});
        FillPattern(cr, board);
        TrimLine(cr, 26, y, 486, y, 1.5, true);
    }
    // Name plate.
    Plaque(cr, 110, 20, 292, 70, 14);
    Font_t font{kSerif, true, 0, 4};
    // The baseline goes half the capital height below y 55, so the capitals stand centred on that
    // line.
    font.size = FitFontSize(cr, "TROPHIES", font, 220, 30);
    DrawLettering(cr, "TROPHIES", font, 256, 55 + CapHeight(cr, font) / 2, GoldLetters());
    // Rosettes at x 60 and 452, each 196 from the middle at 256.
    for (int k = 0; k < 2; ++k)
        Rosette(cr, k ? 452 : 60, 55, 30, Hex(0x8a5a2a), k ? 3 : 2);
    // The back button: a gold disc with an arrow.
    const double bx = 44.5, by = 406.5, br = 27;
    SoftShadow(cr, [&](cairo_t* m) { cairo_arc(m, bx, by, br, 0, 2 * kPi); cairo_fill(m); }, 2, 3, 4, {0, 0, 0}, 0.6);
    cairo_new_path(cr);
    cairo_arc(cr, bx, by, br, 0, 2 * kPi);
    GoldAndOutline(cr, bx - br, by - br, bx + br, by + br, Hex(0x2a1804), 2);
    cairo_new_path(cr);
    cairo_arc(cr, bx, by, br - 6, 0, 2 * kPi);
    Pattern_t face = Radial(bx - 6, by - 6, 2, bx, by, br, {{0.0, Hex(0x4a58b8)}, {1.0, Hex(0x161a48)}});
    FillPattern(cr, face);
    cairo_new_path(cr);
    // A left-pointing arrow 26 units long: the head runs from bx − 13 to bx + 1 and the shaft on
    // to bx + 13, drawn on the blue face that sits 6 units inside the gold.
    cairo_move_to(cr, bx - 13, by);
    cairo_line_to(cr, bx + 1, by - 12);
    cairo_line_to(cr, bx + 1, by - 5);
    cairo_line_to(cr, bx + 13, by - 5);
    cairo_line_to(cr, bx + 13, by + 5);
    cairo_line_to(cr, bx + 1, by + 5);
    cairo_line_to(cr, bx + 1, by + 12);
    cairo_close_path(cr);
    SetColour(cr, Hex(0xffe08a));
    cairo_fill(cr);
    // The base: the five gems of the valley.
    for (int k = 0; k < 5; ++k) {
        // Five gem seats 58 apart, from x 170 to 402 at y 440, each a gold disc of radius 18 under
        // the stone DrawStone draws for index k.
        const double gx = 170 + k * 58, gy = 440;
        cairo_new_path(cr);
        cairo_arc(cr, gx, gy, 18, 0, 2 * kPi);
        SetGold(cr, gx - 18, gy - 18, gx + 18, gy + 18);
        cairo_fill(cr);
        DrawStone(cr, k, gx, gy, 28);
    }
}

} // namespace artgen
