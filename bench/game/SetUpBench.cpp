// The game's one-time set-up on the default data set, as the program runs it before its first frame: the
// two fonts, the six desks built, placed and given their quads, the 136 pictures read and the texts.
#include <benchmark/benchmark.h>

#include "core/LocalizedString.h"
#include "game/Game.h"
#include "game/KindTextures.h"
#include "platform/fs/AppFolder.h"
#include "render/TextureManager.h"

namespace {

void BM_OneTimeInit(benchmark::State& state)
{
    FsSetAppFolder(VELMORA_STAGE_DIR);
    for (auto _ : state) {
        state.PauseTiming();
        TextureManager_DestroyAll();
        g_LoadedTextures.clear();
        // Each run reads "Strings.ini" once, as a start does.
        ForgetLocalizedStrings();
        state.ResumeTiming();
        CGame game;
        game.OneTimeInit();
        benchmark::DoNotOptimize(g_LoadedTextures.size());
        if (g_LoadedTextures.size() != size_t{kKindCount})
            state.SkipWithError("the default data set lacks pictures");
    }
    FsSetAppFolder("");
}
BENCHMARK(BM_OneTimeInit)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace
