/*
 * Board globals with start-up values; a destroyed element nulls its own entries.
 */
#include "elements/BoardElements.h"

int g_nFirstKeyIndex = 1;
int g_nHudBackIndex = 1;
CElement* g_pAlarms[5] = {};
CElement* g_pFireworks[20] = {};
