#pragma once
// The area a 4:3 picture takes inside a client area of any size: as large as fits, centred, with black
// bars on the two other sides.
#include "platform/window/WindowLayer.h"

WindowRect_t LetterboxRect(int outerWidth, int outerHeight);
