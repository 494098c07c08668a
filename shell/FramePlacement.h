#pragma once
// Placement of the frame: an 800x600 client area, shrunk in steps of 4x3 until the frame fits the
// screen, and the frame centred on the screen.
#include "platform/window/WindowLayer.h"

// The frame rectangle for a frame whose decorations add border to the client size, on a screen of the
// given size.
WindowRect_t FramePlacement(WindowSize_t border, WindowSize_t screen);

// Moves the frame there. Returns the screen size it placed the frame on; (0, 0) when the screen size is
// unknown, and then the frame stays where it is.
WindowSize_t PlaceFrame(WindowLayer_t& layer);
