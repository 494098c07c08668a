#include "platform/window/X11WindowFacts.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xrandr.h>

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

struct X11Window_t
{
    Display* display = nullptr;
    Window window = 0;
};

X11Window_t X11Of(SDL_Window* window)
{
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11)
        return {};
    return {info.info.x11.display, info.info.x11.window};
}

// Visits each 32-bit item of a window property of the given type.
template <class Item, class Visit>
void ReadItems(const X11Window_t& x, Atom property, Atom type, Visit visit)
{
    Atom actual = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(x.display, x.window, property, 0, 64, False, type, &actual, &format, &count, &after,
                           &data) == Success &&
        data && format == 32) {
        for (unsigned long i = 0; i < count; ++i)
            visit(static_cast<Item>(reinterpret_cast<unsigned long*>(data)[i]));
    }
    if (data)
        XFree(data);
}

// The first 32-bit item of a window property of the given type; empty where it has none.
template <class Item>
std::optional<Item> FirstItem(const X11Window_t& x, Atom property, Atom type)
{
    std::optional<Item> first;
    ReadItems<Item>(x, property, type, [&first](Item item) {
        if (!first)
            first = item;
    });
    return first;
}

// X errors of the requests made while it lives are the requests' own (a window gone meanwhile), caught
// here rather than ending the program.
class IgnoredXErrors_t
{
public:
    explicit IgnoredXErrors_t(Display* display) : m_Display(display)
    {
        XSync(m_Display, False);
        m_Previous = XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
    }
    ~IgnoredXErrors_t()
    {
        XSync(m_Display, False);
        XSetErrorHandler(m_Previous);
    }
    IgnoredXErrors_t(const IgnoredXErrors_t&) = delete;
    IgnoredXErrors_t& operator=(const IgnoredXErrors_t&) = delete;

private:
    Display* m_Display;
    XErrorHandler m_Previous = nullptr;
};

// The EWMH window manager's check window: the one the root names, when it names itself (a manager that
// ended may leave the name behind, of a window that is gone); 0 where there is none.
Window EwmhManager(Display* display, Window root)
{
    const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", False);
    const Window named = FirstItem<Window>({display, root}, check, XA_WINDOW).value_or(0);
    if (!named)
        return 0;
    const IgnoredXErrors_t ignored(display);
    return FirstItem<Window>({display, named}, check, XA_WINDOW) == named ? named : 0;
}

// The window manager running on the window's screen, named by the window that owns the ICCCM selection
// WM_S<screen>; some (fluxbox) only name a check window, as EWMH has them do. 0: none runs.
Window WindowManagerOf(Display* display, const XWindowAttributes& attributes)
{
    const std::string selection = "WM_S" + std::to_string(XScreenNumberOfScreen(attributes.screen));
    const Window owner = XGetSelectionOwner(display, XInternAtom(display, selection.c_str(), False));
    return owner ? owner : EwmhManager(display, attributes.root);
}

// The client window (one carrying WM_STATE) in this window, a few levels down at most, as a manager's frame
// holds its client; 0: none.
Window ClientIn(Display* display, Window window, Atom wmState, int levels)
{
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    if (levels == 0 || !XQueryTree(display, window, &root, &parent, &children, &count))
        return 0;
    Window found = 0;
    for (unsigned int i = 0; i < count && !found; ++i)
        found = FirstItem<long>({display, children[i]}, wmState, wmState) ? children[i]
                                                                          : ClientIn(display, children[i], wmState, levels - 1);
    if (children)
        XFree(children);
    return found;
}

