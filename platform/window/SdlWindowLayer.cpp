#include "platform/window/SdlWindowLayer.h"

#include "platform/gfx/GlDriver.h"
#include "platform/gfx/GlOffer.h"
#include "platform/gfx/System.h"
#include "platform/window/BoxProcesses.h"
#include "platform/window/DisplayLoss.h"
#include "platform/window/EndSignals.h"
#include "platform/window/FrameFit.h"
#include "platform/window/KeyMap.h"
#include "platform/window/Letterbox.h"
#include "platform/window/PictureFit.h"
#include "platform/window/TextCodePage.h"
#include "platform/window/VirtualKeys.h"
#include "platform/window/X11WindowFacts.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <thread>
#include <vector>

namespace {

// lParam of a key message: repeat count 1, scan code, Alt held, previous state, transition.
intptr_t KeyLParam(const SDL_KeyboardEvent& key, bool down)
{
    uint32_t value = 1u | ((static_cast<uint32_t>(key.keysym.scancode) & 0xFFu) << 16);
    if (key.keysym.mod & KMOD_ALT)
        value |= 1u << 29;
    if (!down || key.repeat)
        value |= 1u << 30;
    if (!down)
        value |= 1u << 31;
    return static_cast<intptr_t>(value);
}

// Why no display could be had: the displays the environment names could not be opened, or it names none.
std::string NoDisplayReason()
{
    std::string named;
    for (const char* variable : {"DISPLAY", "WAYLAND_DISPLAY"}) {
        const char* value = SDL_getenv(variable);
        if (value && *value)
            named += std::string(named.empty() ? "" : " nor ") + "\"" + value + "\" (" + variable + ")";
    }
    if (named.empty())
        return "no display: set DISPLAY or WAYLAND_DISPLAY";
    return "no display: cannot open the display " + named;
}

} // namespace

SdlWindowLayer_t::SdlWindowLayer_t()
{
    // A window close is the frame's close command; the program decides when it ends.
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    // Losing the focus in full screen is the program's business, not SDL's.
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    // A click that gives the window the focus is a click in the game too, as it is on other systems:
    // a player who clicks a button on a window that lost the focus sees the button act.
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    // Pictures are shown at the display's pace where the renderer can wait for it.
    SDL_SetHint(SDL_HINT_RENDER_VSYNC, "1");
    // The signals that end a session are the layer's own: SDL knows neither SIGHUP nor a wait woken by
    // another thread's message.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_InitSubSystem(SDL_INIT_EVENTS) == 0) {
        m_bEvents = true;
        m_UserEvent = SDL_RegisterEvents(1);
        // SIGTERM, SIGINT and SIGHUP close the main window as a fatal error does, and a message box that
        // is up: the player is not there to answer it (a logout, a shutdown).
        m_pEndSignals = std::make_unique<EndSignals_t>([this](int signal) {
            m_bEnding = true;
            Log(WindowLog_e::Info, std::string(EndSignalName(signal)) + ": the program ends.");
            PostMessage(kFrameWindow, WM_CLOSE, 0, 0);
            CloseMessageBox();
        });
    } else {
        m_LastError = SDL_GetError();
    }
}

SdlWindowLayer_t::~SdlWindowLayer_t()
{
    m_pEndSignals.reset();
    StopReportingDisplayLoss();
    WithdrawGl();
    if (m_pTexture)
        SDL_DestroyTexture(m_pTexture);
    if (m_pBackground)
        SDL_DestroyTexture(m_pBackground);
    if (m_pRenderer)
        SDL_DestroyRenderer(m_pRenderer);
    if (m_pWindow)
        SDL_DestroyWindow(m_pWindow);
    if (m_pArrow)
        SDL_FreeCursor(m_pArrow);
    if (m_pHand)
        SDL_FreeCursor(m_pHand);
    SDL_Quit();
}

bool SdlWindowLayer_t::CreateFrame(const FrameCreate_t& create)
{
    if (m_pWindow)
        return true;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        m_LastError = NoDisplayReason() + " (" + SDL_GetError() + ")";
        return false;
    }
    // Without a display SDL falls back to drivers that show nothing: a game nobody can see is no game.
    // A driver the user names is taken as it is.
    const char* named = SDL_getenv("SDL_VIDEODRIVER");
    const char* driver = SDL_GetCurrentVideoDriver();
    if ((!named || !*named) && driver &&
        (SDL_strcmp(driver, "offscreen") == 0 || SDL_strcmp(driver, "dummy") == 0)) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        m_LastError = NoDisplayReason();
        return false;
    }
    // A frame without a sizing border still lets the window manager offer maximise (and the caption's
    // double click): the layer turns that into a command and keeps the frame at its own size.
    Uint32 flags = SDL_WINDOW_HIDDEN;
    if (create.style & (WS_THICKFRAME | WS_MAXIMIZEBOX))
        flags |= SDL_WINDOW_RESIZABLE;
    m_bFixedSize = (create.style & WS_THICKFRAME) == 0;
    m_FixedSize = {std::max(1, create.clientWidth), std::max(1, create.clientHeight)};
    m_OwnSize = m_FixedSize;
    m_Placing = FramePlacing_t{};
    m_Title = create.title;
    // A window that OpenGL can draw in, where the display offers it and a GPU may draw.
    const bool gpu = gfx::GpuReachable();
    const bool probeGl = gfx::GlWorthProbing(gpu, std::getenv("VELMORA_DEVICE"), std::getenv("VELMORA_SOFTWARE_GL"));
    for (const Uint32 gl : {probeGl ? Uint32{SDL_WINDOW_OPENGL} : Uint32{0}, Uint32{0}}) {
        m_pWindow = SDL_CreateWindow(Cp1252ToUtf8(create.title).c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                     std::max(1, create.clientWidth), std::max(1, create.clientHeight), flags | gl);
        if (m_pWindow)
            break;
    }
    if (!m_pWindow) {
        m_LastError = std::string("cannot create the window: ") + SDL_GetError();
        return false;
    }
    const bool cpuGl = OfferGl(probeGl);
    CreateRenderer(gpu && !cpuGl);
    WatchDisplayConnection(m_pWindow, [this](WindowLog_e level, const std::string& text) { Log(level, text); });
    m_bViewExists = true;
    m_State = WindowState_t{};
    m_PlacedFrom.reset();
    m_Focus = kViewWindow;
    FollowWindow();
    return true;
}

bool SdlWindowLayer_t::CreatePopup()
{
    if (!m_pWindow)
        return false;
    m_bPopupExists = true;
    m_bPopupShown = false;
    return true;
}

