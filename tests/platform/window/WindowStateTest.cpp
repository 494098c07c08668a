// The window state on its own, taken through the orders in which window managers answer (or do not
// answer) what the program asks: openbox's, a tiling manager's that neither minimises nor lets a tile
// change its size, sway's, which answers during a layout change of its own with the window as it was
// before, and no manager at all.
#include "platform/window/WindowState.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace {

using Changes_t = WindowState_t::Changes_t;
using Restore_e = WindowState_t::Restore_e;

std::string Text(const Changes_t& c)
{
    std::string text;
    const std::pair<bool, const char*> parts[] = {
        {c.minimized, "minimized"},         {c.restored, "restored"},
        {c.restoredByUser, "by user"},      {c.restoreNow, "restore now"},
        {c.minimizeRefused, "minimize refused"}, {c.fullscreenRefused, "full screen refused"},
        {c.sizeImposed, "size imposed"},     {c.askSizeAgain, "ask size again"},
        {c.fullscreenByManager, "full screen by the manager"}, {c.maximizedByManager, "maximized by the manager"},
        {c.askFullscreenSize, "ask full-screen size"}, {c.takenAnew, "taken anew"},
        {c.refusedSwitch, "refused switch"}, {c.minimizedLate, "late"}, {c.switchEnded, "switch ended"},
    };
    for (const auto& [on, name] : parts)
        if (on)
            text += std::string(text.empty() ? "" : ", ") + name;
    return text.empty() ? "nothing" : text;
}

constexpr Changes_t kNothing{};
constexpr Changes_t kMinimized{.minimized = true};
constexpr Changes_t kRefused{.minimizeRefused = true};
constexpr Changes_t kUserRestore{.restored = true, .restoredByUser = true};
constexpr Changes_t kOwnRestore{.restored = true};

class WindowStateOrders : public ::testing::Test
{
protected:
    void SetUp() override
    {
        facts.rect = {100, 80, 900, 680};
        state.AskShow();
        facts.mapped = true;
        ASSERT_EQ(Text(See(0)), "nothing");
    }

    WindowState_t::Time_t At(int ms) const { return m_Start + std::chrono::milliseconds(ms); }
    // A new window, shown and on the screen where rect says, looked at once.
    void ShowAnew(const WindowRect_t& rect, bool managed = true)
    {
        state = WindowState_t{};
        facts = {};
        facts.manager = managed ? 1 : 0;
        facts.mapped = true;
        facts.rect = rect;
        state.AskShow();
        See(0);
    }
    // The window manager's word as the facts now stand, looked at ms after the start.
    Changes_t See(int ms)
    {
        state.Observe(facts);
        return state.Update(At(ms));
    }
    void Iconify(bool on)
    {
        facts.iconic = facts.hidden = on;
        facts.mapped = !on;
    }

    WindowState_t state;
    WindowFacts_t facts;

private:
    WindowState_t::Time_t m_Start = WindowState_t::Time_t{} + std::chrono::hours(1);
};

TEST_F(WindowStateOrders, MinimisedIsWhatTheWindowManagerDidNotWhatWasAsked)
{
    struct Case_t
    {
        const char* name;
        int minimisedAt; // when the manager minimises; -1: never
        Changes_t atAnswer, at500, at700;
        bool minimisedAtEnd;
    } cases[] = {
        {"openbox minimises at once", 50, kMinimized, kNothing, kNothing, true},
        {"a tiling manager or none refuses", -1, kNothing, kRefused, kNothing, false},
        {"a busy manager minimises late", 700, kNothing, kRefused, Changes_t{.minimized = true, .minimizedLate = true},
         true},
    };
    for (const Case_t& c : cases) {
        SCOPED_TRACE(c.name);
        state = WindowState_t{};
        facts = {};
        facts.rect = {100, 80, 900, 680};
        state.AskShow();
        facts.mapped = true;
        See(0);
        state.AskMinimize(At(0));
        EXPECT_FALSE(state.IsMinimized()) << "asked is not done";
        EXPECT_EQ(Text(See(10)), "nothing");
        if (c.minimisedAt == 50)
            Iconify(true);
        EXPECT_EQ(Text(See(50)), Text(c.atAnswer));
        EXPECT_EQ(Text(See(500)), Text(c.at500));
        EXPECT_FALSE(state.IsWaiting()) << "a minimise is done or dropped once overdue";
        if (c.minimisedAt == 700)
            Iconify(true);
        EXPECT_EQ(Text(See(700)), Text(c.at700));
        EXPECT_EQ(state.IsMinimized(), c.minimisedAtEnd);
        EXPECT_EQ(state.IsVisible(), !c.minimisedAtEnd);
        if (c.minimisedAtEnd) {
            // Back by the manager's own doing (its task list): the user's restore.
            Iconify(false);
            EXPECT_EQ(Text(See(2000)), Text(kUserRestore));
        }
    }
}

