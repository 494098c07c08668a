#pragma once
// The story pages. For now only what the mouse code needs: which page is up, and the way back to the
// first one.
#include "screens/Desk.h"

class CDeskHist : public CDesk
{
public:
    // Shows the first page and hides the second.
    void ShowFirstPage();
    // 0 while the first page is up, 1 on the second.
    int GetCurrentPage() const { return m_nPage; }

    int m_nPage = 0;
};
