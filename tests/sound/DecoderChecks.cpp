/*
 * Helpers shared by the decoder tests: draining a decoder into one string, building the expected
 * 16-bit PCM format, and comparing two formats field by field so that a failing check names the
 * field that differs.
 */
#include "DecoderChecks.h"

#include "sound/SoundDecoder.h"

#include <vector>

namespace sndtest {

// Reads pieces of `piece` bytes and appends only the `n` bytes each read reports. The loop ends
// only at the first read that delivers nothing, so short non-empty reads keep it going.
std::string ReadToEnd(SoundDecoder_t& d, uint32_t piece)
{
    std::string out;
    std::vector<char> buf(piece);
    for (;;) {
        uint32_t n = 0;
        d.Read(buf.data(), piece, &n);
        if (n == 0)
            return out;
        out.append(buf.data(), n);
    }
}

WAVEFORMATEX Pcm16Format(uint16_t channels, uint32_t rate)
{
    WAVEFORMATEX f = PcmWaveFormat(channels, rate, 16);
    // Sets cbSize to 18 explicitly, whatever PcmWaveFormat put there, so the result matches the
    // format the decoders report.
    f.cbSize = 18;
    return f;
}

::testing::AssertionResult SameFormat(const WAVEFORMATEX& a, const WAVEFORMATEX& e)
{
    const struct
    {
        const char* name;
        uint32_t actual, expected;
    } fields[] = {
        {"wFormatTag", a.wFormatTag, e.wFormatTag},
        {"nChannels", a.nChannels, e.nChannels},
        {"nSamplesPerSec", a.nSamplesPerSec, e.nSamplesPerSec},
        {"nAvgBytesPerSec", a.nAvgBytesPerSec, e.nAvgBytesPerSec},
        {"nBlockAlign", a.nBlockAlign, e.nBlockAlign},
        {"wBitsPerSample", a.wBitsPerSample, e.wBitsPerSample},
        {"cbSize", a.cbSize, e.cbSize},
    };
    // Fields are checked in table order and the first mismatch returns at once, so only one
    // difference is ever reported. The uint32_t fields make the 16-bit values print as numbers.
    for (const auto& f : fields)
        if (f.actual != f.expected)
            return ::testing::AssertionFailure() << f.name << " is " << f.actual << ", not " << f.expected;
    return ::testing::AssertionSuccess();
}

} // namespace sndtest
