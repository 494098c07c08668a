#pragma once
// Points of a window that shows a picture in part of it (a 4:3 picture fitted into a window of another
// shape, with black bars on the two other sides: FitPictureRect gives its box).
#include "platform/window/WindowLayer.h"

// A point of the window measured from the top-left corner of the picture shown in box, as the mouse
// messages give it; on the bars it lies outside (0, 0, box width, box height).
WindowPoint_t PicturePoint(const WindowRect_t& box, WindowPoint_t windowPoint);
// Whether such a point lies on the picture.
bool OnPicture(const WindowRect_t& box, WindowPoint_t picturePoint);
