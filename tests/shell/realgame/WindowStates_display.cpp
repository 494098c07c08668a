// The whole game in a real window under a window manager, taken through the orders of maximise, a double
// click on the caption, Esc in full screen, minimise, restore, a second start and the options' full-screen
// switch that a player can make: after each step the window is where it should be (a window, full
// screen or minimised), and at the end of each order the game still draws and answers a click.
#include "game/Game.h"
#include "game/ScreenState.h"
#include "platform/fs/AppFolder.h"
#include "shell/App.h"
#include "shell/AppForm.h"
#include "shell/AppGlobals.h"
#include "shell/FullscreenSwitch.h"
#include "shell/MediaSession.h"
#include "tests/game/OptionGlobals.h"
#include "tests/shell/ChildProcess.h"

#include "tests/shell/realgame/RealGameTest.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>


namespace {

// What the player does.
enum class Step_e
{
    Maximise,      // the window manager's maximise (its button, or wmctrl -b add,maximized_vert,maximized_horz)
    Caption,       // a double click on the caption
    Esc,           // the Esc key
    Minimise,      // the window manager's minimise
    Restore,       // the window manager brings the window back (its task list, or wmctrl -a)
    SecondStart,   // velmora started once more
    FullScreenOff, // the options screen turns full screen off
};

// Where the window is afterwards.
enum class Shown_e
{
    Window,
    FullScreen,
    Minimised,
};

const char* Name(Step_e step)
{
    switch (step) {
    case Step_e::Maximise: return "maximise";
    case Step_e::Caption: return "caption double click";
    case Step_e::Esc: return "Esc";
    case Step_e::Minimise: return "minimise";
    case Step_e::Restore: return "restore";
    case Step_e::SecondStart: return "second start";
    case Step_e::FullScreenOff: return "full screen off";
    }
    return "?";
}

const char* Name(Shown_e shown)
{
    switch (shown) {
    case Shown_e::Window: return "a window";
    case Shown_e::FullScreen: return "full screen";
    case Shown_e::Minimised: return "minimised";
    }
    return "?";
}

struct Order_t
{
    std::vector<std::pair<Step_e, Shown_e>> steps;
};

class WindowStates : public RealGameTest<::testing::Test>
{
protected:
    void SetUp() override
    {
        // No question about hints in the menu: Esc there is the player's way out of full screen.
        g_FirstHint = 0;
        StartGame();
        if (HasFatalFailure())
            return;
        window = NameWindow("Velmora states");
        ASSERT_NE(window, 0u) << "the game's window is not found";
        ASSERT_TRUE(PumpUntil([this] { return g_pGame->GetState() == MainMenu && Is(Shown_e::Window); }));
    }

    void TearDown() override { StopGameAnywhere(); }

    bool Viewable() const
    {
        XWindowAttributes a{};
        return XGetWindowAttributes(X(), window, &a) && a.map_state == IsViewable;
    }

    // What the window manager shows and what the program believes, alike.
    bool Is(Shown_e shown) const
    {
        XWindowAttributes a{};
        XGetWindowAttributes(X(), window, &a);
        const bool viewable = a.map_state == IsViewable;
        const bool iconic = GetWindowLayer().IsIconic(kFrameWindow);
        const bool windowed = g_pAppForm && g_pAppForm->IsWindowed();
        switch (shown) {
        case Shown_e::Minimised: return iconic && !viewable;
        case Shown_e::Window: return !iconic && viewable && windowed && a.width == 800 && a.height == 600;
        case Shown_e::FullScreen:
            return !iconic && viewable && !windowed && a.width == DisplayWidth(X(), DefaultScreen(X())) &&
                a.height == DisplayHeight(X(), DefaultScreen(X()));
        }
        return false;
    }
    std::string Describe() const
    {
        XWindowAttributes a{};
        XGetWindowAttributes(X(), window, &a);
        return std::to_string(a.width) + "x" + std::to_string(a.height) +
            (a.map_state == IsViewable ? " viewable" : " not viewable") +
            (GetWindowLayer().IsIconic(kFrameWindow) ? ", iconic" : "") +
            (g_pAppForm && g_pAppForm->IsWindowed() ? ", windowed" : ", full screen") + WmState() +
            // Tells a restore the window manager ignored from a window that came back and went down again.
            (m_RestoreShown ? ", shown after the last restore" : "");
    }

