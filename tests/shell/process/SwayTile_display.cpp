// The program under sway, a tiling compositor, in its Xwayland: once full screen is left (Esc in the
// menu), the X window takes the tile sway lays it out in, exactly, as it does on a windowed start, and
// does not keep the screen's size with the picture cut off by the tile.
#include <gtest/gtest.h>
// After gtest: Xlib defines macros (Bool, None) that gtest's names would collide with.
#include "tests/shell/SwaySession.h"
#include "tests/shell/VelmoraProcess.h"
#include "tests/shell/WindowOnScreen.h"
#include "tests/shell/process/PlayerInput.h"

#include <chrono>
#include <thread>

namespace {

TEST(SwayTile, EscInTheMenuLeavesFullScreenForTheTile)
{
    if (!SwayInstalled())
        GTEST_SKIP() << "sway or Xwayland is not installed (scripts/packages.txt names them)";
    const SwaySession sway;
    ASSERT_TRUE(sway.Ready()) << "sway and its Xwayland did not come up:\n" << sway.Log();
    Display* x = sway.X();
    VelmoraProcess velmora(sway.Name(), "tile", "FirstTutor=0\nFirstHint=0\nFullScreen=1\n");
    const Window window = WaitForWindow(x, "Velmora");
    ASSERT_NE(window, 0u) << "no window titled Velmora";
    ASSERT_TRUE(WaitForIntro(x, window)) << "the intro never covered the screen with the keyboard's focus";
    // The first Esc ends the intro and does nothing else; the second, in the menu, leaves full screen.
    PressKeys(sway.Name(), "Escape Escape");
    // Until sway has the window out of full screen and the window has been its tile for a second; the
    // guard only ends a hang (a window left at the screen's size never settles so).
    WindowRect_t tile, seen, lastTile, lastSeen;
    bool fullscreen = true, named = false;
    auto since = std::chrono::steady_clock::now();
    const auto guard = since + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < guard) {
        named = sway.Tile(window, tile, fullscreen);
        seen = LookAt(x, window).client;
        if (!(tile == lastTile) || !(seen == lastSeen) || fullscreen || !(seen == tile))
            since = std::chrono::steady_clock::now();
        else if (std::chrono::steady_clock::now() - since > std::chrono::seconds(1))
            break;
        lastTile = tile;
        lastSeen = seen;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    EXPECT_TRUE(named) << "sway's tree names no window " << window;
    EXPECT_FALSE(fullscreen) << "sway still has the window full screen";
    EXPECT_TRUE(seen == tile) << "the X window is " << seen.Width() << "x" << seen.Height() << " at " << seen.left
                              << "," << seen.top << ", its tile's content " << tile.Width() << "x" << tile.Height()
                              << " at " << tile.left << "," << tile.top;
    RequestClose(x, window);
    EXPECT_EQ(velmora.Process().Wait(std::chrono::seconds(30)), 0);
}

} // namespace
