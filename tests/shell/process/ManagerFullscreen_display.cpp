// Full screen is what the window manager says. Begun by the manager (its full-screen key, wmctrl -b
// add,fullscreen) with the game in a window, it is the game's full screen: the profile says FullScreen=1,
// and the close keeps it. Ended by the manager with the game in full screen, the game is in a window, its
// own 800x600, and the profile says FullScreen=0. So it is at any pace of the manager's requests. Runs
// side by side on X servers of the test's own.
#include <gtest/gtest.h>
// After gtest: Xlib defines macros (Bool, None) that gtest's names would collide with.
#include "tests/shell/ChildProcess.h"
#include "tests/shell/PrivateXServer.h"
#include "tests/shell/ProfileText.h"
#include "tests/shell/ReadFile.h"
#include "tests/shell/VelmoraProcess.h"
#include "tests/shell/WindowOnScreen.h"
#include "tests/shell/process/PictureWatch.h"
#include "tests/shell/process/PlayerInput.h"
#include "tests/shell/process/SideBySide.h"

#include <chrono>
#include <string>
#include <thread>

namespace {

// Waits until the profile says FullScreen=value; false at the guard.
bool WaitForFullScreenOption(VelmoraProcess& velmora, int value, std::chrono::seconds guard)
{
    const auto end = std::chrono::steady_clock::now() + guard;
    while (std::chrono::steady_clock::now() < end) {
        if (OptionIn(ReadFile(velmora.Profile()), "FullScreen") == value)
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
}

TEST(ManagerFullscreen, FullScreenBegunOrEndedByTheWindowManagerIsTheGamesMode)
{
    const struct
    {
        WindowManager_e manager;
        bool begins; // the manager begins full screen on the game's window; else it ends the game's
    } cases[] = {
        {WindowManager_e::Openbox, true},
        {WindowManager_e::Openbox, false},
        {WindowManager_e::Fluxbox, true},
        {WindowManager_e::Icewm, false},
    };
    SideBySide(std::size(cases), [&cases](size_t index) -> std::string {
        const auto& c = cases[index];
        const std::string label = "\n" + std::string(WindowManagerName(c.manager)) +
                                  (c.begins ? ", the manager begins full screen: " : ", the manager ends full screen: ");
        const PrivateXServer server(c.manager);
        if (!server.Ready())
            return label + "no X server with its manager";
        VelmoraProcess velmora(server.Name(), "manager-fullscreen-" + std::to_string(index),
                               c.begins ? "FirstHint=0\nFirstTutor=0\nFullScreen=0\n"
                                        : "FirstHint=0\nFirstTutor=0\nFullScreen=1\n");
        Display* x = server.X();
        OnScreen_t settled;
        std::string failed;
        const Window window = c.begins ? IntoTheMenuInAWindow(server.Name(), x, true, settled, failed)
                                       : IntoTheMenuInFullScreen(server.Name(), x, failed);
        if (window == 0)
            return label + failed;

        RequestWindowState(x, window, c.begins, "_NET_WM_STATE_FULLSCREEN");
        // The game follows, and keeps its mode in the profile at once, as a switch from the options does.
        const int expected = c.begins ? 1 : 0;
        if (!WaitForFullScreenOption(velmora, expected, std::chrono::seconds(15)))
            return label + "the profile does not say FullScreen=" + std::to_string(expected) + ":\n" +
                   ReadFile(velmora.Profile());
        std::string wrong;
        if (c.begins) {
            if (!WaitForCoveringTheScreen(x, window))
                wrong += "the window does not cover the screen; ";
        } else {
            const OnScreen_t seen = SettleInWindow(x, window, true);
            if (seen.client.Width() != 800 || seen.client.Height() != 600)
                wrong += "the window is not the game's own 800x600 (" + seen.Text() + "); ";
        }
        RequestClose(x, window);
        wrong += velmora.WaitForItsEnd();
        const std::string profile = ReadFile(velmora.Profile());
        if (OptionIn(profile, "FullScreen") != expected)
            wrong += "the close stored another mode:\n" + profile;
        return wrong.empty() ? "" : label + wrong;
    });
}

// Waits until the window manager says the window has the state, or has it not; false at the guard.
bool WaitForManagersWord(Display* x, Window window, bool held, std::chrono::seconds guard,
                         const char* state = "_NET_WM_STATE_FULLSCREEN")
{
    const auto end = std::chrono::steady_clock::now() + guard;
    while (std::chrono::steady_clock::now() < end) {
        if (HasWindowState(x, window, state) == held)
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
}

// A run of the manager's full-screen requests, each the other way from the one before, as a held key
// repeats them: on a stacking manager EWMH's add and remove (as wmctrl -b sends them), on i3 its own
// command, "fullscreen toggle" (the whole run in one i3-msg when there is no pause). The last one is the
// manager's word. Back once the manager has carried out every one: i3-msg returns then, and a stacking
// manager, which takes the requests in turn, has put a harmless state of a request sent after them on the
// window and taken it off again. False when it does not within the guard.
bool ManagerRequests(const PrivateXServer& server, WindowManager_e manager, Window window, int requests,
                     std::chrono::milliseconds gap, bool lastAdds)
{
    if (manager == WindowManager_e::I3) {
        const bool burst = gap.count() == 0;
        const std::string toggle = "[id=" + std::to_string(window) + "] fullscreen toggle";
        std::string commands = toggle;
        for (int i = 1; burst && i < requests; ++i)
            commands += "; " + toggle;
        for (int i = 0; i < (burst ? 1 : requests); ++i) {
            if (i > 0)
                std::this_thread::sleep_for(gap);
            ChildProcess message("/usr/bin/i3-msg", {commands}, {"DISPLAY=" + server.Name()});
            if (message.Wait(std::chrono::seconds(30)) != 0)
                return false;
        }
        return true;
    }
    for (int i = 0; i < requests; ++i) {
        if (i > 0 && gap.count() > 0)
            std::this_thread::sleep_for(gap);
        RequestWindowState(server.X(), window, lastAdds == ((requests - 1 - i) % 2 == 0), "_NET_WM_STATE_FULLSCREEN");
    }
    constexpr const char* kMarker = "_NET_WM_STATE_SKIP_TASKBAR";
    for (const bool held : {true, false}) {
        RequestWindowState(server.X(), window, held, kMarker);
        if (!WaitForManagersWord(server.X(), window, held, std::chrono::seconds(10), kMarker))
            return false;
    }
    return true;
}

// The manager's full-screen key held down: its last word holds, whatever the pace of the requests before
// it and whichever way the last one goes. The game follows without asking anything of its own: the
// window stays as the manager left it, and the profile says its mode within the guard; Esc then leaves
// full screen as usual. One game a manager goes through every run in turn, side by side with the others.
TEST(ManagerFullscreen, TheManagersLastWordHoldsAtAnyPace)
{
    using std::chrono::milliseconds;
    const WindowManager_e managers[] = {WindowManager_e::Openbox, WindowManager_e::Fluxbox, WindowManager_e::Icewm,
                                        WindowManager_e::I3};
    const struct
    {
        const char* pace;
        int requests; // the first one the other way from the mode the game is in
        milliseconds gap;
        bool lastAdds; // the last request begins full screen, else it ends it
    } runs[] = {
        {"11 requests 50 ms apart, the last an add", 11, milliseconds(50), true},
        {"11 requests with no pause, the last a remove", 11, milliseconds(0), false},
        {"9 requests with no pause, the last an add", 9, milliseconds(0), true},
        {"9 requests 50 ms apart, the last a remove", 9, milliseconds(50), false},
        {"3 requests 300 ms apart, the last an add", 3, milliseconds(300), true},
    };
    SideBySide(std::size(managers), [&](size_t index) -> std::string {
        const WindowManager_e manager = managers[index];
        const bool tiling = manager == WindowManager_e::I3;
        const std::string name = WindowManagerName(manager);
        const PrivateXServer server(manager);
        if (!server.Ready())
            return "\n" + name + ": no X server with its manager";
        VelmoraProcess velmora(server.Name(), "manager-pace-" + std::to_string(index),
                               "FirstHint=0\nFirstTutor=0\nFullScreen=0\n");
        Display* x = server.X();
        OnScreen_t settled;
        std::string failed;
        const Window window = IntoTheMenuInAWindow(server.Name(), x, !tiling, settled, failed);
        if (window == 0)
            return "\n" + name + ": " + failed;
        const int screenWidth = DisplayWidth(x, DefaultScreen(x));
        std::string wrong;
        bool mode = false;
        for (const auto& run : runs) {
            const std::string label = "\n" + name + ", " + run.pace + ": ";
            const bool firstAdds = run.lastAdds == ((run.requests - 1) % 2 == 0);
            if (firstAdds == mode)
                return wrong + label + "the run's first request is not the other way from the game's mode";
            mode = run.lastAdds;
            if (!ManagerRequests(server, manager, window, run.requests, run.gap, run.lastAdds))
                return wrong + label + "the manager did not carry out the requests";
            const int expected = run.lastAdds ? 1 : 0;
            // The manager's last word holds, unless the game asks the other way.
            if (!WaitForManagersWord(x, window, run.lastAdds, std::chrono::seconds(10)))
                return wrong + label + "the manager's last word does not hold: full screen is " +
                       (run.lastAdds ? "off" : "on");
            if (!WaitForFullScreenOption(velmora, expected, std::chrono::seconds(10)))
                return wrong + label + "the profile does not say FullScreen=" + std::to_string(expected);
            if (run.lastAdds) {
                if (!WaitForCoveringTheScreen(x, window, std::chrono::seconds(10)))
                    wrong += label + "the window does not cover the screen (" + LookAt(x, window).Text() + ")";
            } else {
                const OnScreen_t seen = SettleInWindow(x, window, !tiling, std::chrono::seconds(20));
                if (tiling ? seen.client.Width() >= screenWidth
                           : seen.client.Width() != 800 || seen.client.Height() != 600)
                    wrong += label + "the window is not the game's window (" + seen.Text() + ")";
            }
            if (HasWindowState(x, window, "_NET_WM_STATE_FULLSCREEN") != run.lastAdds)
                wrong += label + "the game undid the manager's last word";
        }
        // In the manager's full screen, Esc leaves it, as in the game's own.
        PressKeys(server.Name(), "Escape");
        if (!WaitForManagersWord(x, window, false, std::chrono::seconds(10)))
            wrong += "\n" + name + ": Esc does not leave the manager's full screen";
        RequestClose(x, window);
        return wrong + velmora.WaitForItsEnd();
    });
}

} // namespace
