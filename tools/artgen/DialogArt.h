#pragma once
// The dialogs: the frame that backs the question box, the help and about panel, the options and
// the instruction pages (and, over its middle, the fade between screens), the high-score board and
// the plate under answer items and the name entry.

#include "tools/artgen/Canvas.h"

namespace artgen {

void PaintFrame(Canvas_t& canvas);
void PaintScoreBoard(Canvas_t& canvas);
void PaintPlate(Canvas_t& canvas);

} // namespace artgen