void SdlWindowLayer_t::DestroyWindow(WindowHandle_t window)
{
    if (!IsWindow(window) || m_bDestroying)
        return;
    if (window == kFrameWindow) {
        DestroyFrame();
        return;
    }
    SendDestroyMessages(window);
    if (window == kPopupWindow) {
        // Gone before the window leaves full screen, so that the window is placed as a window.
        const bool shown = m_bPopupShown;
        m_bPopupExists = false;
        m_bPopupShown = false;
        if (shown)
            SetDesktopFullscreen(false);
    } else if (window == kViewWindow) {
        m_bViewExists = false;
    }
    if (m_Focus == window)
        m_Focus = m_bViewExists ? kViewWindow : kFrameWindow;
}

void SdlWindowLayer_t::DestroyFrame()
{
    m_bDestroying = true;
    // The program's own doing: the window's going ends nothing.
    StopWatchingWindow();
    SendDestroyMessages(kFrameWindow);
    m_bPopupExists = m_bPopupShown = m_bViewExists = false;
    WithdrawGl();
    if (m_pTexture)
        SDL_DestroyTexture(m_pTexture);
    if (m_pBackground)
        SDL_DestroyTexture(m_pBackground);
    if (m_pRenderer)
        SDL_DestroyRenderer(m_pRenderer);
    SDL_DestroyWindow(m_pWindow);
    m_pTexture = nullptr;
    m_pBackground = nullptr;
    m_pRenderer = nullptr;
    m_pWindow = nullptr;
    m_bHasPicture = false;
    m_bVideoPicture = false;
    m_bVideoShown = false;
    m_bDestroying = false;
    // Whatever the window still had queued goes with it.
    std::erase_if(m_Pending, [](const WindowMessage_t& m) { return m.window != kNoWindow; });
}

bool SdlWindowLayer_t::OfferGl(bool probe)
{
    if (!probe) {
        Log(WindowLog_e::Info, "No GPU can be reached (no device node under /dev/dri, nor a GPU driver's): OpenGL "
                               "would draw on the CPU, slower than the software rasterizer; it is not loaded "
                               "(VELMORA_SOFTWARE_GL=1 or VELMORA_DEVICE=OpenGL offers it).");
        return true;
    }
    gfx::GlOffer_t offer = gfx::OfferGlDevice(*gfx::DefaultSystem(), m_pWindow);
    m_pGl = std::move(offer.factory);
    if (offer.renderer.empty()) {
        Log(WindowLog_e::Warning,
            "OpenGL cannot be used (" + offer.error + "); the software rasterizer draws the pictures.");
    } else if (m_pGl) {
        Log(WindowLog_e::Info, "OpenGL renderer \"" + offer.renderer + "\" is offered as the hardware device" +
                                   (offer.softwareRenderer ? ", as asked, though it draws on the CPU." : "."));
    } else {
        Log(WindowLog_e::Info, "OpenGL renderer \"" + offer.renderer +
                                   "\" draws on the CPU, slower than the software rasterizer: it is not offered "
                                   "(VELMORA_SOFTWARE_GL=1 or VELMORA_DEVICE=OpenGL offers it).");
    }
    return offer.softwareRenderer;
}

void SdlWindowLayer_t::CreateRenderer(bool accelerated)
{
    // Where GL would draw on the CPU, an accelerated renderer is that same GL: a second copy of every
    // frame and a scaling pass on the CPU, and its own memory. The window surface takes the frames
    // then, and SDL must not put a texture of an accelerated renderer behind that surface either.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (accelerated)
        m_pRenderer = SDL_CreateRenderer(m_pWindow, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!m_pRenderer)
        m_pRenderer = SDL_CreateRenderer(m_pWindow, -1, SDL_RENDERER_SOFTWARE);
    if (!m_pRenderer) {
        Log(WindowLog_e::Warning, std::string("The window cannot show pictures: ") + SDL_GetError());
        return;
    }
    // Without vsync the frame loop keeps to the display's rate on its own clock.
    SDL_RendererInfo info{};
    const bool vsync = SDL_GetRendererInfo(m_pRenderer, &info) == 0 && (info.flags & SDL_RENDERER_PRESENTVSYNC);
    Log(WindowLog_e::Info, std::string("The window's renderer \"") + (info.name ? info.name : "?") + "\" " +
                               (vsync ? "waits for the display's refresh" : "does not wait for the display's refresh") +
                               " (refresh rate " + std::to_string(GetRefreshRate()) + " Hz)");
}

// The context goes before the window it draws in.
void SdlWindowLayer_t::WithdrawGl()
{
    if (!m_pGl)
        return;
    gfx::WithdrawGlDevice(*gfx::DefaultSystem(), *m_pGl);
    m_pGl.reset();
}

bool SdlWindowLayer_t::IsWindow(WindowHandle_t window) const
{
    switch (window) {
    case kFrameWindow: return m_pWindow != nullptr;
    case kViewWindow: return m_pWindow != nullptr && m_bViewExists;
    case kPopupWindow: return m_pWindow != nullptr && m_bPopupExists;
    default: return false;
    }
}

void SdlWindowLayer_t::ShowWindow(WindowHandle_t window, int command)
{
    if (!IsWindow(window))
        return;
    if (window == kPopupWindow) {
        const bool show = command != SW_HIDE && command != SW_MINIMIZE;
        if (show != m_bPopupShown) {
            m_bPopupShown = show;
            SetDesktopFullscreen(show);
        }
        return;
    }
    if (window != kFrameWindow)
        return;
    // A hide waits until the program looks for messages again: a frame hidden while it changes and
    // then shown or minimised is never taken from the window manager. Taken away, it is a new window
    // to the manager when it comes back, focused, placed and stacked anew, while the minimise or the
    // full-screen change asked for after the hide is still on its way.
    const auto now = std::chrono::steady_clock::now();
    switch (command) {
    case SW_HIDE:
        m_State.AskHide();
        break;
    case SW_MINIMIZE:
        // A hidden window is shown to be minimised; one the window manager keeps minimised is left so.
        if (!m_State.IsMinimized()) {
            SDL_ShowWindow(m_pWindow);
            SDL_MinimizeWindow(m_pWindow);
        }
        m_State.AskMinimize(now);
        break;
    case SW_RESTORE:
    case SW_SHOWNORMAL:
        // A minimise still on its way to the window manager cannot be taken back: the restore follows
        // once it has landed.
        switch (m_State.AskRestore(now, MinimizeKnown())) {
        case WindowState_t::Restore_e::Now:
            if (!RestoreX11WithoutManager(m_pWindow))
                SDL_RestoreWindow(m_pWindow);
            break;
        case WindowState_t::Restore_e::AfterMinimize: SDL_ShowWindow(m_pWindow); break;
        case WindowState_t::Restore_e::Show:
            // A restore of a window that is not minimised brings it to the front.
            SDL_ShowWindow(m_pWindow);
            SDL_RaiseWindow(m_pWindow);
            break;
        }
        break;
    default:
        // SDL would take a show of a window that the window manager keeps minimised for a restore of its
        // own and lose the minimise.
        if (!m_State.IsMinimized())
            SDL_ShowWindow(m_pWindow);
        m_State.AskShow();
        break;
    }
    FollowWindow();
}

