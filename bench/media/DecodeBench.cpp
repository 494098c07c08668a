/*
 * Measures how fast the media decoder works through two staged files, one with video and one
 * sound-only. Each iteration opens the file afresh and calls Decode until it stops reporting More.
 * Each step's sound and pictures are thrown away, and the media length in seconds adds up into a
 * rate counter.
 */
#include "platform/media/MediaDecoder.h"

#include <benchmark/benchmark.h>

namespace {

// Decodes a whole staged file, sound resampled to 44100 Hz stereo and pictures converted as the player
// does; the rate reported is seconds of media per second of decoding.
void DecodeWhole(benchmark::State& state, const char* name, bool video)
{
    const std::string path = std::string(VELMORA_STAGE_DIR) + "/" + name;
    double mediaSeconds = 0.0;
    for (auto _ : state)
    {
        std::string reason;
        // Open signals failure with a null decoder and fills the reason, which ends the benchmark
        // with an error.
        auto decoder = MediaDecoder_t::Open(OpenMediaFile(path), video, AudioFormat_t{44100, 2}, reason);
        if (!decoder)
        {
            state.SkipWithError(("cannot open " + path + ": " + reason).c_str());
            return;
        }
        std::vector<int16_t> audio;
        std::deque<std::shared_ptr<VideoFrame_t>> pictures;
        size_t frames = 0;
        for (;;)
        {
            const auto step = decoder->Decode(audio, pictures);
            // Pictures are counted before both buffers are cleared, so memory holds one step's
            // output and the count keeps the decoding from being optimised away.
            frames += pictures.size();
            pictures.clear();
            audio.clear();
            if (step != MediaDecoder_t::Step_e::More)
                break;
        }
        benchmark::DoNotOptimize(frames);
        mediaSeconds += decoder->GetLengthMs() / 1000.0;
    }
    state.counters["media_s_per_s"] = benchmark::Counter(mediaSeconds, benchmark::Counter::kIsRate);
}

void BM_DecodeIntroVideo(benchmark::State& state)
{
    DecodeWhole(state, "Sound/START.avi", true);
}
BENCHMARK(BM_DecodeIntroVideo)->Unit(benchmark::kMillisecond);

void BM_DecodeMusic(benchmark::State& state)
{
    DecodeWhole(state, "Sound/1a2b34c.mp3", false);
}
BENCHMARK(BM_DecodeMusic)->Unit(benchmark::kMillisecond);

}  // namespace
