#pragma once
// The sound engine's stopwatch: the worker resets it when it starts, so its reading is the time since then.

#include "core/Clock.h"

extern Clock_t g_SoundClock;
