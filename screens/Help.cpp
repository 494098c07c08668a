#include "screens/Help.h"

#include "game/Game.h"

VELMORA_REGISTER_CLASS(CHelp, 0)

CHelp* g_pHelp = nullptr;
CElement* g_pHelpIcons[4] = {};

CHelp::~CHelp()
{
    if (g_pHelp == this)
        g_pHelp = nullptr;
}

// The panel's pages, drawing and keys come with the help panel.
int CHelp::BuildGeometry()
{
    return 0;
}

int CHelp::Render()
{
    return 0;
}

int CHelp::OnKeyDown(int key)
{
    (void)key;
    return 0;
}

void CHelp::Show()
{
    if (m_bVisible || !g_pGame)
        return;
    m_nSavedState = g_pGame->m_nState;
    g_pGame->m_nState = g_pGame->m_nNextState = 13;
    m_nPage = 0;
    g_pGame->Pause(true);
    m_bVisible = 1;
    for (CElement* icon : g_pHelpIcons)
        if (icon)
            icon->m_bVisible = 1;
}

void CHelp::Hide()
{
    if (!m_bVisible || !g_pGame)
        return;
    m_nPage = 0;
    g_pGame->Pause(false);
    m_bVisible = 0;
    for (CElement* icon : g_pHelpIcons)
        if (icon)
            icon->m_bVisible = 0;
    g_pGame->SetState(m_nSavedState);
}
