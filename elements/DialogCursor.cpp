/*
 * Scales the pointer into the dialogs' design space.
 */
#include "elements/DialogCursor.h"

#include "game/Game.h"

bool GetDialogCursor(WindowPoint_t* point)
{
    if (!g_pGame || !point)
        return false;
    WindowLayer_t& layer = GetWindowLayer();
    const WindowHandle_t window = g_pGame->GetRenderWindow();
    const WindowRect_t client = layer.GetClientRect(window);
    const int width = client.Width();
    const int height = client.Height();
    if (width <= 0 || height <= 0)
        return false;
    const WindowPoint_t cursor = layer.GetCursorPos(window);
    // Multiplying before dividing keeps precision: with a client width of 1024, cursor x 300 gives
    // 300 * 512 / 1024 = 150.
    point->x = cursor.x * 512 / width;
    point->y = cursor.y * 512 / height;
    return true;
}