bool SdlWindowLayer_t::IsWindowVisible(WindowHandle_t window) const
{
    switch (window) {
    case kFrameWindow:
    case kViewWindow: return IsWindow(window) && m_State.IsVisible();
    case kPopupWindow: return IsWindow(window) && m_bPopupShown;
    default: return false;
    }
}

bool SdlWindowLayer_t::IsIconic(WindowHandle_t window) const
{
    return window == kFrameWindow && IsWindow(window) && m_State.IsMinimized();
}

void SdlWindowLayer_t::SetWindowText(WindowHandle_t window, const std::string& text)
{
    if (window != kFrameWindow || !m_pWindow)
        return;
    m_Title = text;
    SDL_SetWindowTitle(m_pWindow, Cp1252ToUtf8(text).c_str());
}

std::string SdlWindowLayer_t::GetWindowText(WindowHandle_t window) const
{
    return window == kFrameWindow && m_pWindow ? m_Title : std::string();
}

SdlWindowLayer_t::Borders_t SdlWindowLayer_t::Borders() const
{
    Borders_t b;
    // SDL learns of the frame from an event the program may not have read yet when it places the
    // window just shown: the server's word is taken where there is one.
    if (ReadX11FrameExtents(m_pWindow, b.left, b.top, b.right, b.bottom))
        return b;
    if (m_pWindow && SDL_GetWindowBordersSize(m_pWindow, &b.top, &b.left, &b.bottom, &b.right) != 0)
        b = Borders_t{};
    return b;
}

// The window's size as the window system last reported it (SDL's own is what it asked for).
WindowSize_t SdlWindowLayer_t::WindowSize() const
{
    return m_pWindow ? m_State.Size() : WindowSize_t{};
}

// Where the picture lies in the window: the whole window's size is the display's, so a window that a
// manager tiled to another size, or left at its size under a full-screen request, shows all of it.
WindowRect_t SdlWindowLayer_t::Viewport() const
{
    const WindowSize_t size = WindowSize();
    return FitPictureRect(4, 3, size.cx, size.cy);
}

WindowRect_t SdlWindowLayer_t::GetWindowRect(WindowHandle_t window) const
{
    if (!IsWindow(window))
        return {};
    int x = 0, y = 0;
    SDL_GetWindowPosition(m_pWindow, &x, &y);
    if (window == kFrameWindow) {
        const WindowSize_t size = WindowSize();
        const Borders_t b = Borders();
        return {x - b.left, y - b.top, x + size.cx + b.right, y + size.cy + b.bottom};
    }
    const WindowRect_t vp = Viewport();
    return {x + vp.left, y + vp.top, x + vp.right, y + vp.bottom};
}

WindowRect_t SdlWindowLayer_t::GetClientRect(WindowHandle_t window) const
{
    if (!IsWindow(window))
        return {};
    if (window == kFrameWindow) {
        const WindowSize_t size = WindowSize();
        return {0, 0, size.cx, size.cy};
    }
    const WindowRect_t vp = Viewport();
    return {0, 0, vp.Width(), vp.Height()};
}

void SdlWindowLayer_t::MoveWindow(WindowHandle_t window, const WindowRect_t& rect)
{
    if (window != kFrameWindow || !m_pWindow)
        return;
    const Borders_t b = Borders();
    m_Placing.Asked(b);
    AskFramePlace(rect, b);
}

bool SdlWindowLayer_t::CoversScreen() const
{
    return m_bPopupShown || m_bVideoShown || m_State.WantsFullscreen() ||
           (SDL_GetWindowFlags(m_pWindow) & SDL_WINDOW_FULLSCREEN) != 0 ||
           (m_State.Facts().Managed() && m_State.Facts().fullscreen);
}

void SdlWindowLayer_t::AskFramePlace(const WindowRect_t& rect, const Borders_t& b)
{
    m_FixedSize = {std::max(1, rect.Width() - b.left - b.right), std::max(1, rect.Height() - b.top - b.bottom)};
    if (CoversScreen()) {
        // A window over the whole screen stays there: moved now, it would hang off the screen with no
        // window manager, and a manager would take the move for the place to go back to, counting a
        // frame it puts round the window later. The place and the size are taken once the window is a
        // window (PlaceAnew). Where SDL keeps the full screen (no X window), it keeps the size for the
        // window it makes of it again; elsewhere it would size the window now.
        if (SDL_GetWindowFlags(m_pWindow) & SDL_WINDOW_FULLSCREEN)
            SDL_SetWindowSize(m_pWindow, m_FixedSize.cx, m_FixedSize.cy);
        return;
    }
    // A shown window's size is the window manager's to grant: asked of the server, so that SDL keeps
    // the size the window has when a manager refuses. A hidden one has its size before it is shown.
    if (SDL_GetWindowFlags(m_pWindow) & SDL_WINDOW_SHOWN) {
        AskFixedSize();
    } else {
        SDL_SetWindowSize(m_pWindow, m_FixedSize.cx, m_FixedSize.cy);
        FollowWindow();
    }
    // The frame's corner goes where it was asked: SDL would place the client area from the frame it has
    // heard of, which may still be none while the window manager is putting one round it.
    if (!MoveX11Frame(m_pWindow, {rect.left, rect.top}))
        SDL_SetWindowPosition(m_pWindow, rect.left + b.left, rect.top + b.top);
}

// The frame's own size is asked of the X server itself: SDL would take it as given at once, and keep it
// when a window manager refuses, drawing the picture for a window that is not there.
void SdlWindowLayer_t::AskFixedSize()
{
    if (!ResizeX11Window(m_pWindow, m_FixedSize))
        SDL_SetWindowSize(m_pWindow, m_FixedSize.cx, m_FixedSize.cy);
    m_State.AskSize(m_FixedSize, std::chrono::steady_clock::now());
}

