#pragma once
// Where the program's window lies on the screen, as the X server and the window manager say: its client
// area, the frame the manager put round it, the work area. Waits until the window has settled in a window
// (not covering the screen) rather than for a fixed time.
// Include after gtest: Xlib defines macros (Bool, None) that gtest's names would collide with.
#include "XWindows.h"

#include "platform/window/FrameFit.h"
#include "platform/window/WindowLayer.h"

#include <X11/Xatom.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

struct OnScreen_t
{
    WindowRect_t client;            // on the screen
    long extents[4] = {0, 0, 0, 0}; // left, right, top, bottom: the manager's frame
    bool framed = false;
    bool operator==(const OnScreen_t& o) const
    {
        return client == o.client && framed == o.framed && std::equal(extents, extents + 4, o.extents);
    }
    WindowRect_t Frame() const
    {
        return {client.left - static_cast<int>(extents[0]), client.top - static_cast<int>(extents[2]),
                client.right + static_cast<int>(extents[1]), client.bottom + static_cast<int>(extents[3])};
    }
    std::string Text() const
    {
        const WindowRect_t f = Frame();
        return "client " + std::to_string(client.Width()) + "x" + std::to_string(client.Height()) + " at " +
               std::to_string(client.left) + "," + std::to_string(client.top) + ", frame " + std::to_string(f.left) +
               "," + std::to_string(f.top) + "-" + std::to_string(f.right) + "," + std::to_string(f.bottom);
    }
};

inline OnScreen_t LookAt(Display* x, Window window)
{
    OnScreen_t seen;
    XWindowAttributes a{};
    if (!XGetWindowAttributes(x, window, &a) || a.map_state != IsViewable)
        return seen;
    int left = 0, top = 0;
    Window child = 0;
    XTranslateCoordinates(x, window, DefaultRootWindow(x), 0, 0, &left, &top, &child);
    seen.client = {left, top, left + a.width, top + a.height};
    seen.framed = FrameExtents(x, window, seen.extents) && seen.extents[2] > 0;
    return seen;
}

// The area the window manager leaves for windows (the screen less its panels); the screen where it
// names none.
inline WindowRect_t WorkArea(Display* x)
{
    WindowRect_t area{0, 0, DisplayWidth(x, DefaultScreen(x)), DisplayHeight(x, DefaultScreen(x))};
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(x, DefaultRootWindow(x), XInternAtom(x, "_NET_WORKAREA", False), 0, 4, False, XA_CARDINAL,
                           &type, &format, &count, &after, &data) == Success &&
        data && format == 32 && count >= 4) {
        const long* v = reinterpret_cast<const long*>(data);
        area = {static_cast<int>(v[0]), static_cast<int>(v[1]), static_cast<int>(v[0] + v[2]),
                static_cast<int>(v[1] + v[3])};
    }
    if (data)
        XFree(data);
    return area;
}

// Where the framed window is wrong (empty: centred, its own 800x600, inside the work area).
inline std::string Misplaced(Display* x, const OnScreen_t& seen)
{
    const WindowRect_t frame = seen.Frame();
    const WindowRect_t area = WorkArea(x);
    const WindowSize_t border{frame.Width() - seen.client.Width(), frame.Height() - seen.client.Height()};
    const WindowRect_t fitted = FitFrame({800, 600}, border, area);
    std::string wrong;
    if (!seen.framed)
        wrong += "not framed as a window; ";
    if (seen.client.Width() != 800 || seen.client.Height() != 600)
        wrong += "the client is not 800x600; ";
    if (std::abs(frame.left - fitted.left) > 1 || std::abs(frame.top - fitted.top) > 1)
        wrong += "the frame is not centred (its place " + std::to_string(fitted.left) + "," +
                 std::to_string(fitted.top) + "); ";
    if (frame.left < area.left || frame.top < area.top || frame.right > area.right || frame.bottom > area.bottom)
        wrong += "the frame is not inside the work area; ";
    return wrong.empty() ? "" : wrong + seen.Text();
}

// Waits until the window is a window, narrower than the screen (the intro over), framed where a manager
// frames it, and has kept its place, size and frame for a second; the guard only ends a hang.
inline OnScreen_t SettleInWindow(Display* x, Window window, bool framed,
                                 std::chrono::seconds guard = std::chrono::seconds(60))
{
    const int screenWidth = DisplayWidth(x, DefaultScreen(x));
    OnScreen_t seen, last;
    auto stableSince = std::chrono::steady_clock::now();
    const auto end = stableSince + guard;
    while (std::chrono::steady_clock::now() < end) {
        seen = LookAt(x, window);
        if (!(seen == last)) {
            last = seen;
            stableSince = std::chrono::steady_clock::now();
        } else if (seen.client.Width() > 0 && seen.client.Width() < screenWidth && seen.framed == framed &&
                   std::chrono::steady_clock::now() - stableSince > std::chrono::seconds(1)) {
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return seen;
}

// Waits until the window covers the whole screen (the intro, full screen); false at the guard.
inline bool WaitForCoveringTheScreen(Display* x, Window window, std::chrono::seconds guard = std::chrono::seconds(30))
{
    const WindowRect_t screen{0, 0, DisplayWidth(x, DefaultScreen(x)), DisplayHeight(x, DefaultScreen(x))};
    const auto end = std::chrono::steady_clock::now() + guard;
    while (std::chrono::steady_clock::now() < end) {
        if (LookAt(x, window).client == screen)
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
}
