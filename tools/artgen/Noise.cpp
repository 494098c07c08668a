/*
 * Makes repeatable smooth noise and paints it as texture. Lattice hashes each integer grid point
 * with a seed, ValueNoise blends the four corners around a point, Fbm sums octaves of that, and
 * PaintGrain turns Fbm into a two-colour image. PaintGrain samples by absolute pixel position, so
 * neighbouring rectangles painted with the same grain meet without seams.
 */
#include "tools/artgen/Noise.h"

#include <algorithm>
#include <cmath>

namespace artgen {

namespace {

double Lattice(int x, int y, std::uint32_t seed)
{
    std::uint32_t h = static_cast<std::uint32_t>(x) * 374761393u + static_cast<std::uint32_t>(y) * 668265263u + seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    h ^= h >> 16;
    // The low 24 bits divided by 2^24 − 1 give a value from 0 to 1, both ends included.
    return (h & 0xFFFFFF) / 16777215.0;
}

// Maps 0 to 0, 0.5 to 0.5 and 1 to 1, with zero slope at both ends, so the blend has no creases at
// cell borders.
double SmoothStep(double t) { return t * t * (3 - 2 * t); }

} // namespace

double ValueNoise(double x, double y, std::uint32_t seed)
{
    const double fx = std::floor(x), fy = std::floor(y);
    const int ix = static_cast<int>(fx), iy = static_cast<int>(fy);
    // floor, not truncation, keeps the fraction in 0..1 for negative coordinates: x = -0.25 gives
    // cell -1 and weight SmoothStep(0.75) = 0.84375.
    const double tx = SmoothStep(x - fx), ty = SmoothStep(y - fy);
    const double a = Lattice(ix, iy, seed), b = Lattice(ix + 1, iy, seed);
    const double c = Lattice(ix, iy + 1, seed), d = Lattice(ix + 1, iy + 1, seed);
    return (a + (b - a) * tx) + ((c + (d - c) * tx) - (a + (b - a) * tx)) * ty;
}

double Fbm(double x, double y, double scale, int octaves, std::uint32_t seed)
{
    double sum = 0, weight = 0, amp = 1, freq = 1.0 / std::max(scale, 1e-6);
    for (int o = 0; o < octaves; ++o) {
        // Each octave offsets the seed, so the octaves are not copies of one another at different
        // scales.
        sum += amp * ValueNoise(x * freq, y * freq, seed + static_cast<std::uint32_t>(o) * 101u);
        weight += amp;
        amp *= 0.5;
        freq *= 2.0;
    }
    // Dividing by the summed amplitudes keeps the result in 0..1; with 4 octaves they add up to
    // 1.875.
    return sum / weight;
}

void PaintGrain(cairo_t* cr, int x, int y, int w, int h, const Grain_t& grain)
{
    if (w <= 0 || h <= 0)
        return;
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    cairo_surface_flush(s);
    unsigned char* data = cairo_image_surface_get_data(s);
    const int stride = cairo_image_surface_get_stride(s);
    const double a = std::clamp(grain.alpha, 0.0, 1.0);
    for (int j = 0; j < h; ++j) {
        auto* row = reinterpret_cast<std::uint32_t*>(data + static_cast<std::ptrdiff_t>(j) * stride);
        for (int i = 0; i < w; ++i) {
            const double n = Fbm((x + i) / grain.stretchX, y + j, grain.scale, grain.octaves, grain.seed);
            // Stretches contrast around the middle by 1.8 and clamps: n = 0.3 gives 0.14, and n =
            // 0.8 gives 1.
            const double t = std::clamp((n - 0.5) * 1.8 + 0.5, 0.0, 1.0);
            const Rgb_t c = Mix(grain.dark, grain.light, t);
            // Colour channels are multiplied by alpha because cairo's ARGB32 format is
            // premultiplied.
            const auto ch = [&](double v) { return static_cast<std::uint32_t>(std::lround(std::clamp(v, 0.0, 1.0) * a * 255)); };
            row[i] = (static_cast<std::uint32_t>(std::lround(a * 255)) << 24) | (ch(c.r) << 16) | (ch(c.g) << 8) | ch(c.b);
        }
    }
    cairo_surface_mark_dirty(s);
    cairo_save(cr);
    // The identity matrix makes x and y device pixels whatever the caller's transform; save and
    // restore return the caller's state.
    cairo_identity_matrix(cr);
    cairo_set_source_surface(cr, s, x, y);
    cairo_new_path(cr);
    cairo_rectangle(cr, x, y, w, h);
    cairo_fill(cr);
    cairo_restore(cr);
    cairo_surface_destroy(s);
}

} // namespace artgen
