#include "platform/window/DisplayLoss.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_syswm.h>
#include <X11/Xlib.h>

#include <atomic>
#include <csignal>
#include <cstring>
#include <mutex>
#include <unistd.h>

namespace {

std::mutex g_ReportLock;
std::function<void(const std::string&)> g_Report;

// Xlib calls this on any thread whose request finds the connection gone; returning would let Xlib call
// exit(), which runs the static destructors on a dead display. The first caller reports and ends the
// process; any other waits for that end.
int OnConnectionLost(Display*)
{
    static std::atomic<bool> ending{false};
    if (!ending.exchange(true)) {
        const std::string line = std::string("! ") + kDisplayLostText + "\n";
        (void)!::write(STDERR_FILENO, line.data(), line.size());
        std::function<void(const std::string&)> report;
        {
            const std::lock_guard<std::mutex> lock(g_ReportLock);
            report = g_Report;
        }
        if (report)
            report(kDisplayLostText);
        ::_exit(kDisplayLostExitCode);
    }
    for (;;)
        ::pause();
}

} // namespace

void WatchDisplayConnection(SDL_Window* window, std::function<void(const std::string&)> report)
{
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11)
        return;
    {
        const std::lock_guard<std::mutex> lock(g_ReportLock);
        g_Report = std::move(report);
    }
    // Process-wide in Xlib: it covers the GL context's requests on the same connection too.
    XSetIOErrorHandler(OnConnectionLost);
    // A request written to a connection the server has closed would otherwise kill the process with
    // SIGPIPE before Xlib saw the loss; ignored, the write fails and the loss is handled as above.
    struct sigaction current{};
    if (::sigaction(SIGPIPE, nullptr, &current) == 0 && current.sa_handler == SIG_DFL)
        ::signal(SIGPIPE, SIG_IGN);
}

void StopReportingDisplayLoss()
{
    const std::lock_guard<std::mutex> lock(g_ReportLock);
    g_Report = nullptr;
}
