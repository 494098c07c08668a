#include "shell/AppFrameWnd.h"

#include "game/Settings.h"
#include "shell/AppDoc.h"
#include "shell/AppForm.h"
#include "shell/AppGlobals.h"
#include "shell/ShellLog.h"

namespace {

constexpr uintptr_t kPowerSuspend = 4;

} // namespace

CAppFrameWnd::CAppFrameWnd() : m_pPlayer(CreateFramePlayer()) {}

CAppFrameWnd::~CAppFrameWnd()
{
    // A frame whose window still exists (start-up stopped half-way) takes it down first.
    WindowLayer_t& layer = GetWindowLayer();
    if (!m_bDestroyed && layer.IsWindow(GetSafeHwnd()))
        layer.DestroyWindow(GetSafeHwnd());
    layer.SetWindowProc(GetSafeHwnd(), {});
    layer.SetWindowProc(kViewWindow, {});
}

bool CAppFrameWnd::LoadFrame(std::unique_ptr<CAppDoc> document, const ViewFactory_t& createView)
{
    m_pDocument = std::move(document);
    FrameCreate_t create;
    create.title = ""; // no caption until the application sets one
    if (!PreCreateWindow(create))
        return false;
    WindowLayer_t& layer = GetWindowLayer();
    if (!layer.CreateFrame(create)) {
        ShellLogError("The window cannot be opened: " + layer.LastError());
        return false;
    }
    layer.SetWindowProc(GetSafeHwnd(), [this](WindowHandle_t, uint32_t m, uintptr_t w, intptr_t l) {
        return WindowProc(m, w, l);
    });
    return OnCreateClient(createView);
}

void CAppFrameWnd::InitialUpdateFrame()
{
    if (m_pView)
        m_pView->OnInitialUpdate();
    // The view's initial update may already have closed the program after a fatal error.
    if (!m_bDestroyed)
        GetWindowLayer().ShowWindow(GetSafeHwnd(), SW_SHOW);
}

bool CAppFrameWnd::PreCreateWindow(FrameCreate_t& create)
{
    // A fixed-size captioned frame: no sizing border.
    create.style = WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX;
    create.clientWidth = 800;
    create.clientHeight = 600;
    return true;
}

bool CAppFrameWnd::OnCreateClient(const ViewFactory_t& createView)
{
    // The frame has no menu: the window has none to empty.
    m_pView = createView ? createView() : std::make_unique<CAppForm>();
    if (!m_pView)
        return false;
    m_pView->SetParentFrame(this);
    // The view's own procedure until the game's replaces it: the framework's default handling, and
    // any key ends the intro.
    GetWindowLayer().SetWindowProc(kViewWindow, [this](WindowHandle_t h, uint32_t m, uintptr_t w, intptr_t l) {
        if (EndIntroOnKey(m))
            return intptr_t{1};
        return GetWindowLayer().DefWindowProc(h, m, w, l);
    });
    return true;
}

intptr_t CAppFrameWnd::WindowProc(uint32_t message, uintptr_t wParam, intptr_t lParam)
{
    switch (message) {
    case WM_SYSCOMMAND:
        OnSysCommand(static_cast<uint32_t>(wParam), lParam);
        return 0;
    case WM_SIZE:
        OnSize(static_cast<uint32_t>(wParam), LoWord(lParam), HiWord(lParam));
        return 0;
    case WM_MOVE:
        OnMove(static_cast<int16_t>(LoWord(lParam)), static_cast<int16_t>(HiWord(lParam)));
        return 0;
    case WM_PAINT:
        OnPaint();
        return 0;
    case WM_ERASEBKGND:
        return OnEraseBkgnd() ? 1 : 0;
    case MM_MCINOTIFY:
        return OnMciNotify(wParam, lParam);
    case WM_APP_VIDEO_FRAME:
        OnVideoFrame(wParam);
        return 0;
    case WM_POWERBROADCAST:
        return OnPowerBroadcast(wParam, lParam);
    case WM_DISPLAYCHANGE:
        return 1;
    case WM_CLOSE:
        OnClose();
        return 0;
    case WM_DESTROY:
        OnDestroy();
        return 0;
    case WM_NCDESTROY:
        OnNcDestroy();
        return 0;
    case WM_COMMAND:
        // Commands go on to the view.
        if (m_pView && m_pView->OnCmdMsg(static_cast<unsigned>(LoWord(static_cast<intptr_t>(wParam)))))
            return 0;
        return Default(message, wParam, lParam);
    case WM_APP_INSTANCE_REQUEST:
        OnInstanceRequest();
        return 0;
    case WM_APP_MINIMIZE_REFUSED:
        OnMinimizeRefused(wParam != 0);
        return 0;
    case WM_APP_MINIMIZED_LATE:
        OnMinimizedLate();
        return 0;
    case WM_APP_SWITCH_ENDED:
        OnSwitchEnded();
        return 0;
    case WM_APP_FULLSCREEN_BY_MANAGER:
        OnManagerFullscreen(wParam != 0);
        return 0;
    default:
        return Default(message, wParam, lParam);
    }
}

intptr_t CAppFrameWnd::Default(uint32_t message, uintptr_t wParam, intptr_t lParam)
{
    return GetWindowLayer().DefWindowProc(GetSafeHwnd(), message, wParam, lParam);
}

void CAppFrameWnd::OnPaint()
{
    // Everything visible is drawn by the frame loop.
}

bool CAppFrameWnd::OnEraseBkgnd()
{
    return true;
}

intptr_t CAppFrameWnd::OnPowerBroadcast(uintptr_t event, intptr_t data)
{
    (void)data;
    if (event == kPowerSuspend && m_pPlayer)
        m_pPlayer->Pause();
    return 1;
}

void CAppFrameWnd::OnClose()
{
    WindowLayer_t& layer = GetWindowLayer();
    // Whatever ends the program (the close button, Alt+F4, an end signal, the game's quit, a fatal
    // error), what the player earned and chose is kept first: the score being named, then the options
    // in effect with the journey position. Nothing waits on the player now: a save that fails is only
    // logged. While the intro plays the options have not been read yet; the profile keeps its own.
    SetSettingsSaveFailureHandler(nullptr);
    if (m_pView) {
        m_pView->OnSessionEnd();
        if (!g_IntroPlaying)
            m_pView->SaveOptions();
    }
    // The framework handles the view's last messages again.
    if (g_pAppForm && g_pfnOldViewProc)
        layer.SetWindowProc(kViewWindow, g_pfnOldViewProc);
    // The framework's close: hide the windows, destroy the frame, close the (never modified) document.
    layer.ShowWindow(GetSafeHwnd(), SW_HIDE);
    layer.DestroyWindow(GetSafeHwnd());
    m_pDocument.reset();
}

void CAppFrameWnd::OnDestroy()
{
    if (m_pPlayer && m_pPlayer->IsDeviceOpen())
        m_pPlayer->Stop();
}

void CAppFrameWnd::OnNcDestroy()
{
    // The view went with its window; the frame object goes when the loop has ended.
    m_pView.reset();
    m_bDestroyed = true;
    GetWindowLayer().PostQuitMessage(0);
}

void CAppFrameWnd::OnInstanceRequest()
{
    // The program comes to the front: a minimised one comes back, to full screen when it was minimised
    // from there (the restore goes back to it), as a window when it was minimised as a window.
    GetWindowLayer().ShowWindow(GetSafeHwnd(), SW_RESTORE);
}