// Where the keyboard's focus is. A window a manager manages carries WM_STATE: the focus on such a window,
// or on the frame round one, is on a client; on a window of the manager's own, none, or the root (as when a
// manager ends), it is nowhere the player could have switched to.
WindowFocus_e ReadFocus(const X11Window_t& x, Window root)
{
    Window focus = 0;
    int revert = 0;
    XGetInputFocus(x.display, &focus, &revert);
    if (focus == None || focus == PointerRoot || focus == root)
        return WindowFocus_e::Nowhere;
    if (focus == x.window)
        return WindowFocus_e::Ours;
    const Atom wmState = XInternAtom(x.display, "WM_STATE", False);
    const IgnoredXErrors_t ignored(x.display);
    Window topLevel = focus;
    for (Window window = focus; window && window != root;) {
        if (window == x.window)
            return WindowFocus_e::Ours;
        if (FirstItem<long>({x.display, window}, wmState, wmState))
            return WindowFocus_e::Elsewhere;
        topLevel = window;
        Window treeRoot = 0, parent = 0;
        Window* children = nullptr;
        unsigned int count = 0;
        if (!XQueryTree(x.display, window, &treeRoot, &parent, &children, &count))
            return WindowFocus_e::Nowhere; // gone meanwhile: the focus moves on, and word of it comes
        if (children)
            XFree(children);
        window = parent;
    }
    constexpr int kFrameDepth = 3;
    const Window client = ClientIn(x.display, topLevel, wmState, kFrameDepth);
    if (!client)
        return WindowFocus_e::Nowhere;
    return client == x.window ? WindowFocus_e::Ours : WindowFocus_e::Elsewhere;
}

// Xwayland from 23.1 on has an extension of its own, there to answer this question; it names its outputs
// as the compositor does (HEADLESS-1, eDP-1). The ones before have no such extension, and name each of
// their outputs XWAYLAND<n>, whatever the compositor calls the screen.
bool ReadXwayland(Display* display, Window root)
{
    int opcode = 0, event = 0, error = 0;
    if (XQueryExtension(display, "XWAYLAND", &opcode, &event, &error))
        return true;
    if (!XRRQueryExtension(display, &event, &error))
        return false;
    XRRScreenResources* resources = XRRGetScreenResourcesCurrent(display, root);
    if (!resources)
        return false;
    bool xwayland = false;
    for (int i = 0; i < resources->noutput && !xwayland; ++i) {
        if (XRROutputInfo* output = XRRGetOutputInfo(display, resources, resources->outputs[i])) {
            xwayland = std::string_view(output->name, static_cast<size_t>(std::max(0, output->nameLen)))
                           .starts_with("XWAYLAND");
            XRRFreeOutputInfo(output);
        }
    }
    XRRFreeScreenResources(resources);
    return xwayland;
}

// Asked once for the program's connection: the server does not change under it.
bool OnXwayland(Display* display, Window root)
{
    static std::pair<Display*, bool> known{nullptr, false};
    if (known.first != display)
        known = {display, ReadXwayland(display, root)};
    return known.second;
}

} // namespace

bool ReadX11WindowFacts(SDL_Window* window, WindowFacts_t& facts)
{
    const X11Window_t x = X11Of(window);
    if (!x.display)
        return false;
    WindowFacts_t read;
    XWindowAttributes attributes{};
    if (!XGetWindowAttributes(x.display, x.window, &attributes))
        return false;
    read.mapped = attributes.map_state != IsUnmapped;
    int left = 0, top = 0;
    Window child = 0;
    XTranslateCoordinates(x.display, x.window, attributes.root, 0, 0, &left, &top, &child);
    read.rect = {left, top, left + attributes.width, top + attributes.height};
    // The pointer's buttons as the server has them, whoever holds the pointer (a manager's drag does).
    Window root = 0;
    int rootX = 0, rootY = 0, winX = 0, winY = 0;
    unsigned int buttons = 0;
    if (XQueryPointer(x.display, attributes.root, &root, &child, &rootX, &rootY, &winX, &winY, &buttons))
        read.pointerHeld = (buttons & (Button1Mask | Button2Mask | Button3Mask)) != 0;
    // The frame round the window is its parent, where a manager put it into one.
    Window parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    if (XQueryTree(x.display, x.window, &root, &parent, &children, &count) && parent != attributes.root)
        read.frame = parent;
    if (children)
        XFree(children);
    read.manager = WindowManagerOf(x.display, attributes);
    read.waylandCompositor = OnXwayland(x.display, attributes.root);
    read.focus = ReadFocus(x, attributes.root);
    const Atom wmState = XInternAtom(x.display, "WM_STATE", False);
    read.iconic = FirstItem<long>(x, wmState, wmState) == IconicState;
    const Atom hidden = XInternAtom(x.display, "_NET_WM_STATE_HIDDEN", False);
    const Atom fullscreen = XInternAtom(x.display, "_NET_WM_STATE_FULLSCREEN", False);
    const Atom vertically = XInternAtom(x.display, "_NET_WM_STATE_MAXIMIZED_VERT", False);
    const Atom horizontally = XInternAtom(x.display, "_NET_WM_STATE_MAXIMIZED_HORZ", False);
    bool vertical = false, horizontal = false;
    ReadItems<Atom>(x, XInternAtom(x.display, "_NET_WM_STATE", False), XA_ATOM, [&](Atom state) {
        read.hidden = read.hidden || state == hidden;
        read.fullscreen = read.fullscreen || state == fullscreen;
        vertical = vertical || state == vertically;
        horizontal = horizontal || state == horizontally;
    });
    read.maximized = vertical && horizontal;
    facts = read;
    return true;
}

