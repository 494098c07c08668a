#pragma once
// The title picture shown behind the window while the intro starts ("logo.bmp", 800x600).

#include "tools/artgen/Canvas.h"

namespace artgen {

Picture_t DrawLogo();

} // namespace artgen
