/*
 * Turns the story pages. Enter or "y" hides page 0 and shows page 1; pressed again once page 0 is
 * hidden, it asks the game for the journey map as its next state instead. Page looks both pages up
 * in the desk's first column, so every method copes with a desk that has no columns or too few
 * elements.
 */
#include "screens/DeskHist.h"

#include "game/Game.h"
#include "game/ScreenState.h"
#include "screens/Help.h"

VELMORA_REGISTER_CLASS(CDeskHist, 0)

namespace {

constexpr int kClickSound = 1;
constexpr int kKeyYes = 0x79;
constexpr int kKeyNo = 0x6E;
constexpr int kKeyEnter = 0x0D;
constexpr int kKeyEscape = 0x1B;

void RequestJourneyMap()
{
    if (g_pGame)
        g_pGame->m_nNextState = JourneyMap;
}

} // namespace

CDeskHist::CDeskHist()
{
    m_nMode = 6;
}

CDeskHist::~CDeskHist() = default;

int CDeskHist::FrameMove()
{
    return CDesk::FrameMove();
}

CElement* CDeskHist::Page(int page) const
{
    if (GetSize() == 0)
        return nullptr;
    const CColumnE* column = GetAt(0);
    return page < column->GetSize() ? column->GetAt(page) : nullptr;
}

int CDeskHist::OnKeyDown(int key)
{
    if (key == kKeyYes || key == kKeyEnter) {
        if (g_pHelp)
            g_pHelp->PlaySound(kClickSound);
        CElement* first = Page(0);
        // A missing first page counts as already turned, so the press leaves for the map rather
        // than doing nothing.
        if (!first || !first->m_bVisible) {
            RequestJourneyMap();
        } else {
            first->m_bVisible = 0;
            if (CElement* second = Page(1))
                second->m_bVisible = 1;
        }
    } else if (key == kKeyNo || key == kKeyEscape) {
        RequestJourneyMap();
    }
    return 0;
}

void CDeskHist::ShowFirstPage()
{
    if (CElement* first = Page(0))
        first->m_bVisible = 1;
    if (CElement* second = Page(1))
        second->m_bVisible = 0;
}

int CDeskHist::GetCurrentPage() const
{
    const CElement* first = Page(0);
    // With no first page this reports 1, as if the second page were up.
    return first && first->m_bVisible ? 0 : 1;
}
