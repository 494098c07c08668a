#pragma once
// Where a frame window goes in a work area (the screen less a desktop's panels): its client area at
// the size asked wherever the decorated frame fits, else the largest size of the same shape that does,
// in whole steps of that shape (800x600 shrinks by 4x3), and the frame centred in the area.
#include "platform/window/WindowLayer.h"

// The frame rectangle, decorations included, for a client area of at most `client` inside a frame
// whose decorations add `border` to it; the work area is in screen coordinates. Never smaller than
// one step.
WindowRect_t FitFrame(WindowSize_t client, WindowSize_t border, const WindowRect_t& workArea);
