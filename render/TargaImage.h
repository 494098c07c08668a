#pragma once
// Truevision Targa pictures (little-endian), true-colour only: image type 2 (uncompressed) and 10
// (run-length encoded), without a colour map. Pixels are stored blue, green, red and, only at a
// depth of exactly 32 bits, alpha; every other depth above 8 bits is read as three bytes per pixel
// (alpha 255). Depths of 8 bits or fewer are refused.
//
// Decoding never leaves its input or its pixel array: the pixels form one stream of width x height
// values in file order, so a run-length packet that runs past the end of a row goes on in the next
// row, and one that runs past the last pixel is cut there. A file that ends before its header or its
// pixels are complete is refused, and so are zero sizes and sizes above kMaxTargaPixels.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/gfx/Result.h"

// No picture the program can show comes near this; a header asking for more is treated like a
// pixel array that cannot be allocated.
inline constexpr uint64_t kMaxTargaPixels = uint64_t{1} << 26;

struct TargaImage_t
{
    uint32_t width = 0;
    uint32_t height = 0;
    uint32_t bitsPerPixel = 0; // the header's pixel depth
    bool hasAlpha = false;     // some pixel has an alpha other than 255
    // width * height values 0xRRGGBBAA (red in the highest byte), top row first, left to right.
    std::vector<uint32_t> pixels;
};

// S_OK, or E_FAIL (out untouched) for anything that is not an acceptable Targa picture.
gfx::Result_t DecodeTarga(const uint8_t* data, size_t size, TargaImage_t& out);
