#pragma once
// Drawing helpers over cairo shared by every picture: colours, paths, gradients, glows and soft
// shadows.

#include "tools/artgen/Colour.h"

#include <cairo.h>

#include <functional>
#include <initializer_list>

namespace artgen {

constexpr double kPi = 3.14159265358979323846;

void SetColour(cairo_t* cr, Rgb_t c, double alpha = 1.0);

void RoundedRectPath(cairo_t* cr, double x, double y, double w, double h, double radius);
void PolygonPath(cairo_t* cr, double cx, double cy, double radius, int corners, double rotation);
void StarPath(cairo_t* cr, double cx, double cy, double outer, double inner, int points, double rotation);
void EllipsePath(cairo_t* cr, double cx, double cy, double rx, double ry);

struct Stop_t {
    double offset;
    Rgb_t colour;
    double alpha = 1.0;
};

// Owned cairo pattern.
class Pattern_t {
public:
    explicit Pattern_t(cairo_pattern_t* p) : m_p(p) {}
    ~Pattern_t() { cairo_pattern_destroy(m_p); }
    Pattern_t(const Pattern_t&) = delete;
    Pattern_t& operator=(const Pattern_t&) = delete;
    cairo_pattern_t* Get() const { return m_p; }

private:
    cairo_pattern_t* m_p;
};

Pattern_t Linear(double x0, double y0, double x1, double y1, std::initializer_list<Stop_t> stops);
Pattern_t Radial(double cx0, double cy0, double r0, double cx1, double cy1, double r1, std::initializer_list<Stop_t> stops);

// Fills the current path with the pattern; the path is kept when preserve is set.
void FillPattern(cairo_t* cr, const Pattern_t& pattern, bool preserve = false);

// Fills the current path in one colour and strokes its outline in another; the path is used up.
void FillAndOutline(cairo_t* cr, Rgb_t fill, Rgb_t outline, double lineWidth);

// A filled disc.
void Dot(cairo_t* cr, double cx, double cy, double radius, Rgb_t colour, double alpha = 1.0);

// A white oval of light where a lit surface reflects the light.
void Highlight(cairo_t* cr, double cx, double cy, double rx, double ry, double alpha);

// A round glow: colour at full alpha in the centre fading to nothing at radius.
void Glow(cairo_t* cr, double cx, double cy, double radius, Rgb_t colour, double alpha);

// Draws what shape paints (in the same coordinates) blurred as a soft shadow in the colour,
// offset by (dx, dy) device pixels. Not for use inside a pushed group.
void SoftShadow(cairo_t* cr, const std::function<void(cairo_t*)>& shape, double dx, double dy, double blur,
                Rgb_t colour, double alpha);

// Blurs an ARGB32 image surface in place (three box passes, radius in pixels).
void BlurSurface(cairo_surface_t* surface, int radius);

// A small deterministic random source for scattering details.
class Random_t {
public:
    explicit Random_t(unsigned seed) : m_state(seed * 2654435761u + 1u) {}
    double Next();  // 0 <= value < 1
    double Range(double lo, double hi) { return lo + (hi - lo) * Next(); }

private:
    unsigned m_state;
};

} // namespace artgen
