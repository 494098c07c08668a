#pragma once
// The help and about panel, a dialog element. The screen builder makes it hidden in the board's dialog
// column and sets g_pHelp; others use it as the usual source of the click sound.
#include "elements/Element.h"

class CHelp : public CElement
{
    VELMORA_RUNTIME_CLASS(CHelp)

public:
    CHelp() = default;
    CHelp(CColumnE* column, int kind) : CElement(column, kind, 0) {}
    ~CHelp() override;

    int BuildGeometry() override;
    int Render() override;
    int OnKeyDown(int key) override;
};

// The one help panel; null while there is none.
extern CHelp* g_pHelp;
// The joker, mine, bomb and watch icons that the panel shows beside its lines; null until the builder
// has made them.
extern CElement* g_pHelpIcons[4];
