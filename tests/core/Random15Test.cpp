// The program's 15-bit generator: its range and its seeding.
#include "core/Random15.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Each call continues the shared sequence from wherever the last seed and the earlier draws left
// it.
std::vector<int> Draw(int n)
{
    std::vector<int> values;
    for (int i = 0; i < n; ++i)
        values.push_back(Rand15());
    return values;
}

TEST(Random15, SeedRestartsTheSequence)
{
    SeedRand15(1);
    // Seed 1 yields this fixed sequence, and reseeding with 1 later starts it over at 41.
    EXPECT_EQ(Draw(5), (std::vector<int>{41, 18467, 6334, 26500, 19169}));
    SeedRand15(12345);
    const std::vector<int> first = Draw(100);
    SeedRand15(12345);
    EXPECT_EQ(Draw(100), first);
    SeedRand15(1);
    EXPECT_EQ(Rand15(), 41);
}

TEST(Random15, ValuesCoverTheFifteenBitRange)
{
    SeedRand15(7);
    int lowest = 32767, highest = 0;
    // 200000 draws must reach both ends, 0 and 32767, and not merely stay within them.
    for (int v : Draw(200000)) {
        ASSERT_GE(v, 0);
        ASSERT_LE(v, 32767);
        lowest = std::min(lowest, v);
        highest = std::max(highest, v);
    }
    EXPECT_EQ(lowest, 0);
    EXPECT_EQ(highest, 32767);
}

} // namespace
