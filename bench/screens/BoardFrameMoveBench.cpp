// The board desk's per-frame step, CDesk::FrameMove, on a full board: five gem columns of 19 resting
// stones (with jokers, mines and watches among them, in columns where they rest as plain stones), the
// flare sparkling on them, and the board rules looking for runs every frame. The counter allocs/frame
// counts the heap allocations one frame makes: the stone behaviour and the rules make none.
#include <benchmark/benchmark.h>

#include <memory>

#include "bench/support/AllocationCounter.h"
#include "elements/Element.h"
#include "game/BoardPlayState.h"
#include "game/Game.h"
#include "game/GameOptions.h"
#include "screens/ColumnE.h"
#include "screens/Desk.h"

namespace {

constexpr float kColumnX[5] = {0.0f, -50.0f, -25.0f, 24.479166f, 49.479168f};

void BM_FullBoardFrameMove(benchmark::State& state)
{
    ResetBoardPlayState();
    g_PushPull = 0;
    CGame game;
    CDesk& board = game.m_DeskBoard;
    board.m_nMode = 1;
    board.Build();
    board.m_bActive = 1;
    double clock = 1.0;
    board.SetTimeSource([&clock] { return clock; });
    board.Restart();

    auto flare = std::make_unique<CElement>(board.GetAt(6), 26, 0);
    flare->m_bVisible = 0;
    board.GetAt(6)->Add(std::move(flare));
    // Runs of two at most; the special stones sit in the outer columns, where they are plain stones.
    for (int key = 0; key < 5; ++key) {
        CColumnE& column = *board.GetAt(board.m_nFirstGemColumn + key);
        for (int i = 0; i < 19; ++i) {
            int kind = (i / 2 + key) % 4;
            if (key != 0 && i % 7 == 3)
                kind = 5 + i % 4;
            auto stone = std::make_unique<CElement>(&column, kind, 0);
            stone->m_vPos = {kColumnX[key], static_cast<float>(i + 1) * 10.0f - 92.0f, 0.0f};
            column.Add(std::move(stone));
        }
    }
    // Settle anything the first frames start (the flare's first attachment).
    for (int i = 0; i < 10; ++i) {
        clock += 1.0 / 60.0;
        board.Tick();
        board.FrameMove();
    }

    const long long before = AllocationCount();
    for (auto _ : state) {
        clock += 1.0 / 60.0;
        board.Tick();
        board.FrameMove();
    }
    state.counters["allocs/frame"] =
        static_cast<double>(AllocationCount() - before) / static_cast<double>(state.iterations());
    state.counters["elements"] = 95;
}
BENCHMARK(BM_FullBoardFrameMove);

} // namespace
