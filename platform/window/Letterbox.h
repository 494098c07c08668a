#pragma once
// The area a 4:3 picture takes inside a client area of any size: as large as fits, centred, with black
// bars on the two other sides.
#include "platform/window/WindowLayer.h"

WindowRect_t LetterboxRect(int outerWidth, int outerHeight);

// A point of the window measured from the top-left corner of the picture shown in box, as the mouse
// messages give it; on the bars it lies outside (0, 0, box width, box height).
WindowPoint_t PicturePoint(const WindowRect_t& box, WindowPoint_t windowPoint);
// Whether such a point lies on the picture.
bool OnPicture(const WindowRect_t& box, WindowPoint_t picturePoint);
