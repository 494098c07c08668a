#pragma once
// The main menu: the lid of the gem chest that swings open over the board, its lower edge, the
// title and the six captions that answer the mouse.

#include "tools/artgen/Canvas.h"

namespace artgen {

void PaintLid(Canvas_t& canvas);
void PaintLidEdge(Canvas_t& canvas);
void PaintMenuTitle(Canvas_t& canvas);
// kind 31 to 36: Quick Play, Journey, Instructions, Options, High Scores, Exit.
void PaintMenuCaption(Canvas_t& canvas, int kind);

} // namespace artgen
