#pragma once
// An X server of the test's own: Xvfb with a screen of the given size on a free display, and on it the
// given window manager (openbox, icewm, fluxbox, i3, or none at all: NoManager), both ended with the object. For tests of what the
// program does under window managers other than the one the test run's shared server has, or on
// screens of other sizes.
// Include after gtest: Xlib defines macros (Bool, None) that gtest's names would collide with.
#include "ChildProcess.h"
#include "XWindows.h"

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

enum class WindowManager_e { NoManager, Openbox, Icewm, Fluxbox, I3 };

inline const char* WindowManagerName(WindowManager_e manager)
{
    switch (manager) {
    case WindowManager_e::Openbox: return "openbox";
    case WindowManager_e::Icewm: return "icewm";
    case WindowManager_e::Fluxbox: return "fluxbox";
    case WindowManager_e::I3: return "i3";
    case WindowManager_e::NoManager: break;
    }
    return "no window manager";
}

class PrivateXServer
{
public:
    // Starts the server and the manager; Ready() says whether both came up. width x height is the screen.
    PrivateXServer(WindowManager_e manager, int width = 1024, int height = 768)
        : m_Server("/usr/bin/Xvfb", {"-displayfd", "1", "-screen", "0",
                                     std::to_string(width) + "x" + std::to_string(height) + "x24", "-nolisten",
                                     "tcp"})
    {
        if (!m_Server.Started())
            return;
        // Xvfb writes its display number once it accepts connections. The guards only end a hang: on a
        // loaded machine a server and its manager take their time.
        const std::string number = m_Server.ReadLine(std::chrono::seconds(60));
        if (number.empty())
            return;
        m_Name = ":" + number;
        m_X.reset(XOpenDisplay(m_Name.c_str()));
        if (!m_X)
            return;
        m_bReady = StartManager(manager);
    }

    ~PrivateXServer()
    {
        // The test's connection goes before the server: Xlib would end the test with the server.
        m_X.reset();
        if (m_pManager)
            m_pManager->Signal(SIGTERM);
        m_pManager.reset();
        m_Server.Signal(SIGTERM);
        m_Server.Wait(std::chrono::seconds(10));
        for (const std::filesystem::path& file : {m_Config, m_Overlay})
            if (!file.empty())
                std::filesystem::remove(file);
        if (!m_Runtime.empty()) {
            std::error_code ignored;
            std::filesystem::remove_all(m_Runtime, ignored);
        }
    }

    PrivateXServer(const PrivateXServer&) = delete;
    PrivateXServer& operator=(const PrivateXServer&) = delete;

    bool Ready() const { return m_bReady; }
    // The display's name, e.g. ":7", for DISPLAY.
    const std::string& Name() const { return m_Name; }
    // The test's own connection to the server.
    Display* X() const { return m_X.get(); }

    // Starts the manager now: on a server started with NoManager, a manager that comes after the program,
    // as a session's manager that restarts does; over a running one, its replacement (--replace: the one
    // running gives up the screen and ends). True once it has taken over the screen.
    bool StartManager(WindowManager_e manager)
    {
        const std::string display = "DISPLAY=" + m_Name;
        const Window before = WatchManagersEnd();
        if (m_pManager)
            m_Former.push_back(std::move(m_pManager));
        std::vector<std::string> replace;
        if (before)
            replace.push_back("--replace");
        m_Manager = manager;
        switch (manager) {
        case WindowManager_e::NoManager:
            return true;
        case WindowManager_e::Openbox:
        case WindowManager_e::Icewm:
            // The stacking managers start as they are, with their own defaults.
            m_pManager = std::make_unique<ChildProcess>(std::string("/usr/bin/") + WindowManagerName(manager), replace,
                                                        std::vector<std::string>{display});
            break;
        case WindowManager_e::Fluxbox: {
            // Its defaults but for the wallpaper: its style's picture is set by a helper that, where it
            // fails (as it does on these servers), puts up a message window, which may lie over the game's
            // window and take the clicks meant for it.
            const std::string stem = (std::filesystem::temp_directory_path() /
                                      ("velmora-fluxbox-" + std::to_string(::getpid()) + "-" + m_Name.substr(1)))
                                         .string();
            m_Config = stem + ".init";
            m_Overlay = stem + ".overlay";
            std::ofstream(m_Overlay) << "background: none\n";
            // Remote actions on, for its restart: fluxbox-remote asks for it alike on every version, where
            // SIGHUP restarts fluxbox 1.3.5 and ends 1.3.7.
            std::ofstream(m_Config) << "session.styleFile: /usr/share/fluxbox/styles/Squared_for_Debian\n"
                                    << "session.styleOverlay: " << m_Overlay.string() << "\n"
                                    << "session.screen0.allowRemoteActions: true\n";
            m_pManager = std::make_unique<ChildProcess>(
                "/usr/bin/fluxbox", std::vector<std::string>{"-rc", m_Config.string()}, std::vector<std::string>{display});
            break;
        }
        case WindowManager_e::I3: {
            // A configuration of the least: no bar, no first-start wizard, the manager's defaults otherwise
            // (new windows tiled, focus following the mouse).
            m_Config = std::filesystem::temp_directory_path() /
                       ("velmora-i3-" + std::to_string(::getpid()) + "-" + m_Name.substr(1) + ".conf");
            std::ofstream(m_Config) << "# i3 config file (v4)\nfont pango:DejaVu Sans 8\n";
            // A runtime folder of its own at a short path: i3 puts its sockets there, and under the test's own,
            // deep in a checkout, their paths can pass the 107 bytes a unix socket takes (its restart fails).
            m_Runtime = m_Config.string() + ".run";
            std::filesystem::create_directories(m_Runtime);
            std::filesystem::permissions(m_Runtime, std::filesystem::perms::owner_all);
            m_pManager = std::make_unique<ChildProcess>("/usr/bin/i3", std::vector<std::string>{"-c", m_Config.string()},
                                                        std::vector<std::string>{display, "XDG_RUNTIME_DIR=" + m_Runtime.string()});
            break;
        }
        }
        return m_pManager->Started() && WaitForManager(before);
    }

