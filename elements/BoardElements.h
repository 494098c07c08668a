#pragma once
// Board elements that the screen builder leaves in globals for placement, behaviour and the game step.
class CElement;

// Index of the score background among the board's backdrop column (1 at start-up); the score display is
// drawn over it.
extern int g_nHudBackIndex;
// Index of the first of the four column key lamps in the board's key lamp column (1 at start-up).
extern int g_nFirstKeyIndex;
// The alarm lamps of the five gem columns, by column key 0 to 4; null until the builder makes them.
extern CElement* g_pAlarms[5];
// The twenty level-up firework sprites; null until the builder makes them.
extern CElement* g_pFireworks[20];
