#pragma once
// The story pages (black text runs from their top-left corner over a light plain page, a "next"
// button stands at the right) and the tutorial's guide, who points at the column key to press.

#include "tools/artgen/Canvas.h"

namespace artgen {

// page 0 or 1: kinds 77 and 78.
void PaintStoryPage(Canvas_t& canvas, int page);
void PaintTutorGuide(Canvas_t& canvas);

} // namespace artgen
