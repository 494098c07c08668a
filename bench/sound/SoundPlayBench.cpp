// What one play of a game sound costs the game's thread, through the public sound interface over the
// staged data set on the loopback device: a wave read and kept at its first play (LoadWave), and every
// play after it, which makes a buffer from the wave in memory (an Ogg Vorbis wave is decoded whole at
// each play, a PCM or MS-ADPCM one only copied) or, for the streamed jingle, opens its file and fills
// the first parts of its ring.

#include "platform/audio/AudioDevice.h"
#include "sound/SoundDescr.h"
#include "sound/SoundInterface.h"
#include "sound/SoundManager.h"
#include "sound/SoundStorages.h"
#include "storage/Storage.h"
#include "storage/StorageManager.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <thread>

namespace {

// The engine started over the staged "SoundDescr" and "Sound" for the length of a benchmark.
class StagedEngine_t
{
public:
    StagedEngine_t()
    {
        m_Descrs = OpenStorage(VELMORA_STAGE_DIR "/SoundDescr", false);
        m_Waves = OpenStorage(VELMORA_STAGE_DIR "/Sound", false);
        SoundSetDescrStorage(m_Descrs);
        SoundSetWaveStorage(m_Waves);
        m_bReady = m_Descrs && m_Waves && AudioDevice_t::Get().OpenLoopback(44100);
        if (m_bReady)
            SoundInit(nullptr);
    }
    ~StagedEngine_t()
    {
        SoundShutdown();
        AudioDevice_t::Get().Close();
        SoundSetDescrStorage(nullptr);
        SoundSetWaveStorage(nullptr);
        if (m_Descrs)
            m_Descrs->Release();
        if (m_Waves)
            m_Waves->Release();
    }
    bool Ready() const { return m_bReady && SoundGetManager() && !SoundGetManager()->IsSilent(); }

private:
    Storage_t* m_Descrs = nullptr;
    Storage_t* m_Waves = nullptr;
    bool m_bReady = false;
};

const char* const kSounds[] = {"stone appearance", "Click Yes(No)", "button", "Game Over"};

// Reading a wave into memory, as its first play does.
void BM_LoadWave(benchmark::State& state)
{
    StagedEngine_t engine;
    SoundDescr_t* descr = engine.Ready() ? SoundFindDescr("mine (bomb) activated") : nullptr;
    if (!descr) {
        state.SkipWithError("no staged data or no loopback device");
        return;
    }
    for (auto _ : state) {
        descr->LoadWave();
        benchmark::DoNotOptimize(descr->GetData());
    }
    state.SetLabel("blast.ogg, 1.2 s");
}

// One play and its stop; the wave is in memory already (or streamed).
void BM_Play(benchmark::State& state)
{
    StagedEngine_t engine;
    const char* name = kSounds[state.range(0)];
    SoundDescr_t* descr = engine.Ready() ? SoundFindDescr(name) : nullptr;
    if (!descr) {
        state.SkipWithError("no staged data or no loopback device");
        return;
    }
    SoundStop(SoundPlayDescr(descr, 0, nullptr), 0, true);
    for (auto _ : state) {
        const SoundHandle_t h = SoundPlayDescr(descr, 0, nullptr);
        if (h == kNoSound) {
            state.SkipWithError("the sound did not play");
            break;
        }
        SoundStop(h, 0, true);
        // The worker deletes stopped sounds a moment later; plays this fast would outrun it and use up
        // the device's sources, which the game's few plays a frame never do.
        if (SoundGetManager()->GetBufferCount() > 32) {
            state.PauseTiming();
            while (SoundGetManager()->GetBufferCount() > 0)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            state.ResumeTiming();
        }
    }
    state.SetLabel(std::string(name) + (descr->IsStreamed() ? " (streamed)" : ""));
}

} // namespace

BENCHMARK(BM_LoadWave)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Play)->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);