    // The running manager restarts in place (openbox --restart, i3's restart, fluxbox's Restart action): the
    // same process, which gives up the screen and takes it anew. True once it has.
    bool RestartManager()
    {
        const Window before = WatchManagersEnd();
        if (m_Manager == WindowManager_e::Openbox)
            ChildProcess("/usr/bin/openbox", {"--restart"}, {"DISPLAY=" + m_Name}).Wait(std::chrono::seconds(30));
        else if (m_Manager == WindowManager_e::Fluxbox && m_pManager)
            ChildProcess("/usr/bin/fluxbox-remote", {"Restart"}, {"DISPLAY=" + m_Name}).Wait(std::chrono::seconds(30));
        else if (m_Manager == WindowManager_e::I3)
            // i3-msg may lose its connection as i3 goes: its code says nothing.
            I3Command("restart");
        else
            return false;
        return before && WaitForManager(before);
    }

    // Sends i3 its commands (e.g. "[id=N] fullscreen toggle", several joined by "; "), as i3-msg does; true
    // once i3 has carried them out.
    bool I3Command(const std::string& commands) const
    {
        return ChildProcess("/usr/bin/i3-msg", {commands}, {"DISPLAY=" + m_Name}).Wait(std::chrono::seconds(30)) == 0;
    }

    // The running manager ends on the signal (a crash, a kill): true once its process is gone and the
    // screen has no manager.
    bool EndManager(int signal)
    {
        if (!m_pManager)
            return false;
        m_pManager->Signal(signal);
        m_pManager->Wait(std::chrono::seconds(30));
        m_pManager.reset();
        return ManagerCheckWindow() == 0;
    }

    // Sends the running manager a signal that does not end it (SIGSTOP, SIGCONT: a manager too busy to
    // answer for a while).
    void SignalManager(int signal)
    {
        if (m_pManager)
            m_pManager->Signal(signal);
    }

private:
    // The check window a running manager names on the root, when it names itself; 0: none runs (a name left
    // by a manager that ended is of a window that is gone).
    Window ManagerCheckWindow() const
    {
        Display* x = m_X.get();
        const Atom check = XInternAtom(x, "_NET_SUPPORTING_WM_CHECK", False);
        const auto named = [x, check](Window on) -> Window {
            Atom type = 0;
            int format = 0;
            unsigned long count = 0, after = 0;
            unsigned char* data = nullptr;
            Window found = 0;
            if (XGetWindowProperty(x, on, check, 0, 1, False, XA_WINDOW, &type, &format, &count, &after, &data) ==
                    Success &&
                data && format == 32 && count == 1)
                found = *reinterpret_cast<const Window*>(data);
            if (data)
                XFree(data);
            return found;
        };
        // The window named may be gone: no error of the test's.
        XSync(x, False);
        const XErrorHandler previous = XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
        const Window window = named(DefaultRootWindow(x));
        const bool namesItself = window && named(window) == window;
        XSync(x, False);
        XSetErrorHandler(previous);
        return namesItself ? window : 0;
    }

    // The running manager's check window, whose end the test hears of (a manager that restarts may make
    // its new one with the same name); 0 where none runs.
    Window WatchManagersEnd()
    {
        const Window running = ManagerCheckWindow();
        if (running) {
            XSelectInput(m_X.get(), running, StructureNotifyMask);
            XSync(m_X.get(), False);
        }
        return running;
    }

    // A manager that has taken over the screen names a check window on the root, once the one running
    // before (if any) has ended.
    bool WaitForManager(Window before)
    {
        Display* x = m_X.get();
        bool ended = before == 0;
        const auto guard = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (std::chrono::steady_clock::now() < guard) {
            XEvent event;
            ended = ended || XCheckTypedWindowEvent(x, before, DestroyNotify, &event);
            if (ended && ManagerCheckWindow())
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(25));
        }
        return false;
    }

    ChildProcess m_Server;
    std::string m_Name;
    DisplayPtr m_X;
    std::unique_ptr<ChildProcess> m_pManager;
    WindowManager_e m_Manager = WindowManager_e::NoManager;
    // Managers replaced by a later one, which end on their own.
    std::vector<std::unique_ptr<ChildProcess>> m_Former;
    std::filesystem::path m_Config;
    std::filesystem::path m_Overlay;
    std::filesystem::path m_Runtime;
    bool m_bReady = false;
};
