#include "screens/DeskHist.h"

VELMORA_REGISTER_CLASS(CDeskHist, 0)

CDeskHist::CDeskHist() = default;

CDeskHist::~CDeskHist() = default;

int CDeskHist::FrameMove()
{
    return CDesk::FrameMove();
}

// The page keys come with the story pages.
int CDeskHist::OnKeyDown(int key)
{
    (void)key;
    return 0;
}

void CDeskHist::ShowFirstPage()
{
    m_nPage = 0;
}
