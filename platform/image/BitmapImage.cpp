#include "platform/image/BitmapImage.h"

#include <SDL.h>

#include <memory>

#include "platform/image/FileBytes.h"

namespace {

uint32_t ReadLe(const uint8_t* p, int bytes)
{
    uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i)
        v = (v << 8) | p[i];
    return v;
}

// What the file's headers say before SDL reads the pixels: the depth it was stored at, and whether
// the picture's size is acceptable at all.
bool ReadHeaderFacts(const uint8_t* bytes, size_t size, uint32_t& bitsPerPixel)
{
    if (size < 14 + 12 || bytes[0] != 'B' || bytes[1] != 'M')
        return false;
    const uint8_t* info = bytes + 14;
    const uint32_t infoSize = ReadLe(info, 4);
    int64_t width = 0;
    int64_t height = 0;
    if (infoSize == 12) {
        width = ReadLe(info + 4, 2);
        height = static_cast<int16_t>(ReadLe(info + 6, 2));
        bitsPerPixel = ReadLe(info + 10, 2);
    } else {
        if (infoSize < 16 || size < 14 + 16)
            return false;
        width = static_cast<int32_t>(ReadLe(info + 4, 4));
        height = static_cast<int32_t>(ReadLe(info + 8, 4));
        bitsPerPixel = ReadLe(info + 14, 2);
    }
    if (height < 0)
        height = -height;
    if (width <= 0 || height <= 0)
        return false;
    return static_cast<uint64_t>(width) * static_cast<uint64_t>(height) <= kMaxBitmapPixels;
}

struct SurfaceFree_t
{
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using SurfacePtr_t = std::unique_ptr<SDL_Surface, SurfaceFree_t>;

} // namespace

bool ImageLoadBmpMemory(const void* data, size_t size, BitmapImage_t& out)
{
    if (!data || size > kMaxImageFileBytes)
        return false;
    uint32_t bitsPerPixel = 0;
    if (!ReadHeaderFacts(static_cast<const uint8_t*>(data), size, bitsPerPixel))
        return false;
    SDL_RWops* rw = SDL_RWFromConstMem(data, static_cast<int>(size));
    if (!rw)
        return false;
    SurfacePtr_t loaded(SDL_LoadBMP_RW(rw, 1));
    if (!loaded)
        return false;
    SDL_Surface* src = loaded.get();
    const uint32_t bytes = src->format->BytesPerPixel;
    if (src->w <= 0 || src->h <= 0 || bytes < 1 || bytes > 4)
        return false;

    BitmapImage_t image;
    image.width = static_cast<uint32_t>(src->w);
    image.height = static_cast<uint32_t>(src->h);
    image.bitsPerPixel = bitsPerPixel;
    image.pixels.resize(static_cast<size_t>(image.width) * image.height);
    if (SDL_LockSurface(src) != 0)
        return false;
    // Each pixel through the surface's own format, so every channel width scales to the full 0..255
    // range (a 5-bit 31 is 255) and colour tables are looked up.
    for (uint32_t y = 0; y < image.height; ++y) {
        const auto* row = static_cast<const uint8_t*>(src->pixels) + static_cast<size_t>(y) * src->pitch;
        uint32_t* dst = image.pixels.data() + static_cast<size_t>(y) * image.width;
        for (uint32_t x = 0; x < image.width; ++x) {
            const uint8_t* p = row + static_cast<size_t>(x) * bytes;
            uint32_t value = 0;
            for (uint32_t i = 0; i < bytes; ++i)
                value |= uint32_t{p[i]} << (8 * i);
            Uint8 r = 0, g = 0, b = 0;
            SDL_GetRGB(value, src->format, &r, &g, &b);
            dst[x] = uint32_t{r} << 16 | uint32_t{g} << 8 | b;
        }
    }
    SDL_UnlockSurface(src);
    out = std::move(image);
    return true;
}

bool ImageLoadBmpFile(const std::string& name, BitmapImage_t& out)
{
    std::vector<uint8_t> bytes;
    return ImageReadFile(name, bytes) && ImageLoadBmpMemory(bytes.data(), bytes.size(), out);
}