// The program placed the frame from the decorations the window manager had named by then (none before
// the window was first shown), and perhaps while the window covered the screen. Whenever the manager
// reports something of the window (its frame, a move, a size, its state), the frame is placed where the
// program's place lies with the decorations the manager names now, until the manager has put it there:
// centred in the work area, the frame's own client size wherever it fits, the largest of its shape that
// does where it does not. Whatever happened meanwhile (a key that ended the intro, a click, the focus)
// counts for nothing: the place follows from the decorations and the area.
void SdlWindowLayer_t::PlaceAnew()
{
    if (!m_pWindow)
        return;
    PlacingView_t view;
    view.windowed = m_State.IsVisible() && !CoversScreen() &&
                    (SDL_GetWindowFlags(m_pWindow) & SDL_WINDOW_SHOWN) != 0;
    // Nothing is placed while the window is not a window: the server is not asked for its frame and
    // work area at every report then.
    if (!view.windowed)
        return;
    view.pointerHeld = m_State.Facts().pointerHeld;
    view.sizeImposed = m_State.IsImposed(m_State.Size());
    view.client = m_State.Facts().rect;
    view.borders = Borders();
    // The work area is the whole screen where the desktop names none.
    view.workArea = GetWorkArea();
    // The frame's decorations as read once: a manager changing them meanwhile sends word of it again.
    if (const std::optional<WindowRect_t> place = m_Placing.Next(view, m_OwnSize, std::chrono::steady_clock::now()))
        AskFramePlace(*place, view.borders);
}

WindowSize_t SdlWindowLayer_t::GetScreenSize() const
{
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0)
        return {};
    const int display = m_pWindow ? std::max(0, SDL_GetWindowDisplayIndex(m_pWindow)) : 0;
    SDL_DisplayMode mode{};
    if (SDL_GetCurrentDisplayMode(display, &mode) != 0)
        return {};
    return {mode.w, mode.h};
}

WindowRect_t SdlWindowLayer_t::GetWorkArea() const
{
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0)
        return {};
    const int display = m_pWindow ? std::max(0, SDL_GetWindowDisplayIndex(m_pWindow)) : 0;
    SDL_Rect area{};
    if (SDL_GetDisplayUsableBounds(display, &area) != 0 || area.w <= 0 || area.h <= 0)
        return WindowLayer_t::GetWorkArea();
    return {area.x, area.y, area.x + area.w, area.y + area.h};
}

int SdlWindowLayer_t::GetRefreshRate() const
{
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0)
        return 0;
    SDL_DisplayMode mode{};
    if (m_pWindow ? SDL_GetWindowDisplayMode(m_pWindow, &mode) != 0
                  : SDL_GetCurrentDisplayMode(0, &mode) != 0)
        return 0;
    return std::max(0, mode.refresh_rate);
}

WindowHandle_t SdlWindowLayer_t::KeyTarget() const
{
    if (IsWindow(m_Focus))
        return m_Focus;
    return m_bViewExists ? kViewWindow : kFrameWindow;
}

WindowHandle_t SdlWindowLayer_t::MouseTarget() const
{
    return m_bPopupShown ? kPopupWindow : kViewWindow;
}

WindowHandle_t SdlWindowLayer_t::GetFocus() const
{
    // A window manager may never hand a new window the focus: until the window has had it once, the
    // program counts as having it.
    if (!m_pWindow || m_State.LostFocus())
        return kNoWindow;
    return KeyTarget();
}

void SdlWindowLayer_t::SetFocus(WindowHandle_t window)
{
    if (IsWindow(window))
        m_Focus = window;
}

void SdlWindowLayer_t::SetCursor(Cursor_e cursor)
{
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0)
        return;
    SDL_Cursor*& slot = cursor == Cursor_e::Hand ? m_pHand : m_pArrow;
    if (!slot)
        slot = SDL_CreateSystemCursor(cursor == Cursor_e::Hand ? SDL_SYSTEM_CURSOR_HAND : SDL_SYSTEM_CURSOR_ARROW);
    if (slot)
        SDL_SetCursor(slot);
}

WindowPoint_t SdlWindowLayer_t::GetCursorPos(WindowHandle_t window) const
{
    // The view and the popup are the same SDL window: the pointer relative to its picture, as the mouse
    // messages give it. The window-relative state follows every motion event; the global one is
    // refreshed on X11 only by some input (a click), and a dialog would see the pointer where it last
    // clicked.
    (void)window;
    if (!m_pWindow)
        return {};
    int x = 0, y = 0;
    SDL_GetMouseState(&x, &y);
    return PicturePoint(Viewport(), {x, y});
}

void SdlWindowLayer_t::SetDesktopFullscreen(bool on)
{
    if (!m_pWindow)
        return;
    // A playing video keeps the window over the whole screen whatever the popup does. SDL changing full
    // screen on a window that the window manager keeps minimised takes the window for shown, and then
    // misses the restore: the change waits until the window is back.
    m_State.AskFullscreen(on || m_bVideoShown, GetScreenSize());
    bool fullscreen = false;
    if (m_State.TakeFullscreen(std::chrono::steady_clock::now(), MinimizeKnown(), fullscreen))
        ApplyFullscreen(fullscreen);
    else
        // Nothing to ask (the program followed the window manager), or not yet: a window that nothing
        // covers the screen with any more takes its place now.
        PlaceAnew();
}

