#include "platform/window/DisplayLoss.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_syswm.h>
#include <X11/Xlib.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <poll.h>
#include <set>
#include <tuple>
#include <unistd.h>

namespace {

std::mutex g_ReportLock;
WindowLogger_t g_Report;
// The program's own window while it may only go by another program's doing; 0 when none is watched.
std::atomic<unsigned long> g_Window{0};
// The first error code of the GLX extension, -1 without it: its "bad drawable" names a window gone
// under the OpenGL context.
std::atomic<int> g_GlxFirstError{-1};
constexpr int kGlxBadDrawable = 2;
// The socket of the window's connection, -1 when none is watched.
std::atomic<int> g_ConnectionFd{-1};
// An X server that ends destroys windows first: a compositor's server takes the program's window along
// with its window manager's frame, and drops the connection about a tenth of a second later (measured).
// So long the connection is given to go before a window gone is taken for another program's doing.
constexpr std::chrono::milliseconds kServerEndWait{500};
// The kinds of refused requests reported so far (error code, request code, minor code).
std::mutex g_ToldLock;
std::set<std::tuple<int, int, int>> g_Told;

void Report(WindowLog_e level, const std::string& text)
{
    WindowLogger_t report;
    {
        const std::lock_guard<std::mutex> lock(g_ReportLock);
        report = g_Report;
    }
    if (report)
        report(level, text);
}

// The first caller reports and ends the process; any other (Xlib calls its handlers on whichever thread
// met the fault) waits for that end.
[[noreturn]] void EndAtOnce(const char* text)
{
    static std::atomic<bool> ending{false};
    if (!ending.exchange(true)) {
        const std::string line = std::string("! ") + text + "\n";
        (void)!::write(STDERR_FILENO, line.data(), line.size());
        Report(WindowLog_e::Error, text);
        ::_exit(kDisplayLostExitCode);
    }
    for (;;)
        ::pause();
}

// Whether the server hangs up the connection within the wait. The socket is only looked at, not read:
// Xlib reads it, and may hold its lock meanwhile.
bool ServerHangsUp()
{
    const int fd = g_ConnectionFd.load();
    if (fd < 0)
        return false;
    const auto end = std::chrono::steady_clock::now() + kServerEndWait;
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
        pollfd watch{fd, POLLRDHUP, 0};
        const int ready = ::poll(&watch, 1, static_cast<int>(std::max<long long>(left.count(), 0)));
        if (ready > 0)
            return (watch.revents & (POLLRDHUP | POLLHUP | POLLERR)) != 0;
        if (ready == 0 || errno != EINTR)
            return false;
    }
}

// The program's window is gone: by another program's doing, or as part of the server's own end.
[[noreturn]] void EndForTheWindow()
{
    EndAtOnce(ServerHangsUp() ? kDisplayLostText : kWindowDestroyedText);
}

// Xlib calls this on any thread whose request finds the connection gone; returning would let Xlib call
// exit(), which runs the static destructors on a dead display.
int OnConnectionLost(Display*)
{
    EndAtOnce(kDisplayLostText);
}

bool SaysTheWindowIsGone(const XErrorEvent& error)
{
    const unsigned long window = g_Window.load();
    if (window == 0 || error.resourceid != window)
        return false;
    const int glx = g_GlxFirstError.load();
    return error.error_code == BadWindow || error.error_code == BadDrawable ||
           (glx >= 0 && error.error_code == glx + kGlxBadDrawable);
}

// Xlib calls this for every request the server refused, with the connection locked: it may make no
// request itself. Xlib's own handler would print the error and call exit() in the middle of a frame.
int OnRequestRefused(Display* display, XErrorEvent* error)
{
    if (SaysTheWindowIsGone(*error))
        EndForTheWindow();
    // Each kind once: a refusal repeated every frame would fill the log.
    {
        const std::lock_guard<std::mutex> lock(g_ToldLock);
        if (!g_Told.emplace(error->error_code, error->request_code, error->minor_code).second)
            return 0;
    }
    char name[160] = {};
    XGetErrorText(display, error->error_code, name, sizeof name);
    char line[320];
    std::snprintf(line, sizeof line,
                  "The display refused a request (%s; request %d.%d, resource 0x%lx); the program goes on, "
                  "and further refusals of this kind are not logged.",
                  name, error->request_code, error->minor_code, error->resourceid);
    Report(WindowLog_e::Warning, line);
    return 0;
}

// A window destroyed while the program makes no request to it (minimised, between pictures) is seen in
// its destroy event. Called by SDL on the thread that reads the events.
int OnEvent(void*, SDL_Event* event)
{
    if (event->type != SDL_SYSWMEVENT || !event->syswm.msg || event->syswm.msg->subsystem != SDL_SYSWM_X11)
        return 0;
    const XEvent& x = event->syswm.msg->msg.x11.event;
    const unsigned long window = g_Window.load();
    if (x.type == DestroyNotify && window != 0 && x.xdestroywindow.window == window)
        EndForTheWindow();
    return 0;
}

} // namespace

void WatchDisplayConnection(SDL_Window* window, WindowLogger_t report)
{
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11)
        return;
    {
        const std::lock_guard<std::mutex> lock(g_ReportLock);
        g_Report = std::move(report);
    }
    int opcode = 0, firstEvent = 0, firstError = 0;
    if (XQueryExtension(info.info.x11.display, "GLX", &opcode, &firstEvent, &firstError))
        g_GlxFirstError = firstError;
    g_Window = info.info.x11.window;
    g_ConnectionFd = ConnectionNumber(info.info.x11.display);
    // Process-wide in Xlib: they cover the GL context's requests on the same connection too.
    XSetIOErrorHandler(OnConnectionLost);
    XSetErrorHandler(OnRequestRefused);
    SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
    SDL_DelEventWatch(OnEvent, nullptr);
    SDL_AddEventWatch(OnEvent, nullptr);
    // A request written to a connection the server has closed would otherwise kill the process with
    // SIGPIPE before Xlib saw the loss; ignored, the write fails and the loss is handled as above.
    struct sigaction current{};
    if (::sigaction(SIGPIPE, nullptr, &current) == 0 && current.sa_handler == SIG_DFL)
        ::signal(SIGPIPE, SIG_IGN);
}

void StopWatchingWindow()
{
    g_Window = 0;
}

void StopReportingDisplayLoss()
{
    StopWatchingWindow();
    const std::lock_guard<std::mutex> lock(g_ReportLock);
    g_Report = nullptr;
}
