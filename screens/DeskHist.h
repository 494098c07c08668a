#pragma once
// The story pages (desk mode 6): two pages of story text over two pictures that introduce a journey.
// "y" or Enter turns from the first page to the second and from the second to the journey map; "n" or
// Esc goes to the map at once. The pages are elements 0 and 1 of the desk's first column.
#include "screens/Desk.h"

class CDeskHist : public CDesk
{
    VELMORA_RUNTIME_CLASS(CDeskHist)

public:
    CDeskHist();
    ~CDeskHist() override;

    int FrameMove() override;
    // The keys of state 36.
    virtual int OnKeyDown(int key);
    // Shows the first page and hides the second.
    void ShowFirstPage();
    // 0 while the first page is up, 1 otherwise.
    int GetCurrentPage() const;

private:
    // Page 0 or 1; null when the desk has no such element.
    CElement* Page(int page) const;
};
