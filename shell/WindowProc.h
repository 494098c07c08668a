#pragma once
// The one window procedure of both windows that show the game, the view and the full-screen popup. It
// turns keys into calls of the game, ends the intro at any key, leaves full screen when Esc is pressed
// where the game has no use for it, hands the mouse to the hot spots, paints the background, and passes
// everything else to the default handling.
#include "platform/window/WindowLayer.h"

#include <cstdint>

intptr_t WindowProc(WindowHandle_t hwnd, uint32_t message, uintptr_t wParam, intptr_t lParam);

// Whether Esc pressed in full screen in that game state is left to the game (options, questions and
// hints, pause, score board and game over, name entry, help, instructions, tutorial, story pages). In
// every other state it leaves full screen.
bool GameTakesEscapeInFullscreen(int state);
