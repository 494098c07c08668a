// What the layer asks of the X server itself, on a server of the test's own with no window manager, the
// test taking a manager's part where one is needed: whether a manager runs (the selection WM_S0, or an
// EWMH check window that names itself, as fluxbox has only; a name left behind by a manager that ended
// counts for nothing and is no error), the window's states as read, and full screen asked of the manager (a
// window not shown yet, or shown where no manager runs, carries it in its own _NET_WM_STATE; a shown one
// under a manager sends EWMH's message).
#include "platform/window/X11WindowFacts.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>
// After gtest: Xlib defines macros (Bool, None) that gtest's names would collide with.
#include "tests/shell/PrivateXServer.h"

#include <SDL2/SDL_syswm.h>
#include <X11/Xatom.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace {

// An SDL window on the test's server, hidden until shown; SDL's video goes with it.
class X11WindowFacts : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(server.Ready());
        const char* display = std::getenv("DISPLAY");
        m_PreviousDisplay = display ? display : "";
        setenv("DISPLAY", server.Name().c_str(), 1);
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
        window = SDL_CreateWindow("Facts", 0, 0, 320, 240, SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE);
        ASSERT_NE(window, nullptr) << SDL_GetError();
        SDL_SysWMinfo info;
        SDL_VERSION(&info.version);
        ASSERT_TRUE(SDL_GetWindowWMInfo(window, &info));
        xWindow = info.info.x11.window;
        sdlX = info.info.x11.display;
    }
    void TearDown() override
    {
        if (window)
            SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        m_PreviousDisplay.empty() ? unsetenv("DISPLAY") : setenv("DISPLAY", m_PreviousDisplay.c_str(), 1);
    }

    Atom Intern(const char* name) const { return XInternAtom(server.X(), name, False); }
    // Asks through SDL's connection, and waits until the server has it: the test reads on its own.
    bool Ask(bool on) const
    {
        const bool asked = AskX11Fullscreen(window, on);
        XSync(sdlX, False);
        return asked;
    }
    std::vector<Atom> States() const { return WindowStates(server.X(), xWindow); }

    const PrivateXServer server{WindowManager_e::NoManager};
    SDL_Window* window = nullptr;
    Window xWindow = 0;
    Display* sdlX = nullptr;

private:
    std::string m_PreviousDisplay;
};

TEST_F(X11WindowFacts, AWindowManagerOwnsTheScreenOrNamesAWindowThatNamesItself)
{
    Display* x = server.X();
    const Window root = DefaultRootWindow(x);
    const Atom check = Intern("_NET_SUPPORTING_WM_CHECK");
    const auto name = [x, check](Window on, Window named) {
        XChangeProperty(x, on, check, XA_WINDOW, 32, PropModeReplace, reinterpret_cast<const unsigned char*>(&named),
                        1);
    };
    const Window manager = XCreateSimpleWindow(x, root, 0, 0, 1, 1, 0, 0, 0);
    name(manager, manager);
    const Window silent = XCreateSimpleWindow(x, root, 0, 0, 1, 1, 0, 0, 0);
    const Window gone = XCreateSimpleWindow(x, root, 0, 0, 1, 1, 0, 0, 0);
    XDestroyWindow(x, gone);
    // Another manager: one that replaced the last, or the same one restarted with windows of its own anew.
    const Window another = XCreateSimpleWindow(x, root, 0, 0, 1, 1, 0, 0, 0);
    const struct
    {
        const char* name;
        std::optional<Window> rootNames; // the check window the root names
        Window ownsSelection;            // the window that owns WM_S0
        Window manager;                  // the manager as the facts name it; 0: none
    } cases[] = {
        {"nothing named, nothing owned", std::nullopt, 0, 0},
        {"WM_S0 owned", std::nullopt, manager, manager},
        {"WM_S0 owned by another manager", manager, another, another},
        {"a check window that names itself (fluxbox)", manager, 0, manager},
        {"a check window that names nothing", silent, 0, 0},
        {"the name of a window that is gone", gone, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.rootNames)
            name(root, *c.rootNames);
        else
            XDeleteProperty(x, root, check);
        XSetSelectionOwner(x, Intern("WM_S0"), c.ownsSelection, CurrentTime);
        XSync(x, False);
        WindowFacts_t facts;
        ASSERT_TRUE(ReadX11WindowFacts(window, facts));
        EXPECT_EQ(facts.manager, c.manager);
        EXPECT_EQ(facts.Managed(), c.manager != 0);
    }
}