TEST_F(WindowStateOrders, EachSignOfAMinimiseCountsAndTheWindowIsBackWhenAllAreGone)
{
    // Openbox's order: the window is unmapped, then WM_STATE and _NET_WM_STATE follow; back, it is mapped
    // first and the properties change after.
    state.AskMinimize(At(0));
    facts.mapped = false;
    EXPECT_EQ(Text(See(20)), Text(kMinimized));
    facts.iconic = true;
    EXPECT_EQ(Text(See(25)), "nothing");
    facts.hidden = true;
    EXPECT_EQ(Text(See(30)), "nothing");
    EXPECT_EQ(state.AskRestore(At(100), false), Restore_e::Now);
    facts.mapped = true;
    EXPECT_EQ(Text(See(120)), "nothing");
    facts.iconic = false;
    EXPECT_EQ(Text(See(125)), "nothing");
    facts.hidden = false;
    EXPECT_EQ(Text(See(130)), Text(kOwnRestore)) << "the program's own restore is no user command";

    // A manager that only marks the window hidden, and one that only sets WM_STATE.
    for (bool* sign : {&facts.hidden, &facts.iconic}) {
        *sign = true;
        EXPECT_EQ(Text(See(1000)), Text(kMinimized));
        *sign = false;
        EXPECT_EQ(Text(See(1100)), Text(kUserRestore));
    }
}

TEST_F(WindowStateOrders, ARestoreWaitsForAMinimiseOnItsWayAndIsDroppedWithIt)
{
    // Esc in full screen and a second start at once: the restore follows once the minimise landed.
    state.AskMinimize(At(0));
    EXPECT_EQ(state.AskRestore(At(30), false), Restore_e::AfterMinimize);
    Iconify(true);
    EXPECT_EQ(Text(See(60)), Text(Changes_t{.minimized = true, .restoreNow = true}));
    Iconify(false);
    EXPECT_EQ(Text(See(90)), Text(kOwnRestore));

    // The same under a manager that does not minimise: the window never left, nothing is due.
    state.AskMinimize(At(1000));
    EXPECT_EQ(state.AskRestore(At(1030), false), Restore_e::AfterMinimize);
    EXPECT_EQ(Text(See(1500)), Text(kRefused));
    EXPECT_EQ(Text(See(3000)), "nothing");
    EXPECT_FALSE(state.IsMinimized());

    // SDL knew of a minimise whose report had not come: a restore now.
    state.AskMinimize(At(4000));
    EXPECT_EQ(state.AskRestore(At(4010), true), Restore_e::Now);
}

TEST_F(WindowStateOrders, ARestoreWithNoMinimiseIsAShowAndLeavesNothingPending)
{
    EXPECT_EQ(state.AskRestore(At(10), false), Restore_e::Show);
    EXPECT_FALSE(state.IsWaiting());
    // A later minimise and restore of the manager's own are the user's.
    Iconify(true);
    EXPECT_EQ(Text(See(100)), Text(kMinimized));
    Iconify(false);
    EXPECT_EQ(Text(See(200)), Text(kUserRestore));

    // A restore the manager never carries out is dropped: the window's coming back later is the user's.
    Iconify(true);
    See(300);
    EXPECT_EQ(state.AskRestore(At(400), false), Restore_e::Now);
    EXPECT_EQ(Text(See(900)), "nothing");
    EXPECT_TRUE(state.IsMinimized());
    Iconify(false);
    EXPECT_EQ(Text(See(5000)), Text(kUserRestore));
}

TEST_F(WindowStateOrders, TheProgramsOwnHideIsNoMinimiseAndIsHeldBackUntilNothingElseIsAsked)
{
    // Hidden and minimised before the program looks again: the hide is never carried out.
    state.AskHide();
    EXPECT_FALSE(state.IsVisible());
    state.AskMinimize(At(10));
    EXPECT_FALSE(state.TakeHide());
    // Hidden and shown again: the same.
    state.AskHide();
    state.AskShow();
    EXPECT_FALSE(state.TakeHide());
    // Hidden alone: carried out, and the unmap that follows is no minimise.
    state.AskHide();
    EXPECT_TRUE(state.TakeHide());
    EXPECT_FALSE(state.TakeHide());
    facts.mapped = false;
    EXPECT_EQ(Text(See(600)), Text(kRefused)) << "the minimise of the first step was never carried out";
    EXPECT_FALSE(state.IsMinimized());
    // A hide of a window the manager keeps minimised would be taken for a restore: not carried out.
    state.AskShow();
    facts.mapped = true;
    See(700);
    Iconify(true);
    See(800);
    state.AskHide();
    EXPECT_FALSE(state.TakeHide());
}

