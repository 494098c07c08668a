#include "game/GameOptions.h"

int g_FullScreen = 1;
int g_Music = 1;
int g_StoryMode = 0;
int g_KeyCodeColumn[4] = {'Z', 'X', 'C', 'V'};