    std::string WmState() const
    {
        Atom type = 0;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char* data = nullptr;
        std::string text;
        if (XGetWindowProperty(X(), window, XInternAtom(X(), "_NET_WM_STATE", False), 0, 16, False, XA_ATOM, &type,
                               &format, &count, &after, &data) == Success && data) {
            for (unsigned long i = 0; i < count; ++i) {
                char* name = XGetAtomName(X(), reinterpret_cast<Atom*>(data)[i]);
                text += std::string(" ") + (name ? name : "?");
                if (name)
                    XFree(name);
            }
        }
        if (data)
            XFree(data);
        return text;
    }

    void Do(Step_e step)
    {
        const std::string id = std::to_string(window);
        switch (step) {
        case Step_e::Maximise: RequestMaximise(X(), window); break;
        case Step_e::Caption: {
            // The middle of the title bar, above the client area by half the frame's top edge.
            int x = 0, y = 0;
            Window child = 0;
            XTranslateCoordinates(X(), window, DefaultRootWindow(X()), 0, 0, &x, &y, &child);
            ASSERT_GT(y, 0) << "the window has no caption above it";
            const int top = FrameTop();
            ASSERT_GT(top, 0) << "the window manager gives the window no frame";
            // On a loaded machine the window manager may see two single clicks: the player clicks again.
            const std::string click = "xdotool mousemove --sync " + std::to_string(x + 400) + " " +
                std::to_string(y - top / 2) + " click --repeat 2 --delay 40 1";
            for (int attempt = 0; attempt < 3; ++attempt) {
                ASSERT_TRUE(Shell(click));
                if (PumpUntil([this] { return !Is(Shown_e::Window); }, std::chrono::seconds(2)))
                    break;
            }
            break;
        }
        case Step_e::Esc: ASSERT_TRUE(Shell("xdotool windowfocus --sync " + id + " key --clearmodifiers Escape")); break;
        case Step_e::Minimise: ASSERT_TRUE(Shell("xdotool windowminimize " + id)); break;
        case Step_e::Restore:
            m_RestoreShown = false;
            // A busy window manager may drop an activation: the player asks again, and then maps the
            // window, which brings a minimised one back too, while the window is still not shown (a
            // program that misses the restore stays wrong however often it is asked).
            for (int attempt = 0; attempt < 3; ++attempt) {
                ASSERT_TRUE(Shell("xdotool windowactivate " + id));
                if (attempt > 0) {
                    ASSERT_TRUE(Shell("xdotool windowmap " + id));
                }
                if (PumpUntil([this] { return Viewable(); }, std::chrono::seconds(2))) {
                    m_RestoreShown = true;
                    break;
                }
            }
            break;
        case Step_e::SecondStart: {
            ChildProcess second(VELMORA_STAGE_DIR "/velmora", {}, {}, true);
            ASSERT_TRUE(second.Started());
            const std::string output = second.ReadRest();
            ASSERT_EQ(second.Wait(), 0) << output;
            break;
        }
        case Step_e::FullScreenOff:
            g_FullscreenActive = 0;
            GetWindowLayer().PostMessage(kFrameWindow, WM_COMMAND, kToggleFullscreenCommand, 0);
            break;
        }
    }

    // The frame's top edge (the caption) as the window manager gives it.
    int FrameTop() const
    {
        long extents[4];
        FrameExtents(X(), window, extents);
        return static_cast<int>(extents[2]);
    }

