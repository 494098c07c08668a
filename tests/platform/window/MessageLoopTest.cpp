// The loop contract and the message plumbing, on the test double and on the SDL layer.
#include "platform/window/FakeWindowLayer.h"
#include "platform/window/SdlWindowLayer.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

namespace {

// Runs the same checks on both layers.
class MessageLoop : public ::testing::TestWithParam<bool>
{
protected:
    // true selects the SDL layer and false the fake. Either way the frame must exist before the
    // body runs; a fatal failure here keeps the body from running.
    void SetUp() override
    {
        if (GetParam()) {
            // The SDL layer without a display: SDL's dummy video driver still makes a window and events.
            setenv("SDL_VIDEODRIVER", "dummy", 1);
            m_pLayer = std::make_unique<SdlWindowLayer_t>();
        } else {
            auto fake = std::make_unique<FakeWindowLayer_t>();
            fake->waitGuard = std::chrono::seconds(60);
            m_pLayer = std::move(fake);
        }
        FrameCreate_t create;
        create.title = "Velmora";
        ASSERT_TRUE(m_pLayer->CreateFrame(create)) << m_pLayer->LastError();
    }

    WindowLayer_t& Layer() { return *m_pLayer; }

    // A frame procedure that writes what it gets to the log.
    void RecordFrame()
    {
        // Logs application messages as their offset from WM_APP plus wParam, and logs WM_CLOSE.
        // Every message still goes on to DefWindowProc, so the default handling happens too.
        Layer().SetWindowProc(kFrameWindow, [this](WindowHandle_t w, uint32_t m, uintptr_t wp, intptr_t lp) -> intptr_t {
            if (m >= WM_APP)
                log.push_back("app " + std::to_string(m - WM_APP) + " " + std::to_string(wp));
            else if (m == WM_CLOSE)
                log.push_back("close");
            return Layer().DefWindowProc(w, m, wp, lp);
        });
    }

