#include "shell/FramePlacement.h"

WindowRect_t FramePlacement(WindowSize_t border, const WindowRect_t& workArea)
{
    const WindowSize_t available{workArea.Width() - border.cx, workArea.Height() - border.cy};
    int width = 800;
    int height = 600;
    // Shrink in 4:3 steps until the frame fits; never below one step.
    while ((width > available.cx || height > available.cy) && width > 4 && height > 3) {
        width -= 4;
        height -= 3;
    }
    const int frameWidth = width + border.cx;
    const int frameHeight = height + border.cy;
    const int left = workArea.left + (workArea.Width() - frameWidth) / 2;
    const int top = workArea.top + (workArea.Height() - frameHeight) / 2;
    return {left, top, left + frameWidth, top + frameHeight};
}

WindowSize_t PlaceFrame(WindowLayer_t& layer)
{
    const WindowRect_t frame = layer.GetWindowRect(kFrameWindow);
    const WindowRect_t client = layer.GetClientRect(kFrameWindow);
    const WindowSize_t border{frame.Width() - client.Width(), frame.Height() - client.Height()};
    const WindowSize_t screen = layer.GetScreenSize();
    if (screen.cx <= 0 || screen.cy <= 0)
        return {};
    WindowRect_t area = layer.GetWorkArea();
    if (area.Width() <= 0 || area.Height() <= 0)
        area = {0, 0, screen.cx, screen.cy};
    layer.MoveWindow(kFrameWindow, FramePlacement(border, area));
    return screen;
}
