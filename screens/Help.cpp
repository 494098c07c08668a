#include "screens/Help.h"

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
