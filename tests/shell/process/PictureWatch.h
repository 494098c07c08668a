#pragma once
// What the program's window shows, looked at until it answers: a screen that opens (a dialog, a page)
// shows as a picture that changed from the one before and then holds still. No fixed waits: each look is
// compared with the last, and a guard only ends a hang.
// Include after gtest: Xlib defines macros (Bool, None) that gtest's names would collide with.
#include "tests/shell/XWindows.h"

#include <chrono>
#include <cstdint>
#include <thread>
#include <vector>

struct Picture_t
{
    int width = 0, height = 0;
    std::vector<uint32_t> pixels;
};

inline Picture_t LookAtPicture(Display* x, Window window)
{
    Picture_t picture;
    picture.pixels = Screenshot(x, window, picture.width, picture.height);
    return picture;
}

// The share of pixels that differ, 0 to 1; 1 when the sizes differ or either picture is missing.
inline double Changed(const Picture_t& a, const Picture_t& b)
{
    if (a.width != b.width || a.height != b.height || a.pixels.empty() || a.pixels.size() != b.pixels.size())
        return 1.0;
    size_t differing = 0;
    for (size_t i = 0; i < a.pixels.size(); ++i)
        differing += a.pixels[i] != b.pixels[i] ? 1 : 0;
    return static_cast<double>(differing) / static_cast<double>(a.pixels.size());
}

// Waits until the window shows a picture that differs from before in more than the share given and then
// holds still (its small animations aside: under 2 % of the pixels change between two looks a fifth of a
// second apart). The picture then; an empty one at the guard.
inline Picture_t WaitForNewPicture(Display* x, Window window, const Picture_t& before, double share,
                                   std::chrono::seconds guard = std::chrono::seconds(30))
{
    constexpr double kStill = 0.02;
    const auto end = std::chrono::steady_clock::now() + guard;
    Picture_t last = LookAtPicture(x, window);
    while (std::chrono::steady_clock::now() < end) {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        Picture_t now = LookAtPicture(x, window);
        if (!now.pixels.empty() && Changed(now, before) > share && Changed(now, last) < kStill)
            return now;
        last = std::move(now);
    }
    return {};
}
