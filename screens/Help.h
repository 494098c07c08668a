#pragma once
// The help and about panel, a dialog element. Others use it as the usual source of the click sound.
#include "elements/Element.h"

class CHelp : public CElement
{
    VELMORA_RUNTIME_CLASS(CHelp)

public:
    CHelp();
    ~CHelp() override;

    int BuildGeometry() override;
    int Render() override;
    int OnKeyDown(int key) override;
};

// The one help panel; null while there is none.
extern CHelp* g_pHelp;
