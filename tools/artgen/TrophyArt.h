#pragma once
// The journey's trophies: twenty-seven different keepsakes, the groove each leaves in the trophy
// holder and on the board (its own outline, sunk), and the holder that shows them.

#include "tools/artgen/Canvas.h"

namespace artgen {

constexpr int kTrophies = 27;

// slot 0 to 26: kinds 79 to 105.
void PaintGroove(Canvas_t& canvas, int slot);
// slot 0 to 26: kinds 106 to 132.
void PaintTrophy(Canvas_t& canvas, int slot);
void PaintTrophyHolder(Canvas_t& canvas);

} // namespace artgen
