// Decoding speed of the three wave forms the engine reads, in bytes of PCM delivered per second.
// Each wave is 10 seconds of a stereo tone at 22050 Hz (the engine's own rate), 882,000 PCM bytes.
#include "tools/wavegen/WaveGen.h"

#include "sound/AdpcmBlob.h"
#include "sound/OggDecoder.h"
#include "sound/WaveDecoder.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

constexpr uint32_t kFrames = 22050 * 10;
constexpr uint32_t kPart = 44100; // the streamed buffer's part size

const std::string& Ogg()
{
    static const std::string file = wavegen::MakeOgg(kFrames, 2, 22050);
    return file;
}

const std::string& Wav()
{
    static const std::string file = wavegen::MakePcmWav(wavegen::Tone(kFrames, 2, 22050), 2, 22050);
    return file;
}

const std::string& Adpcm()
{
    static const std::string file = wavegen::MakeAdpcmWav(kFrames, 2, 22050);
    return file;
}

// Opens the decoder on the file and reads it to its end in stream parts; gives the bytes read.
uint64_t Stream(SoundDecoder_t& d, const std::string& file, std::vector<char>& part)
{
    d.OpenMemory(file.data(), uint32_t(file.size()));
    d.Rewind();
    uint64_t total = 0;
    for (;;) {
        uint32_t n = 0;
        d.Read(part.data(), kPart, &n);
        if (n == 0)
            return total;
        total += n;
    }
}

void BM_DecodeOgg(benchmark::State& state)
{
    std::vector<char> part(kPart);
    uint64_t bytes = 0;
    for (auto _ : state) {
        OggDecoder_t d;
        bytes += Stream(d, Ogg(), part);
    }
    state.SetBytesProcessed(int64_t(bytes));
    state.counters["file_bytes"] = double(Ogg().size());
}
BENCHMARK(BM_DecodeOgg)->Unit(benchmark::kMillisecond);

void BM_DecodeWav(benchmark::State& state)
{
    std::vector<char> part(kPart);
    uint64_t bytes = 0;
    for (auto _ : state) {
        WaveDecoder_t d;
        bytes += Stream(d, Wav(), part);
    }
    state.SetBytesProcessed(int64_t(bytes));
    state.counters["file_bytes"] = double(Wav().size());
}
BENCHMARK(BM_DecodeWav)->Unit(benchmark::kMillisecond);

// The load-time decode of an MS-ADPCM wave into its PCM blob.
void BM_DecodeAdpcm(benchmark::State& state)
{
    uint64_t bytes = 0;
    for (auto _ : state) {
        uint32_t size = 0;
        auto blob = DecodeAdpcmToPcmBlob(reinterpret_cast<const uint8_t*>(Adpcm().data()), uint32_t(Adpcm().size()), &size);
        benchmark::DoNotOptimize(blob.get());
        bytes += size - 22;
    }
    state.SetBytesProcessed(int64_t(bytes));
    state.counters["file_bytes"] = double(Adpcm().size());
}
BENCHMARK(BM_DecodeAdpcm)->Unit(benchmark::kMillisecond);

} // namespace
