#pragma once
// The three random streams of the game step, each with a state of its own so that no other draw moves
// them: A decides whether a drop is a special stone and which, B the colour of the others, C the column.
// Each is the program's 15-bit generator (core/Random15.h) on its own state; the one-time set-up seeds A
// and C from the millisecond clock, every device creation seeds B.
#include <cstdint>

extern uint32_t g_RandSpecial; // stream A
extern uint32_t g_RandColour;  // stream B
extern uint32_t g_RandColumn;  // stream C
