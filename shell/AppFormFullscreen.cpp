// The view's switch between the window and full screen. Full screen is the popup, a state of the
// program's one window in which it covers the screen; the device is made again for whichever of the
// view and the popup the program renders into.
#include "game/GameOptions.h"
#include "shell/AppForm.h"
#include "shell/AppGlobals.h"
#include "shell/FullscreenSwitch.h"
#include "shell/MouseInput.h"
#include "shell/WindowProc.h"

#include <chrono>
#include <thread>

int g_bMinimizePaused = 0;
int g_bSoundsHeld = 0;
std::function<void(unsigned)> g_SwitchSleep = [](unsigned ms) {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
};

namespace {

// Makes the popup when there is none; the game's window procedure serves it as it serves the view.
void MakePopup(CAppForm& form)
{
    WindowLayer_t& layer = GetWindowLayer();
    if (form.m_hwndFullscreen != kNoWindow || !layer.CreatePopup())
        return;
    form.m_hwndFullscreen = kPopupWindow;
    layer.SetWindowProc(kPopupWindow, WindowProc);
}

} // namespace

void CAppForm::OnToggleFullscreen()
{
    if (m_bWindowed)
        GoFullscreen();
    else
        GoWindowed();
}

void CAppForm::CreateFullscreenWindow()
{
    MakePopup(*this);
    if (m_hwndFullscreen != kNoWindow)
        GetWindowLayer().ShowWindow(m_hwndFullscreen, SW_SHOW);
}

int32_t CAppForm::GoFullscreen()
{
    g_bResolutionPosted = 0;
    if (!m_bWindowed)
        return 0;
    m_bWindowed = 0;
    CreateFullscreenWindow();
    WindowLayer_t& layer = GetWindowLayer();
    const gfx::Result_t r = Reset3D();
    if (gfx::Failed(r)) {
        g_SwitchSleep(kFullscreenRetryPauseMs);
        // Back to the window, not minimised: a restore would only try again, fail again and minimise
        // again, for ever.
        g_FullscreenActive = 0;
        layer.ShowWindow(kFrameWindow, SW_HIDE);
        GoWindowed();
        layer.ShowWindow(kFrameWindow, SW_SHOW);
    } else {
        g_FullscreenActive = 1;
        g_FullScreen = 1;
    }
    layer.SetCursor(Cursor_e::Arrow);
    g_LastCursorId = kArrowCursorId;
    return r;
}

void CAppForm::GoWindowed()
{
    if (m_bWindowed)
        return;
    m_bWindowed = 1;
    // The game stays paused until the next frame is drawn.
    if (!g_ResumePending) {
        g_ResumePending = 1;
        Pause(true);
    }
    SaveOptions();
    // The popup goes first, so that the window has its own size again when the device is made for it.
    WindowLayer_t& layer = GetWindowLayer();
    if (m_hwndFullscreen != kNoWindow) {
        layer.DestroyWindow(m_hwndFullscreen);
        m_hwndFullscreen = kNoWindow;
    }
    // A failure leaves the view without a device: the frame loop draws nothing and tries again.
    m_nDeviceRetries = 0;
    Reset3D();
    if (g_FullscreenActive)
        layer.ShowWindow(kFrameWindow, SW_MINIMIZE);
}

void CAppForm::QuitFromGame()
{
    g_FullscreenActive = 0;
    // The program is about to close: no device is made for the window. The close keeps the options, as
    // every end of the program does.
    m_bWindowed = 1;
    GetWindowLayer().PostMessage(kFrameWindow, WM_CLOSE, 0, 0);
}

// The graphics device presents into the window wherever it lies: a move needs nothing of it.
void CAppForm::UpdateDevicePosition(int x, int y)
{
    (void)x;
    (void)y;
}

// Back from full screen, the window manager may give the window its own size only after the device was
// made for the size it still had: the device follows when the size arrives.
void CAppForm::UpdateDeviceSize(int width, int height)
{
    if (!m_bWindowed || !m_pGraphicsDevice || !m_pD3DDevice || width <= 0 || height <= 0)
        return;
    if (m_pGraphicsDevice->GetWidth() == static_cast<uint32_t>(width) &&
        m_pGraphicsDevice->GetHeight() == static_cast<uint32_t>(height))
        return;
    // A failure leaves the view without a device: the frame loop tries again.
    m_nDeviceRetries = 0;
    Reset3D();
}

void CAppForm::RecreateDevice()
{
    if (!m_pGraphicsDevice || m_pD3DDevice)
        return;
    const gfx::Result_t r = Reset3D();
    if (!gfx::Failed(r)) {
        m_nDeviceRetries = 0;
        return;
    }
    if (++m_nDeviceRetries < kDeviceRetryLimit) {
        g_SwitchSleep(kDeviceRetryPauseMs);
        return;
    }
    m_bReady = 0;
    ShowErrorBox(r, 1);
    GetWindowLayer().PostMessage(kFrameWindow, WM_CLOSE, 0, 0);
}
