/*
 * Owns a cairo ARGB32 image surface and its drawing context through Canvas_t, and converts pixels
 * between cairo's premultiplied form and Picture_t's straight-alpha words packed as 0xRRGGBBAA. A
 * picture is drawn on the canvas and then read out once with ToPicture. SurfaceFromPicture goes
 * the other way, so a finished picture can be painted into another canvas. Design scales the
 * shared context in place, so its scalings multiply with any earlier ones.
 */
#include "tools/artgen/Canvas.h"

#include <stdexcept>

namespace artgen {

Canvas_t::Canvas_t(int width, int height)
    : m_width(width), m_height(height),
      m_surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height)), m_cr(nullptr)
{
    // The destructor does not run when a constructor throws, so each failure path releases what
    // was already created before throwing.
    if (cairo_surface_status(m_surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(m_surface);
        throw std::runtime_error("cannot create a picture surface");
    }
    m_cr = cairo_create(m_surface);
    if (cairo_status(m_cr) != CAIRO_STATUS_SUCCESS) {
        cairo_destroy(m_cr);
        cairo_surface_destroy(m_surface);
        throw std::runtime_error("cannot create a drawing context");
    }
    cairo_set_antialias(m_cr, CAIRO_ANTIALIAS_BEST);
}

Canvas_t::~Canvas_t()
{
    cairo_destroy(m_cr);
    cairo_surface_destroy(m_surface);
}

cairo_t* Canvas_t::Design(double width, double height) const
{
    // This multiplies the current matrix and does not replace it. For example, a 256-wide canvas
    // designed at 128 draws at scale 2, and a second call would compound that.
    cairo_scale(m_cr, m_width / width, m_height / height);
    return m_cr;
}

Picture_t Canvas_t::ToPicture(bool opaque) const
{
    // cairo errors stick to the context, so this single check catches a failure in any earlier
    // drawing call.
    if (cairo_status(m_cr) != CAIRO_STATUS_SUCCESS)
        throw std::runtime_error(std::string("drawing failed: ") + cairo_status_to_string(cairo_status(m_cr)));
    // Pending drawing must reach the memory before it is read directly.
    cairo_surface_flush(m_surface);
    Picture_t picture;
    picture.width = m_width;
    picture.height = m_height;
    // One word per pixel in rows with no padding, whereas the cairo rows are stride bytes apart.
    picture.rgba.resize(static_cast<std::size_t>(m_width) * static_cast<std::size_t>(m_height));
    const unsigned char* data = cairo_image_surface_get_data(m_surface);
    const int stride = cairo_image_surface_get_stride(m_surface);
    for (int y = 0; y < m_height; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
        for (int x = 0; x < m_width; ++x) {
            // cairo keeps premultiplied native-endian 0xAARRGGBB.
            const std::uint32_t p = row[x];
            std::uint32_t a = p >> 24;
            std::uint32_t r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
            // Opaque keeps the premultiplied colour, which equals the colour drawn over black.
            if (opaque) {
                a = 255;
            } else if (a == 0) {
                r = g = b = 0;
            } else if (a < 255) {
                // Undo premultiplication with rounding. For example, a 128 with a stored 64 gives
                // (16320 + 64) / 128 = 128. The clamps below keep every result within a byte.
                r = (r * 255 + a / 2) / a;
                g = (g * 255 + a / 2) / a;
                b = (b * 255 + a / 2) / a;
                r = r > 255 ? 255 : r;
                g = g > 255 ? 255 : g;
                b = b > 255 ? 255 : b;
            }
            picture.rgba[static_cast<std::size_t>(y) * static_cast<std::size_t>(m_width) + static_cast<std::size_t>(x)] =
                (r << 24) | (g << 16) | (b << 8) | a;
        }
    }
    return picture;
}

cairo_surface_t* SurfaceFromPicture(const Picture_t& picture)
{
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, picture.width, picture.height);
    if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(s);
        throw std::runtime_error("cannot create a picture surface");
    }
    // Flush before writing the memory directly, then mark_dirty after writing so cairo sees the
    // new pixels.
    cairo_surface_flush(s);
    unsigned char* data = cairo_image_surface_get_data(s);
    const int stride = cairo_image_surface_get_stride(s);
    for (int y = 0; y < picture.height; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
        for (int x = 0; x < picture.width; ++x) {
            const std::uint32_t p =
                picture.rgba[static_cast<std::size_t>(y) * static_cast<std::size_t>(picture.width) + static_cast<std::size_t>(x)];
            const std::uint32_t a = p & 0xFF;
            // Premultiply with rounding. For example, red 200 at alpha 128 gives (25600 + 127) /
            // 255 = 100.
            const std::uint32_t r = (((p >> 24) & 0xFF) * a + 127) / 255;
            const std::uint32_t g = (((p >> 16) & 0xFF) * a + 127) / 255;
            const std::uint32_t b = (((p >> 8) & 0xFF) * a + 127) / 255;
            row[x] = (a << 24) | (r << 16) | (g << 8) | b;
        }
    }
    cairo_surface_mark_dirty(s);
    return s;
}

} // namespace artgen
