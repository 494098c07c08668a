#include "elements/BoardElements.h"

int g_FirstKeyLampIndex = 1;
int g_nHudBackIndex = 1;
CElement* g_AlarmElements[5] = {};
CElement* g_LevelUpOverlays[20] = {};
