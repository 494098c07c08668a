#pragma once
// Finding the program's window on the X server by its title, and reading what it shows.
// Include after gtest: Xlib defines macros (Bool, None) that gtest's names would collide with.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

// Other programs' windows may vanish while the tree is searched: their errors are no failure here
// (Xlib's default handler would end the test).
inline void IgnoreVanishedWindowErrors()
{
    XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
}

inline std::string WindowName(Display* display, Window window)
{
    const Atom netName = XInternAtom(display, "_NET_WM_NAME", False);
    const Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    std::string name;
    if (XGetWindowProperty(display, window, netName, 0, 256, False, utf8, &type, &format, &count, &after, &data) ==
            Success &&
        data) {
        name.assign(reinterpret_cast<char*>(data), count);
        XFree(data);
    }
    return name;
}

// The top-level window titled title, searched through the whole tree (a window manager reparents).
inline Window FindWindow(Display* display, Window root, const std::string& title)
{
    if (WindowName(display, root) == title)
        return root;
    Window rootReturn = 0, parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    Window found = 0;
    if (XQueryTree(display, root, &rootReturn, &parent, &children, &count)) {
        for (unsigned int i = 0; i < count && !found; ++i)
            found = FindWindow(display, children[i], title);
        if (children)
            XFree(children);
    }
    return found;
}

// How many windows are titled title, through the whole tree.
inline size_t WindowsTitled(Display* display, Window from, const std::string& title)
{
    size_t count = WindowName(display, from) == title ? 1 : 0;
    Window rootReturn = 0, parent = 0;
    Window* children = nullptr;
    unsigned int childCount = 0;
    if (XQueryTree(display, from, &rootReturn, &parent, &children, &childCount)) {
        for (unsigned int i = 0; i < childCount; ++i)
            count += WindowsTitled(display, children[i], title);
        if (children)
            XFree(children);
    }
    return count;
}

inline Window WaitForWindow(Display* display, const std::string& title)
{
    for (int i = 0; i < 600; ++i) {
        if (Window w = FindWindow(display, DefaultRootWindow(display), title))
            return w;
        usleep(50 * 1000);
    }
    return 0;
}

// The frame the window manager put round the window (_NET_FRAME_EXTENTS): left, right, top, bottom.
// False while it names none.
inline bool FrameExtents(Display* display, Window window, long extents[4])
{
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    const bool named = XGetWindowProperty(display, window, XInternAtom(display, "_NET_FRAME_EXTENTS", False), 0, 4,
                                          False, XA_CARDINAL, &type, &format, &count, &after, &data) == Success &&
                       data && format == 32 && count == 4;
    for (int i = 0; i < 4; ++i)
        extents[i] = named ? reinterpret_cast<const long*>(data)[i] : 0;
    if (data)
        XFree(data);
    return named;
}

// The window's pixels as 0x00RRGGBB, row by row; empty while the window is not viewable.
inline std::vector<uint32_t> Screenshot(Display* display, Window window, int& width, int& height)
{
    std::vector<uint32_t> pixels;
    XWindowAttributes attributes{};
    if (!XGetWindowAttributes(display, window, &attributes) || attributes.map_state != IsViewable)
        return pixels;
    width = attributes.width;
    height = attributes.height;
    XImage* image = XGetImage(display, window, 0, 0, static_cast<unsigned>(width), static_cast<unsigned>(height),
                              AllPlanes, ZPixmap);
    if (!image)
        return pixels;
    pixels.resize(static_cast<size_t>(width) * height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const unsigned long p = XGetPixel(image, x, y);
            const auto channel = [p](unsigned long mask) {
                if (!mask)
                    return 0u;
                unsigned shift = 0;
                while (!((mask >> shift) & 1))
                    ++shift;
                const unsigned long v = (p & mask) >> shift, max = mask >> shift;
                return static_cast<unsigned>(v * 255 / max);
            };
            pixels[static_cast<size_t>(y) * width + x] =
                (channel(image->red_mask) << 16) | (channel(image->green_mask) << 8) | channel(image->blue_mask);
        }
    XDestroyImage(image);
    return pixels;
}

struct DisplayCloser
{
    void operator()(Display* d) const { XCloseDisplay(d); }
};
using DisplayPtr = std::unique_ptr<Display, DisplayCloser>;

// The close button: the window manager's delete request.
inline void RequestClose(Display* display, Window window)
{
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, window, False, NoEventMask, &event);
    XFlush(display);
}

// A change of the window's _NET_WM_STATE asked of the window manager, as a pager, a manager's own key or
// wmctrl -b asks it: add (true) or remove the named states (one or two).
inline void RequestWindowState(Display* display, Window window, bool add, const char* state,
                               const char* second = nullptr)
{
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "_NET_WM_STATE", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = add ? 1 : 0;
    event.xclient.data.l[1] = static_cast<long>(XInternAtom(display, state, False));
    event.xclient.data.l[2] = second ? static_cast<long>(XInternAtom(display, second, False)) : 0;
    event.xclient.data.l[3] = 1; // from an application
    XSendEvent(display, DefaultRootWindow(display), False, SubstructureRedirectMask | SubstructureNotifyMask, &event);
    XFlush(display);
}

// The window's _NET_WM_STATE: the window manager's word on it (the program's own while it is not shown).
inline std::vector<Atom> WindowStates(Display* display, Window window)
{
    std::vector<Atom> states;
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(display, window, XInternAtom(display, "_NET_WM_STATE", False), 0, 64, False, XA_ATOM,
                           &type, &format, &count, &after, &data) == Success &&
        data && format == 32)
        states.assign(reinterpret_cast<const Atom*>(data), reinterpret_cast<const Atom*>(data) + count);
    if (data)
        XFree(data);
    return states;
}

inline bool HasWindowState(Display* display, Window window, const char* state)
{
    const std::vector<Atom> states = WindowStates(display, window);
    return std::find(states.begin(), states.end(), XInternAtom(display, state, False)) != states.end();
}

// The maximise button (or a double click on the caption, or wmctrl -b add,maximized_vert,maximized_horz):
// both maximised states asked of the window manager.
inline void RequestMaximise(Display* display, Window window)
{
    RequestWindowState(display, window, true, "_NET_WM_STATE_MAXIMIZED_VERT", "_NET_WM_STATE_MAXIMIZED_HORZ");
}
