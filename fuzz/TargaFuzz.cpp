// Targa pictures: any bytes decode to a picture of the size the header gives, or are refused.
#include "fuzz/FuzzTarget.h"

#include "render/TargaImage.h"

namespace {

// Builds an 18-byte Targa header with every other byte zero: image type at byte 2, width and
// height as little-endian 16-bit values at bytes 12 to 15, depth at 16 and descriptor at 17. For
// example, width 300 gives bytes 0x2C and 0x01.
std::string Header(uint8_t type, uint16_t width, uint16_t height, uint8_t depth, uint8_t descriptor)
{
    std::string h(18, '\0');
    h[2] = static_cast<char>(type);
    h[12] = static_cast<char>(width & 0xFF);
    h[13] = static_cast<char>(width >> 8);
    h[14] = static_cast<char>(height & 0xFF);
    h[15] = static_cast<char>(height >> 8);
    h[16] = static_cast<char>(depth);
    h[17] = static_cast<char>(descriptor);
    return h;
}

// The seeds are uncompressed (type 2) and run-length (type 10) pictures at depths 24 and 32, with
// descriptors 0, 0x20 and 0x28.
std::vector<std::string> Seeds()
{
    return {
        Header(2, 2, 2, 24, 0) + std::string(12, '\x40'),
        Header(2, 2, 1, 32, 0x28) + "\x01\x02\x03\x80\x04\x05\x06\xFF",
        Header(10, 3, 2, 24, 0x20) + "\x82\x10\x20\x30\x02\x01\x02\x03\x04\x05\x06\x07\x08\x09",
        Header(10, 4, 1, 32, 0) + "\x83\x01\x02\x03\x04",
    };
}

int Run(const uint8_t* data, size_t size)
{
    TargaImage_t image;
    // A refused input must leave no pixels behind.
    if (gfx::Failed(DecodeTarga(data, size, image))) {
        FUZZ_CHECK(image.pixels.empty());
        return 0;
    }
    FUZZ_CHECK(image.width > 0 && image.height > 0);
    // Converting width to size_t before multiplying makes the pixel count a size_t product.
    FUZZ_CHECK(image.pixels.size() == size_t{image.width} * image.height);
    FUZZ_CHECK(image.pixels.size() <= kMaxTargaPixels);
    return 0;
}

} // namespace

VELMORA_FUZZ_TARGET(TargaFuzz, Run, Seeds)
