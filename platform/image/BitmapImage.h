#pragma once
// Windows bitmap files (".bmp") read into a bitmap kept in memory. Every layout the SDL loader reads
// is accepted: core and extended information headers, 1 to 32 bits per pixel, colour tables, bit
// fields, RLE4 and RLE8, rows stored bottom-up or top-down. The picture is converted to one layout,
// the one the rendering code reads: 32-bit pixels 0x00RRGGBB (blue in the lowest byte, the top
// byte 0), top row first, each row exactly width pixels long.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct BitmapImage_t
{
    uint32_t width = 0;
    uint32_t height = 0;
    // The file's own depth (1, 4, 8, 16, 24 or 32), which the texture code bases its format wish on.
    uint32_t bitsPerPixel = 0;
    std::vector<uint32_t> pixels; // width * height values, 0x00RRGGBB

    uint32_t At(uint32_t x, uint32_t y) const { return pixels.at(static_cast<size_t>(y) * width + x); }
};

// Pictures with more pixels than this are refused: nothing the program draws comes near it, and
// the check keeps a forged header from asking for gigabytes.
inline constexpr uint64_t kMaxBitmapPixels = uint64_t{1} << 26;

// Reads the bytes of a ".bmp" file. False, with out untouched, for anything that is not a readable
// bitmap: bad signature, truncated data, pixel data too short to cover the picture, an unsupported
// layout, a zero or oversized picture, or no memory for it; why (when given) then says which.
bool ImageLoadBmpMemory(const void* data, size_t size, BitmapImage_t& out, std::string* why = nullptr);

// Reads a ".bmp" file; the name is resolved through the file-name layer (backslashes, letter case).
bool ImageLoadBmpFile(const std::string& name, BitmapImage_t& out, std::string* why = nullptr);
