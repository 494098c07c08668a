/*
 * Shrinks the client area in whole multiples of its reduced shape until the decorated frame fits
 * the work area, then centres the frame in that area.
 */
#include "platform/window/FrameFit.h"

#include <algorithm>
#include <numeric>

WindowRect_t FitFrame(WindowSize_t client, WindowSize_t border, const WindowRect_t& workArea)
{
    client = {std::max(1, client.cx), std::max(1, client.cy)};
    const int divisor = std::gcd(client.cx, client.cy);
    const WindowSize_t step{client.cx / divisor, client.cy / divisor};
    const WindowSize_t available{workArea.Width() - border.cx, workArea.Height() - border.cy};
    // As many steps as both sides allow, never fewer than one.
    int steps = divisor;
    // With a client of 800x600, the gcd is 200 and the step is 4x3. A work area of 1024x600 with a
    // border of 8x34 leaves 1016x566 available. Since 600 > 566, steps = min(254, 188) = 188,
    // which gives a client of 752x564.
    if (client.cx > available.cx || client.cy > available.cy)
        steps = std::max(1, std::min(available.cx / step.cx, available.cy / step.cy));
    const int frameWidth = steps * step.cx + border.cx;
    const int frameHeight = steps * step.cy + border.cy;
    const int left = workArea.left + (workArea.Width() - frameWidth) / 2;
    const int top = workArea.top + (workArea.Height() - frameHeight) / 2;
    return {left, top, left + frameWidth, top + frameHeight};
}
