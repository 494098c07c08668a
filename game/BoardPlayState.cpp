/*
 * Defines the board-play values at zero, and ResetBoardPlayState, which zeroes them again along
 * with the stone-at-rest sound's last start.
 */
#include "game/BoardPlayState.h"

#include "elements/ElementSound.h"

int g_nActiveWatches = 0;
int g_nPraiseCounter = 0;
float g_LastDropTime = 0.0f;
float g_AlarmTimer[10] = {};

void ResetBoardPlayState()
{
    g_nActiveWatches = 0;
    g_nPraiseCounter = 0;
    g_LastDropTime = 0.0f;
    for (float& timer : g_AlarmTimer)
        timer = 0.0f;
    g_LastSound5Time = 0.0f;
}
