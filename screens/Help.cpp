#include "screens/Help.h"

CHelp* g_pHelp = nullptr;

CHelp::CHelp()
{
    g_pHelp = this;
}

CHelp::~CHelp()
{
    if (g_pHelp == this)
        g_pHelp = nullptr;
}
