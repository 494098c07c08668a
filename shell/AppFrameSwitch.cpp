// The frame's part in the switch between the window and full screen: minimising pauses the game and its
// sounds, restoring resumes them and goes back to full screen when the program wants it, the maximise
// command is the toggle, the close command in full screen is the game's quit, and full screen begun or
// ended by the window manager is the program's mode.
#include "shell/AppForm.h"
#include "shell/AppFrameWnd.h"
#include "shell/AppGlobals.h"
#include "shell/FullscreenSwitch.h"
#include "game/GameOptions.h"
#include "game/ScreenState.h"
#include "screens/OControls.h"

#include <utility>

namespace {

constexpr int kQuitCommand = 6;

} // namespace

void CAppFrameWnd::OnSize(uint32_t type, int cx, int cy)
{
    WindowLayer_t& layer = GetWindowLayer();
    CAppForm* view = m_pView.get();
    const WindowHandle_t popup = view ? view->GetFullscreenWindow() : kNoWindow;
    const auto focusPopup = [&layer, popup] {
        if (popup != kNoWindow)
            layer.SetFocus(popup);
    };

    if (type == SIZE_MINIMIZED || type == SIZE_MAXHIDE) {
        // However many of these arrive, the game and the sounds are paused once.
        if (!g_bMinimizePaused && view) {
            view->Pause(true);
            g_bMinimizePaused = 1;
            view->GetSound().PauseGroup(kAllSoundGroups);
        }
        Default(WM_SIZE, type, MakeLParam(cx, cy));
        if (popup != kNoWindow)
            layer.ShowWindow(popup, SW_HIDE);
        // A minimised program has lost full screen, as one that lost the focus has; the frame loop does
        // not look while the frame is minimised, so the fall-back to the window happens here, and the
        // next restore comes back to full screen.
        if (view && !view->IsWindowed())
            view->GoWindowed();
        return;
    }

    if (g_bMinimizePaused) {
        // The first size message after a minimise: it resumes what a held minimise paused too.
        g_bSoundsHeld = 0;
        if (view) {
            view->Pause(false);
            g_bMinimizePaused = 0;
            view->GetSound().ResumeGroup(kAllSoundGroups);
        }
        if (g_FullscreenActive && (!view || view->GetFullscreenWindow() == kNoWindow))
            layer.SendMessage(GetSafeHwnd(), WM_COMMAND, kToggleFullscreenCommand, 0);
        Default(WM_SIZE, type, MakeLParam(cx, cy));
        if (view && view->GetFullscreenWindow() != kNoWindow)
            layer.SetFocus(view->GetFullscreenWindow());
        return;
    }

    // The frame is never maximised: maximising asks for full screen.
    if (type == SIZE_MAXIMIZED)
        layer.PostMessage(GetSafeHwnd(), WM_COMMAND, kToggleFullscreenCommand, 0);
    else
        Default(WM_SIZE, type, MakeLParam(cx, cy));
    focusPopup();
}

// The window manager did not minimise the frame (a tiling one, or none at all): the program stays on the
// screen in whatever window it has, as still as a minimised one would be. A game in play is put in its
// pause, as P does, and every sound waits for the player's next key or click. Left full screen for
// that minimise, the program is in a window now: full screen is off, for the options and the next start.
// A switch to another program is the player's however the manager answers it (it may minimise later, or
// the player come back first): full screen stays the mode, which the way back returns to.
void CAppFrameWnd::OnMinimizeRefused(bool switchAway)
{
    CAppForm* view = m_pView.get();
    if (!view || GetWindowLayer().IsIconic(GetSafeHwnd()))
        return;
    if (g_FullscreenActive && view->IsWindowed() && !switchAway) {
        g_FullscreenActive = 0;
        g_FullScreen = 0;
        m_bFullscreenLeftForRefusal = true;
        view->SaveOptions();
    }
    if (view->GetState() == Playing)
        view->SetState(Paused);
    if (!g_bSoundsHeld && !g_bMinimizePaused) {
        view->GetSound().PauseGroup(kAllSoundGroups);
        g_bSoundsHeld = 1;
    }
}

