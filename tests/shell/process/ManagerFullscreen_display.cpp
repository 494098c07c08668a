// Full screen is what the window manager says. Begun by the manager (its full-screen key, wmctrl -b
// add,fullscreen) with the game in a window, it is the game's full screen: the profile says FullScreen=1,
// and the close keeps it. Ended by the manager with the game in full screen, the game is in a window, its
// own 800x600, and the profile says FullScreen=0. So it is at any pace of the manager's requests, and
// under sway after a full-screen start. With no manager, the window's own state says the game's mode, and
// the manager's own restart, replacement, late start or end changes nothing of the game's. Runs side by
// side on X servers of the test's own, and in sway's Xwayland.
#include <gtest/gtest.h>
// After gtest: Xlib defines macros (Bool, None) that gtest's names would collide with.
#include "tests/shell/ChildProcess.h"
#include "tests/shell/PrivateXServer.h"
#include "tests/shell/ProfileText.h"
#include "tests/shell/ReadFile.h"
#include "tests/shell/SwaySession.h"
#include "tests/shell/VelmoraProcess.h"
#include "tests/shell/WindowOnScreen.h"
#include "tests/shell/process/PictureWatch.h"
#include "tests/shell/process/PlayerInput.h"
#include "tests/shell/process/SideBySide.h"

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <vector>

