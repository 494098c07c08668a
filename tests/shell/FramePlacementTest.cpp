#include "shell/FramePlacement.h"

#include "platform/window/FakeWindowLayer.h"

#include <gtest/gtest.h>

namespace {

TEST(FramePlacement, PlacingMovesTheFrameAndGivesTheScreenSize)
{
    FakeWindowLayer_t layer;
    FrameCreate_t create;
    ASSERT_TRUE(layer.CreateFrame(create));
    layer.screen = {800, 600};
    layer.border = {8, 34};
    layer.frameRect = {300, 300, 1108, 934};
    EXPECT_EQ(PlaceFrame(layer), (WindowSize_t{800, 600}));
    EXPECT_EQ(layer.frameRect, (WindowRect_t{20, 1, 780, 599}));
    EXPECT_EQ(layer.GetClientRect(kFrameWindow), (WindowRect_t{0, 0, 752, 564}));

    // A panel at the top of the screen: the frame goes below it, shrunk further.
    layer.workArea = {0, 40, 800, 600};
    EXPECT_EQ(PlaceFrame(layer), (WindowSize_t{800, 600}));
    EXPECT_EQ(layer.frameRect, (WindowRect_t{46, 40, 754, 599}));

    // An unknown screen size leaves the frame where it is.
    layer.screen = {0, 0};
    layer.calls.clear();
    EXPECT_EQ(PlaceFrame(layer), (WindowSize_t{0, 0}));
    EXPECT_TRUE(layer.calls.empty());
}

} // namespace
