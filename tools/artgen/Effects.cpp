/*
 * Paints the board's effect pictures with cairo: a five-frame blast, a ray flare, a bonus
 * medallion ringed by the five gem stones, a pointer arrow and a column alarm glow. The first four
 * painters take their context from Canvas_t::Design with a fixed square design size and place
 * everything around its centre, while PaintAlarm draws on Cr() in the canvas's own width and
 * height. PaintBlast builds its frames from one formula driven by the frame number, so the five
 * pictures change smoothly from one to the next. PaintBonus calls DrawStone from the gem code for
 * its five ornaments.
 */
#include "tools/artgen/Effects.h"

#include "tools/artgen/Draw.h"
#include "tools/artgen/Gems.h"

#include <cmath>

namespace artgen {

namespace {

// Fills a kite-shaped shard pointing outward along angle, its centre dist from (cx, cy), then
// outlines it in white at 70% of alpha.
void Shard(cairo_t* cr, double cx, double cy, double angle, double dist, double len, Rgb_t colour, double alpha)
{
    // (ca, sa) is the outward direction and (-sa, ca) the one across it, so the tip sits len
    // ahead, the tail 0.4 * len behind and the sides 0.28 * len out to each side.
    const double ca = std::cos(angle), sa = std::sin(angle);
    const double x = cx + ca * dist, y = cy + sa * dist;
    cairo_new_path(cr);
    cairo_move_to(cr, x + ca * len, y + sa * len);
    cairo_line_to(cr, x - sa * len * 0.28, y + ca * len * 0.28);
    cairo_line_to(cr, x - ca * len * 0.4, y - sa * len * 0.4);
    cairo_line_to(cr, x + sa * len * 0.28, y - ca * len * 0.28);
    cairo_close_path(cr);
    SetColour(cr, colour, alpha);
    // Keeps the path after filling so the stroke below outlines the same shape.
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 0.6);
    SetColour(cr, {1, 1, 1}, alpha * 0.7);
    cairo_stroke(cr);
}

} // namespace

