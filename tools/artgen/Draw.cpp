/*
 * Implements the shared cairo helpers: path builders, owned gradients, fills and glows, a box blur
 * on raw ARGB32 memory, the soft shadow built on it, and an xorshift random source. The path
 * builders only append closed sub-paths, so a caller clears the path first, as Dot and Highlight
 * do with cairo_new_path. SoftShadow draws the shape into a mask as large as the target with the
 * same matrix, blurs the mask with BlurSurface, and then paints the colour through it at a
 * device-pixel offset.
 */
#include "tools/artgen/Draw.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace artgen {

void SetColour(cairo_t* cr, Rgb_t c, double alpha) { cairo_set_source_rgba(cr, c.r, c.g, c.b, alpha); }

void RoundedRectPath(cairo_t* cr, double x, double y, double w, double h, double radius)
{
    // The radius is capped at half the smaller side so the arcs meet. For example, a 100x20 box
    // with radius 16 uses 10, which gives fully round ends.
    const double r = std::min({radius, w / 2, h / 2});
    // A new sub-path keeps cairo from drawing a line from the previous current point.
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -kPi / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, kPi / 2);
    cairo_arc(cr, x + r, y + h - r, r, kPi / 2, kPi);
    cairo_arc(cr, x + r, y + r, r, kPi, 3 * kPi / 2);
    cairo_close_path(cr);
}

void PolygonPath(cairo_t* cr, double cx, double cy, double radius, int corners, double rotation)
{
    cairo_new_sub_path(cr);
    for (int i = 0; i < corners; ++i) {
        // The first corner lies at rotation, and the corners step evenly around the circle in
        // cairo's y-down angles.
        const double a = rotation + 2 * kPi * i / corners;
        cairo_line_to(cr, cx + radius * std::cos(a), cy + radius * std::sin(a));
    }
    cairo_close_path(cr);
}

void StarPath(cairo_t* cr, double cx, double cy, double outer, double inner, int points, double rotation)
{
    cairo_new_sub_path(cr);
    // There are 2 * points vertices, with outer at even i and inner at odd i. For example, 5
    // points step by 36 degrees.
    for (int i = 0; i < points * 2; ++i) {
        const double a = rotation + kPi * i / points;
        const double r = (i % 2 == 0) ? outer : inner;
        cairo_line_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
    }
    cairo_close_path(cr);
}

void EllipsePath(cairo_t* cr, double cx, double cy, double rx, double ry)
{
    // A zero scale would leave cairo's matrix non-invertible, so flat ellipses are skipped.
    if (rx <= 0 || ry <= 0)
        return;
    // Save and restore keep the unit circle's path in device space but drop the scaling, so later
    // strokes are not distorted.
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, rx, ry);
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
    cairo_restore(cr);
}

namespace {

void AddStops(cairo_pattern_t* p, std::initializer_list<Stop_t> stops)
{
    for (const Stop_t& s : stops)
        cairo_pattern_add_color_stop_rgba(p, s.offset, s.colour.r, s.colour.g, s.colour.b, s.alpha);
}

} // namespace

Pattern_t Linear(double x0, double y0, double x1, double y1, std::initializer_list<Stop_t> stops)
{
    cairo_pattern_t* p = cairo_pattern_create_linear(x0, y0, x1, y1);
    AddStops(p, stops);
    return Pattern_t(p);
}

Pattern_t Radial(double cx0, double cy0, double r0, double cx1, double cy1, double r1, std::initializer_list<Stop_t> stops)
{
    cairo_pattern_t* p = cairo_pattern_create_radial(cx0, cy0, r0, cx1, cy1, r1);
    AddStops(p, stops);
    return Pattern_t(p);
}

void FillPattern(cairo_t* cr, const Pattern_t& pattern, bool preserve)
{
    // The pattern stays as the context's source after the fill.
    cairo_set_source(cr, pattern.Get());
    if (preserve)
        cairo_fill_preserve(cr);
    else
        cairo_fill(cr);
}

void FillAndOutline(cairo_t* cr, Rgb_t fill, Rgb_t outline, double lineWidth)
{
    SetColour(cr, fill);
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, lineWidth);
    SetColour(cr, outline);
    cairo_stroke(cr);
}

void Dot(cairo_t* cr, double cx, double cy, double radius, Rgb_t colour, double alpha)
{
    cairo_new_path(cr);
    cairo_arc(cr, cx, cy, radius, 0, 2 * kPi);
    SetColour(cr, colour, alpha);
    cairo_fill(cr);
}

void Highlight(cairo_t* cr, double cx, double cy, double rx, double ry, double alpha)
{
    cairo_new_path(cr);
    EllipsePath(cr, cx, cy, rx, ry);
    SetColour(cr, {1, 1, 1}, alpha);
    cairo_fill(cr);
}