TEST_F(WindowStateOrders, ASizeTheManagerKeepsIsTakenOnceItHadTimeToGiveTheAskedOneBack)
{
    // A tiling manager makes the window a tile and keeps it so.
    facts.rect = {2, 20, 1022, 748};
    See(0);
    EXPECT_EQ(state.Size(), (WindowSize_t{1020, 728}));
    state.AskSize({800, 600}, At(0));
    EXPECT_TRUE(state.IsWaiting());
    EXPECT_EQ(Text(See(100)), "nothing");
    // Left as it was, it is asked once more: a manager busy with a change of its own answers the first
    // request with the window as it was (below).
    EXPECT_EQ(Text(See(500)), "ask size again");
    EXPECT_FALSE(state.IsImposed({1020, 728}));
    EXPECT_EQ(Text(See(999)), "nothing");
    EXPECT_EQ(Text(See(1000)), Text(Changes_t{.sizeImposed = true}));
    EXPECT_TRUE(state.IsImposed({1020, 728}));
    EXPECT_FALSE(state.IsImposed({800, 600}));
    EXPECT_FALSE(state.IsWaiting());

    // A stacking manager gives the size back: nothing imposed.
    state.AskSize({800, 600}, At(1500));
    facts.rect = {100, 80, 900, 680};
    EXPECT_EQ(Text(See(1600)), "nothing");
    EXPECT_FALSE(state.IsImposed({1020, 728}));
    EXPECT_EQ(Text(See(2500)), "nothing");
}

