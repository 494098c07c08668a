#pragma once
// The help and about panel, a dialog element. The screen builder makes it hidden in the board's dialog
// column and sets g_pHelp; others use it as the usual source of the click sound.
//
// It shows one of two pages, Help and About, read from "Help.txt" and "About.txt" at every opening, one
// line of text per line of the file, with three items at the bottom: switch page, tutorial and close.
// While it is shown the game is paused and in state 13; closing returns to the state it was opened
// from. On the Help page the joker, mine, bomb and watch icons stand beside the lines that explain them.
#include "elements/Element.h"

#include <string>
#include <vector>

class CHelp : public CElement
{
    VELMORA_RUNTIME_CLASS(CHelp)

public:
    // The initial values, no texts.
    CHelp() = default;
    // The initial values and both pages' texts.
    CHelp(CColumnE* column, int kind);
    ~CHelp() override;

    // Opens the panel (nothing while it is shown): texts read again, the current state saved, state 13
    // set directly, the Help page, one pause level, the panel and its icons shown.
    void Show();
    // Closes it (nothing while it is hidden): Help page again, the pause level released, panel and
    // icons hidden, and the saved state set.
    void Hide();
    // Empties both pages and reads them again from the application folder.
    void LoadTexts();

    // The panel's quad in the near layer: 0.92 of the screen each way.
    int BuildGeometry() override;
    // The framed panel on the About page only, then while shown the page's lines and the three items,
    // whose rectangles become the dialog hot spots.
    int Render() override;
    // 121 and Enter switch pages, 110 closes into the tutorial, Esc closes; other keys do nothing.
    int OnKeyDown(int key) override;

    // The state to return to when the panel closes.
    int m_nSavedState = 13;
    // 0 Help page, 1 About page.
    int m_nPage = 0;
    // Size factors of the panel and its layout.
    float m_fScaleX = 0.92f;
    float m_fScaleY = 0.92f;
    std::vector<std::string> m_HelpLines;
    std::vector<std::string> m_AboutLines;

private:
    // One page's lines; on the Help page the icons go beside the lines that name a special stone.
    void DrawPage();
    // The switch-page, tutorial and close items.
    void DrawItems();
};

// The one help panel; null while there is none.
extern CHelp* g_pHelp;
// The joker, mine, bomb and watch icons that the panel shows beside its lines; null until the builder
// has made them.
extern CElement* g_pHelpIcons[4];
// The horizontal shrink of the panel's text, shared by both pages: 1 at start, only ever made smaller
// (by a line too wide for the panel), never restored.
extern float g_fHelpTextScale;