void SdlWindowLayer_t::ApplyFullscreen(bool on)
{
    // A window that is the screen's size already (a manager that took the window over in full screen
    // gives it back at that size when full screen ends) is asked for its own size first: fluxbox takes
    // full screen on it for no change of size and leaves the client where its frame had it, under the
    // title bar and off the bottom of the screen.
    const WindowFacts_t& facts = m_State.Facts();
    if (on && facts.Managed() && m_State.IsVisible() && !facts.fullscreen && m_State.Size() == facts.screen)
        ResizeX11Window(m_pWindow, m_FixedSize);
    // Asked of the window manager directly: SDL keeps a full-screen state of its own beside the
    // manager's, drops a request that its own state says is done, and asks again on its own at a minimise
    // and a restore, which would undo what the manager did meanwhile.
    if (!AskX11Fullscreen(m_pWindow, on))
        SDL_SetWindowFullscreen(m_pWindow, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    if (!on)
        BackInAWindow();
    FollowWindow();
}

void SdlWindowLayer_t::BackInAWindow()
{
    // The frame goes to the program's place again, whatever the manager remembered.
    m_Placing.Again();
    // A window the layer laid over the screen itself goes back where it was.
    if (m_PlacedFrom) {
        PlaceX11Window(m_pWindow, *m_PlacedFrom);
        m_PlacedFrom.reset();
    }
}

// A minimised window gets the player's keys and clicks only where it is on the screen after all: mapped
// again by the X server as its manager died, with nobody to restore it. The key or the click is the
// player's restore then, which the layer carries out itself; it goes no further.
bool SdlWindowLayer_t::RestoreOnInput()
{
    if (!m_pWindow || !m_State.IsMinimized() || !RestoreX11WithoutManager(m_pWindow))
        return false;
    FollowWindow();
    return true;
}

// SDL may know of a minimise before its report reaches the layer.
bool SdlWindowLayer_t::MinimizeKnown() const
{
    return m_pWindow && (SDL_GetWindowFlags(m_pWindow) & SDL_WINDOW_MINIMIZED) != 0;
}

void SdlWindowLayer_t::FollowWindow()
{
    if (!m_pWindow)
        return;
    WindowFacts_t facts = m_State.Facts();
    if (!ReadX11WindowFacts(m_pWindow, facts)) {
        // No X window (another video driver): SDL's word is all there is.
        const Uint32 flags = SDL_GetWindowFlags(m_pWindow);
        int x = 0, y = 0, w = 0, h = 0;
        SDL_GetWindowPosition(m_pWindow, &x, &y);
        SDL_GetWindowSize(m_pWindow, &w, &h);
        facts.mapped = (flags & SDL_WINDOW_SHOWN) != 0;
        facts.hidden = (flags & SDL_WINDOW_MINIMIZED) != 0;
        facts.maximized = (flags & SDL_WINDOW_MAXIMIZED) != 0;
        facts.focus = (flags & SDL_WINDOW_INPUT_FOCUS) ? WindowFocus_e::Ours : WindowFocus_e::Elsewhere;
        facts.rect = {x, y, x + w, y + h};
        facts.pointerHeld = (SDL_GetGlobalMouseState(nullptr, nullptr) &
                             (SDL_BUTTON_LMASK | SDL_BUTTON_MMASK | SDL_BUTTON_RMASK)) != 0;
    }
    facts.screen = GetScreenSize();
    m_State.Observe(facts);
    ActOn(m_State.Update(std::chrono::steady_clock::now()));
}

void SdlWindowLayer_t::ActOn(const WindowState_t::Changes_t& changes)
{
    const WindowSize_t size = m_State.Size();
    if (changes.minimizedLate)
        Queue(kFrameWindow, WM_APP_MINIMIZED_LATE, 0, 0);
    if (changes.minimized)
        Queue(kFrameWindow, WM_SIZE, SIZE_MINIMIZED, 0);
    if (changes.restoreNow)
        SDL_RestoreWindow(m_pWindow);
    if (changes.restored) {
        // Back from a minimise: a restore the program did not ask for is the user's restore command,
        // and either way the frame has its size again.
        if (changes.restoredByUser)
            Queue(kFrameWindow, WM_SYSCOMMAND, SC_RESTORE, 0);
        Queue(kFrameWindow, WM_SIZE, SIZE_RESTORED, MakeLParam(size.cx, size.cy));
    }
    if (changes.minimizeRefused) {
        Log(WindowLog_e::Info, "The window manager did not minimise the window: the game waits in it, paused.");
        Queue(kFrameWindow, WM_APP_MINIMIZE_REFUSED, changes.refusedSwitch ? 1 : 0, 0);
    }
    if (changes.switchEnded)
        Queue(kFrameWindow, WM_APP_SWITCH_ENDED, 0, 0);
    if (changes.fullscreenRefused && m_State.WantsFullscreen()) {
        // Nobody made the window as large as the screen: the layer lays it over the screen itself.
        const WindowSize_t screen = GetScreenSize();
        if (!m_PlacedFrom)
            m_PlacedFrom = m_State.Facts().rect;
        if (PlaceX11Window(m_pWindow, {0, 0, screen.cx, screen.cy}))
            Log(WindowLog_e::Info, "No window manager made the window full screen: the window covers the screen.");
    }
    if (changes.takenAnew) {
        // The new manager keeps the window where it has its own idea of: the frame goes to the program's
        // place at the program's size again, as after full screen, once the window is a window.
        m_Placing.Again();
        // The frame is never maximised: maximised states the manager before left on the window (i3 marks its
        // tiles so) would be carried out by the new one, which is asked to take them off.
        const WindowFacts_t& facts = m_State.Facts();
        if (facts.maximized && !facts.fullscreen && !m_State.WantsFullscreen())
            AskX11Unmaximize(m_pWindow);
    }
    if (changes.fullscreenByManager) {
        if (!m_State.WantsFullscreen())
            BackInAWindow();
        // The program hears the manager's latest word only: a report it has not taken yet goes.
        std::erase_if(m_Pending, [](const WindowMessage_t& m) { return m.message == WM_APP_FULLSCREEN_BY_MANAGER; });
        Queue(kFrameWindow, WM_APP_FULLSCREEN_BY_MANAGER, m_State.WantsFullscreen() ? 1 : 0, 0);
    }
    if (changes.maximizedByManager) {
        // The frame is never maximised: the command goes to the program, which decides what it means. The
        // manager is asked to take its maximise off itself (SDL's restore would also activate the window),
        // and its answer is awaited as for any size the layer asks for.
        m_State.AskSize(m_FixedSize, std::chrono::steady_clock::now());
        if (!AskX11Unmaximize(m_pWindow))
            SDL_RestoreWindow(m_pWindow);
        Queue(kFrameWindow, WM_SYSCOMMAND, SC_MAXIMIZE, 0);
    }
    if (changes.askSizeAgain)
        AskFixedSize();
    if (changes.askFullscreenSize)
        ResizeX11Window(m_pWindow, m_State.Facts().screen);
    if (changes.sizeImposed) {
        // The window manager keeps the window at a size of its own (a tiling manager's tile): the
        // program works with the window it has.
        Queue(kFrameWindow, WM_SIZE, SIZE_RESTORED, MakeLParam(size.cx, size.cy));
        const WindowRect_t vp = Viewport();
        Queue(MouseTarget(), WM_SIZE, SIZE_RESTORED, MakeLParam(vp.Width(), vp.Height()));
    }
}

void SdlWindowLayer_t::PostMessage(WindowHandle_t window, uint32_t message, uintptr_t wParam, intptr_t lParam)
{
    if (!m_bEvents)
        return;
    SDL_Event event{};
    event.type = m_UserEvent;
    event.user.windowID = static_cast<Uint32>(window);
    event.user.code = static_cast<Sint32>(message);
    event.user.data1 = reinterpret_cast<void*>(wParam);
    event.user.data2 = reinterpret_cast<void*>(lParam);
    if (SDL_PushEvent(&event) < 0)
        Log(WindowLog_e::Error, std::string("A message was lost: ") + SDL_GetError());
}

void SdlWindowLayer_t::Queue(WindowHandle_t window, uint32_t message, uintptr_t wParam, intptr_t lParam)
{
    m_Pending.push_back({window, message, wParam, lParam});
}

bool SdlWindowLayer_t::PeekMessage(WindowMessage_t& message, bool remove)
{
    if (m_pWindow && m_State.TakeHide()) {
        SDL_HideWindow(m_pWindow);
        FollowWindow();
    }
    // Back from a minimise, the program has had its say on full screen; what it said while minimised
    // and has not said again is done now.
    bool fullscreen = false;
    if (m_pWindow && m_Pending.empty() &&
        m_State.TakeFullscreen(std::chrono::steady_clock::now(), MinimizeKnown(), fullscreen))
        ApplyFullscreen(fullscreen);
    // While the window manager has a request to answer, the window is looked at on every pass: a request
    // not carried out in time is dropped.
    if (m_pWindow && m_State.IsWaiting())
        FollowWindow();
    if (m_Pending.empty() && m_bEvents) {
        SDL_Event event;
        while (m_Pending.empty() && SDL_PollEvent(&event))
            Translate(event);
    }
    if (m_Pending.empty())
        return false;
    message = m_Pending.front();
    if (remove)
        m_Pending.pop_front();
    return true;
}

void SdlWindowLayer_t::WaitMessage(WindowMessage_t& message)
{
    while (!PeekMessage(message, true)) {
        SDL_Event event;
        if (!m_bEvents || SDL_WaitEvent(&event) == 0) {
            // Without an event queue nothing can ever arrive: end the loop rather than hang.
            message = {kNoWindow, WM_QUIT, 1, 0};
            return;
        }
        Translate(event);
    }
}

void SdlWindowLayer_t::Translate(const SDL_Event& event)
{
    if (event.type == m_UserEvent && m_UserEvent != 0) {
        Queue(static_cast<WindowHandle_t>(event.user.windowID), static_cast<uint32_t>(event.user.code),
              reinterpret_cast<uintptr_t>(event.user.data1), reinterpret_cast<intptr_t>(event.user.data2));
        return;
    }
    switch (event.type) {
    case SDL_QUIT:
        // A quit from the system (the signals that end a session come through EndSignals_t): close the
        // main window as a fatal error does.
        Queue(kFrameWindow, WM_CLOSE, 0, 0);
        break;
    case SDL_WINDOWEVENT:
        TranslateWindowEvent(event);
        break;
    case SDL_SYSWMEVENT:
        if (IsX11WindowStateEvent(event, m_pWindow)) {
            // SDL reports no size it has claimed already, even when the window takes it only now.
            const WindowSize_t before = WindowSize();
            FollowWindow();
            if (WindowSize() != before)
                Repaint();
            PlaceAnew();
        } else if (IsX11FrameExtentsEvent(event, m_pWindow)) {
            PlaceAnew();
        }
        break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        if (event.type == SDL_KEYDOWN)
            m_State.PlayerActed();
        if (event.type == SDL_KEYDOWN && RestoreOnInput()) {
            // The text the key typed, queued right behind it, goes with it.
            SDL_FlushEvent(SDL_TEXTINPUT);
            break;
        }
        TranslateKey(event);
        break;
    case SDL_TEXTINPUT: {
        if (!m_pWindow)
            break;
        // Text typed with Alt held is a system character, as the key that typed it was a system key.
        for (const char c : Utf8ToCp1252(event.text.text))
            Queue(KeyTarget(), m_bAltHeld ? WM_SYSCHAR : WM_CHAR, static_cast<uint8_t>(c), 1);
        break;
    }
    case SDL_MOUSEBUTTONUP:
        // While a button was held the frame's place waited (the player may have been dragging it); the
        // manager may have said its last word meanwhile, with nothing more to come: look again now.
        if (m_Placing.IsOwed()) {
            FollowWindow();
            PlaceAnew();
        }
        TranslateMouse(event);
        break;
    case SDL_MOUSEBUTTONDOWN:
        m_State.PlayerActed();
        if (RestoreOnInput())
            break;
        TranslateMouse(event);
        break;
    case SDL_MOUSEMOTION:
    case SDL_MOUSEWHEEL:
        TranslateMouse(event);
        break;
    case SDL_RENDER_TARGETS_RESET:
    case SDL_RENDER_DEVICE_RESET:
        Repaint();
        break;
    default:
        break;
    }
}

void SdlWindowLayer_t::TranslateWindowEvent(const SDL_Event& event)
{
    if (!m_pWindow || event.window.windowID != SDL_GetWindowID(m_pWindow))
        return;
    // Without X events to follow, SDL's word on a minimise, a maximise or a restore is the window's. Where
    // the focus went is asked of the window system as SDL reports it moved.
    switch (event.window.event) {
    case SDL_WINDOWEVENT_MINIMIZED:
    case SDL_WINDOWEVENT_MAXIMIZED:
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_SHOWN:
    case SDL_WINDOWEVENT_HIDDEN:
    case SDL_WINDOWEVENT_FOCUS_GAINED:
    case SDL_WINDOWEVENT_FOCUS_LOST: FollowWindow(); break;
    default: break;
    }
    switch (event.window.event) {
    case SDL_WINDOWEVENT_EXPOSED:
        Repaint();
        Queue(kFrameWindow, WM_ERASEBKGND, 0, 0);
        Queue(kFrameWindow, WM_PAINT, 0, 0);
        Queue(MouseTarget(), WM_ERASEBKGND, 0, 0);
        Queue(MouseTarget(), WM_PAINT, 0, 0);
        break;
    case SDL_WINDOWEVENT_MOVED:
        Queue(kFrameWindow, WM_MOVE, 0, MakeLParam(event.window.data1, event.window.data2));
        break;
    case SDL_WINDOWEVENT_SIZE_CHANGED: {
        FollowWindow();
        if (m_State.IsMinimized())
            break;
        if (KeepFixedSize(event.window.data1, event.window.data2))
            break;
        Queue(kFrameWindow, WM_SIZE, SIZE_RESTORED, MakeLParam(event.window.data1, event.window.data2));
        const WindowRect_t vp = Viewport();
        Queue(MouseTarget(), WM_SIZE, SIZE_RESTORED, MakeLParam(vp.Width(), vp.Height()));
        break;
    }
    case SDL_WINDOWEVENT_CLOSE:
        Queue(kFrameWindow, WM_SYSCOMMAND, SC_CLOSE, 0);
        break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
        Queue(kFrameWindow, WM_ACTIVATE, WA_ACTIVE, 0);
        Queue(KeyTarget(), WM_SETFOCUS, 0, 0);
        break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
        Queue(KeyTarget(), WM_KILLFOCUS, 0, 0);
        Queue(kFrameWindow, WM_ACTIVATE, WA_INACTIVE, 0);
        break;
    default:
        break;
    }
}

// A frame without a sizing border that the user (or the window manager) gave another size in a window
// is asked back to its own; the size of full screen (the program's, or one the manager began on its own)
// and of a playing video is left alone, and so is a size the window manager keeps whatever it is asked.
// True when the size was asked back: the change is no news for the program yet.
bool SdlWindowLayer_t::KeepFixedSize(int width, int height)
{
    const WindowSize_t size{width, height};
    if (!m_bFixedSize || m_bPopupShown || m_bVideoShown || m_State.WantsFullscreen() || m_State.Facts().fullscreen ||
        m_State.Facts().maximized || m_State.IsImposed(size) || (SDL_GetWindowFlags(m_pWindow) & SDL_WINDOW_FULLSCREEN) != 0)
        return false;
    if (size == m_FixedSize)
        return false;
    AskFixedSize();
    return true;
}

void SdlWindowLayer_t::TranslateKey(const SDL_Event& event)
{
    if (!m_pWindow)
        return;
    const SDL_KeyboardEvent& key = event.key;
    const int vk = VirtualKeyFromSdl(key.keysym.sym, key.keysym.scancode, key.keysym.mod);
    if (vk == 0)
        return;
    const bool down = event.type == SDL_KEYDOWN;
    m_bAltHeld = (key.keysym.mod & KMOD_ALT) != 0;
    if (vk == VK_MENU)
        m_bAltHeld = down;
    const bool system = IsSystemKey(vk, key.keysym.mod);
    const WindowHandle_t target = KeyTarget();
    const intptr_t lParam = KeyLParam(key, down);
    if (down) {
        Queue(target, system ? WM_SYSKEYDOWN : WM_KEYDOWN, static_cast<uintptr_t>(vk), lParam);
        const int ch = system ? 0 : ControlCharacterOfKey(vk);
        if (ch != 0)
            Queue(target, WM_CHAR, static_cast<uintptr_t>(ch), lParam);
    } else {
        Queue(target, system ? WM_SYSKEYUP : WM_KEYUP, static_cast<uintptr_t>(vk), lParam);
    }
}

void SdlWindowLayer_t::TranslateMouse(const SDL_Event& event)
{
    if (!m_pWindow)
        return;
    int x = 0, y = 0;
    Uint32 buttons = 0;
    if (event.type == SDL_MOUSEMOTION) {
        x = event.motion.x;
        y = event.motion.y;
        buttons = event.motion.state;
    } else if (event.type == SDL_MOUSEWHEEL) {
        SDL_GetMouseState(&x, &y);
        buttons = m_MouseButtons;
    } else {
        // The state as it is after this press or release (the queue may already hold later ones).
        x = event.button.x;
        y = event.button.y;
        const Uint32 mask = SDL_BUTTON(event.button.button);
        m_MouseButtons = event.type == SDL_MOUSEBUTTONDOWN ? (m_MouseButtons | mask) : (m_MouseButtons & ~mask);
        buttons = m_MouseButtons;
    }
    const WindowRect_t vp = Viewport();
    const WindowPoint_t at = PicturePoint(vp, {x, y});
    // What lies on the black bars, outside the picture, is nobody's; but a video shows over the whole
    // window, and a press or a turn of the wheel anywhere on it is the player's answer to it.
    const bool onVideo = m_bVideoShown && event.type != SDL_MOUSEMOTION;
    if (!OnPicture(vp, at) && !onVideo)
        return;
    uintptr_t state = 0;
    const std::pair<Uint32, uint32_t> held[] = {{SDL_BUTTON_LMASK, MK_LBUTTON},
                                                {SDL_BUTTON_RMASK, MK_RBUTTON},
                                                {SDL_BUTTON_MMASK, MK_MBUTTON},
                                                {SDL_BUTTON_X1MASK, MK_XBUTTON1},
                                                {SDL_BUTTON_X2MASK, MK_XBUTTON2}};
    for (const auto& [sdl, mk] : held)
        state |= (buttons & sdl) ? mk : 0u;
    uint32_t message = WM_MOUSEMOVE;
    if (event.type == SDL_MOUSEWHEEL) {
        // A turn up or down, else a sideways one (a tilted wheel, buttons 6 and 7 on X).
        const bool sideways = event.wheel.y == 0;
        int notches = sideways ? event.wheel.x : event.wheel.y;
        if (event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED)
            notches = -notches;
        if (notches == 0)
            return;
        message = sideways ? WM_MOUSEHWHEEL : WM_MOUSEWHEEL;
        state |= static_cast<uintptr_t>(static_cast<uint16_t>(notches * WHEEL_DELTA)) << 16;
    } else if (event.type != SDL_MOUSEMOTION) {
        const bool down = event.type == SDL_MOUSEBUTTONDOWN;
        switch (event.button.button) {
        case SDL_BUTTON_LEFT: message = down ? WM_LBUTTONDOWN : WM_LBUTTONUP; break;
        case SDL_BUTTON_RIGHT: message = down ? WM_RBUTTONDOWN : WM_RBUTTONUP; break;
        case SDL_BUTTON_MIDDLE: message = down ? WM_MBUTTONDOWN : WM_MBUTTONUP; break;
        case SDL_BUTTON_X1:
        case SDL_BUTTON_X2:
            message = down ? WM_XBUTTONDOWN : WM_XBUTTONUP;
            state |= uintptr_t{event.button.button == SDL_BUTTON_X1 ? 1u : 2u} << 16;
            break;
        default: return;
        }
    }
    Queue(MouseTarget(), message, state, MakeLParam(at.x, at.y));
}

// Called on the end signals' thread. The box is up from before SDL shows it until SDL is back: the process
// that shows it may not have been made yet, and each one ended makes SDL try the next way to show the box
// (a fork again, or a helper program such as zenity), so its processes are ended until SDL gives up.
void SdlWindowLayer_t::CloseMessageBox()
{
    constexpr auto kPause = std::chrono::milliseconds(10);
    constexpr int kLooks = 500; // 5 s: a box shown in the program's own process cannot be closed
    bool closed = false;
    for (int look = 0; look < kLooks && m_bBoxShown; ++look) {
        closed = EndBoxProcesses() > 0 || closed;
        std::this_thread::sleep_for(kPause);
    }
    if (closed)
        Log(WindowLog_e::Info, "The message box was closed unanswered: the program ends.");
}

int SdlWindowLayer_t::MessageBox(const std::string& text, const std::string& caption, uint32_t flags)
{
    CopyMessageBoxToLog(text, caption, flags);
    // Once an end signal has come, nobody waits for an answer: the box is only logged. The box counts
    // as up before the end is looked at, and the end is marked before the box is, so that one of the two
    // sides always sees the other.
    m_bBoxShown = true;
    if (IsHeadless() || m_bEnding) {
        m_bBoxShown = false;
        return DefaultAnswer(flags);
    }

    std::vector<SDL_MessageBoxButtonData> buttons;
    const bool second = (flags & MB_DEFMASK) == MB_DEFBUTTON2;
    const Uint32 enter = SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT;
    const Uint32 escape = SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT;
    switch (flags & MB_TYPEMASK) {
    case MB_OKCANCEL:
        buttons.push_back({second ? 0u : enter, IDOK, "OK"});
        buttons.push_back({escape | (second ? enter : 0u), IDCANCEL, "Cancel"});
        break;
    case MB_YESNO:
        buttons.push_back({second ? 0u : enter, IDYES, "Yes"});
        buttons.push_back({escape | (second ? enter : 0u), IDNO, "No"});
        break;
    default:
        buttons.push_back({enter | escape, IDOK, "OK"});
        break;
    }
    Uint32 kind = SDL_MESSAGEBOX_INFORMATION;
    const uint32_t icon = flags & MB_ICONMASK;
    if (icon == MB_ICONERROR)
        kind = SDL_MESSAGEBOX_ERROR;
    else if (icon == MB_ICONWARNING)
        kind = SDL_MESSAGEBOX_WARNING;
    const std::string title = Cp1252ToUtf8(caption);
    const std::string message = Cp1252ToUtf8(text);
    SDL_MessageBoxData data{};
    data.flags = kind | SDL_MESSAGEBOX_BUTTONS_LEFT_TO_RIGHT;
    data.window = nullptr; // the boxes have no owner window
    data.title = title.c_str();
    data.message = message.c_str();
    data.numbuttons = static_cast<int>(buttons.size());
    data.buttons = buttons.data();
    int answer = 0;
    int shown = 0;
    {
        // The box's processes go with the program, whatever ends it.
        const BoxProcessesGuard_t guard;
        shown = SDL_ShowMessageBox(&data, &answer);
    }
    m_bBoxShown = false;
    // Closed by an end signal: its default answer, and nothing wrong with the box.
    if (m_bEnding)
        return DefaultAnswer(flags);
    if (shown != 0 || answer <= 0) {
        if (answer <= 0 && SDL_GetError()[0] != '\0')
            Log(WindowLog_e::Warning, std::string("The message box could not be shown: ") + SDL_GetError());
        return DefaultAnswer(flags);
    }
    return answer;
}

bool SdlWindowLayer_t::Upload(const uint32_t* pixels, int width, int height, int pitchBytes)
{
    if (!m_pRenderer || !pixels || width <= 0 || height <= 0)
        return false;
    if (!m_pTexture || width != m_TextureWidth || height != m_TextureHeight) {
        if (m_pTexture)
            SDL_DestroyTexture(m_pTexture);
        m_pTexture = SDL_CreateTexture(m_pRenderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, width, height);
        m_TextureWidth = m_pTexture ? width : 0;
        m_TextureHeight = m_pTexture ? height : 0;
        if (!m_pTexture)
            return false;
    }
    SDL_UpdateTexture(m_pTexture, nullptr, pixels, pitchBytes);
    m_bHasPicture = true;
    return true;
}

void SdlWindowLayer_t::PresentFrame(const uint32_t* pixels, int width, int height, int pitchBytes)
{
    if (!Upload(pixels, width, height, pitchBytes))
        return;
    m_bVideoPicture = false;
    Repaint();
}

void SdlWindowLayer_t::PaintBackground(WindowHandle_t window, const uint32_t* pixels, int width, int height,
                                       int pitchBytes)
{
    if (!IsWindow(window) || !m_pRenderer)
        return;
    if (m_pBackground)
        SDL_DestroyTexture(m_pBackground);
    m_pBackground = nullptr;
    if (pixels && width > 0 && height > 0) {
        m_pBackground = SDL_CreateTexture(m_pRenderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STATIC, width, height);
        if (m_pBackground)
            SDL_UpdateTexture(m_pBackground, nullptr, pixels, pitchBytes);
    }
    Repaint();
}

void SdlWindowLayer_t::ShowVideo(bool show)
{
    if (show == m_bVideoShown)
        return;
    m_bVideoShown = show;
    SetDesktopFullscreen(m_bPopupShown);
    if (!show && m_bVideoPicture) {
        // The video's last picture does not stay behind once its device has closed.
        m_bHasPicture = false;
        m_bVideoPicture = false;
        Repaint();
    }
}

void SdlWindowLayer_t::PresentVideoFrame(const uint32_t* pixels, int width, int height, int pitchBytes)
{
    if (!Upload(pixels, width, height, pitchBytes))
        return;
    m_bVideoPicture = true;
    Repaint();
}

void SdlWindowLayer_t::Repaint()
{
    // Frames of the OpenGL device are swapped in by the device itself: left as they are.
    if (!m_pRenderer || (m_pGl && !m_bHasPicture && !m_pBackground))
        return;
    SDL_SetRenderDrawColor(m_pRenderer, 0, 0, 0, 255);
    SDL_RenderClear(m_pRenderer);
    // The window the display has: SDL's renderer may still be sized for what SDL asked (a full screen
    // nobody gave); what lies beyond the window is cut off by the display.
    const WindowSize_t size = WindowSize();
    const int w = size.cx, h = size.cy;
    if (m_bHasPicture && m_pTexture) {
        const WindowRect_t box = m_bVideoPicture ? FitPictureRect(m_TextureWidth, m_TextureHeight, w, h) : Viewport();
        const SDL_Rect target{box.left, box.top, box.Width(), box.Height()};
        SDL_RenderCopy(m_pRenderer, m_pTexture, nullptr, &target);
    } else if (m_pBackground) {
        const WindowRect_t box = Viewport();
        const SDL_Rect target{box.left, box.top, box.Width(), box.Height()};
        SDL_RenderCopy(m_pRenderer, m_pBackground, nullptr, &target);
    }
    SDL_RenderPresent(m_pRenderer);
}

// Sanitizer builds: the session bus library that SDL's video start-up opens keeps a read buffer to the
// end of the process. It is not ours to free.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libdbus-1.so\n";
}