    // A click on the menu's options opens their dialog: the picture on the screen (what the player sees,
    // whatever window shows it) changes. The game goes back to its menu.
    void ExpectDrawsAfterAClick()
    {
        // A player sees the window come back before clicking it: a click at the very moment the window
        // manager puts a restored window in full screen was taken by openbox for a click on the desktop.
        const auto seen = std::chrono::steady_clock::now() + std::chrono::milliseconds(150);
        PumpUntil([&] { return std::chrono::steady_clock::now() >= seen; });
        int w = 0, h = 0;
        const std::vector<uint32_t> before = Screenshot(X(), DefaultRootWindow(X()), w, h);
        ASSERT_FALSE(before.empty());
        const WindowHandle_t view = g_pAppForm->IsWindowed() ? kViewWindow : kPopupWindow;
        const WindowRect_t r = GetWindowLayer().GetWindowRect(view);
        // No --sync: the pointer is often where the last order's click left it, and xdotool then waits
        // some fifteen seconds for a motion that never comes. The click follows the move on the same
        // connection, so the server takes them in order anyway.
        ASSERT_TRUE(Shell("xdotool mousemove " + std::to_string(r.left + 321 * r.Width() / 512) + " " +
                          std::to_string(r.top + 293 * r.Height() / 512) + " click 1"));
        ASSERT_TRUE(PumpUntil([] { return g_pGame->GetState() == OptionsFromMenu; }));
        // A screenshot is dear: one every ten passes of the loop.
        int polls = 0;
        bool changed = false;
        EXPECT_TRUE(PumpUntil([&] {
            if (!changed && ++polls % 10 == 0) {
                int w2 = 0, h2 = 0;
                const std::vector<uint32_t> after = Screenshot(X(), DefaultRootWindow(X()), w2, h2);
                changed = !after.empty() && after != before;
            }
            return changed;
        })) << "the picture did not change: " << Describe();
        g_pGame->SetState(MainMenu);
        ASSERT_TRUE(PumpUntil([] { return g_pGame->GetState() == MainMenu; }));
    }

    Window window = 0;

private:
    bool m_RestoreShown = false;
};

TEST_F(WindowStates, EveryOrderOfMaximiseEscMinimiseRestoreAndASecondStartLeavesAGameThatDraws)
{
    using S = Step_e;
    using W = Shown_e;
    const Order_t orders[] = {
        {{{S::Maximise, W::FullScreen}, {S::Esc, W::Minimised}, {S::Restore, W::FullScreen},
          {S::FullScreenOff, W::Window}, {S::Maximise, W::FullScreen}}},
        {{{S::Caption, W::FullScreen}, {S::Esc, W::Minimised}, {S::Restore, W::FullScreen}, {S::Esc, W::Minimised},
          {S::Restore, W::FullScreen}}},
        {{{S::Minimise, W::Minimised}, {S::Restore, W::Window}, {S::Maximise, W::FullScreen}}},
        {{{S::Maximise, W::FullScreen}, {S::Minimise, W::Minimised}, {S::Restore, W::FullScreen}}},
        {{{S::Maximise, W::FullScreen}, {S::Esc, W::Minimised}, {S::SecondStart, W::FullScreen}}},
        {{{S::Caption, W::FullScreen}, {S::Minimise, W::Minimised}, {S::SecondStart, W::FullScreen}}},
        {{{S::Minimise, W::Minimised}, {S::SecondStart, W::Window}, {S::Maximise, W::FullScreen}}},
    };
    // One running game goes through every order, each from the window.
    for (const Order_t& order : orders) {
        std::string trace;
        for (const auto& [step, shown] : order.steps)
            trace += std::string(trace.empty() ? "" : ", ") + Name(step);
        SCOPED_TRACE(trace);
        for (const auto& [step, shown] : order.steps) {
            Do(step);
            ASSERT_TRUE(PumpUntil([&, shown = shown] { return Is(shown); }))
                << "after " << Name(step) << " not " << Name(shown) << ": " << Describe();
        }
        ExpectDrawsAfterAClick();
        if (!Is(Shown_e::Window)) {
            Do(Step_e::FullScreenOff);
            ASSERT_TRUE(PumpUntil([&] { return Is(Shown_e::Window); })) << Describe();
        }
    }
}

} // namespace
