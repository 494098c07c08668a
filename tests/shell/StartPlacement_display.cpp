// The program's window as it opens, intro and all, under a window manager that frames it: whatever the
// player presses while the window opens (a key that ends the intro at once, and another soon after), the
// window is its own 800x600 where the screen has room for it and the frame, and on a screen too small
// for that the largest 4:3 that fits, with the whole frame on the screen. Sizes compare exactly.
#include "ChildProcess.h"

#include "platform/window/FrameFit.h"

#include <gtest/gtest.h>
// After gtest: Xlib defines macros (Bool, None) that gtest's names would collide with.
#include "PrivateXServer.h"
#include "XWindows.h"

#include <X11/Xatom.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <unistd.h>

namespace {

struct Placed_t
{
    WindowRect_t client;        // on the screen
    long extents[4] = {0, 0, 0, 0}; // left, right, top, bottom: the manager's frame
    bool framed = false;
    bool operator==(const Placed_t& o) const
    {
        return client == o.client && framed == o.framed && std::equal(extents, extents + 4, o.extents);
    }
};

Placed_t Look(Display* x, Window window)
{
    Placed_t placed;
    XWindowAttributes a{};
    if (!XGetWindowAttributes(x, window, &a) || a.map_state != IsViewable)
        return placed;
    int left = 0, top = 0;
    Window child = 0;
    XTranslateCoordinates(x, window, DefaultRootWindow(x), 0, 0, &left, &top, &child);
    placed.client = {left, top, left + a.width, top + a.height};
    placed.framed = FrameExtents(x, window, placed.extents) && placed.extents[2] > 0;
    return placed;
}

// The area the window manager leaves for windows (the screen less its panels).
WindowRect_t WorkArea(Display* x, WindowSize_t screen)
{
    WindowRect_t area{0, 0, screen.cx, screen.cy};
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(x, DefaultRootWindow(x), XInternAtom(x, "_NET_WORKAREA", False), 0, 4, False, XA_CARDINAL,
                           &type, &format, &count, &after, &data) == Success &&
        data && format == 32 && count >= 4) {
        const long* v = reinterpret_cast<const long*>(data);
        area = {static_cast<int>(v[0]), static_cast<int>(v[1]), static_cast<int>(v[0] + v[2]),
                static_cast<int>(v[1] + v[3])};
    }
    if (data)
        XFree(data);
    return area;
}

TEST(StartPlacement, KeysWhileTheWindowOpensChangeNothingOfItsSizeAndPlace)
{
    IgnoreVanishedWindowErrors();
    struct Case_t
    {
        WindowManager_e manager;
        WindowSize_t screen;
    } cases[] = {
        {WindowManager_e::Openbox, {1024, 768}},
        {WindowManager_e::Openbox, {800, 600}},
        {WindowManager_e::Openbox, {640, 480}},
    };
    for (const Case_t& c : cases) {
        const WindowSize_t screen = c.screen;
        const std::string size = std::to_string(screen.cx) + "x" + std::to_string(screen.cy);
        SCOPED_TRACE(std::string(WindowManagerName(c.manager)) + " on " + size);
        const PrivateXServer server(c.manager, screen.cx, screen.cy);
        ASSERT_TRUE(server.Ready()) << "no X server with " << WindowManagerName(c.manager);
        // A window, not full screen, and no tutorial: the intro ends into the menu in the window.
        const std::filesystem::path home =
            std::filesystem::temp_directory_path() / ("velmora-start-" + std::to_string(::getpid()) + "-" + WindowManagerName(c.manager) + "-" + size);
        std::filesystem::remove_all(home);
        std::filesystem::create_directories(home / "config" / "Quarnefel");
        std::filesystem::create_directories(home / "runtime");
        std::filesystem::permissions(home / "runtime", std::filesystem::perms::owner_all);
        std::ofstream(home / "config" / "Quarnefel" / "Velmora.ini")
            << "[Korvel\\Options]\nFirstTutor=0\nFirstHint=0\nFullScreen=0\n";
        ChildProcess velmora(VELMORA_STAGE_DIR "/velmora", {},
                             {"DISPLAY=" + server.Name(), "XDG_CONFIG_HOME=" + (home / "config").string(),
                              "XDG_RUNTIME_DIR=" + (home / "runtime").string()},
                             true);
        const Window window = WaitForWindow(server.X(), "Velmora");
        ASSERT_NE(window, 0u) << "no window titled Velmora";
        // The player presses a key the moment the window is there, and again a little later.
        const std::string key = "DISPLAY=" + server.Name() + " xdotool key Return >/dev/null 2>&1";
        EXPECT_EQ(std::system(key.c_str()), 0);
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        EXPECT_EQ(std::system(key.c_str()), 0);

        // The window settles: framed, and the same for a second.
        Placed_t placed, last;
        auto stableSince = std::chrono::steady_clock::now();
        const auto guard = stableSince + std::chrono::seconds(20);
        while (std::chrono::steady_clock::now() < guard) {
            placed = Look(server.X(), window);
            if (!(placed == last)) {
                last = placed;
                stableSince = std::chrono::steady_clock::now();
            } else if (placed.framed && std::chrono::steady_clock::now() - stableSince > std::chrono::seconds(1)) {
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        ASSERT_TRUE(placed.framed) << "the window was never framed";
        const WindowRect_t frame{placed.client.left - static_cast<int>(placed.extents[0]),
                                 placed.client.top - static_cast<int>(placed.extents[2]),
                                 placed.client.right + static_cast<int>(placed.extents[1]),
                                 placed.client.bottom + static_cast<int>(placed.extents[3])};
        const std::string where = std::to_string(frame.Width()) + "x" + std::to_string(frame.Height()) + " frame at " +
                                  std::to_string(frame.left) + "," + std::to_string(frame.top);
        EXPECT_GE(frame.left, 0) << where;
        EXPECT_GE(frame.top, 0) << where;
        EXPECT_LE(frame.right, screen.cx) << where;
        EXPECT_LE(frame.bottom, screen.cy) << where;
        // The picture as large as the work area lets a frame of this manager's be, at most 800x600: exactly.
        const WindowSize_t border{frame.Width() - placed.client.Width(), frame.Height() - placed.client.Height()};
        const WindowRect_t fitted = FitFrame({800, 600}, border, WorkArea(server.X(), screen));
        EXPECT_EQ(placed.client.Width(), fitted.Width() - border.cx) << where;
        EXPECT_EQ(placed.client.Height(), fitted.Height() - border.cy) << where;

        RequestClose(server.X(), window);
        EXPECT_EQ(velmora.Wait(std::chrono::seconds(20)), 0);
        std::filesystem::remove_all(home);
    }
}

} // namespace
