/*
 * Stores the dialog hot spots and tests points against them.
 */
#include "elements/DialogHotSpots.h"

WindowRect_t g_rcYes;
WindowRect_t g_rcNo;
WindowRect_t g_rcEscape;

void ClearDialogHotSpots()
{
    g_rcYes = {};
    g_rcNo = {};
    g_rcEscape = {};
}

bool HotSpotContains(const WindowRect_t& rect, int x, int y)
{
    // Half-open bounds stop two touching rectangles from both claiming their shared edge.
    return rect.left <= x && x < rect.right && rect.top <= y && y < rect.bottom;
}
