/*
 * Encodes a packed picture as a Targa file held in a string: an 18-byte header, then pixels as
 * blue, green, red and alpha bytes. EncodeTarga checks the size and builds the header. It then
 * either copies every pixel or packs each row on its own into run and raw packets.
 */
#include "tools/artgen/TargaWriter.h"

#include <cstddef>
#include <cstdint>
#include <stdexcept>

namespace artgen {

namespace {

constexpr unsigned char kPlain = 2;
constexpr unsigned char kRunLength = 10;
constexpr unsigned char kTopLeftWithAlpha = 0x28;  // rows from the top, 8 attribute (alpha) bits

// The word holds red in its top byte and alpha in its lowest, while Targa stores each 32-bit pixel
// blue first.
void PutPixel(std::string& out, std::uint32_t rgba)
{
    out.push_back(static_cast<char>((rgba >> 8) & 0xFF));   // blue
    out.push_back(static_cast<char>((rgba >> 16) & 0xFF));  // green
    out.push_back(static_cast<char>((rgba >> 24) & 0xFF));  // red
    out.push_back(static_cast<char>(rgba & 0xFF));          // alpha
}

std::string Header(const Picture_t& picture, unsigned char imageType)
{
    // Bytes left at zero mean no image identifier, no colour map and an origin of 0,0; width and
    // height go in as little-endian 16-bit values.
    std::string h(18, '\0');
    h[2] = static_cast<char>(imageType);
    h[12] = static_cast<char>(picture.width & 0xFF);
    h[13] = static_cast<char>((picture.width >> 8) & 0xFF);
    h[14] = static_cast<char>(picture.height & 0xFF);
    h[15] = static_cast<char>((picture.height >> 8) & 0xFF);
    h[16] = 32;
    h[17] = static_cast<char>(kTopLeftWithAlpha);
    return h;
}

std::string PlainBody(const Picture_t& picture)
{
    std::string out;
    out.reserve(picture.rgba.size() * 4);
    for (std::uint32_t p : picture.rgba)
        PutPixel(out, p);
    return out;
}

// One row as run packets (a repeated pixel) and raw packets (pixels that differ), at most 128
// pixels each.
void EncodeRow(std::string& out, const std::uint32_t* row, int width)
{
    int x = 0;
    while (x < width) {
        int run = 1;
        while (x + run < width && run < 128 && row[x + run] == row[x])
            ++run;
        if (run >= 2) {
            // The 128 cap keeps the count within a header's seven low bits. Example: pixels A A A
            // B C D D give header 0x82 with A, then header 1 with B and C, then header 0x81 with
            // D.
            out.push_back(static_cast<char>(0x80 | (run - 1)));
            PutPixel(out, row[x]);
            x += run;
            continue;
        }
        // Raw packet: up to the next pair of equal pixels.
        int count = 1;
        // A raw packet stops just before a pixel that equals its successor, so that pair opens the
        // next run packet; a lone last pixel becomes a raw packet of one.
        while (x + count < width && count < 128 &&
               !(x + count + 1 < width && row[x + count] == row[x + count + 1]))
            ++count;
        out.push_back(static_cast<char>(count - 1));
        for (int i = 0; i < count; ++i)
            PutPixel(out, row[x + i]);
        x += count;
    }
}

} // namespace

std::string EncodeTarga(const Picture_t& picture, bool runLength)
{
    // Width and height must fit the header's 16-bit fields, and the pixel count must equal width
    // times height.
    if (picture.width <= 0 || picture.height <= 0 || picture.width > 0xFFFF || picture.height > 0xFFFF ||
        picture.rgba.size() != static_cast<std::size_t>(picture.width) * static_cast<std::size_t>(picture.height))
        throw std::invalid_argument("picture size not representable in a Targa file");
    if (!runLength)
        return Header(picture, kPlain) + PlainBody(picture);
    std::string packed = Header(picture, kRunLength);
    for (int y = 0; y < picture.height; ++y)
        EncodeRow(packed, picture.rgba.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(picture.width),
                  picture.width);
    return packed;
}

} // namespace artgen
