#pragma once
// The frame window's state, in two parts kept apart: what the window is, as the window manager reports
// it (mapped, iconic, hidden, full screen, where it lies and how large it is, the focus), and what the
// program asked of it and is still waiting for (a minimise, a restore, full screen, a size), each with
// the time it was asked. Every question the program asks (minimised, visible, the size) is answered
// from the first part. A request the window manager has not carried out within kAnswerTime is dropped:
// the window stays as it is, and the program is told so. Plain C++: the window layer feeds it what the
// window system reports and acts on the changes it returns.
#include "platform/window/WindowLayer.h"

#include <chrono>
#include <optional>

// Where the keyboard's focus is, as the window system has it.
enum class WindowFocus_e
{
    Nowhere,   // on no X client's window: none, the root, a window of the manager's own
    Ours,      // on the program's window
    Elsewhere, // on another client's window
};

// What the window manager reports of the window.
struct WindowFacts_t
{
    // The window manager running on the screen, as the window system names it; 0: none. Another name is
    // another manager: one that started, restarted or replaced the last.
    unsigned long manager = 1;
    bool Managed() const { return manager != 0; }
    // The X server is a Wayland compositor's (Xwayland): its window manager is the compositor itself, which
    // neither restarts nor is replaced while the server lives, and a focus on no X client's window is on
    // one of its Wayland programs.
    bool waylandCompositor = false;
    bool mapped = false;     // the window is mapped
    bool iconic = false;     // its WM_STATE is Iconic
    bool hidden = false;     // its _NET_WM_STATE holds _NET_WM_STATE_HIDDEN
    bool fullscreen = false; // its _NET_WM_STATE holds _NET_WM_STATE_FULLSCREEN
    bool maximized = false;  // it holds both _NET_WM_STATE_MAXIMIZED_VERT and _HORZ
    // The frame a window manager put the window into; 0: none (no manager, or one that frames nothing). A
    // new frame is a manager taking the window anew: one that started, restarted or replaced another.
    unsigned long frame = 0;
    WindowRect_t rect;       // the client area on the screen
    WindowSize_t screen;     // the size of the screen the window is on, which full screen covers
    bool pointerHeld = false; // a mouse button is down: the player may be dragging the frame
    WindowFocus_e focus = WindowFocus_e::Nowhere;
    bool operator==(const WindowFacts_t&) const = default;
};

class WindowState_t
{
public:
    using Time_t = std::chrono::steady_clock::time_point;
    // How long a window manager has to carry out a request before it counts as refused.
    static constexpr std::chrono::milliseconds kAnswerTime{500};

    // What the window state did since the last Update, for the program to hear of.
    struct Changes_t
    {
        bool minimized = false;         // the window was minimised
        bool restored = false;          // it came back from a minimise...
        bool restoredByUser = false;    // ...and not through a restore the program asked for
        bool restoreNow = false;        // a restore held back until a minimise landed is due now
        bool minimizeRefused = false;   // a minimise was not carried out in time: the window stays...
        bool refusedSwitch = false;     // ...and it was asked for a switch away (see SwitchingAway)
        // A minimise counted refused landed after all, before the player used the window: it is the one the
        // program asked for, late, not the player's own.
        bool minimizedLate = false;
        // The player came back to the window (the focus on it again) from a switch away before any minimise
        // landed: the switch is over, and the minimise asked for it is no longer wanted.
        bool switchEnded = false;
        bool fullscreenRefused = false; // full screen was not carried out, or nobody carries it out any more: the layer covers the screen itself
        bool sizeImposed = false;       // the window manager keeps a size other than the one asked for
        bool askSizeAgain = false;      // a size asked for while the player dragged the frame: ask it again
        // The window manager began or ended full screen on its own (its full-screen key, a tiling
        // manager's command), not in answer to the program: that is the program's mode now, with no
        // request of its own (WantsFullscreen and Facts().fullscreen say which).
        bool fullscreenByManager = false;
        // The window manager maximised the window in a window (its maximise button, a double click on the
        // caption): the player's maximise command.
        bool maximizedByManager = false;
        // Full screen by the manager's word in a window of another size, which the manager has kept through
        // the answer time: ask it for the screen's size, once (Facts().screen).
        bool askFullscreenSize = false;
        // A window manager put the window into a new frame: it took the window anew, at the size and place
        // the one before left (a tiling manager's tile), which the program's are again. A size the one
        // before imposed says nothing of this one.
        bool takenAnew = false;
        bool operator==(const Changes_t&) const = default;
    };

    enum class Restore_e
    {
        Now,           // minimised: restore it now
        AfterMinimize, // a minimise is on its way: the restore follows once it has landed
        Show,          // not minimised: a plain show
    };

    // The program's requests.
    void AskShow();
    void AskHide();
    // True once for a hide that nothing has asked otherwise since: the layer carries it out now.
    bool TakeHide();
    void AskMinimize(Time_t now);
    // minimizeKnown: the window system already knows of a minimise whose report has not arrived yet.
    Restore_e AskRestore(Time_t now, bool minimizeKnown);
    // Full screen on or off; with on, screen is the size the window must take. A minimised window
    // changes once it is back. The mode the program is in already (the manager's own, followed) asks
    // nothing.
    void AskFullscreen(bool on, WindowSize_t screen);
    // True once for a full-screen change still to be made, when the window is not minimised (nor known
    // to be on its way there); on says which. The window manager's answer is awaited from now, for
    // kAnswerTime at most.
    bool TakeFullscreen(Time_t now, bool minimizeKnown, bool& on);
    // A size the layer asked for in a window (a fixed-size frame keeping its size). A size the manager
    // keeps through the answer time of a request made again once it had answered is imposed; one it moves
    // the window to meanwhile is no answer yet: the size is asked again (askSizeAgain) until the manager
    // leaves the window as it is or gives the size.
    void AskSize(WindowSize_t size, Time_t now);
    // A size the window manager gave the window is taken without a fight when it is one it imposed.
    bool IsImposed(WindowSize_t size) const;