// Where the keyboard's focus is: on the window (or on the frame a manager put round it), on another client
// (a window that carries WM_STATE, a window inside one, or the frame round one), or nowhere a player could
// have switched to (none, the root, the pointer's root, a window of the manager's own).
TEST_F(X11WindowFacts, TheFocusIsOnTheWindowOnAnotherClientOrNowhere)
{
    Display* x = server.X();
    const Window root = DefaultRootWindow(x);
    const Atom wmState = Intern("WM_STATE");
    const auto window = [x](Window parent) {
        const Window made = XCreateSimpleWindow(x, parent, 0, 0, 50, 50, 0, 0, 0);
        XMapWindow(x, made);
        return made;
    };
    const auto client = [x, wmState](Window w) {
        const long normal[2] = {NormalState, 0};
        XChangeProperty(x, w, wmState, wmState, 32, PropModeReplace, reinterpret_cast<const unsigned char*>(normal), 2);
    };
    SDL_ShowWindow(this->window);
    XSync(sdlX, False);
    client(xWindow);
    const Window other = window(root);
    client(other);
    const Window inOther = window(other);
    const Window managersOwn = window(root);
    const Window frame = window(root);
    const Window plate = window(frame);
    client(window(plate));
    const Window ourFrame = window(root);
    XReparentWindow(x, xWindow, ourFrame, 0, 0);
    XMapWindow(x, xWindow);
    XSync(x, False);
    const struct
    {
        const char* name;
        Window focus;
        WindowFocus_e seen;
    } cases[] = {
        {"the window", xWindow, WindowFocus_e::Ours},
        {"the frame round the window", ourFrame, WindowFocus_e::Ours},
        {"another client", other, WindowFocus_e::Elsewhere},
        {"a window inside another client", inOther, WindowFocus_e::Elsewhere},
        {"the frame round another client", frame, WindowFocus_e::Elsewhere},
        {"a window of the manager's own", managersOwn, WindowFocus_e::Nowhere},
        {"the root", root, WindowFocus_e::Nowhere},
        {"the pointer's root", PointerRoot, WindowFocus_e::Nowhere},
        {"none", None, WindowFocus_e::Nowhere},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        XSetInputFocus(x, c.focus, RevertToPointerRoot, CurrentTime);
        XSync(x, False);
        WindowFacts_t facts;
        ASSERT_TRUE(ReadX11WindowFacts(this->window, facts));
        EXPECT_EQ(facts.focus, c.seen);
    }
}

TEST_F(X11WindowFacts, FullScreenIsTheWindowsOwnStateWhereNoManagerHasItElseAskedOfTheManager)
{
    Display* x = server.X();
    const Atom fullscreen = Intern("_NET_WM_STATE_FULLSCREEN"), above = Intern("_NET_WM_STATE_ABOVE");
    XChangeProperty(x, xWindow, Intern("_NET_WM_STATE"), XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&above), 1);
    XSync(x, False);
    // Not shown yet: the window's own state, whatever else it holds kept.
    ASSERT_TRUE(Ask(true));
    EXPECT_EQ(States(), (std::vector<Atom>{above, fullscreen}));
    ASSERT_TRUE(Ask(false));
    EXPECT_EQ(States(), (std::vector<Atom>{above}));

    // Shown with no manager: nobody would answer a message, and a manager started later reads the
    // window's own state.
    SDL_ShowWindow(window);
    XSync(sdlX, False);
    ASSERT_TRUE(Ask(true));
    EXPECT_EQ(States(), (std::vector<Atom>{above, fullscreen}));
    ASSERT_TRUE(Ask(false));
    EXPECT_EQ(States(), (std::vector<Atom>{above}));

    // Shown with a manager: the manager's to carry out. The test takes the manager's part (it owns the
    // screen's selection) and reads what is asked.
    XSetSelectionOwner(x, Intern("WM_S0"), DefaultRootWindow(x), CurrentTime);
    XSelectInput(x, DefaultRootWindow(x), SubstructureRedirectMask);
    XSync(x, False);
    const auto asked = [x, this](bool on) {
        std::vector<std::vector<long>> messages;
        EXPECT_TRUE(Ask(on));
        XSync(x, False);
        for (XEvent e; XCheckTypedEvent(x, ClientMessage, &e);)
            if (e.xclient.window == xWindow && e.xclient.message_type == Intern("_NET_WM_STATE"))
                messages.push_back({e.xclient.data.l[0], e.xclient.data.l[1], e.xclient.data.l[2]});
        return messages;
    };
    const long add = 1, remove = 0;
    EXPECT_EQ(asked(true), (std::vector<std::vector<long>>{{add, static_cast<long>(fullscreen), 0}}));
    EXPECT_EQ(asked(false), (std::vector<std::vector<long>>{
                                {remove, static_cast<long>(fullscreen), 0},
                                {remove, static_cast<long>(Intern("_NET_WM_STATE_MAXIMIZED_VERT")),
                                 static_cast<long>(Intern("_NET_WM_STATE_MAXIMIZED_HORZ"))}}));
    EXPECT_EQ(States(), (std::vector<Atom>{above})) << "a shown window's state is the manager's to write";
}

