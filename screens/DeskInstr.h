#pragma once
// The instruction pages (desk mode 3). It borrows the leading columns of another desk by putting them in
// front of its own; deleting its columns gives them back.
#include "screens/Desk.h"

class CDeskInstr : public CDesk
{
    VELMORA_RUNTIME_CLASS(CDeskInstr)

public:
    CDeskInstr();
    ~CDeskInstr() override;

    int FrameMove() override;
    // Empties the gem columns and refills them with demonstration stones.
    void Restart();

    // The instruction frame (from the column of type 8), hidden while the help panel is shown, and the
    // cursor element (from the column of type 15); set by the screen builder.
    CElement* m_pFrame = nullptr;
    CElement* m_pCursor = nullptr;
};