void PaintBlast(Canvas_t& canvas, int frame)
{
    cairo_t* cr = canvas.Design(90.0, 90.0);
    const double c = 45;
    // frame 0..4 gives t = 0, 0.25, 0.5, 0.75, 1.
    const double t = frame / 4.0;  // 0 .. 1 over the blast
    // A fresh generator with the same seed on every call; each frame pulls its values from the
    // start of the sequence.
    Random_t rnd(7);
    // Fireball: grows, then thins into a ring of smoke.
    const double r = 12 + 30 * std::sqrt(t);
    const double heat = 1.0 - t;
    // The fireball shows in frames 0 to 3; by frame 4 heat is 0 and only smoke and embers are
    // left.
    if (frame < 4) {
        Pattern_t ball = Radial(c, c, 0, c, c, r,
                                {{0.0, Hex(0xfffbe0), 0.45 + 0.55 * heat},
                                 {0.3, Hex(0xffd050), 0.6 + 0.4 * heat},
                                 {0.65, Hex(0xf06018), 0.45 + 0.45 * heat},
                                 {1.0, Hex(0x801008), 0.0}});
        cairo_new_path(cr);
        cairo_arc(cr, c, c, r, 0, 2 * kPi);
        FillPattern(cr, ball);
    }
    if (frame >= 2) {
        // Smoke ring.
        const double rr = r * 0.85;
        // The smoke is densest at 60% of the band between 0.55 and 1.1 times rr. Its peak alpha
        // 0.55 * (1.2 - t) is 0.385 at frame 2 and 0.11 at frame 4.
        Pattern_t ring = Radial(c, c, rr * 0.55, c, c, rr * 1.1,
                                {{0.0, Hex(0x403838), 0.0}, {0.6, Hex(0x504848), 0.55 * (1.2 - t)}, {1.0, Hex(0x302828), 0.0}});
        cairo_new_path(cr);
        cairo_arc(cr, c, c, rr * 1.1, 0, 2 * kPi);
        FillPattern(cr, ring);
    }
    // Rays of the flash in the first frames.
    if (frame <= 2) {
        for (int i = 0; i < 12; ++i) {
            const double a = 2 * kPi * i / 12 + rnd.Range(-0.15, 0.15);
            // The rays shrink and fade over frames 0 to 2: at frame 2 the length factor is 0.4 and
            // the alpha below is 0.35.
            const double len = (20 + rnd.Range(0, 22)) * (1.0 - 0.3 * frame);
            cairo_new_path(cr);
            // Each ray is a thin triangle whose base spans ±0.08 rad at radius 6 and whose point
            // lies at len.
            cairo_move_to(cr, c + std::cos(a - 0.08) * 6, c + std::sin(a - 0.08) * 6);
            cairo_line_to(cr, c + std::cos(a) * len, c + std::sin(a) * len);
            cairo_line_to(cr, c + std::cos(a + 0.08) * 6, c + std::sin(a + 0.08) * 6);
            cairo_close_path(cr);
            SetColour(cr, Hex(0xfff0b0), 0.75 - 0.2 * frame);
            cairo_fill(cr);
        }
    }
    // Shards of stone and sparks flying out.
    const Rgb_t shardColours[4] = {Hex(0xff8a40), Hex(0xffe080), Hex(0xffffff), Hex(0xd04020)};
    for (int i = 0; i < 14; ++i) {
        const double a = rnd.Range(0, 2 * kPi);
        const double speed = rnd.Range(0.6, 1.0);
        // Faster shards travel further: at frame 4 a shard with speed 1 sits at 42.
        const double dist = 6 + 36 * speed * t;
        const double len = rnd.Range(2.5, 5) * (1.0 - 0.35 * t);
        // All four random values are drawn before this test, so skipping a shard leaves the next
        // shards' values unchanged. The test keeps shards inside the picture: at frame 4 with
        // speed 1 a length of 2.5 * 0.65 gives 43.6 and is drawn, while 5 * 0.65 gives 45.25 and
        // is skipped.
        if (dist + len > 44)
            continue;
        Shard(cr, c, c, a, dist, len, shardColours[i % 4], 1.0 - 0.7 * t);
    }
    // A white flash over the glow, in the first frame only.
    if (frame == 0) {
        Glow(cr, c, c, 20, {1, 1, 1}, 1.0);
        cairo_new_path(cr);
        StarPath(cr, c, c, 24, 4, 4, 0.3);
        SetColour(cr, {1, 1, 1}, 0.9);
        cairo_fill(cr);
    }
    if (frame == 4) {
        // In the last frame, ten orange embers between radius 25 and 38 are left at the edge of
        // the smoke.
        for (int i = 0; i < 10; ++i) {
            const double a = rnd.Range(0, 2 * kPi), d = rnd.Range(25, 38);
            Glow(cr, c + std::cos(a) * d, c + std::sin(a) * d, 3, Hex(0xffa040), 0.8);
        }
    }
}

