// The whole game under a window manager that does not minimise (i3, a tiling manager) and under none at
// all, each on an X server of its own: full screen covers the screen, and Esc there leaves a game that
// draws and answers keys, in whatever window it has. One program runs under one manager, named by
// VELMORA_TEST_WINDOW_MANAGER ("i3", the default, or "none"): the game's display connection is made
// once a process.
#include "game/Game.h"
#include "game/ScreenState.h"
#include "shell/AppForm.h"
#include "shell/AppGlobals.h"
#include "shell/FullscreenSwitch.h"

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
    return name && std::string(name) == "none" ? WindowManager_e::NoManager : WindowManager_e::I3;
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

TEST_F(WindowManagers, FullScreenCoversTheScreenAndEscThereLeavesAGameThatDrawsAndAnswersKeys)
{
    const WindowRect_t screen{0, 0, DisplayWidth(X(), DefaultScreen(X())), DisplayHeight(X(), DefaultScreen(X()))};

    // Full screen, as the maximise button or the options ask for it.
    GetWindowLayer().PostMessage(kFrameWindow, WM_COMMAND, kToggleFullscreenCommand, 0);
    EXPECT_TRUE(PumpUntil([&] { return !g_pAppForm->IsWindowed() && Placed() == screen; }, std::chrono::seconds(10)))
        << "full screen does not cover the screen: " << Describe();

    // Esc: the manager does not minimise. After the time it had to, the game goes on in its window.
    Type("Escape");
    ASSERT_TRUE(PumpUntil([] { return g_pAppForm->IsWindowed(); })) << Describe();
    Pump(std::chrono::milliseconds(1500));
    EXPECT_FALSE(GetWindowLayer().IsIconic(kFrameWindow)) << Describe();
    EXPECT_TRUE(app->OnIdle(0)) << "no frame is drawn: " << Describe();
    EXPECT_FALSE(g_bMinimizePaused);

    // Space in the menu starts a quick game.
    Type("space");
    EXPECT_TRUE(PumpUntil([] { return g_pGame->GetState() != MainMenu; }, std::chrono::seconds(10)))
        << "the key was not answered: " << Describe();
}

} // namespace
