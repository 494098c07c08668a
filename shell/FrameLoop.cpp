// The frame loop: the idle step of the message loop renders one frame whenever no message waits.
#include "shell/App.h"
#include "shell/AppForm.h"
#include "shell/AppGlobals.h"

#include "platform/gfx/DeviceContext.h"
#include "platform/gfx/Display.h"
#include "platform/gfx/Surface.h"
#include "render/Timer.h"

#include <cstdlib>
#include <cstring>

namespace {

constexpr uint32_t kToggleFullscreen = 1059;

// The text drawn when the device cannot draw the current texture-stage setup in one pass.
const char* ValidationText(int32_t result)
{
    switch (static_cast<uint32_t>(result)) {
    case 0: return nullptr;
    case 0x88760818u: return "Incompatible texture formats";
    case 0x88760819u: return "Unsupported color op";
    case 0x8876081Au: return "Unsupported color arg";
    case 0x8876081Bu: return "Unsupported alpha op";
    case 0x8876081Cu: return "Unsupported alpha arg";
    case 0x8876081Du: return "Too many texture ops";
    default: return "Using DX5 driver";
    }
}

// A test hook: VELMORA_TEST_EXIT_IN_FRAME=<code> calls exit(code) in the middle of the first frame, as a
// library or an error path might; the tests check that the program then ends with that code and nothing
// more.
void ExitInFrameForTests()
{
    static const char* const code = std::getenv("VELMORA_TEST_EXIT_IN_FRAME");
    if (code && *code)
        std::exit(std::atoi(code));
}

} // namespace

bool CApp::OnIdle(long idleCount)
{
    (void)idleCount;
    WindowLayer_t& layer = GetWindowLayer();
    CAppFrameWnd* frame = m_pMainWnd.get();
    if (!frame || !layer.IsWindow(frame->GetSafeHwnd()))
        return false;
    frame->MediaIdle();

    if (layer.IsIconic(frame->GetSafeHwnd())) {
        // A display switched to 800x600 since start-up asks for full screen, once per stay in a window.
        const WindowSize_t screen = layer.GetScreenSize();
        if (screen != g_StartScreenSize && screen == WindowSize_t{800, 600} && !g_bResolutionPosted) {
            g_bResolutionPosted = 1;
            layer.PostMessage(frame->GetSafeHwnd(), WM_COMMAND, kToggleFullscreen, 0);
            if (m_Sleep)
                m_Sleep(1000);
        }
        return false;
    }

    if (g_pAppForm) {
        const WindowHandle_t popup = g_pAppForm->GetFullscreenWindow();
        const WindowHandle_t focus = layer.GetFocus();
        if (popup != kNoWindow && focus != kNoWindow && focus != popup)
            layer.SetFocus(popup);
    }
    if (g_IntroPlaying || !g_pAppForm)
        return false;
    // One frame per display refresh. The game's clocks run on time, so the pace changes nothing in play.
    m_FramePacer.SetRefreshRate(layer.GetRefreshRate());
    m_FramePacer.WaitForFrame();
    g_pAppForm->RenderFrame();
    return true;
}

int32_t CAppForm::RenderFrame()
{
    if (!m_bReady)
        return 0;
    // Without a device (none made yet, or its creation failed) there is nothing to draw with; one lost
    // by a switch is made again.
    if (!m_pGraphicsDevice || !m_pD3DDevice) {
        RecreateDevice();
        return 0;
    }
    if (!m_bWindowed && gfx::Failed(m_pGraphicsDevice->GetDirectDraw()->TestCooperativeLevel())) {
        WindowLayer_t& layer = GetWindowLayer();
        layer.ShowWindow(kFrameWindow, SW_HIDE);
        GoWindowed();
        layer.ShowWindow(kFrameWindow, SW_SHOW);
        return 0;
    }
    // Time the program did not run (the process stopped, the machine stalled) is not played.
    TimerSkipStalls();
    FrameMove();
    ExitInFrameForTests();
    Render();
    uint32_t passes = 0;
    const int32_t valid = m_pD3DDevice->ValidateDevice(&passes);
    if (const char* text = ValidationText(valid))
        DrawStatusText(0, 0, text);
    if (m_pGraphicsDevice->Present() == gfx::DDERR_SURFACELOST) {
        m_pGraphicsDevice->RestoreAllSurfaces();
        RestoreHook();
    }
    return 0;
}

int32_t CAppForm::DrawStatusText(int x, int y, const char* text)
{
    gfx::Surface_t* back = m_pGraphicsDevice ? m_pGraphicsDevice->GetBackBuffer() : nullptr;
    gfx::DeviceContext_t* dc = nullptr;
    if (!back || !text || gfx::Failed(back->GetDC(&dc)) || !dc)
        return 0;
    dc->SetTextColor(0xFFFF00);
    dc->SetBkMode(gfx::BK_TRANSPARENT);
    dc->TextOut(x, y, text, static_cast<int32_t>(std::strlen(text)));
    back->ReleaseDC(dc);
    return 0;
}

int32_t RestoreHook()
{
    return 0;
}
