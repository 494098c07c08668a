// The ordered tree against std::set / std::map on the same keys.
#include <benchmark/benchmark.h>

#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "core/AvlTree.h"
#include "core/StringUtil.h"

namespace
{
using IntTree = AvlTree_t<AvlValueTraits_t<int>>;

// The fixed seed 42 makes every call return the same sequence, so the tree and std::set benchmarks
// of one size insert identical keys; nothing here prevents a repeated key.
std::vector<int> RandomKeys(std::size_t n)
{
    std::mt19937 rng(42);
    std::vector<int> keys(n);
    for (int& k : keys)
        k = static_cast<int>(rng());
    return keys;
}

// Keys arrive already sorted, each larger than every key before it: 0, 1, 2, and so on.
std::vector<int> AscendingKeys(std::size_t n)
{
    std::vector<int> keys(n);
    for (std::size_t i = 0; i < n; ++i)
        keys[i] = static_cast<int>(i);
    return keys;
}

template <class Make>
void TreeInsert(benchmark::State& state, Make makeKeys)
{
    // The keys are made before the timed loop, so only building and tearing down the container is
    // measured.
    const auto keys = makeKeys(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state)
    {
        // A fresh tree each iteration: every pass starts empty, and its destruction at the end of
        // the block falls inside the timing.
        IntTree tree;
        for (int k : keys)
            tree.Insert(k, k);
        // Keeps the built tree observable, so the inserts cannot be optimized away.
        benchmark::DoNotOptimize(tree.GetRoot());
    }
    // Reports keys per second: 4096 keys over 100 iterations count as 409600 items.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

template <class Make>
void SetInsert(benchmark::State& state, Make makeKeys)
{
    const auto keys = makeKeys(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state)
    {
        std::set<int> set;
        for (int k : keys)
            set.insert(k);
        benchmark::DoNotOptimize(set.begin());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_AvlTreeInsertRandom(benchmark::State& state) { TreeInsert(state, RandomKeys); }
void BM_StdSetInsertRandom(benchmark::State& state) { SetInsert(state, RandomKeys); }
void BM_AvlTreeInsertAscending(benchmark::State& state) { TreeInsert(state, AscendingKeys); }
void BM_StdSetInsertAscending(benchmark::State& state) { SetInsert(state, AscendingKeys); }

void BM_AvlTreeFind(benchmark::State& state)
{
    // The tree is filled once, outside the loop, so only the lookups are timed, and every key
    // searched for was inserted.
    const auto keys = RandomKeys(static_cast<std::size_t>(state.range(0)));
    IntTree tree;
    for (int k : keys)
        tree.Insert(k, k);
    for (auto _ : state)
        for (int k : keys)
            benchmark::DoNotOptimize(tree.Find(k));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_StdSetFind(benchmark::State& state)
{
    const auto keys = RandomKeys(static_cast<std::size_t>(state.range(0)));
    const std::set<int> set(keys.begin(), keys.end());
    for (auto _ : state)
        for (int k : keys)
            benchmark::DoNotOptimize(set.find(k));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// Map trees with case-insensitive text keys, as the error tables use them.
std::vector<std::string> TextKeys(std::size_t n)
{
    std::vector<std::string> keys;
    // For the sizes registered below (64 and 4096, both powers of two), the odd multiplier 7919
    // makes i * 7919 % n a permutation, so each key appears once, in shuffled order: with n = 64,
    // i = 1 gives 7919 % 64 = 47, which is "ErrKey47".
    for (std::size_t i = 0; i < n; ++i)
        keys.push_back("ErrKey" + std::to_string(i * 7919 % n));
    return keys;
}

struct NoCaseLess
{
    // Turns the three-way CompareNoCase result into the strict less-than that std::map needs, so
    // the std::map orders its keys by that same comparison.
    bool operator()(const std::string& a, const std::string& b) const { return CompareNoCase(a.c_str(), b.c_str()) < 0; }
};

void BM_AvlMapFindOrInsertText(benchmark::State& state)
{
    const auto keys = TextKeys(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state)
    {
        AvlTree_t<AvlMapTraits_t<int>> map;
        for (const std::string& k : keys)
            ++map.FindOrInsert(k.c_str());
        benchmark::DoNotOptimize(map.GetRoot());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_StdMapInsertText(benchmark::State& state)
{
    const auto keys = TextKeys(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state)
    {
        std::map<std::string, int, NoCaseLess> map;
        for (const std::string& k : keys)
            ++map[k];
        benchmark::DoNotOptimize(map.begin());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
}

BENCHMARK(BM_AvlTreeInsertRandom)->Arg(64)->Arg(4096)->Arg(262144);
BENCHMARK(BM_StdSetInsertRandom)->Arg(64)->Arg(4096)->Arg(262144);
// The ascending runs leave out 64 keys and use only the larger sizes.
BENCHMARK(BM_AvlTreeInsertAscending)->Arg(4096)->Arg(262144);
BENCHMARK(BM_StdSetInsertAscending)->Arg(4096)->Arg(262144);
BENCHMARK(BM_AvlTreeFind)->Arg(64)->Arg(4096)->Arg(262144);
BENCHMARK(BM_StdSetFind)->Arg(64)->Arg(4096)->Arg(262144);
BENCHMARK(BM_AvlMapFindOrInsertText)->Arg(64)->Arg(4096);
BENCHMARK(BM_StdMapInsertText)->Arg(64)->Arg(4096);
