#pragma once
// The program's one 15-bit pseudo-random generator: values 0 to 32767 from a single program-wide state.
// Callers scale a draw as Rand15() * n / 32768 in integer arithmetic, which relies on that range.
// Seeding follows the C library's srand: the same seed gives the same sequence, and a program that never
// seeds draws as if it had been seeded with 1.
#include <cstdint>

// The next value, 0 to 32767.
int Rand15();
// The same arithmetic on a state of the caller's own, for a stream that must not share the program-wide
// one: advances the state and gives the next value, 0 to 32767.
int Rand15Next(uint32_t& state);
// Restarts the sequence from a seed.
void SeedRand15(uint32_t seed);
