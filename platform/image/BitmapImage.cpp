#include "platform/image/BitmapImage.h"

#include <SDL.h>

#include <memory>
#include <new>

#include "platform/image/FileBytes.h"

namespace {

uint32_t ReadLe(const uint8_t* p, int bytes)
{
    uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i)
        v = (v << 8) | p[i];
    return v;
}

constexpr uint32_t kRle8 = 1;
constexpr uint32_t kRle4 = 2;

// Refuses, with the reason, a file whose headers already show that it is no picture the program can
// take, before SDL allocates anything for it. The headers are read exactly as SDL reads them: the core
// header's sizes as unsigned 16 bits, the longer headers' as signed 32 bits (a negative height stores the
// rows top-down), any other header size not at all.
bool ReadHeaderFacts(const uint8_t* bytes, size_t size, uint32_t& bitsPerPixel, std::string& why)
{
    if (size < 14 + 12 || bytes[0] != 'B' || bytes[1] != 'M') {
        why = "not a bitmap file";
        return false;
    }
    const uint32_t dataOffset = ReadLe(bytes + 10, 4);
    const uint8_t* info = bytes + 14;
    const uint32_t infoSize = ReadLe(info, 4);
    int64_t width = 0;
    int64_t height = 0;
    uint32_t compression = 0;
    if (infoSize == 12) {
        width = ReadLe(info + 4, 2);
        height = ReadLe(info + 6, 2);
        bitsPerPixel = ReadLe(info + 10, 2);
    } else if (infoSize >= 40 && size >= 14 + 40) {
        width = static_cast<int32_t>(ReadLe(info + 4, 4));
        height = static_cast<int32_t>(ReadLe(info + 8, 4));
        bitsPerPixel = ReadLe(info + 14, 2);
        compression = ReadLe(info + 16, 4);
    } else {
        why = "unknown or cut header";
        return false;
    }
    if (height < 0)
        height = -height;
    if (width <= 0 || height <= 0) {
        why = "no pixels";
        return false;
    }
    const uint64_t pixels = static_cast<uint64_t>(width) * static_cast<uint64_t>(height);
    if (pixels > kMaxBitmapPixels) {
        why = "picture too large";
        return false;
    }
    // The pixel data must be able to cover the picture, so that the work stays in proportion to the file:
    // compressed data needs at least one two-byte run per 255 pixels, stored rows need every byte of every
    // row but the last row's padding.
    const uint64_t data = dataOffset < size ? size - dataOffset : 0;
    uint64_t least = 0;
    if (compression == kRle8 || compression == kRle4) {
        least = (pixels + 254) / 255 * 2;
    } else {
        const uint64_t rowBits = static_cast<uint64_t>(width) * bitsPerPixel;
        const uint64_t stride = (rowBits + 31) / 32 * 4;
        least = (static_cast<uint64_t>(height) - 1) * stride + (rowBits + 7) / 8;
    }
    if (data < least) {
        why = "pixel data too short for the picture";
        return false;
    }
    return true;
}

struct SurfaceFree_t
{
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using SurfacePtr_t = std::unique_ptr<SDL_Surface, SurfaceFree_t>;

} // namespace

namespace {

bool DecodeBmp(const void* data, size_t size, BitmapImage_t& out, std::string& why)
{
    if (!data || size > kMaxImageFileBytes) {
        why = "no data or too long";
        return false;
    }
    uint32_t bitsPerPixel = 0;
    if (!ReadHeaderFacts(static_cast<const uint8_t*>(data), size, bitsPerPixel, why))
        return false;
    SDL_RWops* rw = SDL_RWFromConstMem(data, static_cast<int>(size));
    if (!rw) {
        why = SDL_GetError();
        return false;
    }
    SurfacePtr_t loaded(SDL_LoadBMP_RW(rw, 1));
    if (!loaded) {
        why = SDL_GetError();
        return false;
    }
    SDL_Surface* src = loaded.get();
    const uint32_t bytes = src->format->BytesPerPixel;
    if (src->w <= 0 || src->h <= 0 || bytes < 1 || bytes > 4) {
        why = "unsupported pixel layout";
        return false;
    }

    BitmapImage_t image;
    image.width = static_cast<uint32_t>(src->w);
    image.height = static_cast<uint32_t>(src->h);
    image.bitsPerPixel = bitsPerPixel;
    image.pixels.resize(static_cast<size_t>(image.width) * image.height);
    if (SDL_LockSurface(src) != 0) {
        why = SDL_GetError();
        return false;
    }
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

} // namespace

bool ImageLoadBmpMemory(const void* data, size_t size, BitmapImage_t& out, std::string* why)
{
    std::string reason;
    bool loaded = false;
    try {
        loaded = DecodeBmp(data, size, out, reason);
    } catch (const std::bad_alloc&) {
        reason = "not enough memory";
    }
    if (!loaded && why)
        *why = reason.empty() ? "unreadable" : reason;
    return loaded;
}

bool ImageLoadBmpFile(const std::string& name, BitmapImage_t& out, std::string* why)
{
    std::vector<uint8_t> bytes;
    if (!ImageReadFile(name, bytes)) {
        if (why)
            *why = "cannot be read";
        return false;
    }
    return ImageLoadBmpMemory(bytes.data(), bytes.size(), out, why);
}
