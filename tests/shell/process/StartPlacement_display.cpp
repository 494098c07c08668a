// The program's window as it opens, intro and all, under window managers that frame it, each on an X
// server of the test's own: whether the player waits for the intro to end or presses keys and clicks
// while the window opens, the window is its own 800x600 where the work area has room for it and the
// frame (on a smaller one the largest 4:3 that fits), its frame centred in the work area within a pixel
// and wholly inside it. Sizes compare exactly. The managers and screens run side by side.
#include "platform/window/FrameFit.h"

#include <gtest/gtest.h>
// After gtest: Xlib defines macros (Bool, None) that gtest's names would collide with.
#include "tests/shell/PrivateXServer.h"
#include "tests/shell/process/SideBySide.h"
#include "tests/shell/VelmoraProcess.h"
#include "tests/shell/WindowOnScreen.h"

#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

namespace {

struct Case_t
{
    WindowManager_e manager;
    WindowSize_t screen;
    std::vector<bool> inputs; // one start each: with keys and a click while the window opens, or none
};

// Starts the program once and says what was wrong with where its window settled (empty: nothing).
std::string StartOnce(const PrivateXServer& server, const Case_t& c, bool input, int run)
{
    Display* x = server.X();
    const std::string label = std::string(WindowManagerName(c.manager)) + " " + std::to_string(c.screen.cx) + "x" +
                              std::to_string(c.screen.cy) + (input ? ", keys and a click" : ", no input") + ": ";
    // A window, not full screen, and no tutorial: the intro ends into the menu in the window.
    VelmoraProcess velmora(server.Name(), "start-" + server.Name().substr(1) + "-" + std::to_string(run),
                           "FirstTutor=0\nFirstHint=0\nFullScreen=0\n");
    const Window window = WaitForWindow(x, "Velmora");
    if (window == 0)
        return label + "no window titled Velmora";
    if (input) {
        // The player presses a key the moment the window is there, then clicks and presses again.
        const std::string xdotool = "DISPLAY=" + server.Name() + " xdotool ";
        const std::string centre = std::to_string(c.screen.cx / 2) + " " + std::to_string(c.screen.cy / 2);
        (void)!std::system((xdotool + "key Return >/dev/null 2>&1").c_str());
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        (void)!std::system((xdotool + "mousemove " + centre + " click 1 key Return >/dev/null 2>&1").c_str());
    }
    const OnScreen_t seen = SettleInWindow(x, window, true);
    std::string wrong;
    if (!seen.framed)
        wrong = "the window was never framed as a window; ";
    const WindowRect_t frame = seen.Frame();
    const WindowRect_t area = WorkArea(x);
    const WindowSize_t border{frame.Width() - seen.client.Width(), frame.Height() - seen.client.Height()};
    const WindowRect_t fitted = FitFrame({800, 600}, border, area);
    if (seen.client.Width() != fitted.Width() - border.cx || seen.client.Height() != fitted.Height() - border.cy)
        wrong += "the client is not " + std::to_string(fitted.Width() - border.cx) + "x" +
                 std::to_string(fitted.Height() - border.cy) + "; ";
    // Centred within a pixel: the frame's corner where the centred frame's is.
    if (std::abs(frame.left - fitted.left) > 1 || std::abs(frame.top - fitted.top) > 1)
        wrong += "the frame is not centred (its place " + std::to_string(fitted.left) + "," +
                 std::to_string(fitted.top) + "); ";
    if (frame.left < area.left || frame.top < area.top || frame.right > area.right || frame.bottom > area.bottom)
        wrong += "the frame is not inside the work area; ";
    RequestClose(x, window);
    wrong += velmora.WaitForItsEnd();
    return wrong.empty() ? "" : "\n" + label + wrong + seen.Text() + ", work area " + std::to_string(area.left) + "," +
                                    std::to_string(area.top) + "-" + std::to_string(area.right) + "," +
                                    std::to_string(area.bottom);
}

TEST(StartPlacement, TheFramedWindowOpensCentredInTheWorkAreaWhateverThePlayerDoesMeanwhile)
{
    const Case_t cases[] = {
        {WindowManager_e::Openbox, {1024, 768}, {true, false}},
        {WindowManager_e::Icewm, {1024, 768}, {true, false}},
        {WindowManager_e::Fluxbox, {1024, 768}, {true, false}},
        {WindowManager_e::Openbox, {1920, 1080}, {true, false}},
        {WindowManager_e::Icewm, {1920, 1080}, {false, true}},
        {WindowManager_e::Fluxbox, {1920, 1080}, {false, true}},
        // Screens too small for the frame: the largest 4:3 that fits.
        {WindowManager_e::Openbox, {800, 600}, {true}},
        {WindowManager_e::Openbox, {640, 480}, {true}},
    };
    SideBySide(std::size(cases), [&cases](size_t index) {
        const Case_t& c = cases[index];
        const PrivateXServer server(c.manager, c.screen.cx, c.screen.cy);
        if (!server.Ready())
            return std::string("no X server with ") + WindowManagerName(c.manager);
        std::string wrong;
        int run = 0;
        for (const bool input : c.inputs)
            wrong += StartOnce(server, c, input, run++);
        return wrong;
    });
}

} // namespace
