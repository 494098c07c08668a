#pragma once
// Placement of a picture of any proportions in an area: as large as fits with its proportions kept,
// centred, so the rest of the area stays black. Videos are shown this way, and the game's 4:3 picture
// in a window of another shape.
#include "platform/window/WindowLayer.h"

// The rectangle of a width × height picture in an outerWidth × outerHeight area; empty when either has
// no size.
WindowRect_t FitPictureRect(int width, int height, int outerWidth, int outerHeight);
