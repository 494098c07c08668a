/*
 * Supplies the default bitmap factory and a process-wide choice between the built-in FreeType
 * source and an installed one.
 */
#include "platform/glyphs/GlyphSource.h"

#include <new>

#include "platform/glyphs/FreeTypeGlyphSource.h"

namespace {

GlyphSource_t* g_installed = nullptr;

} // namespace

std::unique_ptr<GlyphBitmap_t> GlyphSource_t::CreateBitmap(int32_t width, int32_t height)
{
    // Sides are capped before allocating: the largest is 16384 by 16384, 1 GiB of pixels.
    if (width <= 0 || height <= 0 || width > kGlyphBitmapMaxSide || height > kGlyphBitmapMaxSide)
        return nullptr;
    try {
        return std::make_unique<GlyphBitmap_t>(width, height);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

GlyphSource_t& GetGlyphSource()
{
    if (g_installed)
        return *g_installed;
    // Created on first use only when nothing is installed. An installed source is not owned here.
    static FreeTypeGlyphSource_t s_freeType;
    return s_freeType;
}

GlyphSource_t* SetGlyphSource(GlyphSource_t* source)
{
    GlyphSource_t* previous = g_installed;
    g_installed = source;
    return previous;
}
