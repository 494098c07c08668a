// Windows bitmap files: any bytes load as a picture within the size limit, or are refused with a reason.
#include "fuzz/FuzzTarget.h"

#include "platform/image/BitmapImage.h"

namespace {

// Appends v little-endian, low byte first, as exactly the given number of bytes; with 2 only the
// low 16 bits are written, e.g. 0x12345678 gives 78 56.
void PutLe(std::string& b, uint32_t v, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        b.push_back(static_cast<char>(i < 4 ? v >> (8 * i) : 0)); // bytes past the value are zeros
}

// Builds a whole bitmap file: the 14-byte file header, then the info header, palette and pixels as
// given, with the size and offset fields computed from their lengths.
std::string Bitmap(uint32_t infoSize, int32_t width, int32_t height, uint16_t bits, uint32_t compression,
                   const std::string& palette, const std::string& pixels)
{
    std::string info;
    PutLe(info, infoSize, 4);
    // A 12-byte core header holds a 16-bit width and height and has no compression field.
    if (infoSize == 12) {
        PutLe(info, static_cast<uint32_t>(width), 2);
        PutLe(info, static_cast<uint32_t>(height), 2);
        PutLe(info, 1, 2);
        PutLe(info, bits, 2);
    } else {
        PutLe(info, static_cast<uint32_t>(width), 4);
        PutLe(info, static_cast<uint32_t>(height), 4);
        PutLe(info, 1, 2);
        PutLe(info, bits, 2);
        PutLe(info, compression, 4);
        PutLe(info, static_cast<uint32_t>(pixels.size()), 4);
        // These 16 zeros finish a 40-byte header (4+4+4+2+2+4+4+16); resize then pads with zeros
        // up to a larger size such as 108.
        info.append(16, '\0');
        info.resize(infoSize, '\0');
    }
    std::string file = "BM";
    // The pixels start after the file header, info header and palette, e.g. 14 + 40 + 16 = 70 with
    // a four-entry palette.
    const uint32_t offset = 14 + static_cast<uint32_t>(info.size() + palette.size());
    PutLe(file, offset + static_cast<uint32_t>(pixels.size()), 4);
    PutLe(file, 0, 4);
    PutLe(file, offset, 4);
    return file + info + palette + pixels;
}

std::vector<std::string> Seeds()
{
    const std::string palette("\x00\x00\xFF\x00\x00\xFF\x00\x00\xFF\x00\x00\x00\xFF\xFF\xFF\x00", 16);
    // Rows are padded to four bytes: 3 pixels of 24 bits make 9 bytes, padded to 12, so two rows
    // need 24; the negative height stores the rows top-down, and compression 1 and 2 give
    // run-length data.
    return {
        Bitmap(40, 3, 2, 24, 0, "", std::string(24, '\x7F')),
        Bitmap(40, 2, -2, 32, 0, "", std::string(16, '\x11')),
        Bitmap(40, 4, 2, 16, 0, "", std::string(16, '\x3C')),
        Bitmap(40, 3, 2, 8, 0, palette, std::string("\x00\x01\x02\x00\x03\x02\x01\x00", 8)),
        Bitmap(40, 8, 2, 1, 0, palette.substr(0, 8), std::string("\xA5\0\0\0\x5A\0\0\0", 8)),
        Bitmap(40, 3, 2, 8, 1, palette, std::string("\x00\x03\x01\x02\x03\x00\x02\x03\x00\x00\x00\x01", 12)),
        Bitmap(40, 4, 2, 4, 2, palette, std::string("\x04\x12\x00\x00\x04\x30\x00\x01", 8)),
        Bitmap(108, 2, 2, 32, 0, "", std::string(16, '\x22')),
        Bitmap(12, 3, 2, 24, 0, "", std::string(24, '\x55')),
    };
}

int Run(const uint8_t* data, size_t size)
{
    BitmapImage_t image;
    std::string why;
    if (!ImageLoadBmpMemory(data, size, image, &why)) {
        FUZZ_CHECK(!why.empty());
        FUZZ_CHECK(image.pixels.empty());
        return 0;
    }
    FUZZ_CHECK(image.width > 0 && image.height > 0);
    FUZZ_CHECK(image.pixels.size() == size_t{image.width} * image.height);
    FUZZ_CHECK(image.pixels.size() <= kMaxBitmapPixels);
    for (uint32_t p : image.pixels)
        FUZZ_CHECK((p >> 24) == 0);
    return 0;
}

} // namespace

VELMORA_FUZZ_TARGET(BitmapFuzz, Run, Seeds)
