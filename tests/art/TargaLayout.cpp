/*
 * Checks a Targa file's structure without decoding its pixels. It first copies the header fields
 * into layout. It then requires no colour map, type 2 or 10, 32 bits per pixel and a descriptor
 * whose low nibble is 8. Finally it walks an offset over the pixel data and requires that offset
 * to land exactly on the end of the file.
 */
#include "tests/art/TargaLayout.h"

#include <fstream>
#include <iterator>

namespace arttest {

bool CheckTargaLayout(const std::string& path, TargaLayout_t& layout, std::string& error)
{
    std::ifstream in(path, std::ios::binary);
    // The stream is not checked for opening: a file that cannot be opened yields no bytes and is
    // reported as shorter than its header.
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (bytes.size() < 18) {
        error = "shorter than its header";
        return false;
    }
    auto byte = [&](std::size_t i) { return static_cast<unsigned>(static_cast<unsigned char>(bytes[i])); };
    layout.imageType = static_cast<int>(byte(2));
    layout.width = static_cast<int>(byte(12) | (byte(13) << 8));
    layout.height = static_cast<int>(byte(14) | (byte(15) << 8));
    layout.bitsPerPixel = static_cast<int>(byte(16));
    layout.descriptor = static_cast<int>(byte(17));
    if (byte(1) != 0 || (layout.imageType != 2 && layout.imageType != 10) || layout.bitsPerPixel != 32 ||
        (layout.descriptor & 0x0F) != 8) {
        error = "not 32-bit true colour with eight alpha bits";
        return false;
    }
    const std::size_t pixelBytes = 4;
    // The offset starts past the header and the ID field, whose length is byte 0.
    std::size_t at = 18 + byte(0);
    if (layout.imageType == 2) {
        // Uncompressed data is skipped in one step: 4×2 pixels is 32 bytes, and a short file shows
        // up below as an offset beyond the end.
        at += static_cast<std::size_t>(layout.width) * static_cast<std::size_t>(layout.height) * pixelBytes;
    } else {
        for (int row = 0; row < layout.height; ++row)
            for (int x = 0; x < layout.width;) {
                if (at >= bytes.size()) {
                    error = "ends before a packet of row " + std::to_string(row);
                    return false;
                }
                const unsigned header = byte(at++);
                const int count = static_cast<int>(header & 0x7F) + 1;
                if (x + count > layout.width) {
                    error = "a packet runs past the end of row " + std::to_string(row);
                    return false;
                }
                // A run packet stores one pixel and a raw packet stores count pixels: header 0x82
                // skips 4 bytes, and 0x02 skips 12.
                at += (header & 0x80) ? pixelBytes : pixelBytes * static_cast<std::size_t>(count);
                x += count;
            }
    }
    if (at != bytes.size()) {
        // An offset past the end means the data was cut short; an offset before the end means
        // bytes are left over.
        error = at > bytes.size() ? "ends inside its pixels" : "has bytes after its pixels";
        return false;
    }
    return true;
}

} // namespace arttest
