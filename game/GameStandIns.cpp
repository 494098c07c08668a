// Least versions of what the game step brings: a reset clears the score and the level, a start turns
// the start options back and resets.
#include "game/Game.h"

#include "game/GameOptions.h"

void CGame::ResetGame()
{
    m_dScore = 0.0;
    m_nLevel = 0;
}

void CGame::StartGame()
{
    if (g_StartPos < 0)
        g_StartPos = -1 - g_StartPos;
    if (g_Speed < 0)
        g_Speed = -1 - g_Speed;
    ResetGame();
    m_bGameBegun = 1;
}
