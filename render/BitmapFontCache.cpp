// The font caches made without a device, for the data generator that ships them.
#include "render/BitmapFont.h"

gfx::Result_t BuildBitmapFontCache(const char* face, uint32_t height, uint32_t flags, uint32_t maxTextureWidth,
                                   const std::string& folder, std::unique_ptr<GlyphBitmap_t>* pixels)
{
    BitmapFont font(face, height, flags);
    std::unique_ptr<GlyphBitmap_t> bitmap;
    if (gfx::Result_t r = font.BuildAtlasImage(maxTextureWidth, bitmap); gfx::Failed(r))
        return r;
    // The metrics are read back as the game will read them: a file it would refuse is a failure here.
    if (!font.WriteCacheFiles(folder, *bitmap) || font.LoadMetrics(font.CachePath(folder, ".ini")) != 1)
        return gfx::E_FAIL;
    if (pixels)
        *pixels = std::move(bitmap);
    return gfx::S_OK;
}
