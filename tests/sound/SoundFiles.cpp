/*
 * Builds hand-made RIFF/WAVE bytes for the sound tests: little-endian 16- and 32-bit integers,
 * chunks with an optional claimed size and a pad byte, "fmt " bodies of any length, the RIFF
 * header and raw sample data. Claimed sizes let a test write headers that disagree with the bytes
 * that follow.
 */
#include "SoundFiles.h"

namespace sndtest {

std::string U16(uint16_t v)
{
    return std::string{char(v & 0xFF), char(v >> 8)};
}

std::string U32(uint32_t v)
{
    return std::string{char(v & 0xFF), char((v >> 8) & 0xFF), char((v >> 16) & 0xFF), char(v >> 24)};
}

std::string Chunk(const std::string& id, const std::string& bytes, int64_t claimedSize, bool pad)
{
    // A negative claimedSize means the real byte count. A 3-byte body therefore gets size 3 plus a
    // pad byte, and the pad is never counted in the size.
    std::string out = id + U32(claimedSize >= 0 ? uint32_t(claimedSize) : uint32_t(bytes.size())) + bytes;
    if (pad && bytes.size() % 2)
        out += '\0';
    return out;
}

std::string FmtBody(uint16_t tag, uint16_t channels, uint32_t rate, uint16_t bits, size_t bytes)
{
    // The block align is bytes per sample × channels, so 16-bit stereo gives 4 and a byte rate of
    // 4 × 22050 = 88200.
    const uint16_t align = static_cast<uint16_t>(bits / 8 * channels);
    std::string body = U16(tag) + U16(channels) + U32(rate) + U32(align * rate) + U16(align) + U16(bits);
    body += U16(0); // cbSize
    // Resizing to `bytes` makes the body shorter or longer. The default 16 drops cbSize, 18 keeps
    // it, and larger sizes are filled with 0x5A.
    body.resize(bytes, '\x5A');
    return body;
}

std::string Riff(const std::string& chunks, int64_t claimedSize)
{
    // The default size counts the 4 bytes of "WAVE" plus the chunks, not the "RIFF" tag or the
    // size field itself.
    return "RIFF" + U32(claimedSize >= 0 ? uint32_t(claimedSize) : uint32_t(4 + chunks.size())) + "WAVE" + chunks;
}

std::string SampleBytes(const std::vector<int16_t>& samples)
{
    std::string out;
    out.reserve(samples.size() * 2);
    for (int16_t s : samples)
        out += U16(static_cast<uint16_t>(s));
    return out;
}


} // namespace sndtest
