#include "core/Random15.h"

namespace {

// A linear congruential generator; the high bits of its 32-bit state are the draw.
uint32_t g_State = 1;

} // namespace

int Rand15()
{
    g_State = g_State * 214013u + 2531011u;
    return static_cast<int>((g_State >> 16) & 0x7FFFu);
}

void SeedRand15(uint32_t seed)
{
    g_State = seed;
}
