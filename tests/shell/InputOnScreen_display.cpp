// The program's input and its switch between the window and full screen on an X server with a window
// manager: keys and clicks sent with xdotool reach the game, and the toggle makes the window cover the
// screen and gives it back its 800 x 600.
#include "InputFixture.h"

#include <gtest/gtest.h>
// After gtest: Xlib defines macros (Bool, None) that gtest's names would collide with.
#include "XWindows.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

void Xdotool(const std::string& command)
{
    ASSERT_EQ(std::system(("xdotool " + command + " 2>/dev/null").c_str()), 0) << command;
}

class InputOnScreen : public ::testing::Test
{
protected:
    void SetUp() override
    {
        IgnoreVanishedWindowErrors();
        m_X.reset(XOpenDisplay(nullptr));
        ASSERT_NE(m_X, nullptr) << "no X server";
        app = std::make_unique<CApp>();
        app->m_CreateView = [this] {
            auto view = std::make_unique<InputForm>(log, calls);
            form = view.get();
            return std::unique_ptr<CAppForm>(std::move(view));
        };
        g_IntroPlaying = 0;
        g_FullScreen = 0;
        g_Music = 0;
        g_FullscreenActive = 0;
        ASSERT_TRUE(app->InitInstance());
        ASSERT_NE(form, nullptr);
        ASSERT_EQ(form->m_bReady, 1);
        const std::string title = "Velmora input " + std::to_string(getpid());
        GetWindowLayer().SetWindowText(kFrameWindow, title);
        window = WaitForWindow(X(), title);
        ASSERT_NE(window, 0u) << "no window titled " << title;
        ASSERT_TRUE(PumpUntil([this] { return Size() == std::pair{800, 600}; }));
        Xdotool("windowfocus --sync " + std::to_string(window));
        Pump(std::chrono::milliseconds(200));
        calls.clear();
    }

    void TearDown() override
    {
        if (app && app->GetMainWnd()) {
            GetWindowLayer().PostMessage(kFrameWindow, WM_CLOSE, 0, 0);
            EXPECT_EQ(app->Run(), 0);
        }
        app.reset();
        g_FullscreenActive = 0;
    }

    Display* X() const { return m_X.get(); }

