// The idle step and one frame, on a fake game, device and window layer.
#include "ShellFixture.h"

namespace {

using FrameLoop = ShellFixture;

constexpr int32_t Code(uint32_t code) { return static_cast<int32_t>(code); }

TEST_F(FrameLoop, NormalFrameMovesRendersValidatesAndPresentsInOrder)
{
    Start();
    GiveDevice();
    EXPECT_TRUE(app->OnIdle(0));
    EXPECT_EQ(log, (CallLog{"FrameMove", "Render", "ValidateDevice", "Present"}));
    log.clear();
    EXPECT_TRUE(app->OnIdle(1));
    EXPECT_EQ(log, (CallLog{"FrameMove", "Render", "ValidateDevice", "Present"}));
}

TEST_F(FrameLoop, IdleDecisions)
{
    struct Case_t
    {
        const char* name;
        int intro;
        bool minimized;
        int ready;
        bool again;
        CallLog calls;
    } cases[] = {
        {"intro running: nothing drawn, the loop waits", 1, false, 1, false, {}},
        {"minimised: nothing drawn, the loop waits", 0, true, 1, false, {}},
        {"minimised during the intro", 1, true, 1, false, {}},
        {"not ready: nothing drawn, but asks again", 0, false, 0, true, {}},
        {"ready", 0, false, 1, true, {"FrameMove", "Render", "ValidateDevice", "Present"}},
    };
    Start();
    GiveDevice();
    for (const Case_t& c : cases) {
        SCOPED_TRACE(c.name);
        g_IntroPlaying = c.intro;
        layer.minimized = c.minimized;
        form->m_bReady = c.ready;
        log.clear();
        EXPECT_EQ(app->OnIdle(0), c.again);
        EXPECT_EQ(log, c.calls);
    }
}

TEST_F(FrameLoop, WithoutADeviceNothingIsDrawn)
{
    Start();
    EXPECT_TRUE(app->OnIdle(0));
    EXPECT_TRUE(log.empty());
}

TEST_F(FrameLoop, FocusMovesToThePopupOnlyFromAnotherWindowOfTheProgram)
{
    Start();
    GiveDevice();
    ASSERT_TRUE(layer.CreatePopup());
    form->m_hwndFullscreen = kPopupWindow;

    layer.focus = kViewWindow;
    app->OnIdle(0);
    EXPECT_EQ(layer.focus, kPopupWindow);

    // The program without the focus: nothing is taken from other programs.
    layer.focus = kViewWindow;
    layer.programHasFocus = false;
    layer.calls.clear();
    app->OnIdle(0);
    EXPECT_EQ(layer.focus, kViewWindow);
    EXPECT_TRUE(layer.calls.empty());

    // Also during the intro, before the frame decision.
    layer.programHasFocus = true;
    g_IntroPlaying = 1;
    app->OnIdle(0);
    EXPECT_EQ(layer.focus, kPopupWindow);

    // No popup: the focus stays.
    g_IntroPlaying = 0;
    form->m_hwndFullscreen = kNoWindow;
    layer.focus = kViewWindow;
    app->OnIdle(0);
    EXPECT_EQ(layer.focus, kViewWindow);
}

TEST_F(FrameLoop, LostSurfacesAreRestoredOnceAndOtherPresentFailuresIgnored)
{
    Start();
    RecordingDevice* device = GiveDevice();
    device->present = Code(0x887601C2u);
    EXPECT_TRUE(app->OnIdle(0));
    EXPECT_EQ(log, (CallLog{"FrameMove", "Render", "ValidateDevice", "Present", "RestoreSurfaces"}));

    device->present = Code(0x80004005u);
    log.clear();
    EXPECT_TRUE(app->OnIdle(0));
    EXPECT_EQ(log, (CallLog{"FrameMove", "Render", "ValidateDevice", "Present"}));
    EXPECT_TRUE(layer.messageBoxes.empty());
}

TEST_F(FrameLoop, LostFullScreenFallsBackToAWindowAndDrawsNothingThatPass)
{
    Start();
    RecordingDevice* device = GiveDevice();
    form->m_bWindowed = 0;
    device->cooperativeLevel = Code(0x887601E1u);
    EXPECT_TRUE(app->OnIdle(0));
    EXPECT_EQ(log, (CallLog{"TestCooperativeLevel", "GoWindowed"}));
    EXPECT_EQ(layer.calls, (std::vector<std::string>{"ShowWindow frame hide", "ShowWindow frame show"}));

    // The next pass renders in the window, without the full-screen test.
    log.clear();
    EXPECT_TRUE(app->OnIdle(0));
    EXPECT_EQ(log, (CallLog{"FrameMove", "Render", "ValidateDevice", "Present"}));

    // A full-screen device in good order is tested and renders.
    form->m_bWindowed = 0;
    device->cooperativeLevel = 0;
    log.clear();
    app->OnIdle(0);
    EXPECT_EQ(log, (CallLog{"TestCooperativeLevel", "FrameMove", "Render", "ValidateDevice", "Present"}));
}

TEST_F(FrameLoop, ValidationTextsAreDrawnInYellowAtTheTopLeft)
{
    struct Case_t
    {
        uint32_t code;
        const char* text;
    } cases[] = {
        {0x88760818u, "Incompatible texture formats"}, {0x88760819u, "Unsupported color op"},
        {0x8876081Au, "Unsupported color arg"},        {0x8876081Bu, "Unsupported alpha op"},
        {0x8876081Cu, "Unsupported alpha arg"},        {0x8876081Du, "Too many texture ops"},
        {0x80004005u, "Using DX5 driver"},             {0x8876081Eu, "Using DX5 driver"},
        {1u, "Using DX5 driver"},                      {0u, nullptr},
    };
    Start();
    RecordingDevice* device = GiveDevice();
    for (const Case_t& c : cases) {
        SCOPED_TRACE(c.code);
        device->d3d.validation = Code(c.code);
        log.clear();
        app->OnIdle(0);
        CallLog expected{"FrameMove", "Render", "ValidateDevice"};
        if (c.text) {
            for (const char* call : {"GetDC", "color 255,255,0", "transparent"})
                expected.push_back(call);
            expected.push_back(std::string("text 0,0 ") + c.text);
            expected.push_back("ReleaseDC");
        }
        expected.push_back("Present");
        EXPECT_EQ(log, expected);
    }
}

TEST_F(FrameLoop, StatusTextWithoutADeviceContextDrawsNothing)
{
    Start();
    RecordingDevice* device = GiveDevice();
    device->hasDC = false;
    EXPECT_EQ(form->DrawStatusText(5, 6, "x"), 0);
    EXPECT_EQ(log, (CallLog{"GetDC"}));
}

TEST_F(FrameLoop, ResolutionCheckPostsTheToggleOnceUntilFullScreenClearsTheFlag)
{
    layer.screen = {1024, 768};
    Start();
    GiveDevice();
    ASSERT_EQ(g_StartScreenSize, (WindowSize_t{1024, 768}));
    layer.minimized = true;

    // Minimised on the start-up screen: nothing.
    EXPECT_FALSE(app->OnIdle(0));
    EXPECT_TRUE(layer.Queued(WM_COMMAND).empty());

    layer.screen = {800, 600};
    EXPECT_FALSE(app->OnIdle(0));
    EXPECT_FALSE(app->OnIdle(0));
    EXPECT_FALSE(app->OnIdle(0));
    const auto posts = layer.Queued(WM_COMMAND);
    ASSERT_EQ(posts.size(), 1u);
    EXPECT_EQ(posts[0].window, kFrameWindow);
    EXPECT_EQ(posts[0].wParam, 1059u);
    EXPECT_EQ(sleeps, (std::vector<unsigned>{1000}));
    EXPECT_TRUE(log.empty());

    // Entering full screen clears the flag: the next stay may post again.
    g_bResolutionPosted = 0;
    EXPECT_FALSE(app->OnIdle(0));
    EXPECT_EQ(layer.Queued(WM_COMMAND).size(), 2u);
    EXPECT_EQ(sleeps.size(), 2u);

    // Another size than 800x600 never posts.
    g_bResolutionPosted = 0;
    layer.screen = {640, 480};
    EXPECT_FALSE(app->OnIdle(0));
    EXPECT_EQ(layer.Queued(WM_COMMAND).size(), 2u);
}

TEST_F(FrameLoop, ResolutionCheckNeverFiresWhenStartedAt800x600)
{
    layer.screen = {800, 600};
    Start();
    layer.minimized = true;
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(app->OnIdle(0));
    EXPECT_TRUE(layer.Queued(WM_COMMAND).empty());
    EXPECT_TRUE(sleeps.empty());
}

TEST_F(FrameLoop, MessagesRunBetweenFramesAndTheLoopEndsWithTheWindow)
{
    Start();
    GiveDevice();
    int frames = 0;
    form->GetSound().m_OnEngineStopped = nullptr;
    // Each frame is logged; after the second a close arrives, and it runs before a third frame.
    layer.SetWindowProc(kViewWindow, [&](WindowHandle_t h, uint32_t m, uintptr_t w, intptr_t l) -> intptr_t {
        if (m == WM_APP)
            log.push_back("message");
        return layer.DefWindowProc(h, m, w, l);
    });
    const auto idle = [&](long n) {
        const bool again = app->OnIdle(n);
        if (++frames == 2) {
            layer.PostMessage(kViewWindow, WM_APP, 0, 0);
            layer.PostMessage(kFrameWindow, WM_CLOSE, 0, 0);
        }
        return again;
    };
    EXPECT_EQ(layer.RunMessageLoop(idle), 0);
    const CallLog frame{"FrameMove", "Render", "ValidateDevice", "Present"};
    CallLog expected = frame;
    expected.insert(expected.end(), frame.begin(), frame.end());
    expected.push_back("message");
    expected.push_back("view deleted");
    expected.push_back("device released");
    EXPECT_EQ(log, expected);
}

} // namespace
