#pragma once
// The game board: its two backgrounds (Quick Start and Story Mode), the key lamps, the title
// lettering over the top band, the number labels and the side pictures.

#include "tools/artgen/Canvas.h"

namespace artgen {

void PaintBoardBackground(Canvas_t& canvas, bool story);
void PaintKeyLamp(Canvas_t& canvas, bool lit);
void PaintBoardLogo(Canvas_t& canvas);
// text: "LEVEL", "SCORE" or "GOAL".
void PaintBoardLabel(Canvas_t& canvas, const char* text);
void PaintSidePicture(Canvas_t& canvas, bool right);

} // namespace artgen
