/*
 * Draws each frame of the intro with cairo from the time t alone, so any frame can be rendered on
 * its own. Draw paints layers back to front: sky, stars, column grooves, falling and flying gems,
 * title, emblem row, subtitle, sparks, then a fade from black. Fixed tables set the timing:
 * fifteen drops land at set times and stack in five columns by table order. From kFlyStart each
 * gem flies along a curve to a title letter, and from kTitleMoment the title, emblem, subtitle and
 * sparks appear on staggered ramps. LandingTimes and RunMoment read the same tables so the sound
 * can follow the picture.
 */
#include "tools/mediagen/TitleAnimation.h"

#include "tools/mediagen/Gem.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <string>

namespace mediagen {

namespace {

constexpr double kPi = 3.141592653589793;
// Column centres in the 800-pixel-wide frame. The middle column sits on x = 400, the line that the
// title, emblem and subtitle are centred on.
constexpr std::array<double, 5> kColumnX = {250.0, 325.0, 400.0, 473.0, 548.0};
constexpr double kColumnTop = 150.0;
constexpr double kColumnBottom = 548.0;
constexpr double kGemSize = 44.0;
// The step is 3 px more than the gem size, leaving a small gap between stacked gems.
constexpr double kGemStep = 47.0;
// Each gem starts falling this long before its landing time.
constexpr double kFallTime = 0.55;
constexpr double kFlyTime = 0.8;

constexpr const char* kTitle = "VELMORA";
constexpr const char* kTitleFont = "DejaVu Serif";
constexpr double kTitleSize = 104.0;
constexpr double kTitleSpacing = 10.0;
constexpr double kTitleBaseline = 282.0;
constexpr const char* kSubtitle = "A PUZZLE OF FIVE GEM COLUMNS";
constexpr const char* kSubtitleFont = "DejaVu Sans";
constexpr double kSubtitleSize = 22.0;
constexpr double kSubtitleSpacing = 5.0;
constexpr double kSubtitleBaseline = 418.0;
constexpr double kEmblemY = 352.0;

struct Drop_t {
    int column;
    int kind;
    double land;  // seconds
};

// Three rubies reach the centre column last of all there: that run lights up before the flight.
constexpr std::array<Drop_t, 15> kDrops = {{
    {2, 2, 0.55}, {0, 4, 0.75}, {4, 3, 0.95}, {1, 1, 1.15}, {3, 0, 1.35},
    {2, 2, 1.55}, {0, 3, 1.72}, {4, 1, 1.90}, {1, 4, 2.08}, {3, 2, 2.25},
    {2, 2, 2.45}, {0, 0, 2.62}, {4, 4, 2.78}, {1, 3, 2.94}, {3, 1, 3.10},
}};
// The run lights 0.3 s after the third kind-2 gem lands in column 2 at 2.45 s. By then its bounce
// has decayed to about 0.1 px.
constexpr double kRunMoment = 2.75;

double Clamp01(double x) { return std::clamp(x, 0.0, 1.0); }
// Smoothstep: 0.5 maps to 0.5 and 0.25 to 0.156. The slope is zero at both ends, so fades start
// and stop gently.
double Smooth(double x)
{
    x = Clamp01(x);
    return x * x * (3.0 - 2.0 * x);
}
// Linear progress of t through [from, to], clamped to 0..1; for example, Ramp(4.0, 3.45, 4.15) ≈
// 0.79. The endpoints must differ.
double Ramp(double t, double from, double to) { return Clamp01((t - from) / (to - from)); }

struct Point_t {
    double x, y;
};

// Resting place of every drop, from the stack height of its column when it lands.
std::array<Point_t, kDrops.size()> RestingPlaces()
{
    // Heights count the gems per column in table order, which is also landing order, so a column's
    // first gem rests on the floor. In column 2 the first gem rests at y = 548 − 22 = 526 and the
    // second at 479.
    std::array<Point_t, kDrops.size()> places{};
    std::array<int, 5> height{};
    for (std::size_t i = 0; i < kDrops.size(); ++i) {
        const int c = kDrops[i].column;
        places[i] = {kColumnX[c], kColumnBottom - kGemSize / 2.0 - kGemStep * height[c]};
        ++height[c];
    }
    return places;
}

// Fixed star field from a small generator, so every build draws the same sky.
struct Star_t {
    double x, y, size, phase, speed;
};
std::vector<Star_t> Stars()
{
    std::vector<Star_t> stars;
    std::uint32_t s = 20240611u;
    // Linear congruential step; the top 24 bits divided by 2^24 give a value in [0, 1).
    auto next = [&s]() {
        s = s * 1664525u + 1013904223u;
        return static_cast<double>(s >> 8) / 16777216.0;
    };
    for (int i = 0; i < 70; ++i) {
        // Positions cover the whole 800×600 frame and sizes run 1..3.6. The phase and speed give
        // each star its own twinkle.
        Star_t star{next() * 800.0, next() * 600.0, 1.0 + next() * 2.6, next() * 2.0 * kPi, 1.5 + next() * 2.5};
        stars.push_back(star);
    }
    return stars;
}

void DrawBackground(cairo_t* cr)
{
    cairo_pattern_t* sky = cairo_pattern_create_radial(400, 250, 30, 400, 300, 560);
    cairo_pattern_add_color_stop_rgb(sky, 0.0, 0.17, 0.12, 0.36);
    cairo_pattern_add_color_stop_rgb(sky, 0.55, 0.07, 0.06, 0.20);
    cairo_pattern_add_color_stop_rgb(sky, 1.0, 0.01, 0.01, 0.05);
    cairo_set_source(cr, sky);
    cairo_paint(cr);
    cairo_pattern_destroy(sky);

    // A low warm haze along the bottom, where the columns stand.
    cairo_pattern_t* haze = cairo_pattern_create_linear(0, 600, 0, 380);
    cairo_pattern_add_color_stop_rgba(haze, 0.0, 0.45, 0.22, 0.35, 0.35);
    cairo_pattern_add_color_stop_rgba(haze, 1.0, 0.45, 0.22, 0.35, 0.0);
    cairo_set_source(cr, haze);
    cairo_paint(cr);
    cairo_pattern_destroy(haze);
}

// A four-pointed sparkle: four curves run from tip to tip, pulled toward the centre by control
// points at 0.3·size. The tips reach 2.2·size out while the waist stays thin.
void DrawStar(cairo_t* cr, double x, double y, double size, double alpha, Rgb_t colour)
{
    if (alpha <= 0.0)
        return;
    cairo_set_source_rgba(cr, colour.r, colour.g, colour.b, alpha);
    cairo_move_to(cr, x, y - size * 2.2);
    cairo_curve_to(cr, x + size * 0.3, y - size * 0.3, x + size * 0.3, y - size * 0.3, x + size * 2.2, y);
    cairo_curve_to(cr, x + size * 0.3, y + size * 0.3, x + size * 0.3, y + size * 0.3, x, y + size * 2.2);
    cairo_curve_to(cr, x - size * 0.3, y + size * 0.3, x - size * 0.3, y + size * 0.3, x - size * 2.2, y);
    cairo_curve_to(cr, x - size * 0.3, y - size * 0.3, x - size * 0.3, y - size * 0.3, x, y - size * 2.2);
    cairo_close_path(cr);
    cairo_fill(cr);
}

void DrawStars(cairo_t* cr, double t)
{
    // Built once on the first call. The twinkle ranges 0.1..1.
    static const std::vector<Star_t> stars = Stars();
    for (const Star_t& s : stars) {
        const double twinkle = 0.55 + 0.45 * std::sin(s.phase + t * s.speed);
        // Stars in the rectangle behind the title and subtitle are dimmed to 35 % so they do not
        // compete with the text.
        const double keepClear = s.y > 190 && s.y < 440 && s.x > 110 && s.x < 690 ? 0.35 : 1.0;
        DrawStar(cr, s.x, s.y, s.size * 0.8, 0.55 * twinkle * keepClear, {1.0, 0.95, 0.85});
    }
}

void DrawColumns(cairo_t* cr, double alpha)
{
    if (alpha <= 0.0)
        return;
    for (double x : kColumnX) {
        // Each groove is a 60-px band whose horizontal gradient is transparent at both edges and
        // peaks in the middle. A short floor line sits 4 px below the column bottom.
        cairo_pattern_t* groove = cairo_pattern_create_linear(x - 30, 0, x + 30, 0);
        cairo_pattern_add_color_stop_rgba(groove, 0.0, 0.5, 0.4, 0.9, 0.0);
        cairo_pattern_add_color_stop_rgba(groove, 0.5, 0.5, 0.4, 0.9, 0.22 * alpha);
        cairo_pattern_add_color_stop_rgba(groove, 1.0, 0.5, 0.4, 0.9, 0.0);
        cairo_set_source(cr, groove);
        cairo_rectangle(cr, x - 30, kColumnTop, 60, kColumnBottom - kColumnTop);
        cairo_fill(cr);
        cairo_pattern_destroy(groove);
        cairo_set_source_rgba(cr, 0.85, 0.75, 1.0, 0.35 * alpha);
        cairo_set_line_width(cr, 2.0);
        cairo_move_to(cr, x - 26, kColumnBottom + 4);
        cairo_line_to(cr, x + 26, kColumnBottom + 4);
        cairo_stroke(cr);
    }
}

struct TitleLayout_t {
    // These arrays hold seven entries, one per letter of kTitle, so the title must stay seven
    // letters long.
    std::array<double, 7> letterX{};  // left edge of each letter
    std::array<double, 7> centreX{};
    double width = 0.0;
};

// Measures each letter alone and spaces letters by their advances plus kTitleSpacing, with none
// after the last, then centres the row on x = 400. The title font stays selected on cr afterwards,
// and TitlePath depends on it when DrawTitle calls the two in sequence.
TitleLayout_t LayOutTitle(cairo_t* cr)
{
    TitleLayout_t layout;
    cairo_select_font_face(cr, kTitleFont, CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    cairo_set_font_size(cr, kTitleSize);
    std::array<double, 7> advance{};
    const std::string title = kTitle;
    for (std::size_t i = 0; i < title.size(); ++i) {
        cairo_text_extents_t e;
        const char letter[2] = {title[i], 0};
        cairo_text_extents(cr, letter, &e);
        advance[i] = e.x_advance;
        layout.width += e.x_advance + (i + 1 < title.size() ? kTitleSpacing : 0.0);
    }
    double x = 400.0 - layout.width / 2.0;
    for (std::size_t i = 0; i < title.size(); ++i) {
        layout.letterX[i] = x;
        layout.centreX[i] = x + advance[i] / 2.0;
        x += advance[i] + kTitleSpacing;
    }
    return layout;
}

void TitlePath(cairo_t* cr, const TitleLayout_t& layout)
{
    // Starts a fresh path and adds each letter's outline at its own x on the baseline. The whole
    // title can then be stroked and filled as one path.
    cairo_new_path(cr);
    const std::string title = kTitle;
    for (std::size_t i = 0; i < title.size(); ++i) {
        const char letter[2] = {title[i], 0};
        cairo_move_to(cr, layout.letterX[i], kTitleBaseline);
        cairo_text_path(cr, letter);
    }
}

void DrawTitle(cairo_t* cr, double t)
{
    // The title fades in from 4.15 to 4.95 s while its scale grows from 0.88 to 1.
    const double appear = Smooth(Ramp(t, TitleAnimation_t::kTitleMoment - 0.1, TitleAnimation_t::kTitleMoment + 0.7));
    if (appear <= 0.0)
        return;
    const TitleLayout_t layout = LayOutTitle(cr);
    const double scale = 0.88 + 0.12 * appear;
    // A Gaussian pulse peaking 0.2 s after kTitleMoment, at 4.45 s. At 4.8 s it has fallen to e^−1
    // ≈ 0.37.
    const double flash = std::exp(-std::pow((t - TitleAnimation_t::kTitleMoment - 0.2) / 0.35, 2.0));

    cairo_save(cr);
    // Scaling about a point 40 px above the baseline on x = 400 makes the title grow in place
    // rather than toward the origin.
    cairo_translate(cr, 400, kTitleBaseline - 40);
    cairo_scale(cr, scale, scale);
    cairo_translate(cr, -400, -(kTitleBaseline - 40));

    // Glow: wide soft strokes under the letters.
    TitlePath(cr, layout);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    // The four stroke widths are 30, 23, 16 and 9 px. Their alphas stack, so the glow is densest
    // close to the letters. Preserving the path keeps it for the fill that follows.
    for (int i = 0; i < 4; ++i) {
        cairo_set_line_width(cr, 30.0 - 7.0 * i);
        cairo_set_source_rgba(cr, 1.0, 0.62, 0.25, (0.05 + 0.06 * flash) * appear);
        cairo_stroke_preserve(cr);
    }

    // Gold body with a dark rim.
    cairo_pattern_t* gold = cairo_pattern_create_linear(0, kTitleBaseline - 85, 0, kTitleBaseline + 5);
    cairo_pattern_add_color_stop_rgba(gold, 0.0, 1.0, 0.96, 0.70, appear);
    cairo_pattern_add_color_stop_rgba(gold, 0.48, 1.0, 0.78, 0.28, appear);
    cairo_pattern_add_color_stop_rgba(gold, 0.52, 0.93, 0.62, 0.16, appear);
    cairo_pattern_add_color_stop_rgba(gold, 1.0, 0.72, 0.40, 0.10, appear);
    cairo_set_source(cr, gold);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(gold);
    cairo_set_line_width(cr, 3.0);
    cairo_set_source_rgba(cr, 0.30, 0.13, 0.05, 0.9 * appear);
    cairo_stroke_preserve(cr);

    // A band of light sweeps across the letters once, then the flash fades.
    const double sweep = Ramp(t, TitleAnimation_t::kTitleMoment + 0.5, TitleAnimation_t::kTitleMoment + 1.6);
    if (sweep > 0.0 && sweep < 1.0) {
        cairo_save(cr);
        // Clipping to the preserved path limits the paint to the letter shapes while keeping the
        // path for the flash fill. The inner save/restore removes the clip again.
        cairo_clip_preserve(cr);
        const double bandX = 400.0 - layout.width / 2.0 - 120.0 + (layout.width + 240.0) * sweep;
        cairo_pattern_t* band = cairo_pattern_create_linear(bandX - 60, 0, bandX + 60, 0);
        cairo_pattern_add_color_stop_rgba(band, 0.0, 1.0, 1.0, 1.0, 0.0);
        cairo_pattern_add_color_stop_rgba(band, 0.5, 1.0, 1.0, 0.95, 0.75);
        cairo_pattern_add_color_stop_rgba(band, 1.0, 1.0, 1.0, 1.0, 0.0);
        cairo_set_source(cr, band);
        cairo_paint(cr);
        cairo_pattern_destroy(band);
        cairo_restore(cr);
    }
    // The flash fills the same preserved path in near-white over the gold. It is skipped once the
    // pulse drops below 0.01.
    if (flash > 0.01) {
        cairo_set_source_rgba(cr, 1.0, 1.0, 0.9, 0.6 * flash * appear);
        cairo_fill(cr);
    }
    // The path is cleared before the restore because cairo's save/restore does not cover the
    // current path.
    cairo_new_path(cr);
    cairo_restore(cr);
}

void DrawEmblem(cairo_t* cr, double t)
{
    // Gems appear 0.12 s apart, starting 0.6 s after the title moment, and each fades in over 0.35
    // s. During its fade-in each gem swells by up to 25 % and settles back. They sit 52 px apart,
    // with gem 2 on x = 400.
    for (int k = 0; k < kGemKinds; ++k) {
        const double start = TitleAnimation_t::kTitleMoment + 0.6 + 0.12 * k;
        const double a = Smooth(Ramp(t, start, start + 0.35));
        if (a <= 0.0)
            continue;
        const double x = 400.0 + (k - 2) * 52.0;
        const double pop = 1.0 + 0.25 * std::sin(kPi * Ramp(t, start, start + 0.35));
        DrawGem(cr, k, x, kEmblemY, 34.0 * pop, a, 0.25 + 0.25 * std::sin(t * 2.0 + k));
    }
}

void DrawSubtitle(cairo_t* cr, double t)
{
    // The subtitle fades in from 5.55 to 6.35 s.
    const double a = Smooth(Ramp(t, TitleAnimation_t::kTitleMoment + 1.3, TitleAnimation_t::kTitleMoment + 2.1));
    if (a <= 0.0)
        return;
    cairo_select_font_face(cr, kSubtitleFont, CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    cairo_set_font_size(cr, kSubtitleSize);
    const std::string text = kSubtitle;
    double width = 0.0;
    // Measured letter by letter, as the title is, with the trailing spacing removed afterwards so
    // the text centres on its visible width.
    for (char c : text) {
        cairo_text_extents_t e;
        const char letter[2] = {c, 0};
        cairo_text_extents(cr, letter, &e);
        width += e.x_advance + kSubtitleSpacing;
    }
    width -= kSubtitleSpacing;
    double x = 400.0 - width / 2.0;
    cairo_set_source_rgba(cr, 0.86, 0.82, 1.0, 0.9 * a);
    for (char c : text) {
        cairo_text_extents_t e;
        const char letter[2] = {c, 0};
        cairo_text_extents(cr, letter, &e);
        cairo_move_to(cr, x, kSubtitleBaseline);
        cairo_show_text(cr, letter);
        x += e.x_advance + kSubtitleSpacing;
    }
    // Thin rules either side of the line.
    cairo_set_line_width(cr, 1.5);
    cairo_set_source_rgba(cr, 1.0, 0.8, 0.4, 0.6 * a);
    const double half = width / 2.0;
    // Each rule is 54 px long, leaves 16 px clear of the text and sits 7 px above the baseline.
    cairo_move_to(cr, 400.0 - half - 70.0, kSubtitleBaseline - 7.0);
    cairo_line_to(cr, 400.0 - half - 16.0, kSubtitleBaseline - 7.0);
    cairo_move_to(cr, 400.0 + half + 16.0, kSubtitleBaseline - 7.0);
    cairo_line_to(cr, 400.0 + half + 70.0, kSubtitleBaseline - 7.0);
    cairo_stroke(cr);
}

Point_t Bezier(Point_t a, Point_t c, Point_t b, double u)
{
    // Quadratic Bézier curve from a to b, bent toward c; u = 0.5 weights a, c and b as ¼, ½ and ¼.
    const double v = 1.0 - u;
    return {v * v * a.x + 2 * v * u * c.x + u * u * b.x, v * v * a.y + 2 * v * u * c.y + u * u * b.y};
}

void DrawGems(cairo_t* cr, double t)
{
    static const std::array<Point_t, kDrops.size()> rest = RestingPlaces();
    const TitleLayout_t layout = LayOutTitle(cr);
    for (std::size_t i = 0; i < kDrops.size(); ++i) {
        const Drop_t& d = kDrops[i];
        // A gem is not drawn until its fall begins.
        const double fallStart = d.land - kFallTime;
        if (t < fallStart)
            continue;
        const bool inRun = d.column == 2 && d.kind == 2;
        // Every kind-2 gem in column 2 counts as part of the run; all three drops in that column
        // are kind 2.
        double glow = inRun ? 0.9 * Smooth(Ramp(t, kRunMoment, kRunMoment + 0.25)) : 0.0;

        // Each gem leaves a little after the one before, towards one letter of the title.
        const double leave = TitleAnimation_t::kFlyStart + 0.03 * static_cast<double>(i);
        if (t < leave) {
            Point_t p = rest[i];
            if (t < d.land) {
                const double u = (t - fallStart) / kFallTime;
                // u runs 0..1 over kFallTime, and the u² term makes the gem accelerate from just
                // above the frame onto its resting y.
                p.y = -kGemSize + (rest[i].y + kGemSize) * u * u;
            } else {
                const double b = t - d.land;
                // After landing, a damped bounce of up to 9 px: |sin| at 22 rad/s, decaying at a
                // rate of 14 per second.
                p.y -= 9.0 * std::exp(-b * 14.0) * std::fabs(std::sin(b * 22.0));
            }
            DrawGem(cr, d.kind, p.x, p.y, kGemSize, 1.0, glow);
            continue;
        }
        const double u = Smooth(Ramp(t, leave, leave + kFlyTime));
        // Once the flight's progress reaches 1, the gem is no longer drawn and the title carries
        // on alone.
        if (u >= 1.0)
            continue;
        // Targets cycle through the seven letter centres, so gem 7 returns to letter 0, aiming 40
        // px above the baseline. The control point sits 260 px up and 120 px outward: gems resting
        // left of x = 400 arc left, the others arc right.
        const Point_t target{layout.centreX[i % 7], kTitleBaseline - 40.0};
        const Point_t control{(rest[i].x + target.x) / 2.0 + (rest[i].x < 400 ? -120.0 : 120.0), rest[i].y - 260.0};
        glow = std::max(glow, u);
        // A short trail of fading copies behind the flying gem.
        for (int ghost = 3; ghost >= 0; --ghost) {
            // Each ghost trails 0.045 of progress behind the one before. They are drawn oldest
            // first, so the gem itself (ghost 0) lands on top. Ghost alpha is 0.25/ghost, and all
            // copies fade as 1 − u² while shrinking toward 35 % of the gem size.
            const double g = std::max(0.0, u - 0.045 * ghost);
            const Point_t p = Bezier(rest[i], control, target, g);
            const double size = kGemSize * (1.0 - 0.65 * g);
            const double alpha = (1.0 - u * u) * (ghost == 0 ? 1.0 : 0.25 / ghost);
            DrawGem(cr, d.kind, p.x, p.y, size, alpha, glow);
        }
    }
}

// Sparks burst from the letters as the gems arrive, and a few drift about the finished card.
void DrawSparks(cairo_t* cr, double t)
{
    const double burst = t - TitleAnimation_t::kTitleMoment;
    if (burst < 0.0)
        return;
    const TitleLayout_t layout = LayOutTitle(cr);
    // There are 42 sparks in five start groups 20 ms apart, each living 1.4 s. Speeds run from 90
    // to 160 px/s, set by (i·37) mod 11, and the golden angle spreads their directions. The 40·b²
    // term pulls them down like gravity.
    for (int i = 0; i < 42; ++i) {
        const double angle = i * 2.399963;  // golden angle: an even spread
        const double speed = 90.0 + 70.0 * ((i * 37) % 11) / 10.0;
        const double life = 1.4;
        const double b = burst - 0.02 * (i % 5);
        if (b < 0.0 || b > life)
            continue;
        const double fade = 1.0 - b / life;
        const double x = layout.centreX[static_cast<std::size_t>(i % 7)] + std::cos(angle) * speed * b;
        const double y = kTitleBaseline - 40.0 + std::sin(angle) * speed * b + 40.0 * b * b;
        DrawStar(cr, x, y, 2.6 * fade + 0.6, 0.9 * fade, GemColour(i % kGemKinds));
    }
}

} // namespace

std::vector<double> TitleAnimation_t::LandingTimes()
{
    std::vector<double> times;
    // Read in kDrops order, which is also ascending time.
    for (const Drop_t& d : kDrops)
        times.push_back(d.land);
    return times;
}

double TitleAnimation_t::RunMoment() { return kRunMoment; }

void TitleAnimation_t::Draw(cairo_t* cr, double t) const
{
    cairo_save(cr);
    DrawBackground(cr);
    DrawStars(cr, t);
    // Columns fade in over the first 0.5 s and fade out from 3.45 to 4.15 s as the gems leave.
    DrawColumns(cr, Smooth(Ramp(t, 0.0, 0.5)) * (1.0 - Smooth(Ramp(t, kFlyStart, kFlyStart + 0.7))));
    DrawGems(cr, t);
    DrawTitle(cr, t);
    DrawEmblem(cr, t);
    DrawSubtitle(cr, t);
    DrawSparks(cr, t);

    // Out of black at the start.
    const double dark = 1.0 - Smooth(Ramp(t, 0.0, 0.6));
    if (dark > 0.0) {
        cairo_set_source_rgba(cr, 0, 0, 0, dark);
        cairo_paint(cr);
    }
    cairo_restore(cr);
}

} // namespace mediagen
