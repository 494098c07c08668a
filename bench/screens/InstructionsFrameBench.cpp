// The instructions screen's per-frame step, CDeskInstr::FrameMove, over whole 21-second cycles at 60
// frames a second: the covers and page clocks, the buttons' presses and cursor, the demonstration
// stones moved and collected by the board rules, and the restart that lays them out again each cycle.
// allocs/frame counts the heap allocations per frame: only the restart makes any (the new stones).
#include <benchmark/benchmark.h>

#include <memory>

#include "bench/support/AllocationCounter.h"
#include "game/BoardPlayState.h"
#include "game/Game.h"
#include "screens/DeskInstr.h"

namespace {

void BM_InstructionsFrameMove(benchmark::State& state)
{
    ResetBoardPlayState();
    CGame game;
    // The board first: the instruction buttons stand at the board's key lamp indexes.
    game.m_DeskBoard.m_nMode = 1;
    game.m_DeskBoard.Build();
    CDeskInstr& desk = game.m_DeskInstr;
    desk.Build();
    desk.PlaceAll();
    desk.BuildGeometryAll();
    desk.m_bActive = 1;
    // Owned with the desk's clock, which the game's desks read again when the game goes.
    auto clock = std::make_shared<double>(1.0);
    desk.SetTimeSource([clock] { return *clock; });
    desk.Restart();

    const long long before = AllocationCount();
    for (auto _ : state) {
        *clock += 1.0 / 60.0;
        desk.FrameMove();
    }
    state.counters["allocs/frame"] =
        static_cast<double>(AllocationCount() - before) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_InstructionsFrameMove);

} // namespace
