// RIFF/WAVE files and PCM blobs: any bytes are refused or give a data chunk that lies inside the bytes
// and reads to its end, in whole, and no further.
#include "fuzz/FuzzTarget.h"

#include <memory>

#include "sound/PcmBlob.h"
#include "sound/SoundError.h"
#include "sound/WaveDecoder.h"
#include "tools/wavegen/WaveGen.h"

namespace {

std::vector<std::string> Seeds()
{
    const std::string wav = wavegen::MakePcmWav(wavegen::Tone(300, 2, 22050), 2, 22050);
    // The data chunk before the format chunk, and a format chunk of 40 bytes.
    const std::string fmt = wav.substr(12, 24);
    const std::string data = wav.substr(36);
    std::string dataFirst = wav.substr(0, 12) + data + fmt;
    std::string longFmt = wav.substr(0, 12) + "fmt " + std::string("\x28\0\0\0", 4) + fmt.substr(8) +
                          std::string(24, '\0') + data;
    return {wav, dataFirst, longFmt, wav.substr(0, 60)};
}

uint64_t Drain(SoundDecoder_t& d)
{
    d.Rewind();
    std::vector<char> buf(4099);
    uint64_t total = 0;
    for (int reads = 0; reads < 100000; ++reads) {
        uint32_t n = 0;
        d.Read(buf.data(), static_cast<uint32_t>(buf.size()), &n);
        if (n == 0)
            return total;
        total += n;
    }
    FuzzFail("a wave that never ends", __FILE__, __LINE__);
}

int Run(const uint8_t* data, size_t size)
{
    const uint32_t bytes = static_cast<uint32_t>(size);
    WaveDecoder_t wave;
    try {
        wave.OpenMemory(data, bytes);
        FUZZ_CHECK(wave.GetSize() <= bytes);
        FUZZ_CHECK(Drain(wave) == wave.GetSize());
    } catch (const errSnd_e& e) {
        FUZZ_CHECK(e.GetCode() == BadFileFormatErr);
    }
    // The same bytes taken as a PCM blob.
    WaveDecoder_t blob;
    blob.OpenPcmBlob(data, bytes);
    FUZZ_CHECK(blob.GetSize() <= (bytes >= PCM_BLOB_HEADER_BYTES ? bytes - PCM_BLOB_HEADER_BYTES : 0));
    FUZZ_CHECK(Drain(blob) == blob.GetSize());
    return 0;
}

} // namespace

VELMORA_FUZZ_TARGET(WaveDecoderFuzz, Run, Seeds)
