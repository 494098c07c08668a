/*
 * Follows the program's X window through SDL's own connection to the server. Follow takes the
 * display, the window and the _NET_FRAME_EXTENTS atom from SDL and asks the server for the size.
 * Take then reads the X events that SDL passes on as SDL_SYSWMEVENT: a configure event with
 * another size replaces the kept size, while a change of the frame property is only reported,
 * since Frame reads that property afresh on each call. Forget empties all of it, so until Follow
 * succeeds again Known is false and every other call does nothing or answers none.
 */
#include "platform/window/XWindowGeometry.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>

void XWindowGeometry_t::Follow(SDL_Window* window)
{
    // Forgotten first, so a window not on X11, or one whose attributes cannot be read, leaves
    // nothing followed rather than the window that was followed before.
    Forget();
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11)
        return;
    XWindowAttributes attributes{};
    if (!XGetWindowAttributes(info.info.x11.display, info.info.x11.window, &attributes))
        return;
    m_pDisplay = info.info.x11.display;
    m_Window = info.info.x11.window;
    m_FrameExtents = XInternAtom(info.info.x11.display, "_NET_FRAME_EXTENTS", False);
    m_Size = {attributes.width, attributes.height};
    // The server's configure events reach the layer through SDL's queue.
    SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
}

void XWindowGeometry_t::Forget()
{
    m_pDisplay = nullptr;
    m_Window = 0;
    m_FrameExtents = 0;
    m_Size = {};
}

XWindowGeometry_t::News_e XWindowGeometry_t::Take(const SDL_Event& event)
{
    if (!Known() || event.type != SDL_SYSWMEVENT || !event.syswm.msg || event.syswm.msg->subsystem != SDL_SYSWM_X11)
        return News_e::Nothing;
    const XEvent& x = event.syswm.msg->msg.x11.event;
    if (x.type == PropertyNotify && x.xproperty.window == m_Window && x.xproperty.atom == m_FrameExtents)
        return News_e::Frame;
    if (x.type != ConfigureNotify || x.xconfigure.window != m_Window)
        return News_e::Nothing;
    const WindowSize_t size{x.xconfigure.width, x.xconfigure.height};
    // Configure events come for moves as well; one with the same width and height, such as a pure
    // move, is no news.
    if (size == m_Size)
        return News_e::Nothing;
    m_Size = size;
    return News_e::Size;
}

void XWindowGeometry_t::RequestSize(int width, int height) const
{
    if (!Known() || width <= 0 || height <= 0)
        return;
    Display* display = static_cast<Display*>(m_pDisplay);
    XResizeWindow(display, m_Window, static_cast<unsigned>(width), static_cast<unsigned>(height));
    XFlush(display);
}

XWindowGeometry_t::Frame_t XWindowGeometry_t::Frame() const
{
    Frame_t frame;
    if (!Known())
        return frame;
    Display* display = static_cast<Display*>(m_pDisplay);
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(display, m_Window, m_FrameExtents, 0, 4, False, XA_CARDINAL, &type, &format, &count, &after,
                           &data) == Success &&
        data && format == 32 && count == 4) {
        // Left, right, top, bottom; Xlib hands 32-bit items over as longs. A manager's nonsense (a
        // negative or absurd width) counts as no frame.
        const long* sides = reinterpret_cast<const long*>(data);
        constexpr long kMost = 4096;
        // The property's order is left, right, top, bottom, so sides[2] is the top. Extents of 5,
        // 6, 20, 7 give left 5, top 20, right 6, bottom 7.
        if (sides[0] >= 0 && sides[1] >= 0 && sides[2] >= 0 && sides[3] >= 0 && sides[0] < kMost &&
            sides[1] < kMost && sides[2] < kMost && sides[3] < kMost)
            frame = {static_cast<int>(sides[0]), static_cast<int>(sides[2]), static_cast<int>(sides[1]),
                     static_cast<int>(sides[3])};
    }
    if (data)
        XFree(data);
    return frame;
}
