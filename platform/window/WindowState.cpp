#include "platform/window/WindowState.h"

#include <utility>

namespace {

bool Overdue(const std::optional<WindowState_t::Time_t>& asked, WindowState_t::Time_t now)
{
    return asked && now - *asked >= WindowState_t::kAnswerTime;
}

} // namespace

void WindowState_t::AskShow()
{
    m_bHidePending = false;
    if (!m_bShown) {
        m_bShown = true;
        m_bSeenMapped = m_Facts.mapped;
    }
}

void WindowState_t::AskHide()
{
    // A minimised window stays as the window manager keeps it until it is restored: hiding it would be
    // taken for a restore by some managers and lose the minimise.
    m_bHidePending = !m_bMinimized;
    m_bShown = false;
}

bool WindowState_t::TakeHide()
{
    if (!m_bHidePending)
        return false;
    m_bHidePending = false;
    m_bSeenMapped = false;
    return true;
}

void WindowState_t::AskMinimize(Time_t now)
{
    AskShow();
    m_bRestoreAfterMinimize = false;
    m_bRefusedMinimize = false;
    if (!m_bMinimized) {
        m_MinimizeAsked = now;
        m_bSwitchAway = LostFocus();
    }
}

WindowState_t::Restore_e WindowState_t::AskRestore(Time_t now, bool minimizeKnown)
{
    AskShow();
    m_bRefusedMinimize = false;
    if (m_bMinimized || minimizeKnown) {
        m_RestoreAsked = now;
        return Restore_e::Now;
    }
    if (m_MinimizeAsked) {
        m_bRestoreAfterMinimize = true;
        return Restore_e::AfterMinimize;
    }
    return Restore_e::Show;
}

void WindowState_t::AskFullscreen(bool on, WindowSize_t screen)
{
    // Asked for the mode it is in (or is still to be given), the window is left as it is: a request would
    // undo whatever the manager did meanwhile.
    if (on == m_bFullscreen)
        return;
    m_bRefusedMinimize = false;
    m_bFullscreen = on;
    m_bFullscreenChange = true;
    m_FullscreenSize = screen;
    ModeChanged();
}

void WindowState_t::ModeChanged()
{
    m_SizeAsked.reset();
    m_bSizeAskedInDrag = false;
    m_Imposed.reset();
    m_FullscreenAsked.reset();
    m_FullscreenAnswer.reset();
}

bool WindowState_t::TakeFullscreen(Time_t now, bool minimizeKnown, bool& on)
{
    if (!m_bFullscreenChange || m_bMinimized || minimizeKnown)
        return false;
    m_bFullscreenChange = false;
    on = m_bFullscreen;
    if (on)
        m_FullscreenAsked = now;
    m_FullscreenAnswer = now;
    m_bManagerFullscreen = m_Facts.fullscreen;
    return true;
}

void WindowState_t::AskSize(WindowSize_t size, Time_t now)
{
    // Asked again while the answer is awaited, the answer is still compared with the window it began from.
    if (!m_SizeAsked) {
        m_SizeWhenAsked = Size();
        m_bSizeAskedAgain = false;
    }
    m_AskedSize = size;
    m_SizeAsked = now;
}

bool WindowState_t::IsImposed(WindowSize_t size) const
{
    return m_Imposed && *m_Imposed == size;
}

void WindowState_t::PlayerActed()
{
    m_bRefusedMinimize = false;
}

void WindowState_t::Observe(const WindowFacts_t& facts)
{
    // A manager that starts, restarts, is replaced or dies moves the focus as it goes: the focus had under
    // the one before says nothing of a switch under this one.
    if (facts.manager != m_Facts.manager)
        m_bHadFocus = false;
    if (facts.frame != 0 && facts.frame != m_Facts.frame) {
        m_bTakenAnew = true;
        m_Imposed.reset();
    }
    m_Facts = facts;
    if (m_bShown && facts.mapped)
        m_bSeenMapped = true;
    if (facts.focus == WindowFocus_e::Ours)
        m_bHadFocus = true;
}

// The window manager's word for a minimised window: iconic, hidden, or taken off the screen while the
// program has it shown (a hide of the program's own is no minimise).
bool WindowState_t::WindowSaysMinimized() const
{
    return m_Facts.iconic || m_Facts.hidden || (m_bShown && m_bSeenMapped && !m_Facts.mapped);
}

