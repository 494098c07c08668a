#pragma once
// The whole game in process on its real data, in a real window on the test's X server, started to its
// menu from a fresh profile (no tutorial, music on, a window). Step runs one pass of the message loop and
// the idle step, as the program's own loop does. Base is ::testing::Test or a parameterised test.
#include "game/FullscreenState.h"
#include "platform/fs/AppFolder.h"
#include "shell/App.h"
#include "shell/AppGlobals.h"
#include "shell/FullscreenSwitch.h"
#include "shell/MediaSession.h"
#include "tests/game/OptionGlobals.h"

#include <gtest/gtest.h>
// After gtest: Xlib defines macros (Bool, None) that gtest's names would collide with.
#include "../XWindows.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <unistd.h>

// Runs a command as the player would type it, its output dropped; true when it succeeded.
inline bool Shell(const std::string& command)
{
    return std::system((command + " >/dev/null 2>&1").c_str()) == 0;
}

template <class Base>
class RealGameTest : public Base
{
protected:
    // Writes the profile and starts the game; a fatal failure when the display, the profile's folder
    // or the start cannot be had.
    void StartGame()
    {
        IgnoreVanishedWindowErrors();
        m_X.reset(XOpenDisplay(nullptr));
        ASSERT_NE(m_X, nullptr) << "no X server";
        const char* config = std::getenv("XDG_CONFIG_HOME");
        ASSERT_NE(config, nullptr);
        profile = std::filesystem::path(config) / "Quarnefel" / "Velmora.ini";
        std::filesystem::create_directories(profile.parent_path());
        std::ofstream(profile) << "[Korvel\\Options]\nFirstTutor=0\nMusic=1\nFullScreen=0\n";
        FsSetAppFolder(VELMORA_STAGE_DIR);
        g_IntroPlaying = 0;
        media = std::make_unique<MediaSession_t>();
        app = std::make_unique<CApp>();
        ASSERT_TRUE(app->InitInstance());
        ASSERT_NE(g_pGame, nullptr);
    }

    // Closes the game's window as its close button does and lets the program end.
    void StopGame()
    {
        if (app && app->GetMainWnd()) {
            GetWindowLayer().PostMessage(kFrameWindow, WM_CLOSE, 0, 0);
            app->Run();
        }
        app.reset();
        media.reset();
        FsSetAppFolder("");
        options.Restore();
    }

    // Gives the game's window a title of the test's own and finds it on the X server; 0 when it is not there.
    Window NameWindow(const std::string& label)
    {
        const std::string title = label + " " + std::to_string(getpid());
        GetWindowLayer().SetWindowText(kFrameWindow, title);
        return WaitForWindow(X(), title);
    }

    // Ends the game from whatever state the test left it in: full screen is not asked back at the close.
    void StopGameAnywhere()
    {
        g_FullscreenActive = 0;
        StopGame();
        g_FullscreenActive = g_bMinimizePaused = 0;
    }

    void Step()
    {
        WindowLayer_t& layer = GetWindowLayer();
        WindowMessage_t m;
        while (layer.PeekMessage(m, true))
            layer.DispatchMessage(m);
        app->OnIdle(0);
    }
    // Pumps until the condition holds; the limit only guards against a hang.
    bool PumpUntil(const std::function<bool()>& done, std::chrono::milliseconds guard = std::chrono::seconds(30))
    {
        const auto end = std::chrono::steady_clock::now() + guard;
        while (!done() && std::chrono::steady_clock::now() < end)
            Step();
        return done();
    }

    Display* X() const { return m_X.get(); }

    std::filesystem::path profile;
    std::unique_ptr<MediaSession_t> media;
    std::unique_ptr<CApp> app;
    // The game's option globals outlive it: the next test starts from the same ones.
    OptionGlobals_t options;

private:
    DisplayPtr m_X;
};
