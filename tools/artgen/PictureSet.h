#pragma once
// Draws the picture of an element kind at its planned size.

#include "tools/artgen/Canvas.h"

namespace artgen {

// Kinds 0 to 133 (the font glyph pictures are not drawn here).
Picture_t DrawPicture(int kind);

} // namespace artgen
