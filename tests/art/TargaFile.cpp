/*
 * Loads a whole Targa file into memory, checks its 18-byte header and decodes its true-colour
 * pixels into a vector of 0xRRGGBBAA values with the top row first. Header fields are written
 * straight into the caller's image. The pixel loop then walks the rows in file order and places
 * each one according to descriptor bit 0x20. A single read cursor serves both plain pixels (type
 * 2) and run-length packets (type 10). A short file, a packet crossing a row end or leftover bytes
 * fail with a reason in error, and image may already be partly filled when that happens.
 */
#include "tests/art/TargaFile.h"

#include <fstream>
#include <iterator>

namespace arttest {

bool ReadTarga(const std::string& path, TargaImage_t& image, std::string& error)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot open";
        return false;
    }
    // The whole file is read at once, so every later bounds check is a plain comparison with
    // bytes.size().
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (bytes.size() < 18) {
        error = "shorter than its header";
        return false;
    }
    // char may be signed, so the value goes through unsigned char first: a stored 0xFF reads as
    // 255, not as a negative number.
    auto byte = [&](std::size_t i) { return static_cast<unsigned>(static_cast<unsigned char>(bytes[i])); };
    const unsigned idLength = byte(0);
    if (byte(1) != 0) {
        error = "has a colour map";
        return false;
    }
    image.imageType = static_cast<int>(byte(2));
    if (image.imageType != 2 && image.imageType != 10) {
        error = "image type " + std::to_string(image.imageType);
        return false;
    }
    // Width and height are little-endian 16-bit values: bytes 0x80 then 0x02 give 0x0280, which is
    // 640.
    image.width = static_cast<int>(byte(12) | (byte(13) << 8));
    image.height = static_cast<int>(byte(14) | (byte(15) << 8));
    image.bitsPerPixel = static_cast<int>(byte(16));
    image.descriptor = static_cast<int>(byte(17));
    // Any depth other than 32 is read as three bytes a pixel, so both 16 and 24 give 3.
    const std::size_t pixelBytes = image.bitsPerPixel == 32 ? 4 : 3;
    // Pixels begin after the 18-byte header and the ID field, whose length is byte 0; the
    // colour-map check above leaves nothing else in between.
    std::size_t at = 18 + idLength;
    image.pixels.assign(static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height), 0);
    image.hasAlpha = false;
    // Pixels are stored blue, green, red, then alpha when there are four bytes: B=0x10 G=0x20
    // R=0x30 A=0x40 gives 0x30201040, and three-byte pixels get alpha 255.
    auto readPixel = [&](std::uint32_t& out) {
        if (at + pixelBytes > bytes.size())
            return false;
        const unsigned b = byte(at), g = byte(at + 1), r = byte(at + 2);
        const unsigned a = pixelBytes == 4 ? byte(at + 3) : 255u;
        at += pixelBytes;
        out = (r << 24) | (g << 16) | (b << 8) | a;
        return true;
    };
    // With bit 5 clear, the file stores the bottom row first, so file row 0 lands at row height-1.
    const bool topFirst = (image.descriptor & 0x20) != 0;
    for (int fileRow = 0; fileRow < image.height; ++fileRow) {
        const int row = topFirst ? fileRow : image.height - 1 - fileRow;
        std::uint32_t* line = image.pixels.data() + static_cast<std::size_t>(row) * static_cast<std::size_t>(image.width);
        int x = 0;
        while (x < image.width) {
            if (image.imageType == 2) {
                if (!readPixel(line[x++])) {
                    error = "ends inside its pixels";
                    return false;
                }
                continue;
            }
            // Type 10 only: each packet starts with a one-byte header.
            if (at >= bytes.size()) {
                error = "ends before a packet";
                return false;
            }
            const unsigned header = byte(at++);
            // The low seven bits hold the count minus one: both 0x83 and 0x03 mean four pixels.
            const int count = static_cast<int>(header & 0x7F) + 1;
            // A packet may not continue into the next row: with a width of 10 and x at 8, a count
            // of 3 is refused.
            if (x + count > image.width) {
                error = "a packet runs past the end of row " + std::to_string(fileRow);
                return false;
            }
            if (header & 0x80) {
                std::uint32_t p = 0;
                if (!readPixel(p)) {
                    error = "ends inside a run packet";
                    return false;
                }
                for (int i = 0; i < count; ++i)
                    line[x++] = p;
            } else {
                for (int i = 0; i < count; ++i)
                    if (!readPixel(line[x++])) {
                        error = "ends inside a raw packet";
                        return false;
                    }
            }
        }
    }
    // Leftover bytes are refused as well, so the file must end exactly where the pixels do.
    if (at != bytes.size()) {
        error = "has " + std::to_string(bytes.size() - at) + " bytes after its pixels";
        return false;
    }
    // hasAlpha is set when any pixel's alpha is below 255, so a three-byte file always leaves it
    // false.
    for (std::uint32_t p : image.pixels)
        if ((p & 0xFF) != 0xFF) {
            image.hasAlpha = true;
            break;
        }
    return true;
}

} // namespace arttest