// sway's order at the end of full screen: it lays the window out in its tile, and a request that comes
// before that change has landed is answered with the window's place before it (the whole screen); the
// change landing says nothing. The request may be made from the tile, or, where the end of full screen is
// seen before the tile comes, from the screen's size, which the answer then puts back. Only a request made
// after the change gets the tile, and only the tile kept through a request made again is the size the
// manager imposes.
TEST_F(WindowStateOrders, ASizeTheManagerMovesTheWindowToWhileItWaitsIsNoAnswerYet)
{
    const WindowRect_t tile{2, 27, 1022, 766}, screen{0, 0, 1024, 768};
    struct Step_t
    {
        int ms;
        std::optional<WindowRect_t> moved; // where the manager puts the window before the step
        bool ask;                          // the layer asks its size (back at each change, placing the frame)
        const char* seen;                  // what the look then reports; null: no look
    };
    const struct
    {
        const char* name;
        WindowRect_t askedFrom;
        std::vector<Step_t> steps;
    } cases[] = {
        {"asked from the tile",
         tile,
         {{5, screen, false, "nothing"},
          {5, {}, true, nullptr},
          {80, {}, true, nullptr},
          {400, {}, false, "nothing"},
          {580, {}, false, "ask size again"},
          {585, tile, false, "nothing"},
          {585, {}, true, nullptr},
          {1085, {}, false, "ask size again"},
          {1500, {}, false, "nothing"},
          {1585, {}, false, "size imposed"}}},
        {"asked from the screen's size, put back there",
         screen,
         {{5, tile, false, "nothing"},
          {20, screen, false, "nothing"},
          {500, {}, false, "ask size again"},
          {510, tile, false, "nothing"},
          {1000, {}, false, "ask size again"},
          {1500, {}, false, "size imposed"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ShowAnew(c.askedFrom);
        state.AskSize({800, 600}, At(0));
        for (const Step_t& step : c.steps) {
            SCOPED_TRACE(step.ms);
            if (step.moved)
                facts.rect = *step.moved;
            if (step.ask)
                state.AskSize({800, 600}, At(step.ms));
            if (step.seen) {
                EXPECT_EQ(Text(See(step.ms)), step.seen);
            }
        }
        EXPECT_TRUE(state.IsImposed({1020, 739}));
        EXPECT_FALSE(state.IsImposed({1024, 768}));
        EXPECT_FALSE(state.IsWaiting());
    }
}

// While a mouse button is down the player may be dragging the frame's edge, and a stacking manager
// that sizes the frame under the drag (xfwm4) lets no request through: the size is asked again once the
// button is up, and only a refusal of that request counts.
TEST_F(WindowStateOrders, ASizeAskedDuringTheDragIsAskedAgainOnceTheButtonIsUp)
{
    struct Case_t
    {
        const char* name;
        int releasedAt;  // the button comes up
        bool granted;    // the manager gives the size back to the request made then
        const char* at1500;
    } cases[] = {
        {"held past the answer time, then given back", 800, true, "nothing"},
        {"released before the answer time, then given back", 200, true, "nothing"},
        {"a tiling manager keeps the tile the player dragged", 800, false, "size imposed"},
    };
    for (const Case_t& c : cases) {
        SCOPED_TRACE(c.name);
        state = WindowState_t{};
        facts = {};
        facts.mapped = true;
        facts.rect = {100, 80, 900, 680};
        state.AskShow();
        See(0);
        // The drag makes the frame larger; the layer asks for its own size at once.
        facts.pointerHeld = true;
        facts.rect = {100, 80, 956, 721};
        See(0);
        state.AskSize({800, 600}, At(0));
        EXPECT_EQ(Text(See(100)), "nothing");
        if (c.releasedAt > 500) {
            EXPECT_EQ(Text(See(600)), "nothing") << "no refusal while the button is down";
        }
        facts.pointerHeld = false;
        EXPECT_EQ(Text(See(c.releasedAt)), "ask size again");
        EXPECT_TRUE(state.IsWaiting());
        if (c.granted)
            facts.rect = {100, 80, 900, 680};
        EXPECT_EQ(Text(See(c.releasedAt + 100)), "nothing");
        EXPECT_EQ(Text(See(1500)), c.at1500);
        EXPECT_EQ(state.IsImposed({856, 641}), !c.granted);
        EXPECT_FALSE(state.IsWaiting());
    }
}

// With no manager, full screen falls to the layer each time it is asked, however often the player
// switches it off and on again.
TEST_F(WindowStateOrders, FullScreenRefusedThenAskedAgainIsTheLayersAgain)
{
    facts.manager = 0;
    bool on = false;
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        const int t = round * 1000;
        state.AskFullscreen(true, {1024, 768});
        ASSERT_TRUE(state.TakeFullscreen(At(t), false, on));
        EXPECT_TRUE(on);
        EXPECT_EQ(Text(See(t)), "full screen refused");
        // The layer covers the screen itself; then the player goes back to the window.
        facts.rect = {0, 0, 1024, 768};
        EXPECT_EQ(Text(See(t + 100)), "nothing");
        state.AskFullscreen(false, {1024, 768});
        ASSERT_TRUE(state.TakeFullscreen(At(t + 200), false, on));
        EXPECT_FALSE(on);
        facts.rect = {112, 84, 912, 684};
        EXPECT_EQ(Text(See(t + 300)), "nothing");
        EXPECT_FALSE(state.IsWaiting());
    }
}

TEST_F(WindowStateOrders, FullScreenNobodyCarriesOutIsLeftToTheLayer)
{
    struct Case_t
    {
        const char* name;
        bool managed;
        bool honoured;
        int refusedAt; // -1: never
    } cases[] = {
        {"a manager makes the window full screen", true, true, -1},
        {"no manager runs", false, false, 0},
        {"a manager runs and leaves the window as it was", true, false, 500},
    };
    for (const Case_t& c : cases) {
        SCOPED_TRACE(c.name);
        state = WindowState_t{};
        facts = {};
        facts.manager = c.managed ? 1 : 0;
        facts.mapped = true;
        facts.rect = {100, 80, 900, 680};
        state.AskShow();
        See(0);
        state.AskFullscreen(true, {1024, 768});
        bool on = false;
        ASSERT_TRUE(state.TakeFullscreen(At(0), false, on));
        EXPECT_TRUE(on);
        EXPECT_FALSE(state.TakeFullscreen(At(0), false, on)) << "once";
        if (c.honoured)
            facts.rect = {0, 0, 1024, 768};
        EXPECT_EQ(See(0).fullscreenRefused, c.refusedAt == 0);
        EXPECT_EQ(See(500).fullscreenRefused, c.refusedAt == 500);
        EXPECT_FALSE(state.IsWaiting());
        EXPECT_TRUE(state.WantsFullscreen());
    }
}

// The manager's full screen (its _NET_WM_STATE) is the program's mode, at whatever pace it changes: each
// change seen on the screen is taken and reported, and the program following it asks nothing that could
// undo a later one. What the manager reports within the answer time of the program's own request is its
// answer, however it goes meanwhile; a request it never carries out leaves the program's mode as asked.
// A minimised window says nothing of full screen, nor does a window with no manager.
TEST_F(WindowStateOrders, FullScreenIsTheManagersLastWordAtAnyPace)
{
    const WindowRect_t screen{0, 0, 1024, 768}, window{112, 84, 912, 684};
    struct Step_t
    {
        int ms;
        enum { ManagerOn, ManagerOff, AskOn, AskOff, Minimise } act;
        const char* seen; // what the look after the step reports
        bool mode;        // the program's mode after it
    };
    using S = Step_t;
    const struct
    {
        const char* name;
        std::vector<Step_t> steps;
        bool managed = true;
    } cases[] = {
        {"the manager's full-screen key on a window, then on its full screen",
         {{100, S::ManagerOn, "full screen by the manager", true},
          {200, S::ManagerOff, "full screen by the manager", false}}},
        {"a key held down: every change seen is followed",
         {{100, S::ManagerOn, "full screen by the manager", true},
          {130, S::ManagerOff, "full screen by the manager", false},
          {160, S::ManagerOn, "full screen by the manager", true},
          {190, S::ManagerOff, "full screen by the manager", false},
          {220, S::ManagerOn, "full screen by the manager", true}}},
        {"the manager's key on the program's full screen",
         {{0, S::AskOn, "nothing", true},
          {50, S::ManagerOn, "nothing", true},
          {600, S::ManagerOff, "full screen by the manager", false}}},
        // Answered, then changed by the manager within the answer time: its change, once that time is over.
        {"the manager's key right after it carried out the program's request",
         {{0, S::AskOn, "nothing", true},
          {50, S::ManagerOn, "nothing", true},
          {100, S::ManagerOff, "nothing", true},
          {499, S::ManagerOff, "nothing", true},
          {500, S::ManagerOff, "full screen by the manager", false}}},
        // The player switched full screen on and at once off again: the manager's late "on" answers the
        // first request, and its "off" the second.
        {"a late answer to a request taken back",
         {{0, S::AskOn, "nothing", true},
          {20, S::AskOff, "nothing", false},
          {200, S::ManagerOn, "nothing", false},
          {300, S::ManagerOff, "nothing", false},
          {900, S::ManagerOff, "nothing", false}}},
        // Never carried out (a manager without full screen: the layer covers the screen itself): the
        // program's full screen stays, and the manager's next change is followed.
        {"a request the manager never carries out",
         {{0, S::AskOn, "nothing", true},
          {600, S::ManagerOff, "full screen refused", true},
          {700, S::ManagerOn, "nothing", true},
          {800, S::ManagerOff, "full screen by the manager", false}}},
        {"full screen lost on the way to a minimise",
         {{0, S::AskOn, "nothing", true},
          {50, S::ManagerOn, "nothing", true},
          {600, S::Minimise, "minimized", true},
          {700, S::ManagerOff, "nothing", true}}},
        {"no window manager", {{100, S::ManagerOn, "nothing", false}}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ShowAnew(window, c.managed);
        for (const Step_t& step : c.steps) {
            SCOPED_TRACE(step.ms);
            bool on = false;
            switch (step.act) {
            case S::ManagerOn:
            case S::ManagerOff:
                facts.fullscreen = step.act == S::ManagerOn;
                facts.rect = facts.fullscreen ? screen : window;
                break;
            case S::AskOn:
            case S::AskOff:
                state.AskFullscreen(step.act == S::AskOn, {1024, 768});
                ASSERT_TRUE(state.TakeFullscreen(At(step.ms), false, on));
                break;
            case S::Minimise: Iconify(true); break;
            }
            const Changes_t seen = See(step.ms);
            EXPECT_EQ(Text(seen), step.seen);
            EXPECT_EQ(state.WantsFullscreen(), step.mode);
            if (seen.fullscreenByManager) {
                EXPECT_EQ(Text(See(step.ms)), "nothing") << "once";
                // The program follows: the window is already what it asks.
                state.AskFullscreen(step.mode, {1024, 768});
                EXPECT_FALSE(state.TakeFullscreen(At(step.ms), false, on)) << "no request of the program's";
            }
        }
    }
}

// A maximise is the manager putting both maximised states on a window it had shown without them (its
// maximise button, a double click on the caption). States a window comes back with are none: sway marks
// its tiles maximised, from the first showing on and through full screen, and leaves the marks when its
// own key ends full screen.
TEST_F(WindowStateOrders, AMaximiseIsTheManagersMarksPutOnAWindowShownWithoutThem)
{
    const WindowRect_t screen{0, 0, 1024, 768}, window{112, 84, 912, 684};
    struct Step_t
    {
        int ms;
        enum { Maximise, Unmaximise, ManagerOn, ManagerOff, Minimise, Restore } act;
        const char* seen;
    };
    using S = Step_t;
    const struct
    {
        const char* name;
        bool shownMaximised; // the window is first seen with the marks on
        std::vector<Step_t> steps;
        bool managed = true;
    } cases[] = {
        {"the maximise button on a window", false,
         {{100, S::Maximise, "maximized by the manager"}, {150, S::Maximise, "nothing"}, {200, S::Unmaximise, "nothing"},
          {300, S::Maximise, "maximized by the manager"}}},
        {"a window first shown as sway's tile", true, {{100, S::Maximise, "nothing"}}},
        {"sway's key begins and ends full screen on its tile", true,
         {{100, S::ManagerOn, "full screen by the manager"}, {200, S::ManagerOff, "full screen by the manager"},
          {300, S::Maximise, "nothing"}}},
        {"full screen ends with the marks on, taken off afterwards", false,
         {{100, S::ManagerOn, "full screen by the manager"}, {150, S::Maximise, "nothing"},
          {200, S::ManagerOff, "full screen by the manager"}, {250, S::Unmaximise, "nothing"},
          {300, S::Maximise, "maximized by the manager"}}},
        {"maximised while minimised", false,
         {{100, S::Minimise, "minimized"}, {150, S::Maximise, "nothing"}, {200, S::Restore, "restored, by user"}}},
        {"no window manager", false, {{100, S::Maximise, "nothing"}}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        state = WindowState_t{};
        facts = {};
        facts.manager = c.managed ? 1 : 0;
        facts.mapped = true;
        facts.maximized = c.shownMaximised;
        facts.rect = window;
        state.AskShow();
        EXPECT_EQ(Text(See(0)), "nothing");
        for (const Step_t& step : c.steps) {
            SCOPED_TRACE(step.ms);
            switch (step.act) {
            case S::Maximise:
            case S::Unmaximise: facts.maximized = step.act == S::Maximise; break;
            case S::ManagerOn:
            case S::ManagerOff:
                facts.fullscreen = step.act == S::ManagerOn;
                facts.rect = facts.fullscreen ? screen : window;
                break;
            case S::Minimise:
            case S::Restore: Iconify(step.act == S::Minimise); break;
            }
            EXPECT_EQ(Text(See(step.ms)), step.seen);
            if (std::string(step.seen) == "full screen by the manager") {
                // The program follows, asking nothing.
                bool on = false;
                state.AskFullscreen(facts.fullscreen, {1024, 768});
                EXPECT_FALSE(state.TakeFullscreen(At(step.ms), false, on));
            }
        }
    }
}

// sway answers a request that came while its own change was on its way with the window as it was before,
// and says nothing when the change lands: after quick toggles a window it has full screen may be left at
// its tile's size. Once the manager has left a full-screen window at another size than the screen's
// through the answer time, it is asked once for the screen's size; what it keeps then is its own.
TEST_F(WindowStateOrders, AFullScreenWindowLeftAtAnotherSizeIsAskedForTheScreensOnce)
{
    const WindowRect_t screen{0, 0, 1024, 768}, tile{2, 25, 1022, 766};
    struct Step_t
    {
        int ms;
        WindowRect_t rect;
        const char* seen;
        bool waiting; // still looked at on every pass
    };
    const struct
    {
        const char* name;
        bool programAsks; // full screen is the program's own request, else the manager's key
        std::vector<Step_t> steps;
    } cases[] = {
        {"asked, and given the screen",
         false,
         {{100, tile, "full screen by the manager", true},
          {599, tile, "nothing", true},
          {600, tile, "ask full-screen size", true},
          {650, screen, "nothing", false}}},
        {"asked, and left at the tile",
         false,
         {{100, tile, "full screen by the manager", true},
          {600, tile, "ask full-screen size", true},
          {1100, tile, "nothing", false},
          {3000, tile, "nothing", false}}},
        {"the manager still laying the window out",
         false,
         {{100, tile, "full screen by the manager", true},
          {400, {0, 0, 1024, 741}, "nothing", true},
          {600, {0, 0, 1024, 741}, "nothing", true},
          {900, {0, 0, 1024, 741}, "ask full-screen size", true}}},
        {"given the screen by itself",
         false,
         {{100, tile, "full screen by the manager", true}, {300, screen, "nothing", false}}},
        // Left alone while the manager's answer is awaited, and looked at from then on.
        {"the program's own full screen",
         true,
         {{100, tile, "nothing", true},
          {500, tile, "full screen refused", true},
          {999, tile, "nothing", true},
          {1000, tile, "ask full-screen size", true}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ShowAnew({112, 84, 912, 684});
        facts.screen = {1024, 768};
        if (c.programAsks) {
            state.AskFullscreen(true, {1024, 768});
            bool on = false;
            ASSERT_TRUE(state.TakeFullscreen(At(0), false, on));
        }
        facts.fullscreen = true;
        for (const Step_t& step : c.steps) {
            SCOPED_TRACE(step.ms);
            facts.rect = step.rect;
            EXPECT_EQ(Text(See(step.ms)), step.seen);
            EXPECT_EQ(state.IsWaiting(), step.waiting);
        }
    }
}

TEST_F(WindowStateOrders, AFullScreenChangeAskedWhileMinimisedWaitsUntilTheWindowIsBack)
{
    Iconify(true);
    See(0);
    state.AskFullscreen(true, {1024, 768});
    bool on = false;
    EXPECT_FALSE(state.TakeFullscreen(At(10), false, on));
    Iconify(false);
    See(100);
    EXPECT_FALSE(state.TakeFullscreen(At(110), true, on)) << "SDL still knows the window minimised";
    EXPECT_TRUE(state.TakeFullscreen(At(120), false, on));
    EXPECT_TRUE(on);
}

TEST_F(WindowStateOrders, TheFocusLostOnTheWayDownSaysNothingOfTheWindowThatCameBack)
{
    const auto focusOn = [this](WindowFocus_e focus, int ms) {
        facts.focus = focus;
        See(ms);
        return state.LostFocus();
    };
    EXPECT_FALSE(state.LostFocus()) << "a window never focused counts as having the focus";
    EXPECT_FALSE(focusOn(WindowFocus_e::Ours, 10));
    EXPECT_TRUE(focusOn(WindowFocus_e::Elsewhere, 20));
    Iconify(true);
    See(30);
    Iconify(false);
    EXPECT_FALSE(focusOn(WindowFocus_e::Elsewhere, 40)) << "the loss on the way down, read late";
    EXPECT_FALSE(focusOn(WindowFocus_e::Ours, 50));
    EXPECT_TRUE(focusOn(WindowFocus_e::Elsewhere, 60));
    // Restored with the focus given back at once: a switch after that counts, with nothing else read between.
    Iconify(true);
    See(70);
    Iconify(false);
    EXPECT_FALSE(focusOn(WindowFocus_e::Ours, 80));
    EXPECT_TRUE(focusOn(WindowFocus_e::Elsewhere, 90));
}

// A minimise asked as the player switched to another program is the player's switch however the manager
// answers it: refused in time, it says so (the program keeps its mode), a landing after that is the
// minimise asked for, late, and the focus back on the window before any minimise landed ends the switch
// and the wait for its minimise. A minimise asked with the focus on the window (Esc) is no switch: the
// focus staying there ends nothing, and its late landing is the program's only until the player uses
// the window.
TEST_F(WindowStateOrders, ASwitchAwayIsThePlayersHoweverLateTheMinimiseAndOverWhenTheFocusComesBackFirst)
{
    using F = WindowFocus_e;
    constexpr Changes_t kRefusedSwitch{.minimizeRefused = true, .refusedSwitch = true};
    constexpr Changes_t kLate{.minimized = true, .minimizedLate = true};
    constexpr Changes_t kEnded{.switchEnded = true};
    struct Step_t
    {
        int ms;
        std::optional<F> focus; // the focus moves there
        std::optional<bool> iconic; // the manager minimises (true) or restores (false)
        Changes_t expected;
        bool playerActs = false; // a key or a click in the window just before
    };
    const struct
    {
        const char* name;
        F focusAsked; // where the focus is as the minimise is asked
        std::vector<Step_t> steps;
        bool switchingAtEnd;
    } cases[] = {
        {"the manager minimises at once",
         F::Elsewhere,
         {{50, {}, true, kMinimized}, {500, {}, {}, kNothing}, {900, F::Ours, false, kUserRestore}},
         false},
        {"a stopped or busy manager minimises after the answer time",
         F::Elsewhere,
         {{500, {}, {}, kRefusedSwitch}, {1500, {}, true, kLate}, {3500, F::Ours, false, kUserRestore}},
         false},
        {"the player is back before the answer time",
         F::Elsewhere,
         {{200, F::Ours, {}, kEnded}, {500, {}, {}, kNothing}, {700, {}, {}, kNothing}},
         false},
        {"the player is back after a refusal (a tiling manager, or a late one)",
         F::Elsewhere,
         {{500, {}, {}, kRefusedSwitch}, {800, F::Nowhere, {}, kNothing}, {900, F::Ours, {}, kEnded}},
         false},
        {"no switch yet back: still away after a refusal",
         F::Elsewhere,
         {{500, {}, {}, kRefusedSwitch}, {2000, F::Elsewhere, {}, kNothing}},
         true},
        {"Esc, refused, minimised late",
         F::Ours,
         {{500, {}, {}, kRefused}, {900, {}, true, kLate}},
         false},
        {"Esc, refused, the player plays on in the window, then a minimise",
         F::Ours,
         {{500, {}, {}, kRefused}, {900, {}, true, kMinimized, true}},
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ShowAnew({0, 0, 1024, 768});
        facts.focus = F::Ours;
        See(0);
        facts.focus = c.focusAsked;
        See(0);
        state.AskMinimize(At(0));
        EXPECT_EQ(state.SwitchingAway(), c.focusAsked != F::Ours);
        for (const Step_t& step : c.steps) {
            if (step.focus)
                facts.focus = *step.focus;
            if (step.iconic)
                Iconify(*step.iconic);
            if (step.playerActs)
                state.PlayerActed();
            EXPECT_EQ(Text(See(step.ms)), Text(step.expected)) << "at " << step.ms << " ms";
        }
        EXPECT_EQ(state.SwitchingAway(), c.switchingAtEnd);
        EXPECT_FALSE(state.IsMinimizePending());
    }
}

// A manager too busy to answer (stopped, or on a loaded machine) leaves its full screen on the window the
// program asked it off, on the program's way to a minimise that hides the window for a moment first: the
// full screen still there once the answer time is over is the manager's old word, not one it began.
TEST_F(WindowStateOrders, AFullScreenTheManagerHasNotEndedYetIsNoneItBegan)
{
    ShowAnew({0, 0, 1024, 768});
    bool on = false;
    state.AskFullscreen(true, {1024, 768});
    ASSERT_TRUE(state.TakeFullscreen(At(0), false, on));
    facts.fullscreen = true;
    facts.focus = WindowFocus_e::Ours;
    EXPECT_EQ(Text(See(50)), "nothing");
    facts.focus = WindowFocus_e::Elsewhere;
    See(2000);
    // The switch: hidden, out of full screen, minimised, shown; nothing reaches the manager.
    state.AskHide();
    state.AskFullscreen(false, {1024, 768});
    ASSERT_TRUE(state.TakeFullscreen(At(2010), false, on));
    EXPECT_EQ(Text(See(2010)), "nothing");
    state.AskMinimize(At(2020));
    EXPECT_EQ(Text(See(2030)), "nothing");
    EXPECT_EQ(Text(See(2600)), Text(Changes_t{.minimizeRefused = true, .refusedSwitch = true}));
    EXPECT_FALSE(state.WantsFullscreen());
    // Let go, the manager ends full screen and minimises the window, as asked.
    facts.fullscreen = false;
    EXPECT_EQ(Text(See(3500)), "nothing");
    Iconify(true);
    EXPECT_EQ(Text(See(3510)), Text(Changes_t{.minimized = true, .minimizedLate = true}));
}

// The player switching to another window is the focus the window had, under the manager running now, on
// another client's window. On X a focus that went nowhere (a manager that ends leaves it on the root, one
// that starts may hold it on a window of its own) is none, nor one that moved as the manager changed.
// Under a Wayland compositor, whose X server names no window of its Wayland programs, a focus on no X
// client is on one of them: a switch.
TEST_F(WindowStateOrders, ASwitchIsTheFocusHadUnderTheManagerNowOnAnotherClient)
{
    using F = WindowFocus_e;
    struct Step_t
    {
        unsigned long manager; // 0: none
        WindowFocus_e focus;
        bool switched;
    };
    const struct
    {
        const char* name;
        std::vector<Step_t> steps;
        bool wayland = false; // the X server is a Wayland compositor's
    } cases[] = {
        {"never focused", {{1, F::Nowhere, false}, {1, F::Elsewhere, false}}},
        {"the player switches to another window", {{1, F::Ours, false}, {1, F::Elsewhere, true}, {1, F::Ours, false}}},
        {"the focus goes to a window of the manager's own", {{1, F::Ours, false}, {1, F::Nowhere, false}}},
        {"the manager dies, the focus left on the root", {{1, F::Ours, false}, {0, F::Nowhere, false}}},
        {"a manager starts and focuses another window", {{0, F::Ours, false}, {2, F::Elsewhere, false}}},
        {"the manager restarts, the focus moving meanwhile",
         {{1, F::Ours, false}, {0, F::Nowhere, false}, {3, F::Elsewhere, false}}},
        {"the manager is replaced, the focus kept, then a switch",
         {{1, F::Ours, false}, {2, F::Ours, false}, {2, F::Elsewhere, true}}},
        {"the new manager gives the focus back, then a switch",
         {{1, F::Ours, false}, {2, F::Elsewhere, false}, {2, F::Ours, false}, {2, F::Elsewhere, true}}},
        {"Wayland: the player switches to a Wayland program, and back",
         {{1, F::Ours, false}, {1, F::Nowhere, true}, {1, F::Ours, false}},
         true},
        {"Wayland: the player switches to an X program", {{1, F::Ours, false}, {1, F::Elsewhere, true}}, true},
        {"Wayland: never focused", {{1, F::Nowhere, false}, {1, F::Elsewhere, false}}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ShowAnew({112, 84, 912, 684});
        facts.waylandCompositor = c.wayland;
        int ms = 0;
        for (const Step_t& step : c.steps) {
            facts.manager = step.manager;
            facts.focus = step.focus;
            See(ms += 100);
            EXPECT_EQ(state.LostFocus(), step.switched) << "step at " << ms << " ms";
        }
    }
}

// A manager that had the window full screen and ends (killed, or on its way to a restart) may leave it at
// another size: with nobody to carry full screen out, the layer covers the screen itself, as with no manager
// from the start.
TEST_F(WindowStateOrders, FullScreenLeftAtAnotherSizeByAManagerThatEndedIsTheLayers)
{
    const WindowRect_t screen{0, 0, 1024, 768};
    const struct
    {
        const char* name;
        bool fullscreen;       // the program's mode
        WindowRect_t leftAt;   // the window as the manager left it
        bool minimized;
        const char* seen;
    } cases[] = {
        {"left over the screen", true, screen, false, "nothing"},
        {"left at another size", true, {0, 0, 1014, 739}, false, "full screen refused"},
        {"left at its size before full screen", true, {112, 91, 912, 691}, false, "full screen refused"},
        {"a window", false, {112, 91, 912, 691}, false, "nothing"},
        {"minimised", true, {112, 91, 912, 691}, true, "nothing"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ShowAnew({112, 84, 912, 684});
        facts.screen = {1024, 768};
        if (c.fullscreen) {
            state.AskFullscreen(true, facts.screen);
            bool on = false;
            ASSERT_TRUE(state.TakeFullscreen(At(0), false, on));
            facts.fullscreen = true;
            facts.rect = screen;
            See(100);
        }
        See(1000);
        if (c.minimized) {
            Iconify(true);
            EXPECT_EQ(Text(See(1100)), "minimized");
        }
        facts.manager = 0;
        facts.rect = c.leftAt;
        EXPECT_EQ(Text(See(1200)), c.seen);
        if (std::string(c.seen) != "nothing") {
            facts.rect = screen;
            EXPECT_EQ(Text(See(1300)), "nothing") << "once the layer covered it";
        }
        EXPECT_EQ(state.WantsFullscreen(), c.fullscreen);
    }
}

// A window manager that takes the window anew (started, restarted, or replacing another) puts it into a
// frame of its own, at the size and place the one before left: the program's are owed again, and a tile's
// size the one before imposed is no longer known to be imposed. The first frame is a manager taking the
// window too; the same frame seen again, or none (the manager died), is nothing new.
TEST_F(WindowStateOrders, ANewFrameIsTheWindowTakenAnewAndForgetsTheSizeImposed)
{
    facts.frame = 7;
    EXPECT_EQ(Text(See(0)), "taken anew");
    // i3 makes the window a tile and keeps it so.
    facts.rect = {2, 20, 1022, 748};
    state.AskSize({800, 600}, At(0));
    See(500);
    EXPECT_EQ(Text(See(1000)), "size imposed");
    ASSERT_TRUE(state.IsImposed({1020, 728}));
    EXPECT_EQ(Text(See(1100)), "nothing") << "the same frame";
    // openbox replaces it: its frame, the tile's size as i3 left it.
    facts.frame = 0;
    facts.manager = 0;
    EXPECT_EQ(Text(See(1200)), "nothing") << "out of i3's frame";
    EXPECT_TRUE(state.IsImposed({1020, 728}));
    facts.frame = 9;
    facts.manager = 2;
    EXPECT_EQ(Text(See(1300)), "taken anew");
    EXPECT_FALSE(state.IsImposed({1020, 728}));
    EXPECT_EQ(Text(See(1400)), "nothing");
}

} // namespace
