#pragma once
// The screen builder's common step and the fillers of the column types. CColumnE::CreateElements
// (ScreenBuilder.cpp) empties a column and calls the filler of its type; each filler creates the
// elements of its type in their drawing order and leaves the references the rest of the program reaches
// them by.
#include "elements/Element.h"
#include "screens/ColumnE.h"

#include <memory>
#include <utility>

// Makes an element of class T with the column and the given arguments, appends it to the column (which
// gives it its position as its index) and answers it; the column owns it.
template <class T = CElement, class... Args>
T* AppendElement(CColumnE& column, Args&&... args)
{
    auto element = std::make_unique<T>(&column, std::forward<Args>(args)...);
    T* added = element.get();
    column.Add(std::move(element));
    return added;
}

// Menu and board contents (BoardContents.cpp).
void FillMainMenu(CColumnE& column);          // type 1
void FillHeadUpDisplay(CColumnE& column);     // type 3
void FillBoardBackdrop(CColumnE& column);     // type 4
void FillGroovesAndTrophies(CColumnE& column); // type 5
void FillFadePlane(CColumnE& column);         // type 23

// Dialog columns (DialogColumns.cpp).
void FillOptionsColumn(CColumnE& column); // type 2
void FillDialogColumn(CColumnE& column);  // type 7

// Journey map contents (MapContents.cpp) and its track points from "map.ini" (JourneyFile.cpp).
void FillMapPicture(CColumnE& column);     // type 16
void FillMapSceneryFish(CColumnE& column); // type 17
void FillTrackPoints(CColumnE& column);    // type 18
void FillMapSceneryDrop(CColumnE& column); // type 19
void FillMapButtons(CColumnE& column);     // type 21
void FillTrophyHolder(CColumnE& column);   // type 22

// Instruction, tutorial and story contents (PageContents.cpp).
void FillInstructionFrame(CColumnE& column); // type 8
void FillPageText(CColumnE& column);         // types 9 and 11
void FillPageBackdrop(CColumnE& column);     // types 10 and 12
void FillInstructionCursor(CColumnE& column); // type 15
void FillTutorial(CColumnE& column);         // type 24
void FillStory(CColumnE& column);            // type 25
