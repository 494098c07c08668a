/*
 * Turns a Picture_t into the bytes of a 24-bit BMP: a 14-byte file header and a 40-byte
 * information header, written low byte first through Put16 and Put32, then the pixel rows from the
 * bottom up, each padded to a multiple of four bytes. Each pixel is a 32-bit value with red in the
 * top byte, then green, then blue; its lowest byte is ignored.
 */
#include "tools/artgen/BmpWriter.h"

#include <cstddef>
#include <cstdint>
#include <stdexcept>

namespace artgen {

namespace {

// Writes the low 16 bits, low byte first; higher bits are discarded.
void Put16(std::string& out, std::uint32_t v)
{
    out.push_back(static_cast<char>(v & 0xFF));
    out.push_back(static_cast<char>((v >> 8) & 0xFF));
}

void Put32(std::string& out, std::uint32_t v)
{
    // Put32 writes the low half before the high half.
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}

} // namespace

std::string EncodeBitmap24(const Picture_t& picture)
{
    // Throws unless width and height are positive and rgba holds exactly width times height
    // pixels.
    if (picture.width <= 0 || picture.height <= 0 ||
        picture.rgba.size() != static_cast<std::size_t>(picture.width) * static_cast<std::size_t>(picture.height))
        throw std::invalid_argument("bad picture size");
    // Rounds each row up to whole four-byte groups; a width of 5 gives 15 bytes, padded to 16.
    const std::uint32_t rowBytes = (static_cast<std::uint32_t>(picture.width) * 3 + 3) & ~3u;
    const std::uint32_t imageBytes = rowBytes * static_cast<std::uint32_t>(picture.height);
    constexpr std::uint32_t kHeaders = 14 + 40;
    std::string out;
    out.reserve(kHeaders + imageBytes);
    out += "BM";
    Put32(out, kHeaders + imageBytes);
    // The reserved field stays zero.
    Put32(out, 0);
    // The pixel data starts right after the two headers, at byte 54.
    Put32(out, kHeaders);
    Put32(out, 40);  // information header size
    Put32(out, static_cast<std::uint32_t>(picture.width));
    Put32(out, static_cast<std::uint32_t>(picture.height));  // positive: bottom row first
    Put16(out, 1);   // planes
    Put16(out, 24);  // bits per pixel
    Put32(out, 0);   // no compression
    Put32(out, imageBytes);
    Put32(out, 2835);  // 72 dots per inch
    Put32(out, 2835);
    // Zero palette colours, and zero important colours.
    Put32(out, 0);
    Put32(out, 0);
    // Walking y downwards writes the picture's last row first, matching the positive height in the
    // header.
    for (int y = picture.height - 1; y >= 0; --y) {
        const std::size_t start = static_cast<std::size_t>(y) * static_cast<std::size_t>(picture.width);
        std::uint32_t written = 0;
        for (int x = 0; x < picture.width; ++x) {
            const std::uint32_t p = picture.rgba[start + static_cast<std::size_t>(x)];
            // BMP stores blue, green, red, so the bytes are taken from shifts 8, 16 and 24 in that
            // order.
            out.push_back(static_cast<char>((p >> 8) & 0xFF));
            out.push_back(static_cast<char>((p >> 16) & 0xFF));
            out.push_back(static_cast<char>((p >> 24) & 0xFF));
            written += 3;
        }
        // Zero bytes fill each row out to rowBytes.
        for (; written < rowBytes; ++written)
            out.push_back('\0');
    }
    return out;
}

} // namespace artgen
