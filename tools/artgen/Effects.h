#pragma once
// Effects of the board: the five blast frames, the flare that sparkles on resting stones, the
// bonus picture of an emptied centre column, the instruction pages' pointer and a column's alarm
// glow.

#include "tools/artgen/Canvas.h"

namespace artgen {

// frame 0 to 4: kinds 14 to 18.
void PaintBlast(Canvas_t& canvas, int frame);
void PaintFlare(Canvas_t& canvas);
void PaintBonus(Canvas_t& canvas);
void PaintCursor(Canvas_t& canvas);
void PaintAlarm(Canvas_t& canvas);

} // namespace artgen
