/*
 * Defines both full-screen flags at 0: windowed, with no resume pending.
 */
#include "game/FullscreenState.h"

int g_FullscreenActive = 0;
int g_ResumePending = 0;