// The manager's word on full screen is the program's mode, at whatever pace it changes: each change is
// taken as it is seen, and the program asks nothing that could undo a later one. Only a window on the
// screen says anything of full screen (a minimised one may lose the state on its way down), and only with
// a window manager (without one, the property holds what the program wrote there); a change the program
// still has to make is not asked yet.
void WindowState_t::FollowManagersFullscreen(Time_t now, Changes_t& changes)
{
    if (!m_Facts.Managed() || !IsVisible()) {
        // No answer comes without a manager. Off the screen the manager's word is not taken: back on it,
        // a window that is not what the program's mode says has been changed by the manager. While the
        // answer to a request is awaited, the word before it stays: the program's own hide on its way to a
        // minimise is no reason to take a full screen the manager has not ended yet (a busy one) for one it
        // began.
        if (!m_Facts.Managed() || Overdue(m_FullscreenAnswer, now))
            m_FullscreenAnswer.reset();
        if (!m_FullscreenAnswer)
            m_bManagerFullscreen = m_bFullscreen;
        return;
    }
    if (m_bFullscreenChange)
        return;
    const bool word = m_Facts.fullscreen;
    if (m_FullscreenAnswer) {
        // Once the manager has done what was asked, a change from there is its own.
        if (word == m_bFullscreen)
            m_bManagerFullscreen = word;
        if (!Overdue(m_FullscreenAnswer, now))
            return;
        // Not done in time, it was refused (a manager without full screen: the layer covers the screen
        // itself then); done, and changed by the manager since, it is the manager's change.
        m_FullscreenAnswer.reset();
    }
    if (word == m_bManagerFullscreen)
        return;
    m_bManagerFullscreen = word;
    if (word == m_bFullscreen)
        return;
    m_bFullscreen = word;
    ModeChanged();
    changes.fullscreenByManager = true;
}

// A maximise is the window manager putting its maximised states on a window it had shown without them.
// States a window comes back with (shown, restored, out of full screen) are no maximise: sway marks its
// tiles maximised, keeps the marks through full screen, and leaves them when its own full-screen key
// ends it; only the program's own request takes them off.
void WindowState_t::FollowManagersMaximize(Changes_t& changes)
{
    const bool window =
        m_Facts.Managed() && IsVisible() && !m_Facts.fullscreen && !m_bFullscreen && !m_bFullscreenChange;
    if (!window) {
        m_ManagerMaximized.reset();
        return;
    }
    if (m_Facts.maximized && m_ManagerMaximized == false)
        changes.maximizedByManager = true;
    m_ManagerMaximized = m_Facts.maximized;
}

void WindowState_t::AskSizeAgain(Time_t now, Changes_t& changes)
{
    m_SizeAsked = now;
    m_SizeWhenAsked = Size();
    m_bSizeAskedAgain = true;
    changes.askSizeAgain = true;
}

// A full-screen window is the screen's size: sway answers a request that came while a change of its own
// was on its way with the window as it was before, and says nothing when the change lands, so a window
// can be left at its tile's size in full screen after quick toggles. Once the manager has left the window
// so through the answer time, it is asked for the screen's size; it answers with the window as it keeps
// it now, and what it keeps then is its own (a manager whose full screen is smaller).
void WindowState_t::CheckFullscreenSize(Time_t now, Changes_t& changes)
{
    const WindowSize_t screen = m_Facts.screen;
    const bool wrong = m_bFullscreen && m_Facts.Managed() && m_Facts.fullscreen && IsVisible() && !m_FullscreenAnswer &&
                       screen.cx > 0 && screen.cy > 0 && Size() != screen;
    if (!wrong) {
        m_FullscreenSizeCheck.reset();
        return;
    }
    if (!m_FullscreenSizeCheck || !(m_FullscreenSizeCheck->rect == m_Facts.rect)) {
        // The manager is still laying the window out, or answered: watched again from here.
        m_FullscreenSizeCheck = FullscreenSizeCheck_t{FullscreenSizeCheck_t::Watched, m_Facts.rect, now};
        return;
    }
    FullscreenSizeCheck_t& check = *m_FullscreenSizeCheck;
    if (check.step == FullscreenSizeCheck_t::Kept || !Overdue(check.since, now))
        return;
    if (check.step == FullscreenSizeCheck_t::Watched) {
        check.step = FullscreenSizeCheck_t::Asked;
        check.since = now;
        changes.askFullscreenSize = true;
    } else {
        check.step = FullscreenSizeCheck_t::Kept;
    }
}

