#include "elements/DialogHotSpots.h"

WindowRect_t g_rcYes;
WindowRect_t g_rcNo;
WindowRect_t g_rcEsc;

void ClearDialogHotSpots()
{
    g_rcYes = {};
    g_rcNo = {};
    g_rcEsc = {};
}

bool HotSpotContains(const WindowRect_t& rect, int x, int y)
{
    return rect.left <= x && x < rect.right && rect.top <= y && y < rect.bottom;
}