void PaintFlare(Canvas_t& canvas)
{
    cairo_t* cr = canvas.Design(128.0, 128.0);
    const double c = 64;
    Glow(cr, c, c, 40, Hex(0xfff0c0), 0.55);
    // Long cross rays and short diagonal ones.
    for (int i = 0; i < 8; ++i) {
        // Rays every 45 degrees: even i gives the four long cross rays (62 long, 4.5 wide) and odd
        // i the short diagonal ones (30 long, 3 wide).
        const double a = kPi * i / 4;
        const double len = (i % 2 == 0) ? 62 : 30;
        const double w = (i % 2 == 0) ? 4.5 : 3;
        // Each ray is built along +x in a frame moved to the centre and turned by a. Restoring
        // afterwards keeps the rotations from adding up.
        cairo_save(cr);
        cairo_translate(cr, c, c);
        cairo_rotate(cr, a);
        cairo_new_path(cr);
        cairo_move_to(cr, 0, -w);
        cairo_curve_to(cr, len * 0.3, -w * 0.35, len * 0.7, -0.4, len, 0);
        cairo_curve_to(cr, len * 0.7, 0.4, len * 0.3, w * 0.35, 0, w);
        cairo_close_path(cr);
        // The gradient is made and used inside the rotated frame, so its 0..len axis runs along
        // this ray and fades to clear at the tip.
        Pattern_t ray = Linear(0, 0, len, 0, {{0.0, {1, 1, 1}, 1.0}, {0.5, Hex(0xfff2c0), 0.8}, {1.0, Hex(0xffd070), 0.0}});
        FillPattern(cr, ray);
        cairo_restore(cr);
    }
    Glow(cr, c, c, 14, {1, 1, 1}, 1.0);
    Dot(cr, c, c, 5, {1, 1, 1});
}

void PaintBonus(Canvas_t& canvas)
{
    cairo_t* cr = canvas.Design(256.0, 256.0);
    const double c = 128;
    // Sunburst of alternating rays.
    for (int i = 0; i < 24; ++i) {
        // 24 wedges of 15 degrees each. i % 2 alternates the two inner colours, and every wedge
        // fades out toward radius 126.
        const double a0 = 2 * kPi * i / 24, a1 = 2 * kPi * (i + 1) / 24;
        cairo_new_path(cr);
        cairo_move_to(cr, c, c);
        cairo_arc(cr, c, c, 126, a0, a1);
        cairo_close_path(cr);
        Pattern_t ray = Radial(c, c, 20, c, c, 126,
                               {{0.0, i % 2 ? Hex(0xffe9a0) : Hex(0xffc840), 0.9}, {1.0, Hex(0xff9a20), 0.0}});
        FillPattern(cr, ray);
    }
    Glow(cr, c, c, 90, Hex(0xfff4d0), 0.6);
    // A gold ring medallion holding the five gems around a star.
    cairo_new_path(cr);
    cairo_arc(cr, c, c, 62, 0, 2 * kPi);
    // Passing true where a stroke follows keeps the path, so the dark line outlines the disc just
    // filled.
    Pattern_t ring = Linear(c - 62, c - 62, c + 62, c + 62,
                            {{0.0, Hex(0xfff3c0)}, {0.4, Hex(0xe5a82c)}, {0.75, Hex(0x8a5812)}, {1.0, Hex(0xe0a030)}});
    FillPattern(cr, ring, true);
    cairo_set_line_width(cr, 3);
    SetColour(cr, Hex(0x4a2c06));
    cairo_stroke(cr);
    cairo_new_path(cr);
    cairo_arc(cr, c, c, 50, 0, 2 * kPi);
    Pattern_t inner = Radial(c - 12, c - 14, 4, c, c, 50, {{0.0, Hex(0x4a5aa8)}, {1.0, Hex(0x141a40)}});
    FillPattern(cr, inner, true);
    cairo_set_line_width(cr, 2);
    SetColour(cr, Hex(0x4a2c06));
    cairo_stroke(cr);
    for (int k = 0; k < kGemColours; ++k) {
        // The gems are spaced 72 degrees apart starting at the top (-pi/2). Radius 56 places them
        // on the gold band between the inner disc (50) and the rim (62).
        const double a = -kPi / 2 + 2 * kPi * k / kGemColours;
        DrawStone(cr, k, c + 56 * std::cos(a), c + 56 * std::sin(a), 30);
    }
    cairo_new_path(cr);
    StarPath(cr, c, c, 34, 14, 5, -kPi / 2);
    Pattern_t star = Radial(c - 8, c - 10, 2, c, c, 34, {{0.0, Hex(0xffffff)}, {0.4, Hex(0xffe080)}, {1.0, Hex(0xd08a10)}});
    FillPattern(cr, star, true);
    cairo_set_line_width(cr, 2);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    SetColour(cr, Hex(0x5a3406));
    cairo_stroke(cr);
    // The highlight glow sits at (c - 8, c - 10), the same point as the star gradient's bright
    // centre.
    Glow(cr, c - 8, c - 10, 10, {1, 1, 1}, 0.8);
}

