/*
 * Holds the three stream states, each zero until it is seeded.
 */
#include "game/RandomStreams.h"

uint32_t g_RandSpecial = 0;
uint32_t g_RandColour = 0;
uint32_t g_RandColumn = 0;