    // The player pressed a key or a mouse button in the window: a minimise counted refused that lands from
    // now on is no longer the program's.
    void PlayerActed();

    // The window manager's word.
    void Observe(const WindowFacts_t& facts);

    // Compares the window with what was asked, drops what is overdue and says what changed.
    Changes_t Update(Time_t now);

    bool IsMinimized() const { return m_bMinimized; }
    // Shown by the program, mapped and not minimised.
    bool IsVisible() const { return m_bShown && m_Facts.mapped && !m_bMinimized; }
    WindowSize_t Size() const { return {m_Facts.rect.Width(), m_Facts.rect.Height()}; }
    const WindowFacts_t& Facts() const { return m_Facts; }
    bool IsShown() const { return m_bShown; }
    bool IsMinimizePending() const { return m_MinimizeAsked.has_value(); }
    // A switch away is under way: a minimise was asked while the focus was on another program, and neither
    // has a minimise landed since nor has the focus come back. A manager may carry the minimise out later
    // than it is awaited (a busy machine, a compositor), and the player may come back sooner: either way
    // the switch is the player's, and a refusal of its minimise says nothing of the player's mode.
    bool SwitchingAway() const { return m_bSwitchAway; }
    // A request waits for the window manager's answer, or the player's way back from a switch.
    bool IsWaiting() const
    {
        return m_MinimizeAsked || m_bSwitchAway || m_RestoreAsked || m_FullscreenAsked || m_FullscreenAnswer || m_SizeAsked ||
               (m_FullscreenSizeCheck && m_FullscreenSizeCheck->step != FullscreenSizeCheck_t::Kept);
    }
    // The program's mode is full screen: asked by the program (kept through a minimise, carried out once
    // the window is back), or begun by the window manager on its own.
    bool WantsFullscreen() const { return m_bFullscreen; }
    // The player switched to another window: the focus the window had since it was last restored, under
    // the window manager running now, is on another client's window, an X one or, under a Wayland
    // compositor, a Wayland one (X names no window then). Until the window has had it once, it counts as
    // having it: a manager may never hand a new window the focus, and the focus a window lost on its way
    // down says nothing of the window that came back. On X a focus that went to no client is no switch, nor
    // one that moved as a manager started, restarted, was replaced or died.
    bool LostFocus() const
    {
        return m_bHadFocus && (m_Facts.focus == WindowFocus_e::Elsewhere ||
                               (m_Facts.focus == WindowFocus_e::Nowhere && m_Facts.waylandCompositor));
    }

private:
    bool WindowSaysMinimized() const;
    void FollowManagersFullscreen(Time_t now, Changes_t& changes);
    void FollowManagersMaximize(Changes_t& changes);
    void CheckFullscreenSize(Time_t now, Changes_t& changes);
    void AskSizeAgain(Time_t now, Changes_t& changes);
    // Full screen changes what the window is: sizes asked for in a window mean nothing in full screen, nor
    // the other way round, and full screen is no longer awaited.
    void ModeChanged();

    WindowFacts_t m_Facts;
    bool m_bMinimized = false;
    bool m_bShown = false;
    bool m_bSeenMapped = false; // mapped since the program last showed it
    bool m_bHadFocus = false;
    bool m_bTakenAnew = false; // put into a new frame since the last Update

    bool m_bHidePending = false;
    std::optional<Time_t> m_MinimizeAsked;
    bool m_bSwitchAway = false;
    bool m_bRefusedMinimize = false; // counted refused; a landing from now on is late, until the player acts
    std::optional<Time_t> m_RestoreAsked;
    bool m_bRestoreAfterMinimize = false;
    bool m_bFullscreen = false;
    bool m_bFullscreenChange = false;
    // The manager's full screen (its _NET_WM_STATE) as last taken, on the screen. A change of it is the
    // manager's own doing, which the program follows, unless it answers the program's request: what the
    // manager reports within kAnswerTime of that request is its answer, however it goes meanwhile.
    bool m_bManagerFullscreen = false;
    std::optional<Time_t> m_FullscreenAnswer;
    // The manager's maximised states as last seen on the window in a window; none while the window is not
    // one (hidden, minimised, full screen), so that the states it comes back with count for nothing.
    std::optional<bool> m_ManagerMaximized;
    // A full-screen window that is not the screen's size: watched until the manager has left it so through
    // the answer time, then the manager is asked for the screen's size, and what it keeps then is kept.
    struct FullscreenSizeCheck_t
    {
        enum { Watched, Asked, Kept } step = Watched;
        WindowRect_t rect; // the window as last seen
        Time_t since;      // when it was first seen so, or asked
    };
    std::optional<FullscreenSizeCheck_t> m_FullscreenSizeCheck;
    WindowSize_t m_FullscreenSize;
    std::optional<Time_t> m_FullscreenAsked;
    WindowSize_t m_AskedSize;
    std::optional<Time_t> m_SizeAsked;
    WindowSize_t m_SizeWhenAsked; // the window's size when the manager's answer began to be awaited
    bool m_bSizeAskedInDrag = false;
    bool m_bSizeAskedAgain = false; // the size awaited was asked again once the manager had answered a request
    std::optional<WindowSize_t> m_Imposed;
};
