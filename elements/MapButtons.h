#pragma once
// Where the journey map's three buttons and its play area lie, in pixels of the 800 x 600 screen. The
// element placement puts the buttons there, and the mouse code uses the same rectangles as their hot
// spots.
#include "platform/window/WindowLayer.h"

extern const WindowRect_t g_rcMapStory;
extern const WindowRect_t g_rcMapTrophies;
extern const WindowRect_t g_rcMapMainMenu;
extern const WindowRect_t g_rcMapStart;
