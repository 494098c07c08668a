#pragma once
// A picture being drawn: a cairo image surface with its drawing context, both owned, and the
// conversion of what was drawn into plain pixels.

#include "tools/artgen/Picture.h"

#include <cairo.h>

namespace artgen {

class Canvas_t {
public:
    Canvas_t(int width, int height);
    ~Canvas_t();
    Canvas_t(const Canvas_t&) = delete;
    Canvas_t& operator=(const Canvas_t&) = delete;

    cairo_t* Cr() const { return m_cr; }
    // The context scaled so that a picture designed at width x height fills the canvas.
    cairo_t* Design(double width, double height) const;
    cairo_surface_t* Surface() const { return m_surface; }
    int Width() const { return m_width; }
    int Height() const { return m_height; }

    // The drawn pixels; with opaque set every alpha becomes 255 (colour kept as drawn over black).
    Picture_t ToPicture(bool opaque) const;

private:
    int m_width;
    int m_height;
    cairo_surface_t* m_surface;
    cairo_t* m_cr;
};

// A cairo image surface holding a finished picture, for composing pictures into others.
// The caller owns the returned surface.
cairo_surface_t* SurfaceFromPicture(const Picture_t& picture);

} // namespace artgen