    // Messages and idle passes, as the program's loop runs them.
    void Pump(std::chrono::milliseconds time)
    {
        const auto end = std::chrono::steady_clock::now() + time;
        while (std::chrono::steady_clock::now() < end)
            Step();
    }
    void Step()
    {
        WindowLayer_t& layer = GetWindowLayer();
        WindowMessage_t m;
        while (layer.PeekMessage(m, true))
            layer.DispatchMessage(m);
        app->OnIdle(0);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // Pumps until the condition holds; the time limit only guards against a hang.
    bool PumpUntil(const std::function<bool()>& done)
    {
        for (int i = 0; i < 2000; ++i) {
            if (done())
                return true;
            Step();
        }
        return done();
    }
    std::pair<int, int> Size() const
    {
        XWindowAttributes a{};
        XGetWindowAttributes(X(), window, &a);
        return {a.width, a.height};
    }
    std::pair<int, int> Screen() const
    {
        return {DisplayWidth(X(), DefaultScreen(X())), DisplayHeight(X(), DefaultScreen(X()))};
    }
    bool Saw(const CallLog& expected) const
    {
        return std::search(calls.begin(), calls.end(), expected.begin(), expected.end()) !=
               calls.end();
    }
    void Toggle() { GetWindowLayer().PostMessage(kFrameWindow, WM_COMMAND, kToggleFullscreenCommand, 0); }
    // Turns full screen off as the options screen does it and pumps until the window and the game's device
    // are 800 x 600 again: the X window can reach its size before the game has heard of it.
    bool BackInTheWindow()
    {
        g_FullscreenActive = 0;
        Toggle();
        return PumpUntil([&] {
            return Size() == std::pair{800, 600} && form->m_pGraphicsDevice &&
                form->m_pGraphicsDevice->GetWidth() == 800u && form->m_pGraphicsDevice->GetHeight() == 600u;
        });
    }
    std::string Id() const { return std::to_string(window); }

    CallLog log;
    CallLog calls; // what the game is told
    std::unique_ptr<CApp> app;
    InputForm* form = nullptr;
    Window window = 0;

private:
    std::unique_ptr<Display, DisplayCloser> m_X;
};

TEST_F(InputOnScreen, KeysAndClicksReachTheGame)
{
    form->CGame::SetState(8);
    // Enter and Esc once each, as a key and as a character; the column key too.
    Xdotool("key --clearmodifiers z Return Escape");
    const CallLog keys{"OnKeyDown 90", "OnChar 122", "OnKeyDown 13", "OnChar 13", "OnKeyDown 27", "OnChar 27"};
    EXPECT_TRUE(PumpUntil([&] { return Saw(keys); }));
    Pump(std::chrono::milliseconds(200));
    EXPECT_EQ(calls, keys);

    // A click on the second column of the band, and one in the bottom-right corner.
    calls.clear();
    Xdotool("mousemove --sync --window " + Id() + " 320 300 click 1");
    Xdotool("mousemove --sync --window " + Id() + " 795 595 click 1");
    EXPECT_TRUE(PumpUntil([&] { return Saw({"OnKeyDown 88", "SetState 2"}); }));
}

TEST_F(InputOnScreen, TheToggleCoversTheScreenAndGivesTheWindowBack)
{
    Toggle();
    ASSERT_TRUE(PumpUntil([&] { return Size() == Screen(); })) << Size().first << "x" << Size().second;
    EXPECT_FALSE(form->IsWindowed());
    EXPECT_EQ(g_FullscreenActive, 1);
    ASSERT_NE(form->m_pD3DDevice, nullptr);

    // The picture covers the screen: a click on the band scales with it.
    form->CGame::SetState(8);
    const auto [w, h] = Screen();
    Xdotool("mousemove --sync --window " + Id() + " " + std::to_string(w / 2 - w / 20) + " " +
        std::to_string(h / 2) + " click 1");
    EXPECT_TRUE(PumpUntil([&] { return Saw({"OnKeyDown 88"}); }));

    // Turned off as the options screen does it: back in the window, not minimised.
    ASSERT_TRUE(BackInTheWindow()) << Size().first << "x" << Size().second;
    EXPECT_TRUE(form->IsWindowed());
    EXPECT_FALSE(GetWindowLayer().IsIconic(kFrameWindow));
    ASSERT_NE(form->m_pD3DDevice, nullptr);
    EXPECT_EQ(form->m_pGraphicsDevice->GetWidth(), 800u);
    EXPECT_EQ(form->m_pGraphicsDevice->GetHeight(), 600u);
}

TEST_F(InputOnScreen, EscInFullScreenMinimisesAndARestoreComesBackToFullScreen)
{
    Toggle();
    ASSERT_TRUE(PumpUntil([&] { return Size() == Screen(); }));
    form->CGame::SetState(0);
    Xdotool("windowfocus --sync " + Id() + " key --clearmodifiers Escape");
    ASSERT_TRUE(PumpUntil([&] { return GetWindowLayer().IsIconic(kFrameWindow); }));
    EXPECT_TRUE(form->IsWindowed());
    EXPECT_TRUE(std::find(calls.begin(), calls.end(), "OnKeyDown 27") == calls.end());

    Xdotool("windowactivate --sync " + Id());
    ASSERT_TRUE(PumpUntil([&] { return !form->IsWindowed() && Size() == Screen(); }))
        << Size().first << "x" << Size().second;
    EXPECT_FALSE(GetWindowLayer().IsIconic(kFrameWindow));
}

TEST_F(InputOnScreen, TheMaximiseButtonGoesFullScreenAndAResizeIsTakenBack)
{
    // A resize by the user (here asked of the window manager directly): once the program sees it, the
    // frame goes back to its 800 x 600.
    Xdotool("windowsize " + Id() + " 500 400");
    for (int i = 0; i < 200 && Size() != std::pair{500, 400}; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_EQ(Size(), (std::pair{500, 400})) << "the window manager did not resize the window";
    ASSERT_TRUE(PumpUntil([&] { return Size() == std::pair{800, 600}; })) << Size().first << "x" << Size().second;
    EXPECT_TRUE(form->IsWindowed());

    // The maximise button: the window manager is asked for both maximised states, as its button (or a
    // double click on the caption) asks. The frame is never maximised; the program goes full screen.
    RequestMaximise(X(), window);
    ASSERT_TRUE(PumpUntil([&] { return !form->IsWindowed() && Size() == Screen(); }))
        << Size().first << "x" << Size().second;
    EXPECT_TRUE(Saw({"GoFullscreen"}));
    EXPECT_EQ(g_FullscreenActive, 1);

    // Back in the window: 800 x 600 again, not maximised.
    ASSERT_TRUE(BackInTheWindow()) << Size().first << "x" << Size().second;
    Pump(std::chrono::milliseconds(300));
    EXPECT_EQ(Size(), (std::pair{800, 600}));
    EXPECT_TRUE(form->IsWindowed());
}

} // namespace
