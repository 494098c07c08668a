#pragma once
// The rectangles of the Yes, No and Escape items of the dialog on screen, in the 512 x 512 design space
// of the dialogs (the client point scaled by 512 / client width and 512 / client height). The dialogs
// write them each time they draw their items; the mouse code tests clicks against them.
#include "platform/window/WindowLayer.h"

extern WindowRect_t g_rcYes;
extern WindowRect_t g_rcNo;
extern WindowRect_t g_rcEscape;

// Empties all three. A change of the game state does this, so that the rectangles of a dialog that is
// no longer drawn never answer a click; the next drawing of a dialog writes them again.
void ClearDialogHotSpots();

// Whether a point lies in a rectangle: left <= x < right and top <= y < bottom. An empty rectangle holds
// no point.
bool HotSpotContains(const WindowRect_t& rect, int x, int y);
