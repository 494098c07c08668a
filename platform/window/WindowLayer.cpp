/*
 * Holds the behaviour every back end shares: procedure lookup with DefWindowProc as fallback,
 * default close and system-command handling that sends back to the frame, the destruction order,
 * the message loop over the back end's PeekMessage and WaitMessage, message box logging, and the
 * choice between an installed layer and the SDL one.
 */
#include "platform/window/WindowLayer.h"

#include "platform/window/SdlWindowLayer.h"
#include "platform/window/TextCodePage.h"
#include "platform/window/VirtualKeys.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

WindowLayer_t::WindowLayer_t() = default;
WindowLayer_t::~WindowLayer_t() = default;

WindowRect_t WindowLayer_t::GetWorkArea() const
{
    const WindowSize_t screen = GetScreenSize();
    return {0, 0, screen.cx, screen.cy};
}

void WindowLayer_t::PostQuitMessage(int exitCode)
{
    // The exit code rides in wParam; RunMessageLoop returns it when it takes this message from the
    // queue.
    PostMessage(kNoWindow, WM_QUIT, static_cast<uintptr_t>(exitCode), 0);
}

intptr_t WindowLayer_t::SendMessage(WindowHandle_t window, uint32_t message, uintptr_t wParam, intptr_t lParam)
{
    const auto it = m_Procs.find(window);
    if (it != m_Procs.end() && it->second) {
        // A copy: the procedure may replace itself while it runs.
        const WindowProc_t proc = it->second;
        return proc(window, message, wParam, lParam);
    }
    return DefWindowProc(window, message, wParam, lParam);
}

intptr_t WindowLayer_t::DefWindowProc(WindowHandle_t window, uint32_t message, uintptr_t wParam, intptr_t lParam)
{
    (void)lParam;
    switch (message) {
    case WM_CLOSE:
        DestroyWindow(window);
        return 0;
    case WM_SYSCOMMAND:
        switch (wParam & 0xFFF0u) {
        case SC_CLOSE:
            SendMessage(kFrameWindow, WM_CLOSE, 0, 0);
            break;
        case SC_MINIMIZE:
            ShowWindow(kFrameWindow, SW_MINIMIZE);
            break;
        case SC_RESTORE:
            ShowWindow(kFrameWindow, SW_RESTORE);
            break;
        default:
            break; // the frame is never maximised
        }
        return 0;
    case WM_SYSKEYDOWN:
        // Alt+F4 closes, as the system menu would.
        if (wParam == static_cast<uintptr_t>(VK_F4) && (lParam & (intptr_t{1} << 29)) != 0)
            SendMessage(kFrameWindow, WM_SYSCOMMAND, SC_CLOSE, 0);
        return 0;
    case WM_ERASEBKGND:
        return 1;
    default:
        return 0;
    }
}

void WindowLayer_t::SendDestroyMessages(WindowHandle_t window)
{
    if (window != kFrameWindow) {
        SendMessage(window, WM_DESTROY, 0, 0);
        SendMessage(window, WM_NCDESTROY, 0, 0);
        return;
    }
    // Read once before any message is sent, so the WM_NCDESTROY steps go to the same windows as
    // the WM_DESTROY steps even if a procedure changes which windows exist.
    const bool view = IsWindow(kViewWindow);
    const bool popup = IsWindow(kPopupWindow);
    SendMessage(kFrameWindow, WM_DESTROY, 0, 0);
    if (view)
        SendMessage(kViewWindow, WM_DESTROY, 0, 0);
    if (popup) {
        SendMessage(kPopupWindow, WM_DESTROY, 0, 0);
        SendMessage(kPopupWindow, WM_NCDESTROY, 0, 0);
    }
    if (view)
        SendMessage(kViewWindow, WM_NCDESTROY, 0, 0);
    SendMessage(kFrameWindow, WM_NCDESTROY, 0, 0);
}

WindowProc_t WindowLayer_t::SetWindowProc(WindowHandle_t window, WindowProc_t proc)
{
    // operator[] adds an entry when the handle has none, so the returned procedure is then empty;
    // an empty procedure makes SendMessage fall back to DefWindowProc.
    WindowProc_t old = std::move(m_Procs[window]);
    m_Procs[window] = std::move(proc);
    return old;
}

void WindowLayer_t::DispatchMessage(const WindowMessage_t& message)
{
    // WM_QUIT is never handed to a procedure, and messages for a window that is gone are dropped.
    if (message.message == WM_QUIT || !IsWindow(message.window))
        return;
    SendMessage(message.window, message.message, message.wParam, message.lParam);
}

int WindowLayer_t::RunMessageLoop(const IdleProc_t& idle)
{
    bool idling = true;
    long idleCount = 0;
    WindowMessage_t message;
    for (;;) {
        // An empty idle step or a false answer stops idling until a message is handled. Example: a
        // step answering true, true, false is called with 0, 1 and 2.
        while (idling && !PeekMessage(message, false)) {
            if (!idle || !idle(idleCount++))
                idling = false;
        }
        // Handles messages until a peek finds the queue empty; each one turns idling back on and
        // restarts its count at 0.
        do {
            WaitMessage(message);
            if (message.message == WM_QUIT)
                return static_cast<int>(message.wParam);
            DispatchMessage(message);
            idling = true;
            idleCount = 0;
        } while (PeekMessage(message, false));
    }
}

void WindowLayer_t::SetLogger(WindowLogger_t logger)
{
    m_Logger = std::move(logger);
}

void WindowLayer_t::Log(WindowLog_e level, const std::string& text) const
{
    if (m_Logger)
        m_Logger(level, text);
}

void WindowLayer_t::CopyMessageBoxToLog(const std::string& text, const std::string& caption, uint32_t flags) const
{
    // Only the icon bits decide the level: MB_ICONERROR logs an error, any other icon or none a
    // warning.
    const bool error = (flags & MB_ICONMASK) == MB_ICONERROR;
    std::string line = caption + ": " + text;
    // Newlines become spaces so each box is one line on stderr and in the log.
    for (char& c : line) {
        if (c == '\n')
            c = ' ';
    }
    std::fprintf(stderr, "%s\n", Cp1252ToUtf8(line).c_str());
    Log(error ? WindowLog_e::Error : WindowLog_e::Warning, line);
}

bool WindowLayer_t::IsHeadless()
{
    const char* headless = std::getenv("VELMORA_HEADLESS");
    return headless != nullptr && std::strcmp(headless, "1") == 0;
}

int WindowLayer_t::DefaultAnswer(uint32_t flags)
{
    // Example: MB_YESNO|MB_DEFBUTTON2 answers IDNO; any type other than OK/Cancel and Yes/No
    // answers IDOK whatever its default button.
    const bool second = (flags & MB_DEFMASK) == MB_DEFBUTTON2;
    switch (flags & MB_TYPEMASK) {
    case MB_OKCANCEL: return second ? IDCANCEL : IDOK;
    case MB_YESNO: return second ? IDNO : IDYES;
    default: return IDOK;
    }
}

namespace {

WindowLayer_t* g_pInstalledLayer = nullptr;

WindowLayer_t& SdlLayer()
{
    static std::unique_ptr<WindowLayer_t> layer = std::make_unique<SdlWindowLayer_t>();
    return *layer;
}

} // namespace

WindowLayer_t& GetWindowLayer()
{
    return g_pInstalledLayer != nullptr ? *g_pInstalledLayer : SdlLayer();
}

WindowLayer_t* SetWindowLayer(WindowLayer_t* layer)
{
    WindowLayer_t* previous = g_pInstalledLayer;
    g_pInstalledLayer = layer;
    return previous;
}