void Glow(cairo_t* cr, double cx, double cy, double radius, Rgb_t colour, double alpha)
{
    if (radius <= 0)
        return;
    // The glow has full alpha at the centre, 55 percent of it at 0.35 of the radius, and nothing
    // at the edge.
    Pattern_t p = Radial(cx, cy, 0, cx, cy, radius,
                         {{0.0, colour, alpha}, {0.35, colour, alpha * 0.55}, {1.0, colour, 0.0}});
    cairo_new_path(cr);
    cairo_arc(cr, cx, cy, radius, 0, 2 * kPi);
    FillPattern(cr, p);
}

void BlurSurface(cairo_surface_t* surface, int radius)
{
    if (radius < 1)
        return;
    cairo_surface_flush(surface);
    const int w = cairo_image_surface_get_width(surface);
    const int h = cairo_image_surface_get_height(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    unsigned char* data = cairo_image_surface_get_data(surface);
    // Each row or column is copied before it is overwritten, because the sliding sum must read the
    // unblurred values.
    std::vector<std::uint32_t> line(static_cast<std::size_t>(std::max(w, h)));
    // Keeps a running sum over a window of 2 * radius + 1. Pixels outside the image add nothing,
    // but the divisor stays the full window, so edges fade. For example, with radius 2 the sum at
    // j 0 covers only j 0 to 2, divided by 5.
    auto pass = [&](bool horizontal) {
        const int count = horizontal ? h : w;
        const int length = horizontal ? w : h;
        for (int i = 0; i < count; ++i) {
            auto at = [&](int j) -> std::uint32_t& {
                const int x = horizontal ? j : i;
                const int y = horizontal ? i : j;
                return *reinterpret_cast<std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride + x * 4);
            };
            for (int j = 0; j < length; ++j)
                line[static_cast<std::size_t>(j)] = at(j);
            int sum[4] = {0, 0, 0, 0};
            const int window = 2 * radius + 1;
            auto add = [&](int j, int sign) {
                if (j < 0 || j >= length)
                    return;
                const std::uint32_t p = line[static_cast<std::size_t>(j)];
                // The four bytes are summed separately, and averaging premultiplied values keeps
                // colour and alpha consistent.
                for (int c = 0; c < 4; ++c)
                    sum[c] += sign * static_cast<int>((p >> (8 * c)) & 0xFF);
            };
            for (int j = -radius; j <= radius; ++j)
                add(j, 1);
            for (int j = 0; j < length; ++j) {
                std::uint32_t out = 0;
                for (int c = 0; c < 4; ++c)
                    out |= static_cast<std::uint32_t>(std::clamp(sum[c] / window, 0, 255)) << (8 * c);
                at(j) = out;
                // Slide the window by dropping its leftmost pixel and adding the next one on the
                // right.
                add(j - radius, -1);
                add(j + radius + 1, 1);
            }
        }
    };
    // Three box passes each way approximate a Gaussian blur.
    for (int k = 0; k < 3; ++k) {
        pass(true);
        pass(false);
    }
    cairo_surface_mark_dirty(surface);
}

void SoftShadow(cairo_t* cr, const std::function<void(cairo_t*)>& shape, double dx, double dy, double blur,
                Rgb_t colour, double alpha)
{
    // The mask takes the target's pixel size, so the target must be an image surface.
    cairo_surface_t* target = cairo_get_target(cr);
    const int width = cairo_image_surface_get_width(target);
    const int height = cairo_image_surface_get_height(target);
    cairo_surface_t* mask = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    cairo_t* m = cairo_create(mask);
    cairo_matrix_t matrix;
    cairo_get_matrix(cr, &matrix);
    // Copying the matrix makes the shape land on the same device pixels as it would on cr.
    cairo_set_matrix(m, &matrix);
    cairo_set_source_rgba(m, 0, 0, 0, 1);
    shape(m);
    cairo_destroy(m);
    // Box passes approximate a Gaussian of about radius / 1.7.
    BlurSurface(mask, std::max(1, static_cast<int>(std::lround(blur / 1.7))));
    cairo_save(cr);
    // The identity matrix makes dx and dy device pixels, and the mask's alpha decides where the
    // colour is painted.
    cairo_identity_matrix(cr);
    cairo_set_source_rgba(cr, colour.r, colour.g, colour.b, alpha);
    cairo_mask_surface(cr, mask, dx, dy);
    cairo_restore(cr);
    cairo_surface_destroy(mask);
}

double Random_t::Next()
{
    // This is the xorshift step with shifts 13, 17 and 5. The low 24 bits divided by 2^24 give a
    // value in [0, 1).
    m_state ^= m_state << 13;
    m_state ^= m_state >> 17;
    m_state ^= m_state << 5;
    return (m_state & 0xFFFFFF) / 16777216.0;
}

} // namespace artgen
