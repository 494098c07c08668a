/*
 * Decodes a Targa file held in memory and stores the result in a texture container. Decode checks
 * the header, expands the raw or run-length pixels into one stream of width x height values,
 * places the rows top row first and notes whether any alpha is below 255. DecodeTarga turns a
 * failed allocation into E_FAIL, and LoadTargaFile reads the whole file, decodes it and copies the
 * picture into the container.
 */
#include "render/TargaImage.h"

#include <algorithm>
#include <new>

#include "core/DataFileReport.h"
#include "platform/image/FileBytes.h"
#include "render/TextureManager.h"

namespace {

// Reads the stream of pixels, never past the end of the input.
class TargaReader_t
{
public:
    TargaReader_t(const uint8_t* data, size_t size, size_t pos) : m_data(data), m_size(size), m_pos(pos) {}

    // Cannot wrap below zero: the start position is checked against the size before construction,
    // and the position only advances after a bounds check.
    size_t Remaining() const { return m_size - m_pos; }
    bool Byte(uint8_t& b)
    {
        if (m_pos >= m_size)
            return false;
        b = m_data[m_pos++];
        return true;
    }
    // One pixel as 0xRRGGBBAA: blue, green, red, then alpha when the pixel has four bytes.
    bool Pixel(uint32_t bytesPerPixel, uint32_t& rgba)
    {
        if (Remaining() < bytesPerPixel)
            return false;
        const uint8_t* p = m_data + m_pos;
        const uint32_t alpha = bytesPerPixel == 4 ? p[3] : 255u;
        // For example, the three bytes 10 20 30 (blue, green, red) give 0x302010FF.
        rgba = uint32_t{p[2]} << 24 | uint32_t{p[1]} << 16 | uint32_t{p[0]} << 8 | alpha;
        m_pos += bytesPerPixel;
        return true;
    }

private:
    const uint8_t* m_data;
    size_t m_size;
    size_t m_pos;
};

uint32_t Le16(const uint8_t* p)
{
    return uint32_t{p[0]} | uint32_t{p[1]} << 8;
}

gfx::Result_t Decode(const uint8_t* data, size_t size, TargaImage_t& out)
{
    constexpr size_t kHeaderSize = 18;
    if (!data || size < kHeaderSize)
        return gfx::E_FAIL;
    const uint32_t idLength = data[0];
    const uint32_t colorMapType = data[1];
    const uint32_t imageType = data[2];
    // Little-endian 16-bit fields, so each side is at most 65535.
    const uint32_t width = Le16(data + 12);
    const uint32_t height = Le16(data + 14);
    const uint32_t depth = data[16];
    const uint32_t descriptor = data[17];
    if (colorMapType != 0 || (imageType != 2 && imageType != 10))
        return gfx::E_FAIL;
    // Cannot underflow: size is at least 18 here.
    if (size - kHeaderSize < idLength)
        return gfx::E_FAIL;
    // Eight bits or fewer would ask for a palettised texture that the pixel copy cannot fill.
    if (depth <= 8)
        return gfx::E_FAIL;
    // The product is taken in 64 bits, so even 65535 x 65535 is compared with the limit correctly.
    const uint64_t count = uint64_t{width} * height;
    if (count == 0 || count > kMaxTargaPixels)
        return gfx::E_FAIL;

    // Only a depth of exactly 32 reads four bytes; 16 or 24 both read three.
    const uint32_t bytesPerPixel = depth == 32 ? 4 : 3;
    TargaReader_t reader(data, size, kHeaderSize + idLength);
    // Refuse a file too short for its pixels before allocating anything for them.
    const uint64_t leastBytes = imageType == 2 ? count * bytesPerPixel : (count + 127) / 128 * (1 + bytesPerPixel);
    if (reader.Remaining() < leastBytes)
        return gfx::E_FAIL;

    std::vector<uint32_t> stream(static_cast<size_t>(count));
    size_t filled = 0;
    while (filled < stream.size()) {
        uint32_t run = 1;
        bool repeat = false;
        if (imageType == 10) {
            uint8_t header = 0;
            if (!reader.Byte(header))
                return gfx::E_FAIL;
            // The low seven bits give 1 to 128 pixels: header 0x83 repeats one pixel four times,
            // 0x03 is followed by four separate pixels. Type 2 reads one raw pixel per pass.
            run = (header & 0x7Fu) + 1;
            repeat = (header & 0x80u) != 0;
        }
        // Cuts a packet at the last pixel; a packet may still cross a row boundary.
        const size_t n = std::min<size_t>(run, stream.size() - filled);
        if (repeat) {
            uint32_t rgba = 0;
            if (!reader.Pixel(bytesPerPixel, rgba))
                return gfx::E_FAIL;
            std::fill_n(stream.begin() + static_cast<ptrdiff_t>(filled), n, rgba);
        } else {
            for (size_t i = 0; i < n; ++i)
                if (!reader.Pixel(bytesPerPixel, stream[filled + i]))
                    return gfx::E_FAIL;
        }
        filled += n;
    }

    TargaImage_t image;
    image.width = width;
    image.height = height;
    image.bitsPerPixel = depth;
    image.pixels.resize(stream.size());
    // Without bit 0x20 the file's first row is the bottom one: with height 4, stream row 0 becomes
    // picture row 3.
    const bool topFirst = (descriptor & 0x20u) != 0;
    for (uint32_t r = 0; r < height; ++r) {
        const uint32_t row = topFirst ? r : height - 1 - r;
        std::copy_n(stream.begin() + static_cast<ptrdiff_t>(r) * width, width,
                    image.pixels.begin() + static_cast<ptrdiff_t>(row) * width);
    }
    for (uint32_t rgba : image.pixels) {
        // The alpha is the low byte; three-byte pixels always carry 255, so they never set
        // hasAlpha.
        if ((rgba & 0xFFu) != 0xFFu) {
            image.hasAlpha = true;
            break;
        }
    }
    // Assigned only after every step succeeded, so a failure leaves out untouched.
    out = std::move(image);
    return gfx::S_OK;
}

} // namespace

gfx::Result_t DecodeTarga(const uint8_t* data, size_t size, TargaImage_t& out)
{
    // A picture within the size limit may still find no memory: the load fails like any bad file.
    try {
        return Decode(data, size, out);
    } catch (const std::bad_alloc&) {
        return gfx::E_FAIL;
    }
}

gfx::Result_t TextureContainer::LoadTargaFile(const std::string& path)
{
    std::vector<uint8_t> bytes;
    if (!ImageReadFile(path, bytes)) {
        // A file that cannot be read and one that cannot be decoded are reported differently but
        // both give E_FAIL.
        ReportDataFileFault(path, "cannot be read whole");
        return gfx::E_FAIL;
    }
    TargaImage_t image;
    if (gfx::Failed(DecodeTarga(bytes.data(), bytes.size(), image))) {
        ReportDataFile(path, DataFault_e::Damaged, "not a whole Targa picture");
        return gfx::E_FAIL;
    }
    // Only the Targa fields are set; the bitmap pointer is left alone.
    m_width = image.width;
    m_height = image.height;
    m_bitsPerPixel = image.bitsPerPixel;
    m_hasAlpha = image.hasAlpha;
    m_pixels = std::move(image.pixels);
    return gfx::S_OK;
}