// The manager's word as the window's _NET_WM_STATE holds it: maximised takes both marks, as a maximise
// puts them on together.
TEST_F(X11WindowFacts, TheWindowsStatesAreReadAsTheManagerWroteThem)
{
    const struct
    {
        std::vector<const char*> states;
        bool fullscreen, hidden, maximized;
    } cases[] = {
        {{}, false, false, false},
        {{"_NET_WM_STATE_FULLSCREEN", "_NET_WM_STATE_FOCUSED"}, true, false, false},
        {{"_NET_WM_STATE_HIDDEN"}, false, true, false},
        {{"_NET_WM_STATE_MAXIMIZED_VERT"}, false, false, false},
        {{"_NET_WM_STATE_MAXIMIZED_HORZ", "_NET_WM_STATE_MAXIMIZED_VERT"}, false, false, true},
        {{"_NET_WM_STATE_FULLSCREEN", "_NET_WM_STATE_MAXIMIZED_VERT", "_NET_WM_STATE_MAXIMIZED_HORZ"}, true, false, true},
    };
    for (const auto& c : cases) {
        std::vector<Atom> atoms;
        std::string text;
        for (const char* state : c.states) {
            atoms.push_back(Intern(state));
            text += std::string(state) + " ";
        }
        SCOPED_TRACE(text);
        XChangeProperty(server.X(), xWindow, Intern("_NET_WM_STATE"), XA_ATOM, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(atoms.data()), static_cast<int>(atoms.size()));
        XSync(server.X(), False);
        WindowFacts_t facts;
        ASSERT_TRUE(ReadX11WindowFacts(window, facts));
        EXPECT_EQ(facts.fullscreen, c.fullscreen);
        EXPECT_EQ(facts.hidden, c.hidden);
        EXPECT_EQ(facts.maximized, c.maximized);
    }
}

// The frame is the window's parent where a manager put it into one; a window straight on the root has none.
// Xvfb is no Wayland compositor's server.
TEST_F(X11WindowFacts, TheFrameIsTheParentAManagerPutTheWindowInto)
{
    Display* x = server.X();
    WindowFacts_t facts;
    ASSERT_TRUE(ReadX11WindowFacts(window, facts));
    EXPECT_EQ(facts.frame, 0u);
    EXPECT_FALSE(facts.waylandCompositor);
    const Window frame = XCreateSimpleWindow(x, DefaultRootWindow(x), 0, 0, 400, 300, 0, 0, 0);
    XReparentWindow(x, xWindow, frame, 0, 20);
    XSync(x, False);
    ASSERT_TRUE(ReadX11WindowFacts(window, facts));
    EXPECT_EQ(facts.frame, frame);
    XReparentWindow(x, xWindow, DefaultRootWindow(x), 0, 0);
    XSync(x, False);
    ASSERT_TRUE(ReadX11WindowFacts(window, facts));
    EXPECT_EQ(facts.frame, 0u);
}

// A minimised window a manager left when it died keeps its WM_STATE and _NET_WM_STATE_HIDDEN, which nobody
// takes off: where no manager runs the layer restores it itself, the other states kept, and maps it. Where a
// manager runs, the restore is the manager's: nothing is done.
TEST_F(X11WindowFacts, WhereNoManagerRunsAMinimisedWindowIsRestoredByTheLayerItself)
{
    Display* x = server.X();
    const Atom wmState = Intern("WM_STATE"), above = Intern("_NET_WM_STATE_ABOVE");
    const long iconic[2] = {IconicState, 0};
    XChangeProperty(x, xWindow, wmState, wmState, 32, PropModeReplace, reinterpret_cast<const unsigned char*>(iconic), 2);
    const Atom left[2] = {above, Intern("_NET_WM_STATE_HIDDEN")};
    XChangeProperty(x, xWindow, Intern("_NET_WM_STATE"), XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(left), 2);
    XSetSelectionOwner(x, Intern("WM_S0"), DefaultRootWindow(x), CurrentTime);
    XSync(x, False);
    WindowFacts_t facts;
    EXPECT_FALSE(RestoreX11WithoutManager(window));
    XSync(sdlX, False);
    ASSERT_TRUE(ReadX11WindowFacts(window, facts));
    EXPECT_TRUE(facts.iconic && facts.hidden && !facts.mapped) << "a manager's to restore";

    XSetSelectionOwner(x, Intern("WM_S0"), None, CurrentTime);
    XSync(x, False);
    EXPECT_TRUE(RestoreX11WithoutManager(window));
    XSync(sdlX, False);
    ASSERT_TRUE(ReadX11WindowFacts(window, facts));
    EXPECT_FALSE(facts.iconic);
    EXPECT_FALSE(facts.hidden);
    EXPECT_TRUE(facts.mapped);
    EXPECT_EQ(States(), (std::vector<Atom>{above}));
}

} // namespace
