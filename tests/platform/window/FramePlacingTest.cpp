#include "platform/window/FramePlacing.h"

#include "platform/window/FrameFit.h"

#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;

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
// The client of a frame at the place.
constexpr int kThereX = 112, kThereY = 82;

// The reports of the window manager, each a few milliseconds after the last.
class Reports
{
public:
    std::optional<WindowRect_t> Next(FramePlacing_t& placing, const PlacingView_t& view,
                                     std::chrono::milliseconds after = 20ms)
    {
        m_Now += after;
        return placing.Next(view, kOwn, m_Now);
    }

private:
    FramePlacing_t::Time_t m_Now{};
};

TEST(FramePlacing, ThePlaceWaitsForAWindowAndIsMadeUntilTheManagerHasPutTheFrameThere)
{
    FramePlacing_t placing;
    Reports reports;
    EXPECT_FALSE(reports.Next(placing, Window(0, 0))) << "never placed by the program";

    // Placed before the window was shown (no frame yet); then the intro covered the screen.
    placing.Asked({});
    PlacingView_t covering = Window(0, 0, {}, {1024, 768});
    covering.windowed = false;
    EXPECT_FALSE(reports.Next(placing, covering));
    // A window again, its client where an undecorated one would be centred, the frame named: placed.
    EXPECT_EQ(reports.Next(placing, Window(112, 74)), kTarget);
    // The manager answers in steps: the size first, then the place (placed again, the same), then there.
    EXPECT_EQ(reports.Next(placing, Window(113, 75)), kTarget);
    EXPECT_FALSE(reports.Next(placing, Window(kThereX, kThereY)));
    // Held there a while, then the place is no longer owed: later moves are the player's.
    EXPECT_FALSE(reports.Next(placing, Window(kThereX, kThereY), FramePlacing_t::kSettle));
    EXPECT_FALSE(placing.IsOwed());
    EXPECT_FALSE(reports.Next(placing, Window(300, 40)));
    // Other decorations make another frame, placed anew.
    const FrameBorders_t thicker{5, 24, 5, 5};
    EXPECT_EQ(reports.Next(placing, Window(300, 40, thicker)), FitFrame(kOwn, {10, 29}, kArea));
}

TEST(FramePlacing, WithinAPixelIsThereAndAnyOtherOrderOfAnswersEndsThereToo)
{
    // Placed while the window covered the screen with the frame already named: the manager restores
    // the window to a place of its own when full screen ends.
    FramePlacing_t placing;
    Reports reports;
    placing.Asked(kFrame);
    EXPECT_EQ(reports.Next(placing, Window(113, 94)), kTarget);
    EXPECT_FALSE(reports.Next(placing, Window(kTarget.left + 2, kTarget.top + 21))) << "one pixel off: there";

    // A drag of the frame while it is owed waits until the button is up.
    placing.Asked(kFrame);
    PlacingView_t held = Window(400, 100);
    held.pointerHeld = true;
    EXPECT_FALSE(reports.Next(placing, held));
    EXPECT_EQ(reports.Next(placing, Window(400, 100)), kTarget);
}

TEST(FramePlacing, AManagerThatKeepsItsOwnPlaceOrSizeHasItsWayAfterAFewTries)
{
    FramePlacing_t placing;
    Reports reports;
    placing.Asked(kFrame);
    for (int i = 0; i < FramePlacing_t::kTries; ++i)
        EXPECT_EQ(reports.Next(placing, Window(0, 0)), kTarget) << i;
    EXPECT_FALSE(reports.Next(placing, Window(0, 0)));
    EXPECT_FALSE(placing.IsOwed());

    // A tiling manager's tile: no fight over it.
    placing.Asked(kFrame);
    PlacingView_t tile = Window(2, 2, kFrame, {1020, 740});
    tile.sizeImposed = true;
    EXPECT_FALSE(reports.Next(placing, tile));
    EXPECT_FALSE(placing.IsOwed());
}

TEST(FramePlacing, AManagerThatMovesTheFrameSoonAfterReportingItThereIsAnsweredUntilItHasSettled)
{
    // Back from full screen a manager may report the window at the place, then put it back where it
    // remembers it from before full screen: 20 px lower, or the corner its maximise had it in.
    const struct
    {
        const char* name;
        PlacingView_t remembered;
    } cases[] = {
        {"lower by its title bar", Window(kThereX + 1, kThereY + 20)},
        {"the work area's corner, at the maximised width", Window(1, 20, kFrame, {1022, 600})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FramePlacing_t placing;
        Reports reports;
        placing.Asked(kFrame);
        EXPECT_FALSE(reports.Next(placing, Window(kThereX, kThereY)));
        EXPECT_FALSE(reports.Next(placing, Window(kThereX, kThereY), FramePlacing_t::kSettle));
        EXPECT_FALSE(placing.IsOwed());

        // Full screen, and back.
        placing.Again();
        EXPECT_FALSE(reports.Next(placing, Window(kThereX, kThereY)));
        EXPECT_EQ(reports.Next(placing, c.remembered, 40ms), kTarget);
        EXPECT_FALSE(reports.Next(placing, Window(kThereX, kThereY)));
        // A report just inside the time is still the manager's; one after it is the player's.
        EXPECT_EQ(reports.Next(placing, c.remembered, FramePlacing_t::kSettle - 1ms), kTarget);
        EXPECT_FALSE(reports.Next(placing, Window(kThereX, kThereY)));
        EXPECT_FALSE(reports.Next(placing, Window(300, 40), FramePlacing_t::kSettle));
        EXPECT_FALSE(placing.IsOwed());
    }
}

TEST(FramePlacing, BackFromFullScreenTheFrameIsPlacedAnewWhereverTheManagerPutsIt)
{
    FramePlacing_t placing;
    Reports reports;
    placing.Again();
    EXPECT_FALSE(reports.Next(placing, Window(0, 20))) << "never placed by the program: the manager's place";

    placing.Asked(kFrame);
    EXPECT_FALSE(reports.Next(placing, Window(kThereX, kThereY)));
    // The player moved it, then went full screen by the manager's maximise; back, the manager puts the
    // frame in the work area's corner, where its maximise had it.
    EXPECT_FALSE(reports.Next(placing, Window(300, 40), 2 * FramePlacing_t::kSettle));
    placing.Again();
    PlacingView_t covering = Window(0, 0, {}, {1024, 768});
    covering.windowed = false;
    EXPECT_FALSE(reports.Next(placing, covering));
    EXPECT_EQ(reports.Next(placing, Window(1, 20)), kTarget);
    EXPECT_FALSE(reports.Next(placing, Window(kThereX, kThereY)));
    // Under a tiling manager the tile stays as it is.
    placing.Again();
    PlacingView_t tile = Window(2, 2, kFrame, {1020, 740});
    tile.sizeImposed = true;
    EXPECT_FALSE(reports.Next(placing, tile));
    EXPECT_FALSE(placing.IsOwed());
}

} // namespace
