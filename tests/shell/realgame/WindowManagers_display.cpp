// The whole game under one window manager, on an X server of its own: under a stacking manager that
// frames the window (openbox, icewm) and under none, the window is the game's own 800x600 and shows the
// frame the game drew, pixel for pixel. Under a manager that does not minimise (i3, a tiling manager)
// and under none, full screen covers the screen, and Esc there during a game leaves it paused in
// whatever window it has, answering keys; the options then say the game is in a window, and one switch
// brings full screen back. One program runs under one manager, named by VELMORA_TEST_WINDOW_MANAGER
// ("i3", the default, "none", "openbox" or "icewm"): the game's display connection is made once a
// process.
#include "game/Game.h"
#include "game/GameOptions.h"
#include "game/ScreenState.h"
#include "shell/AppForm.h"
#include "shell/AppGlobals.h"
#include "shell/FullscreenSwitch.h"
#include "screens/OControls.h"
#include "tests/shell/BackBuffer.h"
#include "tests/shell/ReadFile.h"

#include "tests/shell/realgame/RealGameTest.h"
// After gtest (through RealGameTest.h): Xlib's macros.
#include "tests/shell/PrivateXServer.h"

#include <chrono>
#include <cstdlib>
#include <string>

namespace {

WindowManager_e ManagerOfThisRun()
{
    const char* name = std::getenv("VELMORA_TEST_WINDOW_MANAGER");
    const std::string manager = name ? name : "";
    if (manager == "none")
        return WindowManager_e::NoManager;
    if (manager == "openbox")
        return WindowManager_e::Openbox;
    if (manager == "icewm")
        return WindowManager_e::Icewm;
    return WindowManager_e::I3;
}

// Whether the manager carries out a minimise (Esc in full screen leaves the game minimised there).
bool ManagerMinimises()
{
    return ManagerOfThisRun() == WindowManager_e::Openbox || ManagerOfThisRun() == WindowManager_e::Icewm;
}

// The X server of this run. Started before the game's first connection to it, it is ended after the
// window layer's last, at the end of the process: a display that went away under the game would end it.
PrivateXServer& Server()
{
    static PrivateXServer server(ManagerOfThisRun());
    return server;
}

class WindowManagers : public RealGameTest<::testing::Test>
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Server().Ready()) << "no X server with " << WindowManagerName(ManagerOfThisRun());
        ::setenv("DISPLAY", Server().Name().c_str(), 1);
        // No question about hints in the menu: Esc there is the player's way out of full screen.
        g_FirstHint = 0;
        StartGame();
        if (HasFatalFailure())
            return;
        window = NameWindow("Velmora managers");
        ASSERT_NE(window, 0u) << "the game's window is not found";
        ASSERT_TRUE(PumpUntil([] { return g_pGame->GetState() == MainMenu; }));
    }

    void TearDown() override { StopGameAnywhere(); }

    // The game window's client area on the screen, as the X server has it.
    WindowRect_t Placed() const
    {
        XWindowAttributes a{};
        XGetWindowAttributes(X(), window, &a);
        int x = 0, y = 0;
        Window child = 0;
        XTranslateCoordinates(X(), window, DefaultRootWindow(X()), 0, 0, &x, &y, &child);
        return {x, y, x + a.width, y + a.height};
    }
    std::string Describe() const
    {
        const WindowRect_t r = Placed();
        return std::to_string(r.Width()) + "x" + std::to_string(r.Height()) + " at " + std::to_string(r.left) + "," +
            std::to_string(r.top) + (GetWindowLayer().IsIconic(kFrameWindow) ? ", iconic" : "") +
            (g_pAppForm->IsWindowed() ? ", windowed" : ", full screen");
    }

    void Pump(std::chrono::milliseconds time)
    {
        const auto end = std::chrono::steady_clock::now() + time;
        PumpUntil([&] { return std::chrono::steady_clock::now() >= end; });
    }

    // A key as the player types it, into the focused game window.
    void Type(const std::string& key)
    {
        ASSERT_TRUE(Shell("xdotool windowfocus --sync " + std::to_string(window) + " key --clearmodifiers " + key));
    }

    Window window = 0;
};