// A minimise counted refused landed after all: it was the one asked, late. The full screen its refusal
// took away is the mode again, which the restore goes back to.
void CAppFrameWnd::OnMinimizedLate()
{
    CAppForm* view = m_pView.get();
    if (!view || !std::exchange(m_bFullscreenLeftForRefusal, false) || g_FullscreenActive || !view->IsWindowed())
        return;
    g_FullscreenActive = 1;
    g_FullScreen = 1;
    view->SaveOptions();
}

// The player came back from a switch away before the manager minimised the window: the switch is over,
// and full screen, still the mode, comes back.
void CAppFrameWnd::OnSwitchEnded()
{
    WindowLayer_t& layer = GetWindowLayer();
    CAppForm* view = m_pView.get();
    if (!view || layer.IsIconic(GetSafeHwnd()) || !g_FullscreenActive || !view->IsWindowed())
        return;
    layer.SendMessage(GetSafeHwnd(), WM_COMMAND, kToggleFullscreenCommand, 0);
    if (view->GetFullscreenWindow() != kNoWindow)
        layer.SetFocus(view->GetFullscreenWindow());
}

// Full screen is what the window manager says: one it began (its full-screen key, a tiling manager's
// command) is the program's full screen, which Esc and the options leave as usual; one it ended leaves
// the program in a window, placed as after any full screen, and not minimised. Either way the options
// show the mode, and the profile keeps it for the next start. The intro's full screen is the video's,
// not the player's choice: the options are read only as it ends.
void CAppFrameWnd::OnManagerFullscreen(bool on)
{
    CAppForm* view = m_pView.get();
    if (!view || g_IntroPlaying || GetWindowLayer().IsIconic(GetSafeHwnd()))
        return;
    if (on == !view->IsWindowed())
        return;
    m_bFullscreenLeftForRefusal = false;
    g_FullscreenActive = on ? 1 : 0;
    g_FullScreen = on ? 1 : 0;
    if (on) {
        view->GoFullscreen();
        view->SaveOptions();
    } else {
        // The switch to the window saves the options itself.
        view->GoWindowed();
    }
    // Options open meanwhile show the mode the game is in now, and their OK keeps it.
    if (g_pOptions && g_pOptions->m_bVisible)
        g_pOptions->m_Options[COControls::RowFullScreen] = on ? 1 : 0;
}

void CAppFrameWnd::OnMove(int x, int y)
{
    Default(WM_MOVE, 0, MakeLParam(x, y));
    if (g_pAppForm)
        g_pAppForm->UpdateDevicePosition(x, y);
}

void CAppFrameWnd::OnSysCommand(uint32_t command, intptr_t lParam)
{
    WindowLayer_t& layer = GetWindowLayer();
    switch (command & 0xFFF0u) {
    case SC_MAXIMIZE:
        // Never maximised: in a window the command goes full screen; while minimised it does nothing.
        if (!layer.IsIconic(GetSafeHwnd()))
            layer.PostMessage(GetSafeHwnd(), WM_COMMAND, kToggleFullscreenCommand, 0);
        return;
    case SC_RESTORE:
        // Restoring a program that wants full screen goes full screen.
        if (g_FullscreenActive)
            layer.SendMessage(GetSafeHwnd(), WM_COMMAND, kToggleFullscreenCommand, 0);
        Default(WM_SYSCOMMAND, command, lParam);
        if (m_pView && m_pView->GetFullscreenWindow() != kNoWindow)
            layer.SetFocus(m_pView->GetFullscreenWindow());
        return;
    case SC_CLOSE:
        if (m_pView) {
            if (!m_pView->IsWindowed()) {
                // In full screen the close button is the game's quit command, which may ask first.
                m_pView->OnCommand(kQuitCommand);
                return;
            }
            m_pView->GetSound().Shutdown();
        }
        Default(WM_SYSCOMMAND, command, lParam);
        return;
    default:
        Default(WM_SYSCOMMAND, command, lParam);
        return;
    }
}
