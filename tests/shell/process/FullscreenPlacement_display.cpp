// Back from full screen, however it was asked for, the framed window is placed as at its start: its own
// 800x600 client, the frame centred in the work area within a pixel, wherever the window was before.
// Full screen comes from the window manager's maximise request (its maximise key, a double click on the
// caption, wmctrl), which first moves the frame to the work area's corner, or from the options; it ends
// with the options' Full Screen off. Under a manager with a toolbar (fluxbox), whose work area is not the
// screen, and which puts a window back where it remembers it from before full screen. Runs side by side
// on X servers of the test's own.
#include <gtest/gtest.h>
// After gtest: Xlib defines macros (Bool, None) that gtest's names would collide with.
#include "tests/shell/PrivateXServer.h"
#include "tests/shell/VelmoraProcess.h"
#include "tests/shell/WindowOnScreen.h"
#include "tests/shell/process/PictureWatch.h"
#include "tests/shell/process/PlayerInput.h"
#include "tests/shell/process/SideBySide.h"

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

namespace {

TEST(FullscreenPlacement, BackFromFullScreenTheWindowIsCentredInTheWorkAreaHoweverFullScreenCame)
{
    // Each run on a server of its own.
    const struct
    {
        bool movedFirst; // the player first moved the window to the screen's corner
        bool byOptions;  // full screen from the options rather than the manager's maximise
    } runs[] = {{true, false}, {false, false}, {false, false}, {true, true}};
    SideBySide(std::size(runs), [&runs](size_t run) -> std::string {
        const bool movedFirst = runs[run].movedFirst, byOptions = runs[run].byOptions;
        const std::string label = "\nrun " + std::to_string(run) + (movedFirst ? ", moved first" : "") +
                                  (byOptions ? ", full screen from the options" : ", the manager's maximise") + ": ";
        const PrivateXServer server(WindowManager_e::Fluxbox);
        if (!server.Ready())
            return label + "no X server with fluxbox";
        VelmoraProcess velmora(server.Name(), "maximise-" + std::to_string(run),
                               "FirstTutor=0\nFirstHint=0\nFullScreen=0\n");
        Display* x = server.X();
        OnScreen_t start;
        std::string failed;
        const Window window = IntoTheMenuInAWindow(server.Name(), x, true, start, failed);
        if (window == 0)
            return label + failed;
        if (const std::string wrong = Misplaced(x, start); !wrong.empty())
            return label + "at the start: " + wrong;
        OnScreen_t before = start;
        if (movedFirst) {
            (void)!std::system(("DISPLAY=" + server.Name() + " xdotool windowmove " + std::to_string(window) +
                                " 0 0 >/dev/null 2>&1")
                                   .c_str());
            const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
            while (LookAt(x, window).client == start.client && std::chrono::steady_clock::now() < end)
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
            // Where it stays: a move that came while the program still held the window at its place
            // (a moment after the intro's full screen ended) is taken back.
            before = SettleInWindow(x, window, true);
        }
        // In the 800x600 picture: the menu's Options, then in the options the Full Screen row (a click
        // turns its value) and OK. The full-screen picture is the same scaled by 1.28.
        const auto fullScreenByOptions = [&](double scale, WindowPoint_t corner) {
            const auto at = [&](int px, int py) {
                ClickAt(server.Name(), corner.x + static_cast<int>(px * scale), corner.y + static_cast<int>(py * scale));
            };
            const Picture_t menu = WaitForNewPicture(x, window, {}, 0.0);
            at(500, 340);
            if (WaitForNewPicture(x, window, menu, 0.05).pixels.empty())
                return false;
            at(480, 369);
            at(320, 396);
            return true;
        };
        if (byOptions) {
            if (!fullScreenByOptions(1.0, {before.client.left, before.client.top}))
                return label + "the options did not open in the window";
        } else {
            RequestMaximise(x, window);
        }
        if (!WaitForCoveringTheScreen(x, window))
            return label + "no full screen";
        if (!fullScreenByOptions(1.28, {0, 0}))
            return label + "the options did not open in full screen";
        const std::string wrong = Misplaced(x, SettleInWindow(x, window, true));
        RequestClose(x, window);
        const int code = velmora.Process().Wait(std::chrono::seconds(30));
        return wrong.empty() && code == 0 ? ""
                                          : label + "back from full screen: " + wrong + " (ended with " +
                                                std::to_string(code) + ")";
    });
}

} // namespace
