#pragma once
// The story pages (desk mode 6): which page is up, and the way back to the first one.
#include "screens/Desk.h"

class CDeskHist : public CDesk
{
    VELMORA_RUNTIME_CLASS(CDeskHist)

public:
    CDeskHist();
    ~CDeskHist() override;

    int FrameMove() override;
    virtual int OnKeyDown(int key);
    // Shows the first page and hides the second.
    void ShowFirstPage();
    // 0 while the first page is up, 1 on the second.
    int GetCurrentPage() const { return m_nPage; }

    int m_nPage = 0;
};
