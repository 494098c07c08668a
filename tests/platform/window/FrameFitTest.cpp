#include "platform/window/FrameFit.h"

#include <gtest/gtest.h>

namespace {

TEST(FrameFit, ClientShrinksInFourByThreeStepsAndTheFrameIsCentred)
{
    struct Case_t
    {
        const char* name;
        WindowSize_t border, screen;
        WindowRect_t frame;
    } cases[] = {
        // 12 steps: client 752x564, frame 760x598 at (20, 1).
        {"800x600 screen", {8, 34}, {800, 600}, {20, 1, 780, 599}},
        {"screen large enough", {8, 34}, {1024, 768}, {108, 67, 916, 701}},
        {"wide screen", {8, 34}, {1920, 1080}, {556, 223, 1364, 857}},
        {"exact fit", {8, 34}, {808, 634}, {0, 0, 808, 634}},
        {"one pixel short in height", {8, 34}, {808, 633}, {2, 1, 806, 632}},
        {"no decorations", {0, 0}, {640, 480}, {0, 0, 640, 480}},
        {"odd remainder truncates", {8, 34}, {1025, 769}, {108, 67, 916, 701}},
        {"screen smaller than the decorations", {8, 34}, {4, 4}, {-4, -16, 8, 21}},
    };
    for (const Case_t& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(FitFrame({800, 600}, c.border, WindowRect_t{0, 0, c.screen.cx, c.screen.cy}), c.frame);
    }
}

// A desktop's panels take part of the screen: the frame fits, and is centred in, what they leave.
TEST(FrameFit, TheFrameFitsTheWorkAreaTheDesktopLeaves)
{
    struct Case_t
    {
        const char* name;
        WindowSize_t border;
        WindowRect_t area, frame;
    } cases[] = {
        // 800x600 screen, a 24-pixel panel on top: 576 left, client 736x552 (16 steps), frame 738x574.
        {"panel on top of an 800x600 screen", {2, 22}, {0, 24, 800, 600}, {31, 25, 769, 599}},
        {"panel at the bottom of a 640x480 screen", {2, 22}, {0, 0, 640, 450}, {35, 1, 605, 449}},
        {"panel at the left of a large screen", {8, 34}, {64, 0, 1280, 1024}, {268, 195, 1076, 829}},
    };
    for (const Case_t& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(FitFrame({800, 600}, c.border, c.area), c.frame);
    }
}

// Another shape shrinks in steps of its own: 1280x720 by 16x9.
TEST(FrameFit, AClientOfAnotherShapeShrinksInStepsOfThatShape)
{
    EXPECT_EQ(FitFrame({1280, 720}, {0, 0}, WindowRect_t{0, 0, 1000, 1000}), (WindowRect_t{4, 221, 996, 779}));
    EXPECT_EQ(FitFrame({1280, 720}, {0, 0}, WindowRect_t{0, 0, 1280, 720}), (WindowRect_t{0, 0, 1280, 720}));
}

} // namespace
