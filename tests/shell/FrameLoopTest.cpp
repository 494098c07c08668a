// The idle step and one frame, on a fake game, device and window layer.
#include "ShellFixture.h"

#include "platform/gfx/DeviceContext.h"
#include "platform/gfx/Display.h"
#include "platform/gfx/Surface.h"

namespace {

using FrameLoop = ShellFixture;

constexpr int32_t Code(uint32_t code) { return static_cast<int32_t>(code); }

TEST_F(FrameLoop, NormalFrameMovesRendersValidatesAndPresentsInOrder)
{
    Start();
    EXPECT_TRUE(app->OnIdle(0));
    EXPECT_EQ(log, (CallLog{"FrameMove", "Render", "ValidateDevice", "Present"}));
    log.clear();
    EXPECT_TRUE(app->OnIdle(1));
    EXPECT_EQ(log, (CallLog{"FrameMove", "Render", "ValidateDevice", "Present"}));
}

TEST_F(FrameLoop, FramesStartOncePerDisplayRefresh)
{
    constexpr int64_t ms = 1000000;
    struct Step_t
    {
        const char* name;
        int refreshRate;
        int64_t workBefore; // time the last frame took, or the pause before this one
        int64_t wait;       // the wait before the frame
    } steps[] = {
        {"first frame: at once", 0, 0, 0},
        {"refresh rate unknown: 60 Hz, a 6 ms frame waits for the rest", 0, 6 * ms, 16666666 - 6 * ms},
        {"after a pause the deadlines start again, now at 50 Hz", 50, 500 * ms, 0},
        {"a 5 ms frame waits for the rest of the 20 ms period", 50, 5 * ms, 15 * ms},
        {"the next deadline keeps the phase", 50, 1 * ms, 19 * ms},
        {"a frame 10 ms late does not wait", 50, 30 * ms, 0},
        {"and the next one makes up the lost phase", 50, 5 * ms, 5 * ms},
    };
    Start();
    for (const Step_t& s : steps) {
        SCOPED_TRACE(s.name);
        layer.refreshRate = s.refreshRate;
        clockNs += s.workBefore;
        frameWaits.clear();
        log.clear();
        EXPECT_TRUE(app->OnIdle(0));
        EXPECT_EQ(frameWaits, s.wait ? std::vector<int64_t>{s.wait} : std::vector<int64_t>{});
        // The game steps once per frame, after the wait.
        EXPECT_EQ(log, (CallLog{"FrameMove", "Render", "ValidateDevice", "Present"}));
    }

    // Passes that draw nothing (the intro, a minimised window) never wait.
    g_IntroPlaying = 1;
    frameWaits.clear();
    EXPECT_FALSE(app->OnIdle(0));
    EXPECT_TRUE(frameWaits.empty());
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
    // The last creation failed: the graphics device is there, its 3D device is not.
    faults.Fail(gfx::Op_e::CreateDevice, gfx::E_FAIL, 0, 2);
    EXPECT_EQ(form->Reset3D(), GDERR_NO3DDEVICE);
    EXPECT_EQ(form->m_pD3DDevice, nullptr);
    log.clear();
    // The pass draws nothing; it makes one more attempt at the device.
    EXPECT_TRUE(app->OnIdle(0));
    EXPECT_EQ(log, (CallLog{"DeleteDeviceObjects"}));
    EXPECT_EQ(form->m_pD3DDevice, nullptr);

    // Without a graphics device there is nothing to make a device with.
    form->Cleanup3D();
    log.clear();
    EXPECT_TRUE(app->OnIdle(0));
    EXPECT_TRUE(log.empty());
}

TEST_F(FrameLoop, FocusMovesToThePopupOnlyFromAnotherWindowOfTheProgram)
{
    Start();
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

    // Also during the intro, before the frame decision. The first pass of the intro starts its video,
    // which takes the popup's place; a popup made while the video plays gets the focus.
    layer.programHasFocus = true;
    g_IntroPlaying = 1;
    app->OnIdle(0);
    ASSERT_TRUE(layer.CreatePopup());
    form->m_hwndFullscreen = kPopupWindow;
    layer.focus = kViewWindow;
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
    const auto& surfaces = form->m_pGraphicsDevice->GetDirectDraw()->Shared()->surfaces;
    for (gfx::Surface_t* s : surfaces)
        s->SetLost();
    EXPECT_TRUE(app->OnIdle(0));
    EXPECT_EQ(log, (CallLog{"FrameMove", "Render", "ValidateDevice"}));
    for (gfx::Surface_t* s : surfaces)
        EXPECT_EQ(s->IsLost(), gfx::S_OK);

    log.clear();
    EXPECT_TRUE(app->OnIdle(0));
    EXPECT_EQ(log, (CallLog{"FrameMove", "Render", "ValidateDevice", "Present"}));

    faults.Fail(gfx::Op_e::Blt, gfx::E_FAIL);
    log.clear();
    EXPECT_TRUE(app->OnIdle(0));
    EXPECT_EQ(log, (CallLog{"FrameMove", "Render", "ValidateDevice"}));
    EXPECT_TRUE(layer.messageBoxes.empty());
}

TEST_F(FrameLoop, LostFullScreenFallsBackToAWindowAndDrawsNothingThatPass)
{
    Start();
    form->m_bWindowed = 0;
    ASSERT_EQ(form->Reset3D(), 0);
    ASSERT_TRUE(form->m_pGraphicsDevice->IsFullscreen());
    layer.programHasFocus = false; // the exclusive window lost the keyboard focus
    log.clear();
    layer.calls.clear();
    EXPECT_TRUE(app->OnIdle(0));
    EXPECT_EQ(log, (CallLog{"GoWindowed", "DeleteDeviceObjects", "device released", "device made", "InitDeviceObjects"}));
    EXPECT_EQ(layer.calls, (std::vector<std::string>{"ShowWindow frame hide", "ShowWindow frame show"}));
    EXPECT_FALSE(form->m_pGraphicsDevice->IsFullscreen());

    // The next pass renders in the window, without the full-screen test.
    log.clear();
    EXPECT_TRUE(app->OnIdle(0));
    EXPECT_EQ(log, (CallLog{"FrameMove", "Render", "ValidateDevice", "Present"}));

    // A full-screen device in good order is tested and renders.
    layer.programHasFocus = true;
    form->m_bWindowed = 0;
    ASSERT_EQ(form->Reset3D(), 0);
    log.clear();
    app->OnIdle(0);
    EXPECT_EQ(log, (CallLog{"FrameMove", "Render", "ValidateDevice", "Present"}));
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
    form->clearColor = 0xFF102030;
    gfx::Display_t& display = *form->m_pGraphicsDevice->GetDirectDraw();
    const uint32_t w = form->m_pGraphicsDevice->GetWidth(), h = form->m_pGraphicsDevice->GetHeight();
    for (const Case_t& c : cases) {
        SCOPED_TRACE(c.code);
        device->fake->validateResult = Code(c.code);
        log.clear();
        app->OnIdle(0);
        EXPECT_EQ(log, (CallLog{"FrameMove", "Render", "ValidateDevice", "Present"}));

        // The frame shown is the cleared picture with the text drawn as a device context draws it.
        gfx::SurfaceDesc_t desc;
        desc.flags = gfx::SD_CAPS | gfx::SD_WIDTH | gfx::SD_HEIGHT | gfx::SD_PIXELFORMAT;
        desc.width = w;
        desc.height = h;
        desc.caps.caps = gfx::CAPS_OFFSCREENPLAIN;
        desc.pixelFormat = gfx::MakeFormat(gfx::Format_e::X8R8G8B8);
        gfx::Ref<gfx::Surface_t> expected;
        ASSERT_EQ(display.CreateSurface(desc, expected.Out()), gfx::S_OK);
        gfx::BltFx_t fill{0x102030};
        expected->Blt(nullptr, nullptr, nullptr, gfx::BLT_COLORFILL, &fill);
        if (c.text) {
            gfx::DeviceContext_t* dc = nullptr;
            ASSERT_EQ(expected->GetDC(&dc), gfx::S_OK);
            dc->SetTextColor(0xFFFF00);
            dc->SetBkMode(gfx::BK_TRANSPARENT);
            dc->TextOut(0, 0, c.text, -1);
            expected->ReleaseDC(dc);
        }
        ASSERT_EQ(layer.frameWidth, static_cast<int>(w));
        const std::vector<uint32_t> frame = layer.Frame();
        size_t differing = 0;
        for (uint32_t y = 0; y < h; ++y)
            for (uint32_t x = 0; x < w; ++x)
                differing += (reinterpret_cast<const uint32_t*>(expected->Row(y))[x] & 0xFFFFFF) !=
                             frame[static_cast<size_t>(y) * w + x];
        EXPECT_EQ(differing, 0u);
    }
}

TEST_F(FrameLoop, StatusTextWithoutADeviceContextDrawsNothing)
{
    Start();
    faults.Fail(gfx::Op_e::GetDC, gfx::E_FAIL);
    EXPECT_EQ(form->DrawStatusText(5, 6, "x"), 0);
    EXPECT_EQ(faults.Calls(gfx::Op_e::GetDC), 1);
    EXPECT_EQ(form->DrawStatusText(5, 6, "x"), 0); // the next one draws
    EXPECT_EQ(faults.Calls(gfx::Op_e::GetDC), 2);
}

TEST_F(FrameLoop, ResolutionCheckPostsTheToggleOnceUntilFullScreenClearsTheFlag)
{
    layer.screen = {1024, 768};
    Start();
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
