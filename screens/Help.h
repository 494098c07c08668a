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

    // Opens the panel over the instructions (state 13, one pause level) with the Help page and the
    // icons up, remembering the state to go back to; nothing while it is shown.
    void Show();
    // Closes it: back to the Help page, the pause given back, panel and icons hidden, and the state it
    // was opened from set again; nothing while it is hidden.
    void Hide();

    // The state the panel goes back to when it closes.
    int m_nSavedState = 13;
    // 0 the Help page, 1 the About page.
    int m_nPage = 0;
};

// The one help panel; null while there is none.
extern CHelp* g_pHelp;
// The joker, mine, bomb and watch icons that the panel shows beside its lines; null until the builder
// has made them.
extern CElement* g_pHelpIcons[4];
