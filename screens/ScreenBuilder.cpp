#include "screens/ColumnContents.h"

void CColumnE::CreateElements()
{
    DeleteAll();
    switch (m_nType) {
    case 1: FillMainMenu(*this); break;
    case 2: FillOptionsColumn(*this); break;
    case 3: FillHeadUpDisplay(*this); break;
    case 4: FillBoardBackdrop(*this); break;
    case 5: FillGroovesAndTrophies(*this); break;
    case 7: FillDialogColumn(*this); break;
    case 23: FillFadePlane(*this); break;
    // The instruction, tutorial, story and journey map types come with their screens; 0 (the
    // instruction desk's placeholders), 6 (gem columns, filled during play), 13, 14, 20 and anything
    // outside 1 to 25 hold nothing.
    default: break;
    }
}