namespace {

// Waits until the profile says FullScreen=value; false at the guard.
bool WaitForFullScreenOption(VelmoraProcess& velmora, int value, std::chrono::seconds guard)
{
    const auto end = std::chrono::steady_clock::now() + guard;
    while (std::chrono::steady_clock::now() < end) {
        if (OptionIn(ReadFile(velmora.Profile()), "FullScreen") == value)
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
}

TEST(ManagerFullscreen, FullScreenBegunOrEndedByTheWindowManagerIsTheGamesMode)
{
    const struct
    {
        WindowManager_e manager;
        bool begins; // the manager begins full screen on the game's window; else it ends the game's
    } cases[] = {
        {WindowManager_e::Openbox, true},
        {WindowManager_e::Openbox, false},
        {WindowManager_e::Fluxbox, true},
        {WindowManager_e::Icewm, false},
    };
    SideBySide(std::size(cases), [&cases](size_t index) -> std::string {
        const auto& c = cases[index];
        const std::string label = "\n" + std::string(WindowManagerName(c.manager)) +
                                  (c.begins ? ", the manager begins full screen: " : ", the manager ends full screen: ");
        const PrivateXServer server(c.manager);
        if (!server.Ready())
            return label + "no X server with its manager";
        VelmoraProcess velmora(server.Name(), "manager-fullscreen-" + std::to_string(index),
                               c.begins ? "FirstHint=0\nFirstTutor=0\nFullScreen=0\n"
                                        : "FirstHint=0\nFirstTutor=0\nFullScreen=1\n");
        Display* x = server.X();
        OnScreen_t settled;
        std::string failed;
        const Window window = c.begins ? IntoTheMenuInAWindow(server.Name(), x, true, settled, failed)
                                       : IntoTheMenuInFullScreen(server.Name(), x, failed);
        if (window == 0)
            return label + failed;

        RequestWindowState(x, window, c.begins, "_NET_WM_STATE_FULLSCREEN");
        // The game follows, and keeps its mode in the profile at once, as a switch from the options does.
        const int expected = c.begins ? 1 : 0;
        if (!WaitForFullScreenOption(velmora, expected, std::chrono::seconds(15)))
            return label + "the profile does not say FullScreen=" + std::to_string(expected) + ":\n" +
                   ReadFile(velmora.Profile());
        std::string wrong;
        if (c.begins) {
            if (!WaitForCoveringTheScreen(x, window))
                wrong += "the window does not cover the screen; ";
        } else {
            const OnScreen_t seen = SettleInWindow(x, window, true);
            if (seen.client.Width() != 800 || seen.client.Height() != 600)
                wrong += "the window is not the game's own 800x600 (" + seen.Text() + "); ";
        }
        RequestClose(x, window);
        wrong += velmora.WaitForItsEnd();
        const std::string profile = ReadFile(velmora.Profile());
        if (OptionIn(profile, "FullScreen") != expected)
            wrong += "the close stored another mode:\n" + profile;
        return wrong.empty() ? "" : label + wrong;
    });
}

// Waits until holds() does; false at the guard.
bool Until(const std::function<bool()>& holds, std::chrono::seconds guard = std::chrono::seconds(20))
{
    for (const auto end = std::chrono::steady_clock::now() + guard; std::chrono::steady_clock::now() < end;
         std::this_thread::sleep_for(std::chrono::milliseconds(50)))
        if (holds())
            return true;
    return false;
}

// Waits until the window manager says the window has the state, or has it not; false at the guard.
bool WaitForManagersWord(Display* x, Window window, bool held, std::chrono::seconds guard,
                         const char* state = "_NET_WM_STATE_FULLSCREEN")
{
    const auto end = std::chrono::steady_clock::now() + guard;
    while (std::chrono::steady_clock::now() < end) {
        if (HasWindowState(x, window, state) == held)
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
}

// A run of the manager's full-screen requests, each the other way from the one before, as a held key
// repeats them: EWMH's add and remove (as wmctrl -b sends them). The last one is the manager's word. Back
// once the manager has carried out every one: it takes the requests in turn, so a harmless state asked
// after them has come and gone then. False when it does not within the guard.
bool EwmhRequests(Display* x, Window window, int requests, std::chrono::milliseconds gap, bool lastAdds)
{
    for (int i = 0; i < requests; ++i) {
        if (i > 0 && gap.count() > 0)
            std::this_thread::sleep_for(gap);
        RequestWindowState(x, window, lastAdds == ((requests - 1 - i) % 2 == 0), "_NET_WM_STATE_FULLSCREEN");
    }
    constexpr const char* kMarker = "_NET_WM_STATE_SKIP_TASKBAR";
    for (const bool held : {true, false}) {
        RequestWindowState(x, window, held, kMarker);
        if (!WaitForManagersWord(x, window, held, std::chrono::seconds(10), kMarker))
            return false;
    }
    return true;
}

// The same run as a tiling manager's own command, "fullscreen toggle" on the window (i3's and sway's),
// the whole run in one message when there is no pause. Back once the manager has carried out every one:
// its message returns then.
bool ToggleRequests(const std::function<bool(const std::string&)>& send, Window window, int requests,
                    std::chrono::milliseconds gap)
{
    const bool burst = gap.count() == 0;
    const std::string toggle = "[id=" + std::to_string(window) + "] fullscreen toggle";
    std::string commands = toggle;
    for (int i = 1; burst && i < requests; ++i)
        commands += "; " + toggle;
    for (int i = 0; i < (burst ? 1 : requests); ++i) {
        if (i > 0)
            std::this_thread::sleep_for(gap);
        if (!send(commands))
            return false;
    }
    return true;
}

// Under sway the player switches from the game in full screen to a Wayland program (a terminal, foot,
// alone on another workspace), and back: X names no window with the keyboard's focus then. The game leaves
// full screen minimised, keeping FullScreen=1, and is back in full screen on the way back. Empty: so it went.
std::string SwitchToAWaylandProgramAndBack(const SwaySession& sway, Display* x, Window window,
                                           VelmoraProcess& velmora)
{
    const std::string label = "\nsway, a switch to a Wayland program: ";
    if (!Installed("/usr/bin/foot"))
        return label + "foot is not installed (scripts/packages.txt names it)";
    // foot opens on workspace 2 while the game keeps workspace 1 and the focus.
    if (!sway.Command("assign [app_id=\"foot\"] workspace 2; exec /usr/bin/foot -- sleep 600") ||
        !Until([&sway] { return sway.Shows("foot"); }, std::chrono::seconds(30)))
        return label + "foot did not open";
    if (!sway.Command("workspace 2"))
        return label + "no switch to workspace 2";
    std::string wrong;
    if (!WaitForManagersWord(x, window, true, std::chrono::seconds(20), "_NET_WM_STATE_HIDDEN"))
        wrong += label + "the game was not minimised (" + LookAt(x, window).Text() + ")";
    if (OptionIn(ReadFile(velmora.Profile()), "FullScreen") != 1)
        wrong += label + "the switch away stored another mode";
    if (!sway.Command("workspace 1"))
        return wrong + label + "no switch back to workspace 1";
    if (!WaitForManagersWord(x, window, false, std::chrono::seconds(20), "_NET_WM_STATE_HIDDEN") ||
        !WaitForManagersWord(x, window, true, std::chrono::seconds(20)) ||
        !WaitForCoveringTheScreen(x, window, std::chrono::seconds(20)))
        wrong += label + "the game is not back in full screen (" + LookAt(x, window).Text() + ")";
    return wrong;
}

// The manager's full-screen key held down: its last word holds, whatever the pace of the requests before
// it and whichever way the last one goes. The game follows without asking anything of its own: the
// window stays as the manager left it, at the size the manager gives it (the screen, its own 800x600 or a
// tiling manager's tile), and the profile says its mode within the guard; Esc then leaves full screen as
// usual. One game a manager goes through every run in turn, side by side with the others. Under sway the
// game starts in full screen, as the player left it the time before, and sway's key first ends that once:
// sway marks its tiles maximised, in full screen too, and the marks it leaves are no maximise of the
// player's. sway's word is its own tree. After its runs, in full screen, the player switches to a Wayland
// program and back.
TEST(ManagerFullscreen, TheManagersLastWordHoldsAtAnyPace)
{
    using std::chrono::milliseconds;
    const struct
    {
        const char* name;
        std::optional<WindowManager_e> manager; // none: sway, in its Xwayland
    } desktops[] = {
        {"openbox", WindowManager_e::Openbox}, {"fluxbox", WindowManager_e::Fluxbox},
        {"icewm", WindowManager_e::Icewm},     {"i3", WindowManager_e::I3},
        {"sway", std::nullopt},
    };
    struct Run_t
    {
        const char* pace;
        int requests; // the first one the other way from the mode the game is in
        milliseconds gap;
        bool lastAdds; // the last request begins full screen, else it ends it
    };
    // sway's runs before the others: its key once on the full screen the game started in, then twice.
    const Run_t fromFullScreen[] = {
        {"one request, on the full screen the game started in", 1, milliseconds(0), false},
        {"2 requests 300 ms apart, the last a remove", 2, milliseconds(300), false},
    };
    const Run_t runs[] = {
        {"11 requests 50 ms apart, the last an add", 11, milliseconds(50), true},
        {"11 requests with no pause, the last a remove", 11, milliseconds(0), false},
        {"9 requests with no pause, the last an add", 9, milliseconds(0), true},
        {"9 requests 50 ms apart, the last a remove", 9, milliseconds(50), false},
        {"3 requests 300 ms apart, the last an add", 3, milliseconds(300), true},
    };
    // sway starts while the test has no other thread (it lets the test in through a child that uses Xlib).
    const std::unique_ptr<SwaySession> sway = SwayInstalled() ? std::make_unique<SwaySession>() : nullptr;
    SideBySide(
        std::size(desktops),
        [&](size_t index) -> std::string {
            const auto& desktop = desktops[index];
            const std::string name = desktop.name;
            const bool onSway = !desktop.manager;
            const bool tiling = onSway || desktop.manager == WindowManager_e::I3;
            std::unique_ptr<PrivateXServer> server;
            if (onSway && !sway)
                return "\nsway or Xwayland is not installed (scripts/packages.txt names them)";
            if (onSway && !sway->Ready())
                return "\nsway and its Xwayland did not come up:\n" + sway->Log();
            if (!onSway) {
                server = std::make_unique<PrivateXServer>(*desktop.manager);
                if (!server->Ready())
                    return "\n" + name + ": no X server with its manager";
            }
            const std::string display = onSway ? sway->Name() : server->Name();
            Display* x = onSway ? sway->X() : server->X();
            VelmoraProcess velmora(display, "manager-pace-" + std::to_string(index),
                                   std::string("FirstHint=0\nFirstTutor=0\nFullScreen=") + (onSway ? "1\n" : "0\n"));
            OnScreen_t settled;
            std::string failed;
            Window window = 0;
            if (onSway) {
                window = WaitForWindow(x, "Velmora");
                if (window == 0 || !WaitForIntro(x, window))
                    return "\nsway: the intro never covered the screen with the keyboard's focus";
                window = IntoTheMenuInFullScreen(display, x, failed);
            } else {
                window = IntoTheMenuInAWindow(display, x, !tiling, settled, failed);
            }
            if (window == 0)
                return "\n" + name + ": " + failed;
            const auto send = [&](const std::string& commands) {
                if (onSway)
                    return sway->Command(commands);
                return server->I3Command(commands);
            };
            // sway's own word, where it has one: its tree says whether it has the window full screen, and
            // where it lays the window's content out.
            const auto swaysWord = [&](bool& fullscreen, WindowRect_t& content) {
                return !onSway || sway->Tile(window, content, fullscreen);
            };
            const int screenWidth = DisplayWidth(x, DefaultScreen(x));
            std::string wrong;
            bool mode = onSway;
            std::vector<Run_t> plan;
            if (onSway)
                plan.assign(std::begin(fromFullScreen), std::end(fromFullScreen));
            plan.insert(plan.end(), std::begin(runs), std::end(runs));
            for (const Run_t& run : plan) {
                const std::string label = "\n" + name + ", " + run.pace + ": ";
                const bool firstAdds = run.lastAdds == ((run.requests - 1) % 2 == 0);
                if (firstAdds == mode)
                    return wrong + label + "the run's first request is not the other way from the game's mode";
                mode = run.lastAdds;
                if (!(tiling ? ToggleRequests(send, window, run.requests, run.gap)
                             : EwmhRequests(x, window, run.requests, run.gap, run.lastAdds)))
                    return wrong + label + "the manager did not carry out the requests";
                const int expected = run.lastAdds ? 1 : 0;
                // The manager's last word holds, unless the game asks the other way.
                if (!WaitForManagersWord(x, window, run.lastAdds, std::chrono::seconds(10)))
                    return wrong + label + "the manager's last word does not hold: full screen is " +
                           (run.lastAdds ? "off" : "on");
                if (!WaitForFullScreenOption(velmora, expected, std::chrono::seconds(10)))
                    return wrong + label + "the profile does not say FullScreen=" + std::to_string(expected);
                OnScreen_t seen;
                if (run.lastAdds) {
                    if (!WaitForCoveringTheScreen(x, window, std::chrono::seconds(10)))
                        wrong += label + "the window does not cover the screen (" + LookAt(x, window).Text() + ")";
                    seen = LookAt(x, window);
                } else {
                    seen = SettleInWindow(x, window, !tiling, std::chrono::seconds(20));
                    if (tiling ? seen.client.Width() >= screenWidth
                               : seen.client.Width() != 800 || seen.client.Height() != 600)
                        wrong += label + "the window is not the game's window (" + seen.Text() + ")";
                }
                if (HasWindowState(x, window, "_NET_WM_STATE_FULLSCREEN") != run.lastAdds)
                    wrong += label + "the game undid the manager's last word";
                bool fullscreen = run.lastAdds;
                WindowRect_t content = seen.client;
                if (!swaysWord(fullscreen, content))
                    wrong += label + "sway's tree names no such window";
                else if (fullscreen != run.lastAdds)
                    wrong += label + "the game undid sway's last word: its tree has full screen " +
                             (fullscreen ? "on" : "off");
                else if (!(content == seen.client))
                    wrong += label + "the X window (" + seen.Text() + ") is not where sway lays it out (" +
                             std::to_string(content.Width()) + "x" + std::to_string(content.Height()) + " at " +
                             std::to_string(content.left) + "," + std::to_string(content.top) + ")";
            }
            if (onSway)
                wrong += SwitchToAWaylandProgramAndBack(*sway, x, window, velmora);
            // In the manager's full screen, Esc leaves it, as in the game's own.
            PressKeys(display, "Escape");
            if (!WaitForManagersWord(x, window, false, std::chrono::seconds(10)))
                wrong += "\n" + name + ": Esc does not leave the manager's full screen";
            RequestClose(x, window);
            return wrong + velmora.WaitForItsEnd();
        },
        static_cast<int>(std::size(desktops)));
}

// With no window manager nobody answers for the window's state: the window's own _NET_WM_STATE says the
// game's mode, so that a manager started later (a session's manager restarting, openbox --replace, i3's
// restart) takes the window as the game has it. The game in its window after the intro: its state holds
// no full screen, and the manager started then frames it as a window, neither full screen nor minimised;
// the close keeps FullScreen=0.
TEST(ManagerFullscreen, WithNoManagerTheWindowsOwnStateIsTheGamesModeForAManagerStartedLater)
{
    const WindowManager_e managers[] = {WindowManager_e::Openbox, WindowManager_e::Icewm};
    SideBySide(std::size(managers), [&managers](size_t index) -> std::string {
        const std::string label = "\n" + std::string(WindowManagerName(managers[index])) + " started later: ";
        PrivateXServer server(WindowManager_e::NoManager);
        if (!server.Ready())
            return label + "no X server";
        VelmoraProcess velmora(server.Name(), "late-manager-" + std::to_string(index),
                               "FirstHint=0\nFirstTutor=0\nFullScreen=0\n");
        Display* x = server.X();
        OnScreen_t settled;
        std::string wrong;
        const Window window = IntoTheMenuInAWindow(server.Name(), x, false, settled, wrong);
        if (window == 0)
            return label + wrong;
        if (HasWindowState(x, window, "_NET_WM_STATE_FULLSCREEN"))
            wrong += "the window's own state says full screen in its window (" + settled.Text() + "); ";
        if (!server.StartManager(managers[index]))
            return label + wrong + "the manager did not start";
        const OnScreen_t seen = SettleInWindow(x, window, true, std::chrono::seconds(20));
        if (seen.client.Width() != 800 || seen.client.Height() != 600 || !seen.framed)
            wrong += "the manager did not take it as the game's framed window (" + seen.Text() + "); ";
        for (const char* state : {"_NET_WM_STATE_FULLSCREEN", "_NET_WM_STATE_HIDDEN"})
            if (HasWindowState(x, window, state))
                wrong += std::string("the manager put ") + state + " on it; ";
        RequestClose(x, window);
        wrong += velmora.WaitForItsEnd();
        const std::string profile = ReadFile(velmora.Profile());
        if (OptionIn(profile, "FullScreen") != 0)
            wrong += "the close stored another mode:\n" + profile;
        return wrong.empty() ? "" : label + wrong;
    });
}

// What is wrong with the game now, against its mode: in full screen the window covers the screen with the
// manager's full screen on it; in a window it is the game's own, framed and centred (a tiling manager's tile);
// either way it is on the screen, not minimised, and the profile says the mode. Empty: nothing.
std::string WrongForTheMode(Display* x, Window window, VelmoraProcess& velmora, bool fullscreen, bool tiling)
{
    std::string wrong;
    const OnScreen_t seen = LookAt(x, window);
    const WindowRect_t screen{0, 0, DisplayWidth(x, DefaultScreen(x)), DisplayHeight(x, DefaultScreen(x))};
    if (seen.client.Width() == 0 || HasWindowState(x, window, "_NET_WM_STATE_HIDDEN"))
        wrong += "the window is minimised; ";
    else if (fullscreen && !(seen.client == screen))
        wrong += "the window does not cover the screen (" + seen.Text() + "); ";
    else if (!fullscreen && tiling && seen.client.Width() >= screen.Width())
        wrong += "the window is not in its tile (" + seen.Text() + "); ";
    else if (!fullscreen && !tiling)
        wrong += Misplaced(x, seen);
    if (HasWindowState(x, window, "_NET_WM_STATE_FULLSCREEN") != fullscreen)
        wrong += std::string("the manager's full screen is ") + (fullscreen ? "off; " : "on; ");
    const std::optional<int> option = OptionIn(ReadFile(velmora.Profile()), "FullScreen");
    if (option != (fullscreen ? 1 : 0))
        wrong += "the profile says FullScreen=" + (option ? std::to_string(*option) : std::string("nothing")) + "; ";
    return wrong;
}

// The game is in its mode once the manager has carried it out, and stays so: what the game might make of
// the manager's change (a minimise, a switch to the window) comes within a second of it. Empty: it holds.
std::string HoldsTheMode(Display* x, Window window, VelmoraProcess& velmora, bool fullscreen, bool tiling)
{
    using std::chrono::steady_clock;
    std::string wrong = "no look yet";
    for (const auto guard = steady_clock::now() + std::chrono::seconds(20); !wrong.empty() && steady_clock::now() < guard;) {
        wrong = WrongForTheMode(x, window, velmora, fullscreen, tiling);
        if (!wrong.empty())
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    if (!wrong.empty())
        return "not reached: " + wrong;
    for (const auto end = steady_clock::now() + std::chrono::milliseconds(1500); wrong.empty() && steady_clock::now() < end;) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        wrong = WrongForTheMode(x, window, velmora, fullscreen, tiling);
    }
    return wrong.empty() ? "" : "undone: " + wrong;
}

// A window manager that takes the game's window (started, restarted, or replacing another) puts it into a
// frame of its own, and the test hears of it. Until then the window is as the manager that went left it:
// the game is looked at only once the new one has taken it.
class NewFrameWatch_t
{
public:
    NewFrameWatch_t(Display* x, Window window) : m_X(x), m_Window(window)
    {
        XSelectInput(m_X, m_Window, StructureNotifyMask);
        XSync(m_X, False);
    }
    // What came so far is forgotten: the frame awaited comes after this.
    void Forget()
    {
        XSync(m_X, False);
        for (XEvent event; XCheckWindowEvent(m_X, m_Window, StructureNotifyMask, &event);) {
        }
    }
    // Waits until the window has been put into a frame since the last Forget; false at the guard.
    bool WaitForFrame()
    {
        const auto guard = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (std::chrono::steady_clock::now() < guard) {
            for (XEvent event; XCheckWindowEvent(m_X, m_Window, StructureNotifyMask, &event);)
                if (event.type == ReparentNotify && event.xreparent.parent != DefaultRootWindow(m_X))
                    return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(25));
        }
        return false;
    }

private:
    Display* m_X;
    Window m_Window;
};

// Asks the window manager to activate the window, as a pager or a task bar does.
void Activate(Display* x, Window window)
{
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(x, "_NET_ACTIVE_WINDOW", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = 2; // from a pager
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(x, DefaultRootWindow(x), False, SubstructureRedirectMask | SubstructureNotifyMask, &event);
    XFlush(x);
}

// Waits until the manager has minimised the window: hidden by its word and taken off the screen. The
// game's own unmap on its way there is no minimise yet, and a way back begun before the minimise has landed
// would be a switch back faster than the manager's answer. False at the guard.
bool WaitForMinimised(Display* x, Window window)
{
    return Until([&] {
        return HasWindowState(x, window, "_NET_WM_STATE_HIDDEN") && LookAt(x, window).client.Width() == 0;
    });
}

// Activates the window, and waits until it has the keyboard's focus; false at the guard.
bool ActivateForKeys(Display* x, Window window)
{
    Activate(x, window);
    return Until([&] {
        Window focus = 0;
        int revert = 0;
        XGetInputFocus(x, &focus, &revert);
        return focus == window;
    });
}

// Opens the test's own window as another program's, and waits until the manager has framed it; 0 where it
// did not within the guard (the window is left as it is).
Window OpenAnotherProgram(Display* x)
{
    const Window other = XCreateSimpleWindow(x, DefaultRootWindow(x), 0, 0, 200, 100, 0, 0, 0xFFFFFF);
    XStoreName(x, other, "Another program");
    XMapWindow(x, other);
    XFlush(x);
    long extents[4] = {0, 0, 0, 0};
    return Until([&] { return FrameExtents(x, other, extents); }) ? other : 0;
}

// The player, in the game (it has the keyboard's focus, as after a click on it), switches to another
// program's window and back: the game leaves full screen minimised, keeping FullScreen=1, and is back in
// full screen once activated. The other program is the test's own window. Empty: so it went.
std::string SwitchAwayAndBack(Display* x, Window window, VelmoraProcess& velmora)
{
    std::string wrong;
    if (!ActivateForKeys(x, window))
        wrong += "the game never had the focus; ";
    const Window other = OpenAnotherProgram(x);
    if (!other)
        return wrong + "the manager did not frame the other program's window; ";
    Activate(x, other);
    if (!WaitForMinimised(x, window))
        wrong += "the switch to another program's window did not minimise the game; ";
    if (OptionIn(ReadFile(velmora.Profile()), "FullScreen") != 1)
        wrong += "the switch away stored another mode; ";
    XDestroyWindow(x, other);
    Activate(x, window);
    return wrong;
}

// The client messages the game sends its window manager on the root (a change of its states, a minimise),
// heard as the manager hears them: whether the manager answers or not.
class RequestWatch_t
{
public:
    RequestWatch_t(Display* x, Window window) : m_X(x), m_Window(window)
    {
        XSelectInput(m_X, DefaultRootWindow(m_X), SubstructureNotifyMask);
        XSync(m_X, False);
    }
    ~RequestWatch_t() { XSelectInput(m_X, DefaultRootWindow(m_X), NoEventMask); }
    RequestWatch_t(const RequestWatch_t&) = delete;
    RequestWatch_t& operator=(const RequestWatch_t&) = delete;

    // Waits for the game's request to be minimised (ICCCM's WM_CHANGE_STATE); false at the guard.
    bool WaitForMinimise() { return WaitFor(XInternAtom(m_X, "WM_CHANGE_STATE", False), IconicState); }
    // Waits for the game's request for full screen (EWMH's add of _NET_WM_STATE_FULLSCREEN); false at the guard.
    bool WaitForFullScreen()
    {
        return WaitFor(XInternAtom(m_X, "_NET_WM_STATE", False), 1, XInternAtom(m_X, "_NET_WM_STATE_FULLSCREEN", False));
    }

private:
    bool WaitFor(Atom type, long first, long second = -1)
    {
        for (const auto guard = std::chrono::steady_clock::now() + std::chrono::seconds(20);
             std::chrono::steady_clock::now() < guard; std::this_thread::sleep_for(std::chrono::milliseconds(10)))
            for (XEvent event; XCheckTypedEvent(m_X, ClientMessage, &event);)
                if (event.xclient.window == m_Window && event.xclient.message_type == type &&
                    event.xclient.data.l[0] == first && (second < 0 || event.xclient.data.l[1] == second))
                    return true;
        return false;
    }

    Display* m_X;
    Window m_Window;
};

// Reads the profile's FullScreen every 20 ms while it lives: whether it ever said another value.
class OptionWatch_t
{
public:
    OptionWatch_t(VelmoraProcess& velmora, int value)
        : m_Thread([this, &velmora, value] {
              while (!m_bStop) {
                  if (OptionIn(ReadFile(velmora.Profile()), "FullScreen") != value)
                      m_bOther = true;
                  std::this_thread::sleep_for(std::chrono::milliseconds(20));
              }
          })
    {
    }
    ~OptionWatch_t() { Stop(); }
    OptionWatch_t(const OptionWatch_t&) = delete;
    OptionWatch_t& operator=(const OptionWatch_t&) = delete;
    // True when the profile said another value at any moment until now.
    bool SaidOther()
    {
        Stop();
        return m_bOther;
    }

private:
    void Stop()
    {
        m_bStop = true;
        if (m_Thread.joinable())
            m_Thread.join();
    }
    std::atomic<bool> m_bStop{false};
    std::atomic<bool> m_bOther{false};
    std::thread m_Thread;
};

// The player minimises the game in full screen (Esc); its manager is killed and none comes after. The X
// server maps the window again, the minimise its manager left on it, and nobody restores it: the player's
// second start, or a click on the window, brings it back, over the whole screen (the mode is looked at
// after this), and it answers keys: F1 opens the instructions, Esc closes them. Empty: so it went.
std::string KilledWhileMinimisedThenBack(PrivateXServer& x11, Window window, VelmoraProcess& velmora, bool click)
{
    Display* x = x11.X();
    if (!ActivateForKeys(x, window))
        return "the game never had the focus";
    PressKeys(x11.Name(), "Escape");
    if (!WaitForMinimised(x, window))
        return "Esc did not minimise the game";
    if (!x11.EndManager(SIGKILL))
        return "the manager did not end";
    if (!Until([&] { return LookAt(x, window).client.Width() > 0; }))
        return "the X server did not map the window again";
    if (click) {
        const WindowRect_t shown = LookAt(x, window).client;
        ClickAt(x11.Name(), (shown.left + shown.right) / 2, (shown.top + shown.bottom) / 2);
    } else {
        const std::string said = velmora.StartAgain();
        if (said.find("it was asked to come to the front.") == std::string::npos || !said.ends_with("\n0"))
            return "the second start said: " + said;
    }
    if (!WaitForCoveringTheScreen(x, window, std::chrono::seconds(20)))
        return std::string(click ? "the click" : "the second start") + " did not bring the game back over the screen (" +
               LookAt(x, window).Text() + ")";
    const Picture_t menu = LookAtPicture(x, window);
    PressKeys(x11.Name(), "F1");
    const Picture_t instructions = WaitForNewPicture(x, window, menu, 0.05);
    if (instructions.pixels.empty())
        return "back, the game does not answer F1";
    PressKeys(x11.Name(), "Escape");
    if (WaitForNewPicture(x, window, instructions, 0.05).pixels.empty())
        return "back, the game does not answer Esc in its instructions";
    return "";
}

// The window manager's own life is not the player's doing: a manager that restarts in place, is replaced
// by another, starts after the game or ends (a crash, a kill) moves the focus and takes the window anew,
// and finds the game's mode in the window's own state. A game in full screen stays in full screen, over
// the whole screen and not minimised, through each change, and one in a window stays in its own window
// (a tiling manager's tile gone with it); the profile keeps the mode, and so does the close. The player's
// own switch to another program's window still minimises a game in full screen, and it comes back over
// the whole screen, its place as well as its size, after a manager's restart too. A game minimised when
// its manager dies comes back at the player's second start, or a click on it. One game a server goes
// through its changes in turn.
TEST(ManagerFullscreen, TheManagersRestartReplacementLateStartOrEndIsNoChangeOfTheGames)
{
    enum class Change_e
    {
        Restart,           // openbox --restart, i3's restart
        StartOpenbox,      // openbox started where none runs, or --replace over the one running
        StartIcewm,        // icewm --replace over the one running
        EndIcewmForOpenbox, // icewm ends on SIGTERM; openbox starts a moment later
        ManagerEndsFullScreen, // the manager's full-screen key: the game is in a window from then on
        PlayerSwitchesAway,    // the player's own switch to another program's window, and back
        KilledWhileMinimised,  // the player minimises the game (Esc); its manager is killed, none comes
                               // after, and the player starts the game again
        KilledWhileMinimisedThenClicked, // the same, and the player clicks the window left on the screen
    };
    struct Step_t
    {
        const char* name;
        Change_e change;
    };
    const struct
    {
        WindowManager_e manager; // at the start; none: the game starts with no manager
        std::vector<Step_t> steps;
    } servers[] = {
        {WindowManager_e::NoManager,
         {{"openbox started after the game", Change_e::StartOpenbox},
          {"openbox --restart", Change_e::Restart},
          {"openbox ends full screen", Change_e::ManagerEndsFullScreen},
          {"openbox --restart, the game in a window", Change_e::Restart}}},
        {WindowManager_e::Icewm,
         {{"icewm ended, then openbox started", Change_e::EndIcewmForOpenbox},
          {"icewm --replace over openbox", Change_e::StartIcewm},
          {"openbox --replace over icewm", Change_e::StartOpenbox},
          {"the player switches to another program's window and back", Change_e::PlayerSwitchesAway},
          {"openbox killed with the game minimised, then a second start", Change_e::KilledWhileMinimised}}},
        {WindowManager_e::I3,
         {{"i3's restart", Change_e::Restart},
          {"i3 ends full screen", Change_e::ManagerEndsFullScreen},
          {"i3's restart, the game in a window", Change_e::Restart},
          {"openbox --replace over i3, the game in a window", Change_e::StartOpenbox}}},
        {WindowManager_e::Fluxbox,
         {{"fluxbox's restart", Change_e::Restart},
          {"the player switches to another program's window and back", Change_e::PlayerSwitchesAway},
          {"fluxbox killed with the game minimised, then a click on it", Change_e::KilledWhileMinimisedThenClicked}}},
    };
    SideBySide(std::size(servers), [&servers](size_t index) -> std::string {
        const auto& server = servers[index];
        const std::string start = "\n" + std::string(WindowManagerName(server.manager)) + " at the start, ";
        PrivateXServer x11(server.manager);
        if (!x11.Ready())
            return start + "no X server with its manager";
        VelmoraProcess velmora(x11.Name(), "managers-life-" + std::to_string(index),
                               "FirstHint=0\nFirstTutor=0\nFullScreen=1\n");
        Display* x = x11.X();
        std::string failed;
        const Window window = IntoTheMenuInFullScreen(x11.Name(), x, failed);
        if (window == 0)
            return start + failed;
        bool fullscreen = true;
        bool tiling = server.manager == WindowManager_e::I3;
        std::string wrong;
        NewFrameWatch_t frames(x, window);
        for (const Step_t& step : server.steps) {
            const std::string label = start + step.name + ": ";
            bool done = true;
            frames.Forget();
            switch (step.change) {
            case Change_e::Restart: done = x11.RestartManager() && frames.WaitForFrame(); break;
            case Change_e::StartOpenbox: done = x11.StartManager(WindowManager_e::Openbox) && frames.WaitForFrame(); break;
            case Change_e::StartIcewm: done = x11.StartManager(WindowManager_e::Icewm) && frames.WaitForFrame(); break;
            case Change_e::EndIcewmForOpenbox: {
                done = x11.EndManager(SIGTERM);
                // With nobody to carry it out, the game keeps its full screen over the screen itself.
                const std::string alone = done && fullscreen ? HoldsTheMode(x, window, velmora, true, false) : "";
                if (!alone.empty())
                    wrong += label + "with no manager, " + alone;
                frames.Forget();
                done = done && x11.StartManager(WindowManager_e::Openbox) && frames.WaitForFrame();
                break;
            }
            case Change_e::ManagerEndsFullScreen:
                if (tiling)
                    done = x11.I3Command("[id=" + std::to_string(window) + "] fullscreen toggle");
                else
                    RequestWindowState(x, window, false, "_NET_WM_STATE_FULLSCREEN");
                fullscreen = false;
                break;
            case Change_e::PlayerSwitchesAway: {
                const std::string switched = SwitchAwayAndBack(x, window, velmora);
                if (!switched.empty())
                    wrong += label + switched;
                break;
            }
            case Change_e::KilledWhileMinimised:
            case Change_e::KilledWhileMinimisedThenClicked: {
                const std::string back = KilledWhileMinimisedThenBack(
                    x11, window, velmora, step.change == Change_e::KilledWhileMinimisedThenClicked);
                if (!back.empty())
                    return wrong + label + back;
                break;
            }
            }
            if (step.change == Change_e::StartOpenbox || step.change == Change_e::StartIcewm ||
                step.change == Change_e::EndIcewmForOpenbox)
                tiling = false;
            if (!done)
                return wrong + label + "the manager's change did not come about";
            const std::string held = HoldsTheMode(x, window, velmora, fullscreen, tiling);
            if (!held.empty())
                wrong += label + held;
        }
        RequestClose(x, window);
        wrong += velmora.WaitForItsEnd();
        if (OptionIn(ReadFile(velmora.Profile()), "FullScreen") != (fullscreen ? 1 : 0))
            wrong += start + "the close stored another mode:\n" + ReadFile(velmora.Profile());
        return wrong;
    });
}

// The player's switch away from the game in full screen is theirs however slowly the window manager answers
// it. Openbox is stopped (a machine too busy for it to answer) before the player's focus goes to another
// program's window; the game asks for its minimise, which nobody carries out for a while:
// - the manager, let go past the half second the game waits, minimises the game late: it is the minimise
//   asked for, and the game, activated, is back in full screen; so too where the manager had ended the
//   game's full screen, as asked, before it stopped;
// - the player comes back (the focus on the game again) before any minimise landed, at once or after a
//   second: the switch is over, and the game asks for full screen again at once. The manager, which never
//   gets to the requests made meanwhile, is killed and another starts: the game is in full screen through
//   both.
// At no moment does the profile say anything but FullScreen=1, and the close keeps it.
TEST(ManagerFullscreen, ASwitchAwayIsThePlayersHoweverLateTheManagerAnswers)
{
    enum class Way_e
    {
        MinimisedLate,
        BackAtOnce,
        BackAfterASecond,
    };
    const struct
    {
        const char* name;
        Way_e way;
        bool endsFullScreenFirst; // the manager ends the game's full screen before it stops, as asked
    } cases[] = {
        {"the manager minimises the game 1.5 s late", Way_e::MinimisedLate, false},
        {"the manager ends full screen, then minimises the game 1.5 s late", Way_e::MinimisedLate, true},
        {"the player is back before any minimise, at once", Way_e::BackAtOnce, false},
        {"the player is back before any minimise, after a second", Way_e::BackAfterASecond, false},
    };
    SideBySide(std::size(cases), [&cases](size_t index) -> std::string {
        const auto& c = cases[index];
        const std::string label = std::string("\nopenbox stopped, ") + c.name + ": ";
        PrivateXServer x11(WindowManager_e::Openbox);
        if (!x11.Ready())
            return label + "no X server with its manager";
        VelmoraProcess velmora(x11.Name(), "late-switch-" + std::to_string(index),
                               "FirstHint=0\nFirstTutor=0\nFullScreen=1\n");
        Display* x = x11.X();
        std::string failed;
        const Window window = IntoTheMenuInFullScreen(x11.Name(), x, failed);
        if (window == 0)
            return label + failed;
        // The other program opens; openbox gives its new window the focus, which minimises the game: the
        // player goes back to the game, in full screen again, before the switch that counts.
        const Window other = OpenAnotherProgram(x);
        if (!other)
            return label + "the manager did not frame the other program's window";
        Activate(x, other);
        if (!WaitForMinimised(x, window))
            return label + "the other program's window did not minimise the game";
        if (!ActivateForKeys(x, window))
            return label + "the game never had the focus (" + LookAt(x, window).Text() + ")";
        const std::string before = HoldsTheMode(x, window, velmora, true, false);
        if (!before.empty())
            return label + "before the switch, " + before;
        OptionWatch_t option(velmora, 1);
        RequestWatch_t requests(x, window);
        if (!c.endsFullScreenFirst)
            x11.SignalManager(SIGSTOP);
        // The focus moves as the manager would move it, had it time.
        XSetInputFocus(x, other, RevertToParent, CurrentTime);
        XFlush(x);
        std::string wrong;
        if (c.endsFullScreenFirst) {
            // Stopped as soon as it has ended full screen: the minimise asked right after is likely still to
            // come (the game may be quicker: then it is minimised in time, and goes on as below all the same).
            const auto guard = std::chrono::steady_clock::now() + std::chrono::seconds(20);
            while (HasWindowState(x, window, "_NET_WM_STATE_FULLSCREEN") && std::chrono::steady_clock::now() < guard)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            x11.SignalManager(SIGSTOP);
        }
        if (!requests.WaitForMinimise())
            wrong += "the switch did not ask for a minimise; ";
        if (c.way == Way_e::MinimisedLate) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1500));
            x11.SignalManager(SIGCONT);
            if (!WaitForMinimised(x, window))
                wrong += "the manager, let go, did not minimise the game; ";
            // The player activates the game.
            XDestroyWindow(x, other);
            XFlush(x);
            if (!ActivateForKeys(x, window))
                wrong += "the game did not come back with the focus; ";
        } else {
            if (c.way == Way_e::BackAfterASecond)
                std::this_thread::sleep_for(std::chrono::seconds(1));
            XSetInputFocus(x, window, RevertToParent, CurrentTime);
            XFlush(x);
            if (!requests.WaitForFullScreen())
                wrong += "back, the game did not ask for full screen again; ";
            // Past the half second the game waits for a minimise.
            std::this_thread::sleep_for(std::chrono::seconds(1));
            // The manager never gets to the requests made meanwhile: it is killed, and another takes the
            // screen, finding the game's mode in its window's own state.
            NewFrameWatch_t frames(x, window);
            if (!x11.EndManager(SIGKILL))
                wrong += "the manager did not end; ";
            const std::string alone = HoldsTheMode(x, window, velmora, true, false);
            if (!alone.empty())
                wrong += "with no manager, " + alone + "; ";
            frames.Forget();
            if (!x11.StartManager(WindowManager_e::Openbox) || !frames.WaitForFrame())
                wrong += "openbox did not start again; ";
        }
        const std::string held = HoldsTheMode(x, window, velmora, true, false);
        if (!held.empty())
            wrong += held + "; ";
        if (option.SaidOther())
            wrong += "the profile said another mode than FullScreen=1 on the way; ";
        RequestClose(x, window);
        wrong += velmora.WaitForItsEnd();
        if (OptionIn(ReadFile(velmora.Profile()), "FullScreen") != 1)
            wrong += "the close stored another mode:\n" + ReadFile(velmora.Profile());
        return wrong.empty() ? "" : label + wrong;
    });
}

