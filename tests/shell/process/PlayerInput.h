#pragma once
// The player's keys and clicks, given with xdotool on the program's X server, and the starts the process
// tests share: the window found, the intro ended with a key, the menu in a window or in full screen.
// Include after gtest: Xlib defines macros (Bool, None) that gtest's names would collide with.
#include "tests/shell/WindowOnScreen.h"
#include "tests/shell/process/PictureWatch.h"

#include <cstdlib>
#include <string>

// keys: xdotool's names, e.g. "Return" or "F3 Escape".
inline void PressKeys(const std::string& display, const std::string& keys)
{
    (void)!std::system(("DISPLAY=" + display + " xdotool key " + keys + " >/dev/null 2>&1").c_str());
}

// Button 1 is the left, 2 the middle, 3 the right; 4 and 5 turn the wheel.
inline void ClickAt(const std::string& display, int x, int y, int button = 1)
{
    (void)!std::system(("DISPLAY=" + display + " xdotool mousemove " + std::to_string(x) + " " + std::to_string(y) +
                        " click " + std::to_string(button) + " >/dev/null 2>&1")
                           .c_str());
}

// Finds the program's window, ends the intro with Return and waits until the window has settled in a
// window (framed where a manager frames it), the menu in it. The window, and where it settled; 0 and why
// not in wrong.
inline Window IntoTheMenuInAWindow(const std::string& display, Display* x, bool framed, OnScreen_t& settled,
                                   std::string& wrong)
{
    const Window window = WaitForWindow(x, "Velmora");
    if (window == 0) {
        wrong = "no window titled Velmora";
        return 0;
    }
    PressKeys(display, "Return");
    settled = SettleInWindow(x, window, framed);
    if (settled.client.Width() <= 0 || settled.client.Width() >= DisplayWidth(x, DefaultScreen(x))) {
        wrong = "the intro did not end into a window";
        return 0;
    }
    return window;
}

// Finds the program's window, waits for the intro to cover the screen, ends it with Return and waits until
// the menu shows in the game's full screen. The window; 0 and why not in wrong.
inline Window IntoTheMenuInFullScreen(const std::string& display, Display* x, std::string& wrong)
{
    const Window window = WaitForWindow(x, "Velmora");
    if (window == 0 || !WaitForCoveringTheScreen(x, window)) {
        wrong = "no intro on the screen";
        return 0;
    }
    const Picture_t intro = LookAtPicture(x, window);
    PressKeys(display, "Return");
    if (WaitForNewPicture(x, window, intro, 0.2).pixels.empty()) {
        wrong = "the menu did not show";
        return 0;
    }
    return window;
}
