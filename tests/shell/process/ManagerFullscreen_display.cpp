// Full screen is what the window manager says. Begun by the manager (its full-screen key, wmctrl -b
// add,fullscreen) with the game in a window, it is the game's full screen: the profile says FullScreen=1,
// and the close keeps it. Ended by the manager with the game in full screen, the game is in a window, its
// own 800x600, and the profile says FullScreen=0. Runs side by side on X servers of the test's own.
#include <gtest/gtest.h>
// After gtest: Xlib defines macros (Bool, None) that gtest's names would collide with.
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

} // namespace
