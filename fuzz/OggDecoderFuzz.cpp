// Ogg Vorbis files: any bytes are refused or decode to an end, in whole frames, within a bound that
// no file of that size can honestly pass.
#include "fuzz/FuzzTarget.h"

#include "sound/OggDecoder.h"
#include "sound/SoundError.h"
#include "tools/wavegen/WaveGen.h"

namespace {

std::vector<std::string> Seeds()
{
    const std::string mono = wavegen::MakeOgg(2205, 1, 11025);
    return {mono, wavegen::MakeOgg(2205, 2, 22050), mono.substr(0, mono.size() * 2 / 3), mono + mono};
}

int Run(const uint8_t* data, size_t size)
{
    OggDecoder_t ogg;
    try {
        ogg.OpenMemory(data, static_cast<uint32_t>(size));
    } catch (const errSnd_e& e) {
        FUZZ_CHECK(e.GetCode() == BadFileFormatErr);
        return 0;
    }
    const uint32_t frame = ogg.format.nBlockAlign;
    FUZZ_CHECK(frame == 2u * ogg.format.nChannels && frame > 0);
    ogg.GetSize();
    ogg.GetDurationMs();
    std::vector<char> buf(8192);
    uint64_t frames = 0;
    for (;;) {
        uint32_t n = 0;
        ogg.Read(buf.data(), static_cast<uint32_t>(buf.size()), &n);
        if (n == 0)
            break;
        FUZZ_CHECK(n % frame == 0);
        frames += n / frame;
        // Every packet takes at least one byte of the file and makes at most 4096 frames.
        FUZZ_CHECK(frames <= (uint64_t(size) + 1) * 4096);
    }
    ogg.Rewind();
    return 0;
}

} // namespace

VELMORA_FUZZ_TARGET(OggDecoderFuzz, Run, Seeds)