namespace {

// The X event SDL passed on, or null for any other event.
const XEvent* X11EventOf(const SDL_Event& event)
{
    if (event.type != SDL_SYSWMEVENT || !event.syswm.msg || event.syswm.msg->subsystem != SDL_SYSWM_X11)
        return nullptr;
    return &event.syswm.msg->msg.x11.event;
}

} // namespace

bool IsX11WindowStateEvent(const SDL_Event& event, SDL_Window* window)
{
    const XEvent* xEvent = X11EventOf(event);
    const X11Window_t x = X11Of(window);
    if (!xEvent || !x.display)
        return false;
    const XEvent& e = *xEvent;
    switch (e.type) {
    case MapNotify: return e.xmap.window == x.window;
    case UnmapNotify: return e.xunmap.window == x.window;
    case ConfigureNotify: return e.xconfigure.window == x.window;
    case ReparentNotify: return e.xreparent.window == x.window;
    case PropertyNotify:
        return e.xproperty.window == x.window &&
               (e.xproperty.atom == XInternAtom(x.display, "WM_STATE", False) ||
                e.xproperty.atom == XInternAtom(x.display, "_NET_WM_STATE", False));
    default: return false;
    }
}

bool ReadX11FrameExtents(SDL_Window* window, int& left, int& top, int& right, int& bottom)
{
    const X11Window_t x = X11Of(window);
    if (!x.display)
        return false;
    left = top = right = bottom = 0;
    // Left, right, top, bottom. A manager's nonsense (a negative or absurd width) counts as no frame.
    std::vector<long> sides;
    ReadItems<long>(x, XInternAtom(x.display, "_NET_FRAME_EXTENTS", False), XA_CARDINAL,
                    [&sides](long side) { sides.push_back(side); });
    constexpr long kMost = 4096;
    if (sides.size() == 4 && std::all_of(sides.begin(), sides.end(), [](long s) { return s >= 0 && s < kMost; })) {
        left = static_cast<int>(sides[0]);
        right = static_cast<int>(sides[1]);
        top = static_cast<int>(sides[2]);
        bottom = static_cast<int>(sides[3]);
    }
    return true;
}

bool IsX11FrameExtentsEvent(const SDL_Event& event, SDL_Window* window)
{
    const XEvent* e = X11EventOf(event);
    const X11Window_t x = X11Of(window);
    return e && x.display && e->type == PropertyNotify && e->xproperty.window == x.window &&
           e->xproperty.atom == XInternAtom(x.display, "_NET_FRAME_EXTENTS", False);
}

bool PlaceX11Window(SDL_Window* window, const WindowRect_t& rect)
{
    const X11Window_t x = X11Of(window);
    if (!x.display || rect.Width() <= 0 || rect.Height() <= 0)
        return false;
    XMoveResizeWindow(x.display, x.window, rect.left, rect.top, static_cast<unsigned>(rect.Width()),
                      static_cast<unsigned>(rect.Height()));
    XRaiseWindow(x.display, x.window);
    XFlush(x.display);
    return true;
}

bool MoveX11Frame(SDL_Window* window, WindowPoint_t frameTopLeft)
{
    const X11Window_t x = X11Of(window);
    if (!x.display)
        return false;
    // With the default (north-west) gravity a window manager puts the frame's corner where the client
    // asks its own to go.
    XMoveWindow(x.display, x.window, frameTopLeft.x, frameTopLeft.y);
    XFlush(x.display);
    return true;
}

