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
    }

    PrivateXServer(const PrivateXServer&) = delete;
    PrivateXServer& operator=(const PrivateXServer&) = delete;

    bool Ready() const { return m_bReady; }
    // The display's name, e.g. ":7", for DISPLAY.
    const std::string& Name() const { return m_Name; }
    // The test's own connection to the server.
    Display* X() const { return m_X.get(); }

    // Starts the manager now: on a server started with NoManager, a manager that comes after the program,
    // as a session's manager that restarts does. True once it has taken over the screen.
    bool StartManager(WindowManager_e manager)
    {
        const std::string display = "DISPLAY=" + m_Name;
        switch (manager) {
        case WindowManager_e::NoManager:
            return true;
        case WindowManager_e::Openbox:
        case WindowManager_e::Icewm:
            // The stacking managers start as they are, with their own defaults.
            m_pManager = std::make_unique<ChildProcess>(std::string("/usr/bin/") + WindowManagerName(manager),
                                                        std::vector<std::string>{}, std::vector<std::string>{display});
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
            std::ofstream(m_Config) << "session.styleFile: /usr/share/fluxbox/styles/Squared_for_Debian\n"
                                    << "session.styleOverlay: " << m_Overlay.string() << "\n";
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
            m_pManager = std::make_unique<ChildProcess>("/usr/bin/i3", std::vector<std::string>{"-c", m_Config.string()},
                                                        std::vector<std::string>{display});
            break;
        }
        }
        return m_pManager->Started() && WaitForManager();
    }

private:
    // A manager that has taken over the screen names its check window on the root.
    bool WaitForManager()
    {
        Display* x = m_X.get();
        const Atom check = XInternAtom(x, "_NET_SUPPORTING_WM_CHECK", False);
        const auto guard = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (std::chrono::steady_clock::now() < guard) {
            Atom type = 0;
            int format = 0;
            unsigned long count = 0, after = 0;
            unsigned char* data = nullptr;
            const bool found = XGetWindowProperty(x, DefaultRootWindow(x), check, 0, 1, False, XA_WINDOW, &type,
                                                  &format, &count, &after, &data) == Success &&
                               data && count == 1;
            if (data)
                XFree(data);
            if (found)
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(25));
        }
        return false;
    }

    ChildProcess m_Server;
    std::string m_Name;
    DisplayPtr m_X;
    std::unique_ptr<ChildProcess> m_pManager;
    std::filesystem::path m_Config;
    std::filesystem::path m_Overlay;
    bool m_bReady = false;
};
