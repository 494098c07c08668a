/*
 * Fills a column with the elements that its type number calls for, after clearing what it held.
 */
#include "screens/ColumnContents.h"

void CColumnE::CreateElements()
{
    // Because the column is cleared first, calling this again rebuilds the column instead of
    // adding a second set of elements.
    DeleteAll();
    switch (m_nType) {
    case 1: FillMainMenu(*this); break;
    case 2: FillOptionsColumn(*this); break;
    case 3: FillHeadUpDisplay(*this); break;
    case 4: FillBoardBackdrop(*this); break;
    case 5: FillGroovesAndTrophies(*this); break;
    case 7: FillDialogColumn(*this); break;
    case 8: FillInstructionFrame(*this); break;
    // Types 9 and 11 get the same page text, and 10 and 12 below get the same page backdrop.
    case 9:
    case 11: FillPageText(*this); break;
    case 10:
    case 12: FillPageBackdrop(*this); break;
    case 15: FillInstructionCursor(*this); break;
    case 16: FillMapPicture(*this); break;
    case 17: FillMapSceneryFish(*this); break;
    case 18: FillTrackPoints(*this); break;
    case 19: FillMapSceneryDrop(*this); break;
    case 21: FillMapButtons(*this); break;
    case 22: FillTrophyHolder(*this); break;
    case 23: FillFadePlane(*this); break;
    case 24: FillTutorial(*this); break;
    case 25: FillStory(*this); break;
    // 0 (the instruction desk's placeholders), 6 (gem columns, filled during play), 13, 14, 20 and
    // anything outside 1 to 25 hold nothing.
    default: break;
    }
}