    // Filled by both the frame procedure and the idle callbacks, so its order shows how dispatch
    // and idle passes interleave.
    std::vector<std::string> log;

private:
    std::unique_ptr<WindowLayer_t> m_pLayer;
};

TEST_P(MessageLoop, PostedMessagesRunBeforeTheNextIdlePass)
{
    RecordFrame();
    // Posted before the loop starts, so it is dispatched ahead of the first idle pass.
    Layer().PostMessage(kFrameWindow, WM_APP + 1, 1, 0);
    // The idle count restarts at 0 once messages have run. The trace is: app 1, idle 0, the two
    // posted messages, then idle 0, 1 and 2. At 2, quit 7 is posted and false returned, and the
    // loop returns 7.
    const int code = Layer().RunMessageLoop([this](long count) {
        log.push_back("idle " + std::to_string(count));
        if (log.size() == 2) {
            // First idle pass: post two messages; both must run before any further pass.
            Layer().PostMessage(kFrameWindow, WM_APP + 2, 2, 0);
            Layer().PostMessage(kFrameWindow, WM_APP + 3, 3, 0);
            return true;
        }
        if (count < 2)
            return true;
        Layer().PostQuitMessage(7);
        return false;
    });
    EXPECT_EQ(code, 7);
    const std::vector<std::string> expected = {"app 1 1", "idle 0", "app 2 2", "app 3 3", "idle 0", "idle 1", "idle 2"};
    EXPECT_EQ(log, expected);
}

TEST_P(MessageLoop, IdleFalseWaitsForAMessagePostedByAnotherThread)
{
    RecordFrame();
    std::thread poster;
    int passes = 0;
    // Only two idle passes may run. Returning false on the first must block the loop until the
    // other thread's message arrives, rather than spin.
    const int code = Layer().RunMessageLoop([&](long) {
        ++passes;
        if (passes == 1) {
            poster = std::thread([this] {
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
                Layer().PostMessage(kFrameWindow, WM_APP + 5, 55, 0);
            });
            return false; // the loop now waits
        }
        Layer().PostQuitMessage(0);
        return false;
    });
    // The thread is started inside the callback and must be joined before it is destroyed, or
    // std::terminate is called.
    poster.join();
    EXPECT_EQ(code, 0);
    EXPECT_EQ(passes, 2);
    EXPECT_EQ(log, std::vector<std::string>{"app 5 55"});
}

TEST_P(MessageLoop, SentMessagesCallTheProcedureAtOnceAndProceduresCanBeReplaced)
{
    int calls = 0;
    const WindowProc_t first = [&](WindowHandle_t, uint32_t m, uintptr_t, intptr_t) -> intptr_t {
        ++calls;
        return m == WM_APP ? 11 : 0;
    };
    // SetWindowProc returns the procedure it replaces; the view has none yet, so the result is
    // empty.
    EXPECT_FALSE(Layer().SetWindowProc(kViewWindow, first));
    EXPECT_EQ(Layer().SendMessage(kViewWindow, WM_APP, 0, 0), 11);
    EXPECT_EQ(calls, 1);
    WindowProc_t old = Layer().SetWindowProc(kViewWindow, [](WindowHandle_t, uint32_t, uintptr_t, intptr_t) -> intptr_t { return 22; });
    EXPECT_EQ(Layer().SendMessage(kViewWindow, WM_APP, 0, 0), 22);
    // Putting the returned procedure back restores it. calls stays at 2 because the replacement
    // never touched it.
    Layer().SetWindowProc(kViewWindow, old);
    EXPECT_EQ(Layer().SendMessage(kViewWindow, WM_APP, 0, 0), 11);
    EXPECT_EQ(calls, 2);
}

TEST_P(MessageLoop, CloseCommandDestroysTheFrameInOrderAndDropsItsMessages)
{
    std::vector<std::string> order;
    auto recorder = [&](const char* name) {
        return [&, name](WindowHandle_t w, uint32_t m, uintptr_t wp, intptr_t lp) -> intptr_t {
            if (m == WM_DESTROY)
                order.push_back(std::string(name) + " destroy");
            else if (m == WM_NCDESTROY)
                order.push_back(std::string(name) + " ncdestroy");
            else if (m == WM_CLOSE)
                order.push_back(std::string(name) + " close");
            else if (m >= WM_APP)
                order.push_back(std::string(name) + " app");
            return Layer().DefWindowProc(w, m, wp, lp);
        };
    };
    Layer().SetWindowProc(kFrameWindow, recorder("frame"));
    Layer().SetWindowProc(kViewWindow, recorder("view"));
    ASSERT_TRUE(Layer().CreatePopup());
    Layer().SetWindowProc(kPopupWindow, recorder("popup"));

    // The close command, a view message and the quit are all queued before the loop runs. The
    // view's WM_APP never shows in the order, because the view is gone by the time it would be
    // dispatched.
    Layer().PostMessage(kFrameWindow, WM_SYSCOMMAND, SC_CLOSE, 0);
    Layer().PostMessage(kViewWindow, WM_APP, 0, 0);
    Layer().PostQuitMessage(3);
    EXPECT_EQ(Layer().RunMessageLoop({}), 3);
    // WM_DESTROY goes down from the frame to the view and then the popup; WM_NCDESTROY comes back
    // up the other way.
    const std::vector<std::string> expected = {"frame close",      "frame destroy",     "view destroy",
                                               "popup destroy",    "popup ncdestroy",   "view ncdestroy",
                                               "frame ncdestroy"};
    EXPECT_EQ(order, expected);
    EXPECT_FALSE(Layer().IsWindow(kFrameWindow));
    EXPECT_FALSE(Layer().IsWindow(kViewWindow));
}

TEST_P(MessageLoop, AltF4IsTheCloseCommand)
{
    std::vector<uint32_t> seen;
    Layer().SetWindowProc(kFrameWindow, [&](WindowHandle_t w, uint32_t m, uintptr_t wp, intptr_t lp) -> intptr_t {
        seen.push_back(m == WM_SYSCOMMAND ? static_cast<uint32_t>(wp) : m);
        // Swallowing WM_CLOSE keeps the frame alive, so only these two steps are seen.
        return m == WM_CLOSE ? 0 : Layer().DefWindowProc(w, m, wp, lp);
    });
    // Sent to the view, the key reaches the frame as the close command. lParam carries bit 29,
    // which the 0x79 press below lacks.
    Layer().DefWindowProc(kViewWindow, WM_SYSKEYDOWN, 0x73, MakeLParam(1, 0) | (intptr_t{1} << 29));
    EXPECT_EQ(seen, (std::vector<uint32_t>{SC_CLOSE, WM_CLOSE}));
    seen.clear();
    Layer().DefWindowProc(kViewWindow, WM_SYSKEYDOWN, 0x79, MakeLParam(1, 0)); // F10 alone does nothing
    EXPECT_TRUE(seen.empty());
}

INSTANTIATE_TEST_SUITE_P(Layers, MessageLoop, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Sdl" : "Fake"; });

TEST(MessageBoxes, HeadlessBoxesAreLoggedAndAnswerTheirDefault)
{
    // The test environment must set VELMORA_HEADLESS, under which boxes go to the logger.
    ASSERT_STREQ(std::getenv("VELMORA_HEADLESS"), "1");
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    SdlWindowLayer_t layer;
    std::vector<std::pair<WindowLog_e, std::string>> logged;
    layer.SetLogger([&](WindowLog_e level, const std::string& text) { logged.emplace_back(level, text); });
    // Each box answers its default button: the first, unless MB_DEFBUTTON2 picks the second,
    // giving NO for MB_YESNO and CANCEL for MB_OKCANCEL.
    EXPECT_EQ(layer.MessageBox("Not enough memory!\n\nThis program will now exit.", "Velmora", MB_OK | MB_ICONERROR), IDOK);
    EXPECT_EQ(layer.MessageBox("Quit?", "Velmora", MB_YESNO | MB_ICONQUESTION), IDYES);
    EXPECT_EQ(layer.MessageBox("Quit?", "Velmora", MB_YESNO | MB_DEFBUTTON2), IDNO);
    EXPECT_EQ(layer.MessageBox("Go on?", "Velmora", MB_OKCANCEL | MB_DEFBUTTON2 | MB_ICONWARNING), IDCANCEL);
    ASSERT_EQ(logged.size(), 4u);
    // The error icon logs at Error; the question and warning icons log at Warning.
    EXPECT_EQ(logged[0].first, WindowLog_e::Error);
    // The title comes first, and each newline of the text becomes a space, so the blank line gives
    // two.
    EXPECT_EQ(logged[0].second, "Velmora: Not enough memory!  This program will now exit.");
    EXPECT_EQ(logged[1].first, WindowLog_e::Warning);
    EXPECT_EQ(logged[3].first, WindowLog_e::Warning);
}

} // namespace
