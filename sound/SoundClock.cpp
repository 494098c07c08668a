/*
 * Holds the definition of the engine-wide sound stopwatch that the header declares.
 */
#include "sound/SoundClock.h"

Clock_t g_SoundClock;
