/*
 * Draws the board's stones inside a 60 by 60 design square. DrawStone moves and scales the context
 * so that square is centred at the requested point at the requested size, then picks one painter
 * by kind. Unknown kinds draw nothing. Pearl, ruby, emerald and sapphire differ only in outline,
 * table size and step count: each hands its polygon to FacetedGem, which fills a dark body and
 * then draws rings of facets shaded by how each edge faces a light from the upper left, a shifted
 * table, star lines and an outline. The other painters draw their shapes directly. Colours come
 * from the kGem triples through Tone, and each painter brackets its clips and transforms with save
 * and restore.
 */
#include "tools/artgen/Gems.h"

#include "tools/artgen/Draw.h"

#include <array>
#include <cmath>
#include <vector>

namespace artgen {

namespace {

// Three shades per gem. Tone blends across them from dark through mid to light.
struct GemColours_t {
    Rgb_t light, mid, dark;
};

// Indexed by stone kind 0 to 4. Joker also borrows its tints from these entries.
const std::array<GemColours_t, kGemColours> kGem = {{
    {Hex(0x9c8cc0), Hex(0x2c2440), Hex(0x07050d)},  // onyx
    {Hex(0xffffff), Hex(0xd8dcec), Hex(0x7a7f9c)},  // pearl
    {Hex(0xff8fa0), Hex(0xd01438), Hex(0x3e000c)},  // ruby
    {Hex(0x9dffbe), Hex(0x12a24a), Hex(0x023014)},  // emerald
    {Hex(0x9ccaff), Hex(0x1d5ed8), Hex(0x04144c)},  // sapphire
}};

struct Pt_t {
    double x, y;
};

// Light comes from the upper left.
constexpr double kLightAngle = -3 * kPi / 4;

// Maps t from 0 to 1 onto dark, then mid, then light: t = 0.75 gives Mix(c.mid, c.light, 0.5). The
// clamp turns the ± offsets added in FacetedGem into plain dark or light at the ends.
Rgb_t Tone(const GemColours_t& c, double t)
{
    t = std::clamp(t, 0.0, 1.0);
    return t < 0.5 ? Mix(c.dark, c.mid, t * 2) : Mix(c.mid, c.light, (t - 0.5) * 2);
}

// Starting a new sub-path clears the current point, so the first line_to acts as a move_to.
// Several calls can therefore add separate closed polygons to one path.
void PathOf(cairo_t* cr, const std::vector<Pt_t>& pts)
{
    cairo_new_sub_path(cr);
    for (const Pt_t& p : pts)
        cairo_line_to(cr, p.x, p.y);
    cairo_close_path(cr);
}

// Scales each point about (cx, cy) by k, then shifts it by (dx, dy). With centre (30, 30) and k =
// 0.5, the point (58, 30) becomes (44, 30).
std::vector<Pt_t> Scaled(const std::vector<Pt_t>& pts, double cx, double cy, double k, double dx = 0, double dy = 0)
{
    std::vector<Pt_t> out;
    for (const Pt_t& p : pts)
        out.push_back({cx + (p.x - cx) * k + dx, cy + (p.y - cy) * k + dy});
    return out;
}

// n points spaced evenly on a circle, the first at angle rotation, with vertical offsets
// multiplied by squashY. Regular(30, 30, 28, 6, pi/6) starts at (54.25, 44).
std::vector<Pt_t> Regular(double cx, double cy, double r, int n, double rotation, double squashY = 1.0)
{
    std::vector<Pt_t> pts;
    for (int i = 0; i < n; ++i) {
        const double a = rotation + 2 * kPi * i / n;
        pts.push_back({cx + r * std::cos(a), cy + r * squashY * std::sin(a)});
    }
    return pts;
}

// A faceted gem: the girdle outline, a ring of crown facets shaded by the way they face, a table
// (the flat top) and, with steps > 1, the concentric rings of a step cut.
void FacetedGem(cairo_t* cr, const GemColours_t& c, const std::vector<Pt_t>& outline, double cx, double cy,
                double table, int steps)
{
    // Used only to size the table's gradient, in the 60-unit design square.
    const double size = 60;
    // Body base and a dark rim.
    cairo_new_path(cr);
    PathOf(cr, outline);
    SetColour(cr, c.dark);
    cairo_fill(cr);

    const std::size_t n = outline.size();
    // The facet rings start at 94% of the outline, so a thin dark rim of the body shows around
    // them.
    std::vector<Pt_t> outer = Scaled(outline, cx, cy, 0.94);
    for (int s = 0; s < steps; ++s) {
        // Ring s runs from scale k0 to k1, and the last ring ends exactly at table. With table
        // 0.48 and steps 3, the edges fall at 1, 0.827, 0.653 and 0.48.
        const double k0 = 1.0 - (1.0 - table) * s / steps;
        const double k1 = 1.0 - (1.0 - table) * (s + 1) / steps;
        const std::vector<Pt_t> a = Scaled(outer, cx, cy, k0);
        // The inner edge also shifts toward the upper left by up to (-0.6, -0.8) on the last ring,
        // which matches the table's shift below so the two meet.
        const std::vector<Pt_t> b = Scaled(outer, cx, cy, k1, -0.6 * (s + 1) / steps, -0.8 * (s + 1) / steps);
        for (std::size_t i = 0; i < n; ++i) {
            // Wraps the last corner back to the first, so every edge of the polygon gets a facet.
            const std::size_t j = (i + 1) % n;
            const double mx = (a[i].x + a[j].x) / 2 - cx, my = (a[i].y + a[j].y) / 2 - cy;
            // The cosine of the angle between the edge's midpoint direction and the light: 1 on
            // the upper-left side (in y-down coordinates), -1 on the lower right.
            const double facing = std::cos(std::atan2(my, mx) - kLightAngle);
            // Inner rings face the viewer more and catch less of the side light.
            const double lit = 0.5 + 0.42 * facing * (1.0 - 0.25 * s);
            cairo_new_path(cr);
            cairo_move_to(cr, a[i].x, a[i].y);
            cairo_line_to(cr, a[j].x, a[j].y);
            cairo_line_to(cr, b[j].x, b[j].y);
            cairo_line_to(cr, b[i].x, b[i].y);
            cairo_close_path(cr);
            // The gradient runs across the facet from an outer corner to the opposite inner
            // corner, slightly lighter at the girdle.
            Pattern_t p = Linear(a[i].x, a[i].y, b[j].x, b[j].y,
                                 {{0.0, Tone(c, lit + 0.08)}, {1.0, Tone(c, lit - 0.1)}});
            FillPattern(cr, p, true);
            cairo_set_line_width(cr, 0.5);
            // A pale edge, lighter than the facet's own tone, separates neighbouring facets.
            SetColour(cr, Tone(c, lit + 0.3), 0.55);
            cairo_stroke(cr);
        }
    }
    // Table: deep in the middle, bright toward the light, with a lit streak.
    const std::vector<Pt_t> tab = Scaled(outer, cx, cy, table, -0.6, -0.8);
    cairo_new_path(cr);
    PathOf(cr, tab);
    Pattern_t t = Linear(cx - size * 0.18, cy - size * 0.2, cx + size * 0.18, cy + size * 0.22,
                         {{0.0, Tone(c, 0.92)}, {0.45, Tone(c, 0.55)}, {1.0, Tone(c, 0.3)}});
    FillPattern(cr, t, true);
    cairo_set_line_width(cr, 0.6);
    SetColour(cr, Tone(c, 1.0), 0.6);
    cairo_stroke(cr);
    // Star facets: lines from the table's corners to the girdle.
    for (std::size_t i = 0; i < n; ++i) {
        cairo_move_to(cr, tab[i].x, tab[i].y);
        cairo_line_to(cr, outer[i].x, outer[i].y);
    }
    cairo_set_line_width(cr, 0.45);
    SetColour(cr, {1, 1, 1}, 0.28);
    cairo_stroke(cr);
    // Outline.
    cairo_new_path(cr);
    PathOf(cr, outline);
    cairo_set_line_width(cr, 1.4);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    // Half of the darkest shade, so the outline reads darker than any part of the body.
    SetColour(cr, Scale(c.dark, 0.5), 0.95);
    cairo_stroke(cr);
}

void Sparkle(cairo_t* cr, double x, double y, double r, double alpha)
{
    Glow(cr, x, y, r * 1.2, {1, 1, 1}, alpha * 0.6);
    cairo_new_path(cr);
    StarPath(cr, x, y, r, r * 0.18, 4, -kPi / 2);
    SetColour(cr, {1, 1, 1}, alpha);
    cairo_fill(cr);
}

// The onyx is a round dome, not faceted: a radial gradient whose bright centre sits toward the
// upper left.
void Onyx(cairo_t* cr)
{
    const GemColours_t& c = kGem[0];
    const double cx = 30, cy = 30, r = 27;
    cairo_new_path(cr);
    cairo_arc(cr, cx, cy, r, 0, 2 * kPi);
    Pattern_t body = Radial(cx - 8, cy - 10, 2, cx, cy, r,
                            {{0.0, c.light}, {0.35, c.mid}, {0.85, c.dark}, {1.0, Scale(c.dark, 0.6)}});
    FillPattern(cr, body, true);
    cairo_save(cr);
    // The fill kept the circle's path, so the clip confines the bands and rim light to the dome.
    // The restore below removes the clip.
    cairo_clip(cr);
    // Two pale bands of the layered stone, curving under the dome.
    for (int i = 0; i < 2; ++i) {
        cairo_new_path(cr);
        cairo_move_to(cr, cx - r, cy + 6 + i * 9);
        cairo_curve_to(cr, cx - r * 0.4, cy - 4 + i * 9, cx + r * 0.3, cy + 16 + i * 9, cx + r, cy + 2 + i * 9);
        cairo_set_line_width(cr, 2.2 - i * 0.6);
        SetColour(cr, Hex(0xb8a8dc), 0.22 - i * 0.06);
        cairo_stroke(cr);
    }
    // Reflected rim light at the bottom right.
    cairo_new_path(cr);
    // The arc runs from 0.05 pi to 0.7 pi, about 9 to 126 degrees, which in y-down coordinates is
    // the lower right round to the bottom.
    cairo_arc(cr, cx, cy, r - 2.5, kPi * 0.05, kPi * 0.7);
    cairo_set_line_width(cr, 2.2);
    SetColour(cr, Hex(0xa08ad8), 0.45);
    cairo_stroke(cr);
    cairo_restore(cr);
    // Window highlight of the dome.
    cairo_new_path(cr);
    EllipsePath(cr, cx - 8, cy - 11, 9.5, 6);
    Pattern_t hl = Linear(0, cy - 17, 0, cy - 5, {{0.0, {1, 1, 1}, 0.9}, {1.0, {1, 1, 1}, 0.05}});
    FillPattern(cr, hl);
    Sparkle(cr, cx - 12, cy - 12, 4, 0.9);
    cairo_new_path(cr);
    cairo_arc(cr, cx, cy, r, 0, 2 * kPi);
    cairo_set_line_width(cr, 1.4);
    SetColour(cr, {0, 0, 0}, 0.9);
    cairo_stroke(cr);
}

void Pearl(cairo_t* cr)
{
    const GemColours_t& c = kGem[1];
    // A hexagon of radius 28 with its corners at 30, 90, 150 degrees and so on, so points sit at
    // the top and bottom.
    const std::vector<Pt_t> outline = Regular(30, 30, 28, 6, kPi / 6);
    FacetedGem(cr, c, outline, 30, 30, 0.5, 1);
    // Opal play of colour over the table.
    cairo_save(cr);
    cairo_new_path(cr);
    // Clipping to 90% of the outline keeps the colour glows off the rim and its outline.
    PathOf(cr, Scaled(outline, 30, 30, 0.9));
    cairo_clip(cr);
    Glow(cr, 38, 36, 12, Hex(0xf5b8dc), 0.35);
    Glow(cr, 22, 38, 10, Hex(0xb8d8ff), 0.35);
    Glow(cr, 34, 20, 9, Hex(0xd8ffe0), 0.3);
    cairo_restore(cr);
    Sparkle(cr, 20, 17, 4.5, 0.95);
}

void Ruby(cairo_t* cr)
{
    // A rhombus with its corners 1.5 inside the top, right, bottom and left edges of the design
    // square.
    const std::vector<Pt_t> outline = {{30, 1.5}, {55.5, 30}, {30, 58.5}, {4.5, 30}};
    FacetedGem(cr, kGem[2], outline, 30, 30, 0.45, 1);
    Sparkle(cr, 22, 19, 4.5, 0.95);
}

void Emerald(cairo_t* cr)
{
    // The emerald cut: an upright oblong with its corners cut.
    const double hw = 21.5, hh = 28, cut = 9;
    // Corners clockwise from the top left: the first is (17.5, 2), and each corner is cut 9 along
    // both sides.
    const std::vector<Pt_t> outline = {{30 - hw + cut, 30 - hh}, {30 + hw - cut, 30 - hh}, {30 + hw, 30 - hh + cut},
                                       {30 + hw, 30 + hh - cut}, {30 + hw - cut, 30 + hh}, {30 - hw + cut, 30 + hh},
                                       {30 - hw, 30 + hh - cut}, {30 - hw, 30 - hh + cut}};
    // Three steps give the concentric rings of a step cut.
    FacetedGem(cr, kGem[3], outline, 30, 30, 0.48, 3);
    Sparkle(cr, 19, 20, 4, 0.9);
}

void Sapphire(cairo_t* cr)
{
    // A trillion pointing up, its centre a little low so the triangle fills the square.
    const double cx = 30, cy = 35;
    // The apex is at (30, 4) and the base corners at about (3.15, 50.5) and (56.85, 50.5), which
    // is why the centre sits low at 35.
    const std::vector<Pt_t> outline = Regular(cx, cy, 31, 3, -kPi / 2);
    std::vector<Pt_t> rounded;
    // Soften the corners slightly: cut each corner into two points.
    for (std::size_t i = 0; i < 3; ++i) {
        const Pt_t& p = outline[i];
        // (i + 2) % 3 is i - 1 wrapped, avoiding an unsigned underflow at i = 0.
        const Pt_t& prev = outline[(i + 2) % 3];
        const Pt_t& next = outline[(i + 1) % 3];
        const double k = 0.06;
        rounded.push_back({p.x + (prev.x - p.x) * k, p.y + (prev.y - p.y) * k});
        rounded.push_back({p.x + (next.x - p.x) * k, p.y + (next.y - p.y) * k});
    }
    FacetedGem(cr, kGem[4], rounded, cx, cy, 0.46, 1);
    Sparkle(cr, 24, 24, 4, 0.95);
}

void Joker(cairo_t* cr)
{
    // A six-pointed prism star whose facets carry the five gem colours and a clear one.
    const double cx = 30, cy = 30;
    const Rgb_t tint[6] = {kGem[2].mid, kGem[4].light, kGem[3].mid, Hex(0xffd54a), kGem[1].mid, Hex(0xb070e0)};
    Glow(cr, cx, cy, 30, Hex(0xfff4c0), 0.45);
    // Twelve triangles from the centre. Even i runs from the outer radius 28.5 at a0 to the inner
    // 13.5 at a1, and odd i the other way, so each pair forms one of six spikes pointing every 60
    // degrees from the top.
    for (int i = 0; i < 12; ++i) {
        const double a0 = -kPi / 2 + kPi * i / 6;
        const double a1 = -kPi / 2 + kPi * (i + 1) / 6;
        const double r0 = (i % 2 == 0) ? 28.5 : 13.5;
        const double r1 = (i % 2 == 0) ? 13.5 : 28.5;
        // Both facets of a spike share one tint: i / 2 gives 0 to 5.
        const Rgb_t base = tint[(i / 2) % 6];
        const double facing = std::cos((a0 + a1) / 2 - kLightAngle);
        cairo_new_path(cr);
        cairo_move_to(cr, cx, cy);
        cairo_line_to(cr, cx + r0 * std::cos(a0), cy + r0 * std::sin(a0));
        cairo_line_to(cr, cx + r1 * std::cos(a1), cy + r1 * std::sin(a1));
        cairo_close_path(cr);
        // Shade receives a positive amount for facets facing the light and a negative one for
        // those facing away.
        const Rgb_t col = facing >= 0 ? Shade(base, 0.45 * facing) : Shade(base, 0.5 * facing);
        Pattern_t p = Radial(cx, cy, 0, cx, cy, 28, {{0.0, Shade(col, 0.7)}, {1.0, col}});
        FillPattern(cr, p, true);
        cairo_set_line_width(cr, 0.6);
        SetColour(cr, {1, 1, 1}, 0.5);
        cairo_stroke(cr);
    }
    cairo_new_path(cr);
    // Same radii, six points and start angle as the facets, so this outline traces the star's
    // edge.
    StarPath(cr, cx, cy, 28.5, 13.5, 6, -kPi / 2);
    cairo_set_line_width(cr, 1.3);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    SetColour(cr, Hex(0x3a2a10), 0.9);
    cairo_stroke(cr);
    Glow(cr, cx, cy, 8, {1, 1, 1}, 0.9);
    Sparkle(cr, cx - 8, cy - 9, 4.5, 1.0);
}

void Mine(cairo_t* cr)
{
    const double cx = 30, cy = 30;
    // Eight crystal spikes around an iron core with a glowing eye.
    for (int i = 0; i < 8; ++i) {
        // Spikes point at 22.5 degrees plus multiples of 45, with bases ±0.32 rad wide at radius
        // 13. The core of radius 17 drawn afterwards covers those bases.
        const double a = kPi / 8 + kPi * i / 4;
        const double ca = std::cos(a), sa = std::sin(a);
        cairo_new_path(cr);
        cairo_move_to(cr, cx + 13 * std::cos(a - 0.32), cy + 13 * std::sin(a - 0.32));
        cairo_line_to(cr, cx + 28.5 * ca, cy + 28.5 * sa);
        cairo_line_to(cr, cx + 13 * std::cos(a + 0.32), cy + 13 * std::sin(a + 0.32));
        cairo_close_path(cr);
        const double facing = std::cos(a - kLightAngle);
        Pattern_t p = Linear(cx + 13 * ca, cy + 13 * sa, cx + 28 * ca, cy + 28 * sa,
                             {{0.0, Hex(0x5a2a2a)}, {1.0, Shade(Hex(0xd04040), 0.3 * facing)}});
        FillPattern(cr, p, true);
        cairo_set_line_width(cr, 0.9);
        SetColour(cr, Hex(0x1a0808));
        cairo_stroke(cr);
    }
    cairo_new_path(cr);
    cairo_arc(cr, cx, cy, 17, 0, 2 * kPi);
    Pattern_t core = Radial(cx - 6, cy - 6, 1, cx, cy, 17,
                            {{0.0, Hex(0x9a9aa8)}, {0.4, Hex(0x45444f)}, {1.0, Hex(0x131218)}});
    FillPattern(cr, core, true);
    cairo_set_line_width(cr, 1.3);
    SetColour(cr, {0, 0, 0});
    cairo_stroke(cr);
    // Rivets.
    for (int i = 0; i < 8; ++i) {
        // Rivets at multiples of 45 degrees fall between the spikes, which are offset by 22.5.
        const double a = kPi * i / 4;
        Dot(cr, cx + 12.5 * std::cos(a), cy + 12.5 * std::sin(a), 1.3, Hex(0xc8c8d4), 0.8);
    }
    Glow(cr, cx, cy, 10, Hex(0xff3020), 0.95);
    cairo_new_path(cr);
    cairo_arc(cr, cx, cy, 4.2, 0, 2 * kPi);
    Pattern_t eye = Radial(cx - 1, cy - 1, 0, cx, cy, 4.2, {{0.0, Hex(0xfff0a0)}, {1.0, Hex(0xff4010)}});
    FillPattern(cr, eye);
    Highlight(cr, cx - 6, cy - 8, 5, 3, 0.45);
}

void Bomb(cairo_t* cr)
{
    // With the centre at y 33 and radius 23.5, the body's top is at 9.5, which leaves room for the
    // fuse above it.
    const double cx = 28.5, cy = 33, r = 23.5;
    // Fuse holder and fuse.
    cairo_new_path(cr);
    // The holder runs from y 7.5 to 16.5. The body is drawn after it and covers its lower part.
    RoundedRectPath(cr, cx + 7, cy - r - 2, 11, 9, 2);
    Pattern_t brass = Linear(cx + 7, 0, cx + 18, 0, {{0.0, Hex(0x6a4a10)}, {0.4, Hex(0xf0d070)}, {1.0, Hex(0x7a5414)}});
    FillPattern(cr, brass, true);
    cairo_set_line_width(cr, 1);
    SetColour(cr, Hex(0x2a1a04));
    cairo_stroke(cr);
    cairo_new_path(cr);
    cairo_move_to(cr, cx + 12.5, cy - r - 2);
    // The fuse ends at (cx + 22, cy - r - 3), the point where the spark is drawn below.
    cairo_curve_to(cr, cx + 14, cy - r - 8, cx + 20, cy - r - 6, cx + 22, cy - r - 3);
    cairo_set_line_width(cr, 2.2);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    SetColour(cr, Hex(0xd8c8a0));
    cairo_stroke(cr);
    // Body.
    cairo_new_path(cr);
    cairo_arc(cr, cx, cy, r, 0, 2 * kPi);
    Pattern_t body = Radial(cx - 8, cy - 9, 1, cx, cy, r,
                            {{0.0, Hex(0x8a8fa8)}, {0.3, Hex(0x33364a)}, {0.9, Hex(0x0c0d14)}, {1.0, Hex(0x050508)}});
    FillPattern(cr, body, true);
    cairo_set_line_width(cr, 1.3);
    SetColour(cr, {0, 0, 0});
    cairo_stroke(cr);
    // Brass band with a gem.
    cairo_save(cr);
    cairo_new_path(cr);
    cairo_arc(cr, cx, cy, r, 0, 2 * kPi);
    cairo_clip(cr);
    cairo_new_path(cr);
    // Two ellipses with the even-odd rule fill only the area between them, which makes a curved
    // band. The rule is set inside the save, so the restore puts back the previous fill rule along
    // with the clip.
    EllipsePath(cr, cx, cy + 2, r + 1, 7);
    EllipsePath(cr, cx, cy + 0.5, r + 1, 4);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    Pattern_t band = Linear(cx - r, 0, cx + r, 0, {{0.0, Hex(0x5a3c0c)}, {0.3, Hex(0xf8d878)}, {1.0, Hex(0x4a300a)}});
    FillPattern(cr, band);
    cairo_restore(cr);
    Highlight(cr, cx - 7, cy - 9, 7, 4.5, 0.4);
    // The lit spark.
    Glow(cr, cx + 22, cy - r - 3, 8, Hex(0xffb030), 0.95);
    cairo_new_path(cr);
    StarPath(cr, cx + 22, cy - r - 3, 6.5, 1.8, 6, 0.2);
    SetColour(cr, Hex(0xfff6c0));
    cairo_fill(cr);
}

void WatchCase(cairo_t* cr, double cx, double cy, double r)
{
    // Crown and bow at the top.
    cairo_new_path(cr);
    RoundedRectPath(cr, cx - 4, cy - r - 5, 8, 6, 1.5);
    Pattern_t crown = Linear(cx - 4, 0, cx + 4, 0, {{0.0, Hex(0x7a5410)}, {0.5, Hex(0xffe89a)}, {1.0, Hex(0x7a5410)}});
    FillPattern(cr, crown, true);
    cairo_set_line_width(cr, 0.8);
    SetColour(cr, Hex(0x3a2404));
    cairo_stroke(cr);
    cairo_new_path(cr);
    // From pi to 2 pi passes through the top in y-down coordinates, so this draws the upper
    // half-ring of the bow above the crown.
    cairo_arc(cr, cx, cy - r - 5.5, 4, kPi, 2 * kPi);
    cairo_set_line_width(cr, 1.8);
    SetColour(cr, Hex(0xd8a838));
    cairo_stroke(cr);
    cairo_new_path(cr);
    cairo_arc(cr, cx, cy, r, 0, 2 * kPi);
    Pattern_t gold = Linear(cx - r, cy - r, cx + r, cy + r,
                            {{0.0, Hex(0xfff0b0)}, {0.35, Hex(0xe0a830)}, {0.7, Hex(0x8a5a10)}, {1.0, Hex(0xd8a030)}});
    FillPattern(cr, gold, true);
    cairo_set_line_width(cr, 1.2);
    SetColour(cr, Hex(0x3a2404));
    cairo_stroke(cr);
}

void Dial(cairo_t* cr, double cx, double cy, double r)
{
    cairo_new_path(cr);
    cairo_arc(cr, cx, cy, r, 0, 2 * kPi);
    Pattern_t face = Radial(cx - r * 0.3, cy - r * 0.3, 1, cx, cy, r,
                            {{0.0, Hex(0xfffdf4)}, {0.8, Hex(0xefe4c8)}, {1.0, Hex(0xc8b890)}});
    FillPattern(cr, face, true);
    cairo_set_line_width(cr, 0.9);
    SetColour(cr, Hex(0x6a5020));
    cairo_stroke(cr);
    for (int i = 0; i < 12; ++i) {
        const double a = kPi * i / 6;
        // Ticks every 30 degrees. Every third one (the quarter hours) starts further in, at 0.7 r
        // instead of 0.8 r, and all end at 0.92 r.
        const double r0 = (i % 3 == 0) ? r * 0.7 : r * 0.8;
        cairo_move_to(cr, cx + r0 * std::cos(a), cy + r0 * std::sin(a));
        cairo_line_to(cr, cx + r * 0.92 * std::cos(a), cy + r * 0.92 * std::sin(a));
    }
    // The tick segments build up without a new_path, since the stroke before cleared it, so all
    // twelve are stroked at once.
    cairo_set_line_width(cr, r * 0.07);
    SetColour(cr, Hex(0x2a2030));
    cairo_stroke(cr);
}

// Builds the hand pointing up (negative y) in a frame turned by angle about (cx, cy). Angle 0
// points up and positive angles turn clockwise. A short tail reaches 0.22 of the length below the
// centre.
void Hand(cairo_t* cr, double cx, double cy, double length, double angle, double width, Rgb_t colour)
{
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_rotate(cr, angle);
    cairo_new_path(cr);
    cairo_move_to(cr, 0, -length);
    cairo_curve_to(cr, width * 0.7, -length * 0.6, width, -length * 0.25, width * 0.5, 0);
    cairo_line_to(cr, width * 0.35, length * 0.22);
    cairo_line_to(cr, -width * 0.35, length * 0.22);
    cairo_line_to(cr, -width * 0.5, 0);
    cairo_curve_to(cr, -width, -length * 0.25, -width * 0.7, -length * 0.6, 0, -length);
    cairo_close_path(cr);
    FillAndOutline(cr, colour, Scale(colour, 0.4), 0.7);
    cairo_restore(cr);
}

void Watch(cairo_t* cr)
{
    // The case sits low (cy 33) so the crown and bow above it stay inside the square.
    const double cx = 30, cy = 33, r = 24;
    WatchCase(cr, cx, cy, r);
    Dial(cr, cx, cy, r * 0.78);
    Hand(cr, cx, cy, r * 0.45, kPi * 0.28, 3.2, Hex(0x2a2030));
    Hand(cr, cx, cy, r * 0.66, -kPi * 0.3, 2.4, Hex(0x2a2030));
    Dot(cr, cx, cy, 2, Hex(0xc02838));
    // Glass.
    Highlight(cr, cx - 6, cy - 8, 9, 5, 0.35);
}

void WatchDial(cairo_t* cr)
{
    // The dial alone, under a flying hand: case ring and face, no hands.
    const double cx = 30, cy = 30, r = 27;
    cairo_new_path(cr);
    cairo_arc(cr, cx, cy, r, 0, 2 * kPi);
    Pattern_t gold = Linear(cx - r, cy - r, cx + r, cy + r,
                            {{0.0, Hex(0xfff0b0)}, {0.4, Hex(0xe0a830)}, {1.0, Hex(0x8a5a10)}});
    FillPattern(cr, gold, true);
    cairo_set_line_width(cr, 1.2);
    SetColour(cr, Hex(0x3a2404));
    cairo_stroke(cr);
    Dial(cr, cx, cy, r * 0.82);
    // Minute dots at 0.74 r, skipping every fifth position, where Dial already draws its twelve
    // ticks.
    for (int i = 0; i < 60; ++i) {
        if (i % 5 == 0)
            continue;
        const double a = kPi * i / 30;
        Dot(cr, cx + r * 0.74 * std::cos(a), cy + r * 0.74 * std::sin(a), 0.45, Hex(0x4a3a40));
    }
}

void WatchHand(cairo_t* cr)
{
    // One long hand from the centre upward; the picture turns about its centre.
    const double cx = 30, cy = 30;
    // The hand points straight up at angle 0, so turning the picture about its centre turns the
    // hand. The shadow is drawn first so the hand covers it.
    SoftShadow(cr, [&](cairo_t* m) { Hand(m, cx, cy, 26, 0, 5, {0, 0, 0}); }, 1.5, 1.5, 2.5, {0, 0, 0}, 0.5);
    Hand(cr, cx, cy, 26, 0, 5, Hex(0x1e2a5a));
    cairo_new_path(cr);
    cairo_move_to(cr, cx, cy - 24);
    cairo_line_to(cr, cx, cy - 4);
    cairo_set_line_width(cr, 1);
    SetColour(cr, Hex(0x9fb8ff), 0.8);
    cairo_stroke(cr);
    cairo_new_path(cr);
    cairo_arc(cr, cx, cy, 4, 0, 2 * kPi);
    Pattern_t cap = Radial(cx - 1, cy - 1, 0, cx, cy, 4, {{0.0, Hex(0xfff0b0)}, {1.0, Hex(0xa06a10)}});
    FillPattern(cr, cap);
}

} // namespace

void DrawStone(cairo_t* cr, int kind, double cx, double cy, double size)
{
    cairo_save(cr);
    // Puts the design square's top-left corner at (cx - size/2, cy - size/2) and scales 60 units
    // to size. Size 30 at (128, 72) gives a shift of (113, 57) and a scale of 0.5.
    cairo_translate(cr, cx - size / 2, cy - size / 2);
    cairo_scale(cr, size / 60.0, size / 60.0);
    switch (kind) {
    case 0: Onyx(cr); break;
    case 1: Pearl(cr); break;
    case 2: Ruby(cr); break;
    case 3: Emerald(cr); break;
    case 4: Sapphire(cr); break;
    case 5: Joker(cr); break;
    case 6: Mine(cr); break;
    case 7: Bomb(cr); break;
    case 8: Watch(cr); break;
    case 19: WatchDial(cr); break;
    case 20: WatchHand(cr); break;
    // Kinds 9 to 18 and any others draw nothing here.
    default: break;
    }
    cairo_restore(cr);
}

void PaintStone(Canvas_t& canvas, int kind)
{
    // The smaller side is used so the square stone fits inside any aspect ratio, centred on the
    // canvas.
    const double size = std::min(canvas.Width(), canvas.Height());
    DrawStone(canvas.Cr(), kind, canvas.Width() / 2.0, canvas.Height() / 2.0, size);
}

} // namespace artgen