void PaintCursor(Canvas_t& canvas)
{
    // An arrow whose tip is the picture's centre, where the element stands.
    cairo_t* cr = canvas.Design(64.0, 64.0);
    // The tip is at (32, 32), the centre of the 64 design square, so the tip marks the element's
    // position.
    const double x = 32, y = 32;
    // Rebuilds the arrow path on any context, so one shape serves both the shadow's context m and
    // the main one.
    auto arrow = [&](cairo_t* c) {
        cairo_new_path(c);
        cairo_move_to(c, x, y);
        cairo_line_to(c, x, y + 26);
        cairo_line_to(c, x + 7, y + 20);
        cairo_line_to(c, x + 12, y + 30.5);
        cairo_line_to(c, x + 17, y + 28);
        cairo_line_to(c, x + 12, y + 18);
        cairo_line_to(c, x + 21, y + 17.5);
        cairo_close_path(c);
    };
    // The shadow is drawn first so the arrow below covers it.
    SoftShadow(cr, [&](cairo_t* m) { arrow(m); cairo_fill(m); }, 2, 2, 3, {0, 0, 0}, 0.6);
    arrow(cr);
    Pattern_t fill = Linear(x, y, x + 14, y + 28, {{0.0, Hex(0xfffbe8)}, {0.6, Hex(0xffd860)}, {1.0, Hex(0xd89a20)}});
    FillPattern(cr, fill, true);
    cairo_set_line_width(cr, 2);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    SetColour(cr, Hex(0x2a1804));
    cairo_stroke(cr);
}

void PaintAlarm(Canvas_t& canvas)
{
    cairo_t* cr = canvas.Cr();
    // PaintAlarm uses the canvas's real size rather than a design square, so every length below is
    // a fraction of w or h.
    const double w = canvas.Width(), h = canvas.Height();
    // Red glow across, brightest along the middle, softer toward the ends.
    Pattern_t across = Linear(0, 0, w, 0,
                              {{0.0, Hex(0xff2010), 0.0},
                               {0.3, Hex(0xff3018), 0.35},
                               {0.5, Hex(0xff8040), 0.75},
                               {0.7, Hex(0xff3018), 0.35},
                               {1.0, Hex(0xff2010), 0.0}});
    // Glow and chevrons go into an offscreen group so both can be faded together by the vertical
    // mask at the end.
    cairo_push_group(cr);
    cairo_rectangle(cr, 0, 0, w, h);
    FillPattern(cr, across);
    // Warning chevrons rising inside the glow.
    for (double y = h * 0.06; y < h * 0.94; y += w * 0.9) {
        cairo_new_path(cr);
        cairo_move_to(cr, w * 0.22, y + w * 0.3);
        cairo_line_to(cr, w * 0.5, y);
        cairo_line_to(cr, w * 0.78, y + w * 0.3);
        cairo_set_line_width(cr, w * 0.09);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        SetColour(cr, Hex(0xffe0a0), 0.45);
        cairo_stroke(cr);
    }
    // The group becomes the source, and cairo_mask paints it through the alpha of along, which is
    // opaque between 10% and 90% of the height and fades to clear at both ends.
    cairo_pop_group_to_source(cr);
    Pattern_t along = Linear(0, 0, 0, h, {{0.0, {0, 0, 0}, 0.0}, {0.1, {0, 0, 0}, 1.0}, {0.9, {0, 0, 0}, 1.0}, {1.0, {0, 0, 0}, 0.0}});
    cairo_mask(cr, along.Get());
}

} // namespace artgen