bool ResizeX11Window(SDL_Window* window, WindowSize_t size)
{
    const X11Window_t x = X11Of(window);
    if (!x.display || size.cx <= 0 || size.cy <= 0)
        return false;
    XResizeWindow(x.display, x.window, static_cast<unsigned>(size.cx), static_cast<unsigned>(size.cy));
    XFlush(x.display);
    return true;
}

namespace {

void SendWindowState(const X11Window_t& x, Window root, bool add, Atom first, Atom second)
{
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = x.window;
    event.xclient.message_type = XInternAtom(x.display, "_NET_WM_STATE", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = add ? 1 : 0; // _NET_WM_STATE_ADD, _NET_WM_STATE_REMOVE
    event.xclient.data.l[1] = static_cast<long>(first);
    event.xclient.data.l[2] = static_cast<long>(second);
    event.xclient.data.l[3] = 1; // from an application
    XSendEvent(x.display, root, False, SubstructureRedirectMask | SubstructureNotifyMask, &event);
}

// The manager's maximised states off: the program's frame is never maximised.
void SendUnmaximize(const X11Window_t& x, Window root)
{
    SendWindowState(x, root, false, XInternAtom(x.display, "_NET_WM_STATE_MAXIMIZED_VERT", False),
                    XInternAtom(x.display, "_NET_WM_STATE_MAXIMIZED_HORZ", False));
}

// Puts the state into the window's own _NET_WM_STATE, or takes it out: the window's to write while it is
// withdrawn or no manager runs.
void WriteOwnState(const X11Window_t& x, Atom state, bool held)
{
    const Atom netState = XInternAtom(x.display, "_NET_WM_STATE", False);
    std::vector<Atom> states;
    ReadItems<Atom>(x, netState, XA_ATOM, [&](Atom item) {
        if (item != state)
            states.push_back(item);
    });
    if (held)
        states.push_back(state);
    XChangeProperty(x.display, x.window, netState, XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(states.data()), static_cast<int>(states.size()));
}

} // namespace

bool AskX11Fullscreen(SDL_Window* window, bool on)
{
    const X11Window_t x = X11Of(window);
    if (!x.display)
        return false;
    XWindowAttributes attributes{};
    if (!XGetWindowAttributes(x.display, x.window, &attributes))
        return false;
    const Atom fullscreen = XInternAtom(x.display, "_NET_WM_STATE_FULLSCREEN", False);
    const Atom wmState = XInternAtom(x.display, "WM_STATE", False);
    // Mapped or minimised, the window is the manager's; withdrawn, it is still the program's own, and so
    // it is wherever no manager runs: nobody would answer the message, and a manager started later reads
    // the window's state as it takes the window.
    const std::optional<long> state = FirstItem<long>(x, wmState, wmState);
    const bool withdrawn = !state || *state == WithdrawnState;
    if ((attributes.map_state == IsUnmapped && withdrawn) || !WindowManagerOf(x.display, attributes)) {
        WriteOwnState(x, fullscreen, on);
    } else {
        SendWindowState(x, attributes.root, on, fullscreen, 0);
        if (!on)
            SendUnmaximize(x, attributes.root);
    }
    XFlush(x.display);
    return true;
}

bool AskX11Unmaximize(SDL_Window* window)
{
    const X11Window_t x = X11Of(window);
    XWindowAttributes attributes{};
    if (!x.display || !XGetWindowAttributes(x.display, x.window, &attributes))
        return false;
    SendUnmaximize(x, attributes.root);
    XFlush(x.display);
    return true;
}

bool RestoreX11WithoutManager(SDL_Window* window)
{
    const X11Window_t x = X11Of(window);
    XWindowAttributes attributes{};
    if (!x.display || !XGetWindowAttributes(x.display, x.window, &attributes) ||
        WindowManagerOf(x.display, attributes))
        return false;
    // A window no manager manages has no WM_STATE; and it is not hidden.
    XDeleteProperty(x.display, x.window, XInternAtom(x.display, "WM_STATE", False));
    WriteOwnState(x, XInternAtom(x.display, "_NET_WM_STATE_HIDDEN", False), false);
    XMapRaised(x.display, x.window);
    XFlush(x.display);
    return true;
}
