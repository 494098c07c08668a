#pragma once
// Placement of the frame: an 800x600 client area, shrunk in steps of 4x3 until the frame fits the
// screen's work area (the screen less a desktop's panels), and the frame centred in that area.
#include "platform/window/WindowLayer.h"

// Moves the frame there. Returns the screen size it placed the frame on; (0, 0) when the screen size is
// unknown, and then the frame stays where it is.
WindowSize_t PlaceFrame(WindowLayer_t& layer);
