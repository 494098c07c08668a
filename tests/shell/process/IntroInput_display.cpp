// The intro hides the game: a click while it plays ends it, as a key does, and reaches no screen, so the
// options (read as the intro ends) are never shown nor stored with their start-up values; and with no
// window manager the intro's window covers the screen from its corner, never hanging off it. The program
// runs as a process of its own on X servers of the test's own.
#include <gtest/gtest.h>
// After gtest: Xlib defines macros (Bool, None) that gtest's names would collide with.
#include "tests/shell/PrivateXServer.h"
#include "tests/shell/ProfileText.h"
#include "tests/shell/ReadFile.h"
#include "tests/shell/VelmoraProcess.h"
#include "tests/shell/WindowOnScreen.h"
#include "tests/shell/process/PlayerInput.h"
#include "tests/shell/process/SideBySide.h"

#include <chrono>
#include <cstdlib>
#include <map>
#include <optional>
#include <string>
#include <thread>

namespace {

// The player's options, none of them the start-up value.
const std::map<std::string, int> kPlayersOptions{{"Speed", 2},           {"Music", 0},
                                                 {"KeyCodeColumn1", 65}, {"KeyCodeColumn2", 83},
                                                 {"KeyCodeColumn3", 68}, {"KeyCodeColumn4", 70}};

// The player's options as the profile holds them.
std::map<std::string, int> OptionsIn(const std::string& profile)
{
    std::map<std::string, int> options;
    for (const auto& option : kPlayersOptions) {
        if (const std::optional<int> stored = OptionIn(profile, option.first))
            options[option.first] = *stored;
    }
    return options;
}

TEST(IntroInput, AnyClickOrWheelTurnDuringTheIntroEndsItAndTouchesNoneOfThePlayersOptions)
{
    const struct
    {
        WindowManager_e manager;
        const char* what;
        int x, y; // on the screen the intro covers
        int button;
        WindowSize_t screen = {1024, 768};
    } cases[] = {
        {WindowManager_e::Openbox, "a click at the centre", 512, 384, 1},
        // Where the menu's Options button lies on the full-screen picture.
        {WindowManager_e::Openbox, "a click at the menu's Options", 642, 440, 1},
        {WindowManager_e::NoManager, "a click at the centre", 512, 384, 1},
        {WindowManager_e::Openbox, "a middle click at the centre", 512, 384, 2},
        // A wide screen: the 4:3 picture has black bars beside it, and the video covers them too.
        {WindowManager_e::NoManager, "a wheel turn on the bar beside the picture", 60, 360, 5, {1280, 720}},
        // A tilted wheel: X's buttons 6 and 7.
        {WindowManager_e::NoManager, "a sideways wheel turn at the centre", 512, 384, 6},
    };
    SideBySide(std::size(cases), [&cases](size_t index) -> std::string {
        const auto& c = cases[index];
        const std::string label = "\n" + std::string(WindowManagerName(c.manager)) + ", " + c.what + ": ";
        const PrivateXServer server(c.manager, c.screen.cx, c.screen.cy);
        if (!server.Ready())
            return label + "no X server";
        std::string options = "FirstTutor=0\nFirstHint=0\nFullScreen=0\n";
        for (const auto& [name, value] : kPlayersOptions)
            options += name + "=" + std::to_string(value) + "\n";
        VelmoraProcess velmora(server.Name(), "intro-click-" + std::to_string(index), options);
        Display* x = server.X();
        const Window window = WaitForWindow(x, "Velmora");
        if (window == 0 || !WaitForCoveringTheScreen(x, window))
            return label + "no intro on the screen";
        // Well into the intro, as a player who has watched a while.
        std::this_thread::sleep_for(std::chrono::milliseconds(2500));
        ClickAt(server.Name(), c.x, c.y, c.button);
        // The intro plays 8 s: clicked 2.5 s in, its own end would come 5.5 s after the click. It ends
        // because of the click when the window stops covering the screen well before that.
        const auto clicked = std::chrono::steady_clock::now();
        while (LookAt(x, window).client == WindowRect_t{0, 0, c.screen.cx, c.screen.cy} &&
               std::chrono::steady_clock::now() - clicked < std::chrono::seconds(30))
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        const auto left = std::chrono::steady_clock::now() - clicked;
        if (left > std::chrono::seconds(3))
            return label + "the intro went on after the click (" +
                   std::to_string(std::chrono::duration_cast<std::chrono::milliseconds>(left).count()) + " ms)";
        const OnScreen_t seen = SettleInWindow(x, window, c.manager != WindowManager_e::NoManager);
        if (seen.client.Width() != 800)
            return label + "the intro did not end into the window (" + seen.Text() + ")";
        // The menu shows: a click where the options dialog has its OK, then the program is closed.
        ClickAt(server.Name(), seen.client.left + 320, seen.client.top + 396);
        RequestClose(x, window);
        std::string wrong = velmora.WaitForItsEnd();
        const std::string profile = ReadFile(velmora.Profile());
        if (OptionsIn(profile) != kPlayersOptions)
            wrong += "the options changed:\n" + profile;
        return wrong.empty() ? "" : label + wrong;
    });
}

// Sampled while the intro plays (and for FullScreen=1 on into the game's full screen), the window lies
// within the screen every time it is mapped.
TEST(IntroInput, WithNoWindowManagerTheIntroCoversTheScreenFromItsCorner)
{
    SideBySide(2, [](size_t fullScreen) -> std::string {
        const std::string label = "\nFullScreen=" + std::to_string(fullScreen) + ": ";
        const PrivateXServer server(WindowManager_e::NoManager);
        if (!server.Ready())
            return label + "no X server";
        VelmoraProcess velmora(server.Name(), "intro-corner-" + std::to_string(fullScreen),
                               "FirstTutor=0\nFirstHint=0\nFullScreen=" + std::to_string(fullScreen) + "\n");
        Display* x = server.X();
        const Window window = WaitForWindow(x, "Velmora");
        if (window == 0)
            return label + "no window titled Velmora";
        const int width = DisplayWidth(x, DefaultScreen(x)), height = DisplayHeight(x, DefaultScreen(x));
        std::string wrong;
        int samples = 0, covering = 0;
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (std::chrono::steady_clock::now() < end) {
            const OnScreen_t seen = LookAt(x, window);
            if (seen.client.Width() > 0) {
                ++samples;
                covering += seen.client == WindowRect_t{0, 0, width, height} ? 1 : 0;
                if (wrong.empty() && (seen.client.left < 0 || seen.client.top < 0 || seen.client.right > width ||
                                      seen.client.bottom > height))
                    wrong = "off the screen after " + std::to_string(samples) + " samples: " + seen.Text() + "; ";
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        if (covering == 0)
            wrong += "the window never covered the screen; ";
        RequestClose(x, window);
        wrong += velmora.WaitForItsEnd();
        return wrong.empty() ? "" : label + wrong;
    });
}

} // namespace
