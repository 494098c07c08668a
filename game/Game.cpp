#include "game/Game.h"

#include "game/GameState.h"

CGame* g_pGame = nullptr;

CGame::CGame()
{
    g_pGame = this;
    g_PauseDepth = 0;
}

// Destroying the game destroys its desks and then its sound object, which stops the sound engine if it
// still runs.
CGame::~CGame()
{
    m_pFont.reset();
    m_pFontMono.reset();
    if (g_pGame == this)
        g_pGame = nullptr;
}

int CGame::GetState() const
{
    return m_nState;
}

int CGame::GetScore() const
{
    return static_cast<int>(m_dScore);
}