// The root folder of a later Debian (13, with sway 1.10 and Xwayland 24) that scripts/debian13-root.sh
// makes beside this machine's system, sharing its /tmp; empty, with the reason in why, where there is none.
std::filesystem::path LaterDebianRoot(std::string& why)
{
    const char* named = std::getenv("VELMORA_DEBIAN13_ROOT");
    const std::filesystem::path root = named && *named ? named : "/srv/debian13";
    struct stat inside{}, here{};
    if (::geteuid() != 0)
        why = "only root may run a program from another system's root";
    else if (!Installed((root / "usr/bin/sway").c_str()) || !Installed((root / "usr/bin/Xwayland").c_str()) ||
             !Installed((root / "usr/bin/foot").c_str()))
        why = "no Debian 13 root with sway, Xwayland and foot at " + root.string() +
              " (scripts/debian13-root.sh makes one; VELMORA_DEBIAN13_ROOT names another)";
    else if (::stat((root / "tmp").c_str(), &inside) != 0 || ::stat("/tmp", &here) != 0 ||
             inside.st_dev != here.st_dev || inside.st_ino != here.st_ino)
        why = root.string() + " does not share this machine's /tmp (scripts/debian13-root.sh mounts it)";
    return why.empty() ? root : std::filesystem::path();
}

