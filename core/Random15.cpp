#include "core/Random15.h"

namespace {

// A linear congruential generator; the high bits of its 32-bit state are the draw.
uint32_t g_State = 1;

} // namespace

int Rand15Next(uint32_t& state)
{
    state = state * 214013u + 2531011u;
    return static_cast<int>((state >> 16) & 0x7FFFu);
}

int Rand15()
{
    return Rand15Next(g_State);
}

void SeedRand15(uint32_t seed)
{
    g_State = seed;
}
