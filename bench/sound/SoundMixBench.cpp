#include "platform/audio/AudioDevice.h"
#include "sound/SoundDescr.h"
#include "sound/SoundManager.h"
#include "storage/StorageFile.h"
#include "tools/wavegen/WaveGen.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

// A looping 22050 Hz description of `frames` frames; 3D ones are mono, placed around the listener.
std::unique_ptr<SoundDescr_t> Descr(bool placed, uint32_t frames)
{
    auto descr = std::make_unique<SoundDescr_t>();
    descr->GetParams()->flags = 0x04 | (placed ? 0x01 : 0);
    descr->GetParams()->group = 1;
    descr->SetFormat(SoundFormatWav);
    const int channels = placed ? 1 : 2;
    const std::string wav = wavegen::MakePcmWav(wavegen::Tone(frames, channels, 22050), channels, 22050);
    StorageFile_t* file = StorageFile_t::CreateInMemory(wav.data(), static_cast<uint32_t>(wav.size()), false);
    descr->LoadData(file);
    file->Close();
    delete file;
    return descr;
}

// N looping buffers, half of them placed in 3D, mixed into 48000 Hz stereo ten milliseconds (480 frames) per
// iteration: the time per iteration is the CPU cost of 10 ms of the game's sound.
void BM_MixPlayingBuffers(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    if (!AudioDevice_t::Get().OpenLoopback(48000))
    {
        state.SkipWithError("no loopback device");
        return;
    }
    {
        SoundManager_t manager;
        manager.Init(nullptr, DSSCL_PRIORITY, 2, 22050, 16);
        auto flat = Descr(false, 22050);
        auto placed = Descr(true, 11025);
        for (int i = 0; i < count; ++i)
        {
            const bool is3D = i % 2 == 1;
            const SoundHandle_t h = manager.PlayStatic(is3D ? placed.get() : flat.get(), nullptr, nullptr);
            if (is3D)
            {
                DS3DBUFFER p = placed->GetParams()->ds3d;
                p.vPosition = {static_cast<float>(i % 7) - 3.0f, 0.0f, 1.0f + static_cast<float>(i % 5)};
                manager.Set3DParams(h, &p);
            }
            manager.Play(h, 0);
        }
        std::vector<int16_t> out(480 * 2);
        for (auto _ : state)
        {
            AudioDevice_t::Get().RenderLoopback(out.data(), 480);
            benchmark::DoNotOptimize(out.data());
        }
        state.counters["buffers"] = count;
    }
    AudioDevice_t::Get().Close();
}
BENCHMARK(BM_MixPlayingBuffers)->Arg(8)->Arg(32)->Arg(64)->Unit(benchmark::kMicrosecond);

}  // namespace
