#include "platform/window/FramePlacing.h"

#include "platform/window/FrameFit.h"

#include <gtest/gtest.h>

namespace {

constexpr WindowSize_t kOwn{800, 600};
const WindowRect_t kArea{0, 0, 1024, 748}; // a panel below
constexpr FrameBorders_t kFrame{1, 20, 1, 4};

// A shown window whose client lies at (x, y) with the given frame round it.
PlacingView_t Window(int x, int y, FrameBorders_t borders = kFrame, WindowSize_t size = kOwn)
{
    PlacingView_t view;
    view.windowed = true;
    view.client = {x, y, x + size.cx, y + size.cy};
    view.borders = borders;
    view.workArea = kArea;
    return view;
}

const WindowRect_t kTarget = FitFrame(kOwn, {2, 24}, kArea); // 111,62 - 913,686

TEST(FramePlacing, ThePlaceWaitsForAWindowAndIsMadeUntilTheManagerHasPutTheFrameThere)
{
    FramePlacing_t placing;
    EXPECT_FALSE(placing.Next(Window(0, 0), kOwn)) << "never placed by the program";

    // Placed before the window was shown (no frame yet); then the intro covered the screen.
    placing.Asked({});
    PlacingView_t covering = Window(0, 0, {}, {1024, 768});
    covering.windowed = false;
    EXPECT_FALSE(placing.Next(covering, kOwn));
    // A window again, its client where an undecorated one would be centred, the frame named: placed.
    EXPECT_EQ(placing.Next(Window(112, 74), kOwn), kTarget);
    // The manager answers in steps: the size first, then the place (placed again, the same), then there.
    EXPECT_EQ(placing.Next(Window(113, 75), kOwn), kTarget);
    EXPECT_FALSE(placing.Next(Window(112, 82), kOwn));
    EXPECT_FALSE(placing.IsOwed());
    // Later moves are the player's.
    EXPECT_FALSE(placing.Next(Window(300, 40), kOwn));
    // Other decorations make another frame, placed anew.
    const FrameBorders_t thicker{5, 24, 5, 5};
    EXPECT_EQ(placing.Next(Window(300, 40, thicker), kOwn), FitFrame(kOwn, {10, 29}, kArea));
}

TEST(FramePlacing, WithinAPixelIsThereAndAnyOtherOrderOfAnswersEndsThereToo)
{
    // Placed while the window covered the screen with the frame already named: the manager restores
    // the window to a place of its own when full screen ends.
    FramePlacing_t placing;
    placing.Asked(kFrame);
    EXPECT_EQ(placing.Next(Window(113, 94), kOwn), kTarget);
    EXPECT_FALSE(placing.Next(Window(kTarget.left + 2, kTarget.top + 21), kOwn)) << "one pixel off: there";

    // A drag of the frame while it is owed waits until the button is up.
    placing.Asked(kFrame);
    PlacingView_t held = Window(400, 100);
    held.pointerHeld = true;
    EXPECT_FALSE(placing.Next(held, kOwn));
    EXPECT_EQ(placing.Next(Window(400, 100), kOwn), kTarget);
}

TEST(FramePlacing, AManagerThatKeepsItsOwnPlaceOrSizeHasItsWayAfterAFewTries)
{
    FramePlacing_t placing;
    placing.Asked(kFrame);
    for (int i = 0; i < FramePlacing_t::kTries; ++i)
        EXPECT_EQ(placing.Next(Window(0, 0), kOwn), kTarget) << i;
    EXPECT_FALSE(placing.Next(Window(0, 0), kOwn));
    EXPECT_FALSE(placing.IsOwed());

    // A tiling manager's tile: no fight over it.
    placing.Asked(kFrame);
    PlacingView_t tile = Window(2, 2, kFrame, {1020, 740});
    tile.sizeImposed = true;
    EXPECT_FALSE(placing.Next(tile, kOwn));
    EXPECT_FALSE(placing.IsOwed());
}

} // namespace
