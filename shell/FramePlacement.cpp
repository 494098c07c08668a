/*
 * Moves the main frame to the rectangle FitFrame gives for an 800x600 client, the border measured
 * from the current window, and the work area.
 */
#include "shell/FramePlacement.h"

#include "platform/window/FrameFit.h"

WindowSize_t PlaceFrame(WindowLayer_t& layer)
{
    const WindowRect_t frame = layer.GetWindowRect(kFrameWindow);
    const WindowRect_t client = layer.GetClientRect(kFrameWindow);
    const WindowSize_t border{frame.Width() - client.Width(), frame.Height() - client.Height()};
    const WindowSize_t screen = layer.GetScreenSize();
    // An unknown screen size leaves the window unmoved and returns an empty size.
    if (screen.cx <= 0 || screen.cy <= 0)
        return {};
    WindowRect_t area = layer.GetWorkArea();
    if (area.Width() <= 0 || area.Height() <= 0)
        area = {0, 0, screen.cx, screen.cy};
    layer.MoveWindow(kFrameWindow, FitFrame({800, 600}, border, area));
    return screen;
}