// Today's Xwayland (23.1 on, Debian 13's 24.1) names its outputs as the compositor does, not XWAYLAND<n>:
// under Debian 13's sway, the player's switch from the game in full screen to a Wayland program still
// minimises it, and it is back in full screen on the way back.
TEST(ManagerFullscreen, OnTodaysXwaylandASwitchToAWaylandProgramMinimisesTheGame)
{
    std::string why;
    const std::filesystem::path root = LaterDebianRoot(why);
    if (root.empty())
        GTEST_SKIP() << "Skipped: " << why;
    // sway starts while the test has no other thread (it lets the test in through a child that uses Xlib).
    const SwaySession sway(root);
    ASSERT_TRUE(sway.Ready()) << "Debian 13's sway and its Xwayland did not come up:\n" << sway.Log();
    Display* x = sway.X();
    int opcode = 0, event = 0, error = 0;
    EXPECT_TRUE(XQueryExtension(x, "XWAYLAND", &opcode, &event, &error)) << "not today's Xwayland";
    VelmoraProcess velmora(sway.Name(), "todays-xwayland", "FirstHint=0\nFirstTutor=0\nFullScreen=1\n");
    Window window = WaitForWindow(x, "Velmora");
    ASSERT_TRUE(window != 0 && WaitForIntro(x, window)) << "the intro never covered the screen with the keyboard's focus";
    std::string failed;
    window = IntoTheMenuInFullScreen(sway.Name(), x, failed);
    ASSERT_NE(window, 0u) << failed;
    EXPECT_EQ(SwitchToAWaylandProgramAndBack(sway, x, window, velmora), "");
    RequestClose(x, window);
    EXPECT_EQ(velmora.WaitForItsEnd(), "");
    EXPECT_EQ(OptionIn(ReadFile(velmora.Profile()), "FullScreen"), 1);
}

} // namespace