// A window is the game's own size, where the screen has room for it and its frame: not the largest 4:3
// that fits some guess at the frame, and no copy scaled to it. Sizes compare exactly; the picture
// compares pixel for pixel.
TEST_F(WindowManagers, AWindowIsTheGamesOwnSizeAndShowsTheFrameItDrewPixelForPixel)
{
    if (ManagerOfThisRun() == WindowManager_e::I3)
        GTEST_SKIP() << "a tiling manager gives the window a tile of its own size";
    // The manager frames the window (none: there is no frame), and the window stays as it is then.
    WindowRect_t last = Placed();
    auto stableSince = std::chrono::steady_clock::now();
    PumpUntil([&] {
        const WindowRect_t now = Placed();
        if (!(now == last)) {
            last = now;
            stableSince = std::chrono::steady_clock::now();
        }
        return std::chrono::steady_clock::now() - stableSince > std::chrono::milliseconds(700);
    });
    EXPECT_EQ(Placed().Width(), 800) << Describe();
    EXPECT_EQ(Placed().Height(), 600) << Describe();
    EXPECT_EQ(GetWindowLayer().GetClientRect(kViewWindow), (WindowRect_t{0, 0, 800, 600}));

    // One more frame drawn and shown; the window holds exactly that picture.
    Step();
    XSync(X(), False);
    int drawnWidth = 0, drawnHeight = 0, shownWidth = 0, shownHeight = 0;
    ASSERT_NE(g_pAppForm->m_pGraphicsDevice, nullptr);
    const std::vector<uint32_t> drawn = BackBuffer(*g_pAppForm->m_pGraphicsDevice, drawnWidth, drawnHeight);
    const std::vector<uint32_t> shown = Screenshot(X(), window, shownWidth, shownHeight);
    ASSERT_EQ(drawnWidth, 800);
    ASSERT_EQ(drawnHeight, 600);
    ASSERT_EQ(shownWidth, 800);
    ASSERT_EQ(shownHeight, 600);
    size_t differ = 0;
    for (size_t i = 0; i < drawn.size(); ++i)
        differ += drawn[i] != shown[i] ? 1 : 0;
    EXPECT_EQ(differ, 0u) << "pixels of 480000 differ from the frame the game drew";
}

TEST_F(WindowManagers, FullScreenCoversTheScreenAndEscThereInAGameLeavesItPausedInAWindow)
{
    if (ManagerMinimises())
        GTEST_SKIP() << "the manager minimises: Esc in full screen leaves the game minimised";
    const WindowRect_t screen{0, 0, DisplayWidth(X(), DefaultScreen(X())), DisplayHeight(X(), DefaultScreen(X()))};

    // Full screen, as the maximise button or the options ask for it, and a quick game there.
    GetWindowLayer().PostMessage(kFrameWindow, WM_COMMAND, kToggleFullscreenCommand, 0);
    EXPECT_TRUE(PumpUntil([&] { return !g_pAppForm->IsWindowed() && Placed() == screen; }, std::chrono::seconds(10)))
        << "full screen does not cover the screen: " << Describe();
    // Space starts a quick game, not the tutorial that a first one goes through.
    g_TutorPending = 0;
    Type("space");
    ASSERT_TRUE(PumpUntil([] { return g_pGame->GetState() == Playing; }, std::chrono::seconds(10)))
        << "no game, state " << g_pGame->GetState() << ": " << Describe();
    Pump(std::chrono::milliseconds(500));

    // Esc: the manager does not minimise. After the time it had to, the game waits in its window.
    Type("Escape");
    ASSERT_TRUE(PumpUntil([] { return g_pAppForm->IsWindowed(); })) << Describe();
    Pump(std::chrono::milliseconds(1000));
    EXPECT_FALSE(GetWindowLayer().IsIconic(kFrameWindow)) << Describe();
    EXPECT_EQ(g_pGame->GetState(), Paused);
    EXPECT_TRUE(g_bSoundsHeld);
    // Still: the window shows the same picture over a while of drawing. Once the manager's tile is taken as
    // the window's size, the game draws for it once more: the picture is looked at from when it has settled
    // (a game that went on never does).
    int width = 0, height = 0;
    std::vector<uint32_t> before = Screenshot(X(), window, width, height);
    for (int look = 0; look < 20; ++look) {
        Pump(std::chrono::milliseconds(500));
        std::vector<uint32_t> again = Screenshot(X(), window, width, height);
        const bool settled = again == before;
        before = std::move(again);
        if (settled)
            break;
    }
    Pump(std::chrono::milliseconds(2000));
    const std::vector<uint32_t> after = Screenshot(X(), window, width, height);
    ASSERT_FALSE(before.empty());
    EXPECT_TRUE(before == after) << "the game went on under the refused minimise: " << Describe();
    EXPECT_NE(ReadFile(profile).find("FullScreen=0"), std::string::npos) << ReadFile(profile);

    // The player's key ends the pause, as after P.
    Type("p");
    EXPECT_TRUE(PumpUntil([] { return g_pGame->GetState() == Playing; }, std::chrono::seconds(5)))
        << "the key was not answered: " << Describe();
    EXPECT_FALSE(g_bSoundsHeld);

    // The options say the game is in a window, and one switch to full screen brings it back.
    g_pGame->SetState(OptionsOverGame);
    ASSERT_TRUE(PumpUntil([] { return g_pOptions && g_pOptions->m_bVisible; }, std::chrono::seconds(5)));
    EXPECT_EQ(g_pOptions->m_Options[10], 0) << "Full Screen";
    g_pOptions->m_nRow = 10;
    g_pOptions->OnKeyDown('A');
    g_pOptions->m_nRow = -1;
    g_pOptions->OnKeyDown(13);
    EXPECT_TRUE(PumpUntil([&] { return !g_pAppForm->IsWindowed() && Placed() == screen; }, std::chrono::seconds(10)))
        << "full screen did not come back: " << Describe();
}

} // namespace