WindowState_t::Changes_t WindowState_t::Update(Time_t now)
{
    Changes_t changes;
    changes.takenAnew = std::exchange(m_bTakenAnew, false);
    const bool minimized = WindowSaysMinimized();
    if (minimized != m_bMinimized) {
        m_bMinimized = minimized;
        m_SizeAsked.reset();
        if (minimized) {
            changes.minimized = true;
            changes.minimizedLate = std::exchange(m_bRefusedMinimize, false);
            m_bSwitchAway = false;
            m_MinimizeAsked.reset();
            changes.restoreNow = m_bRestoreAfterMinimize;
            if (m_bRestoreAfterMinimize)
                m_RestoreAsked = now;
            m_bRestoreAfterMinimize = false;
        } else {
            changes.restored = true;
            changes.restoredByUser = !m_RestoreAsked;
            m_RestoreAsked.reset();
            m_bHadFocus = m_Facts.focus == WindowFocus_e::Ours;
        }
    }
    if (m_bSwitchAway && !m_bMinimized && m_Facts.focus == WindowFocus_e::Ours) {
        // Back before any minimise landed (the manager slow to carry it out, or refusing it): the switch
        // is over, and so is the wait for its minimise.
        m_bSwitchAway = false;
        m_MinimizeAsked.reset();
        m_bRestoreAfterMinimize = false;
        m_bRefusedMinimize = false;
        changes.switchEnded = true;
    }
    if (Overdue(m_MinimizeAsked, now)) {
        // Still on the screen: the window manager does not minimise (or not this window), or not yet. The
        // window goes on as it is, and a restore held back for the minimise has nothing left to do; a
        // minimise that lands later is still the one asked for, unless the player used the window since.
        m_MinimizeAsked.reset();
        m_bRestoreAfterMinimize = false;
        m_bRefusedMinimize = true;
        changes.minimizeRefused = true;
        changes.refusedSwitch = m_bSwitchAway;
    }
    // A restore the window manager never carried out: its coming back later is the user's doing.
    if (Overdue(m_RestoreAsked, now))
        m_RestoreAsked.reset();
    if (m_FullscreenAsked && !m_bMinimized) {
        const WindowRect_t screen{0, 0, m_FullscreenSize.cx, m_FullscreenSize.cy};
        if (m_Facts.rect == screen) {
            m_FullscreenAsked.reset();
        } else if (!m_Facts.Managed() || Overdue(m_FullscreenAsked, now)) {
            m_FullscreenAsked.reset();
            changes.fullscreenRefused = true;
        }
    } else if (m_bFullscreen && !m_bFullscreenChange && !m_Facts.Managed() && IsVisible() && m_Facts.screen.cx > 0 &&
               m_Facts.screen.cy > 0 && !(m_Facts.rect == WindowRect_t{0, 0, m_Facts.screen.cx, m_Facts.screen.cy})) {
        // The manager that had the window full screen ended (killed, or on its way to a restart), and left
        // it at another size: nobody carries full screen out now but the layer.
        changes.fullscreenRefused = true;
    }
    FollowManagersFullscreen(now, changes);
    FollowManagersMaximize(changes);
    CheckFullscreenSize(now, changes);
    if (m_SizeAsked) {
        if (Size() == m_AskedSize) {
            m_SizeAsked.reset();
            m_Imposed.reset();
            m_bSizeAskedInDrag = false;
        } else if (m_Facts.pointerHeld) {
            // A manager that sizes the frame under the player's drag (a stacking one among them) lets no
            // request through until the button is up: no answer yet, the request is made again then.
            m_bSizeAskedInDrag = true;
        } else if (m_bSizeAskedInDrag) {
            m_bSizeAskedInDrag = false;
            AskSizeAgain(now, changes);
        } else if (Overdue(m_SizeAsked, now) && (Size() != m_SizeWhenAsked || !m_bSizeAskedAgain)) {
            // The manager changed the window meanwhile but not to the size asked, or left it as it was to a
            // first request: it may have been laying the window out on its own. sway answers a request that
            // comes while its own change (the end of full screen) is on its way with the window's place
            // before that change, which may be the place the request began from, and says nothing when the
            // change lands: what it keeps is known only from a request it answers once it is done, and a
            // request made half a second on is one.
            AskSizeAgain(now, changes);
        } else if (Overdue(m_SizeAsked, now)) {
            m_SizeAsked.reset();
            if (!m_bFullscreen && !m_bMinimized) {
                m_Imposed = Size();
                changes.sizeImposed = true;
            }
        }
    }
    return changes;
}
