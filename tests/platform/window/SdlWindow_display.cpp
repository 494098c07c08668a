// The SDL layer on an X server: keys, typed text, the mouse and a presented picture arrive as the
// program expects them, and a request the display refuses ends nothing. Input is sent with xdotool
// (the X test extension), as a user would type.
#include "platform/window/SdlWindowLayer.h"
#include "platform/window/VirtualKeys.h"
#include "platform/window/WindowPresentTarget.h"
#include "platform/gfx/Result.h"

#include "tests/platform/window/ShellOutput.h"

#include <gtest/gtest.h>
// After gtest: Xlib defines macros (Bool, None) that gtest's names would collide with.
#include <X11/Xlib.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {


class SdlWindow : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_pPrevious = SetWindowLayer(&layer);
        FrameCreate_t create;
        create.title = "Velmora layer test";
        create.style = WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
        ASSERT_TRUE(layer.CreateFrame(create)) << layer.LastError();
        const auto record = [this](WindowHandle_t w, uint32_t m, uintptr_t wp, intptr_t lp) -> intptr_t {
            messages.push_back({w, m, wp, lp});
            return m == WM_SYSCOMMAND || m == WM_CLOSE ? 0 : layer.DefWindowProc(w, m, wp, lp);
        };
        layer.SetWindowProc(kFrameWindow, record);
        layer.SetWindowProc(kViewWindow, record);
        layer.SetWindowProc(kPopupWindow, record);
        layer.ShowWindow(kFrameWindow, SW_SHOW);
        for (int i = 0; i < 100 && window.empty(); ++i) {
            Pump(std::chrono::milliseconds(50));
            window = Shell("xdotool search --name '^Velmora layer test$' 2>/dev/null | head -1");
        }
        ASSERT_FALSE(window.empty()) << "the window never appeared";
        Shell("xdotool windowfocus --sync " + window + " 2>/dev/null");
        Pump(std::chrono::milliseconds(200));
        messages.clear();
    }

    void Pump(std::chrono::milliseconds time)
    {
        const auto end = std::chrono::steady_clock::now() + time;
        WindowMessage_t m;
        while (std::chrono::steady_clock::now() < end) {
            while (layer.PeekMessage(m, true))
                layer.DispatchMessage(m);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }

    // Pumps until a message of that number has arrived (or a long guard has passed).
    bool PumpUntil(uint32_t message, uintptr_t wParam)
    {
        for (int i = 0; i < 400; ++i) {
            for (const WindowMessage_t& m : messages) {
                if (m.message == message && m.wParam == wParam)
                    return true;
            }
            Pump(std::chrono::milliseconds(10));
        }
        return false;
    }

    std::vector<WindowMessage_t> Of(std::initializer_list<uint32_t> kinds) const
    {
        std::vector<WindowMessage_t> found;
        for (const WindowMessage_t& m : messages) {
            for (uint32_t k : kinds) {
                if (m.message == k)
                    found.push_back(m);
            }
        }
        return found;
    }

    void TearDown() override { SetWindowLayer(m_pPrevious); }

    SdlWindowLayer_t layer;
    std::vector<WindowMessage_t> messages;
    std::string window;

private:
    WindowLayer_t* m_pPrevious = nullptr;
};

TEST_F(SdlWindow, KeysAndTypedTextBecomeKeyAndCharacterMessages)
{
    Shell("xdotool key --clearmodifiers z");
    ASSERT_TRUE(PumpUntil(WM_KEYUP, 'Z'));
    auto keys = Of({WM_KEYDOWN, WM_CHAR, WM_KEYUP, WM_SYSKEYDOWN, WM_SYSKEYUP});
    ASSERT_EQ(keys.size(), 3u);
    EXPECT_EQ(keys[0].message, WM_KEYDOWN);
    EXPECT_EQ(keys[0].wParam, static_cast<uintptr_t>('Z'));
    EXPECT_EQ(keys[0].window, kViewWindow);
    EXPECT_EQ(keys[1].message, WM_CHAR);
    EXPECT_EQ(keys[1].wParam, static_cast<uintptr_t>('z'));
    EXPECT_EQ(keys[2].message, WM_KEYUP);
    EXPECT_NE(keys[2].lParam & (intptr_t{1} << 31), 0);

    messages.clear();
    Shell("xdotool key --clearmodifiers shift+a Return Escape KP_Enter");
    ASSERT_TRUE(PumpUntil(WM_KEYUP, VK_RETURN) && PumpUntil(WM_KEYUP, VK_ESCAPE));
    std::vector<uintptr_t> downs, chars;
    for (const WindowMessage_t& m : Of({WM_KEYDOWN, WM_CHAR}))
        (m.message == WM_KEYDOWN ? downs : chars).push_back(m.wParam);
    EXPECT_EQ(downs, (std::vector<uintptr_t>{VK_SHIFT, 'A', VK_RETURN, VK_ESCAPE, VK_RETURN}));
    EXPECT_EQ(chars, (std::vector<uintptr_t>{'A', 13, 27, 13}));

    // F10 and Alt combinations are system keys: they never arrive as plain key messages.
    messages.clear();
    Shell("xdotool key --clearmodifiers F10 alt+x");
    ASSERT_TRUE(PumpUntil(WM_SYSKEYUP, VK_MENU));
    Pump(std::chrono::milliseconds(100));
    // Releasing X after Alt gives a plain key-up, as it would on the platform the game was written for.
    EXPECT_TRUE(Of({WM_KEYDOWN, WM_CHAR}).empty());
    const auto typed = Of({WM_SYSCHAR});
    ASSERT_EQ(typed.size(), 1u);
    EXPECT_EQ(typed[0].wParam, static_cast<uintptr_t>('x'));
    std::vector<uintptr_t> system;
    for (const WindowMessage_t& m : Of({WM_SYSKEYDOWN}))
        system.push_back(m.wParam);
    EXPECT_EQ(system, (std::vector<uintptr_t>{VK_F10, VK_MENU, 'X'}));
}

TEST_F(SdlWindow, MouseMovesAndClicksArriveInClientCoordinates)
{
    // Somewhere else first: a pointer already at the spot would make no move.
    Shell("xdotool mousemove --window " + window + " 10 10 mousemove --window " + window + " 123 45 click 1");
    ASSERT_TRUE(PumpUntil(WM_LBUTTONUP, 0));
    const auto down = Of({WM_LBUTTONDOWN});
    ASSERT_EQ(down.size(), 1u);
    EXPECT_EQ(down[0].window, kViewWindow);
    EXPECT_EQ(LoWord(down[0].lParam), 123);
    EXPECT_EQ(HiWord(down[0].lParam), 45);
    EXPECT_EQ(down[0].wParam & MK_LBUTTON, MK_LBUTTON);
    const auto moves = Of({WM_MOUSEMOVE});
    ASSERT_FALSE(moves.empty());
    EXPECT_EQ(LoWord(moves.back().lParam), 123);
    EXPECT_EQ(HiWord(moves.back().lParam), 45);
}

// The window manager gives the window the focus on the click itself, and SDL reads the focus and the
// press in one go: the click still reaches the program, as the first click on an inactive window does
// where the game was written.
TEST_F(SdlWindow, AClickThatGivesTheWindowTheFocusIsAClickToo)
{
    Display* x = XOpenDisplay(nullptr);
    ASSERT_NE(x, nullptr);
    // Another program's window takes the focus.
    const Window other =
        XCreateSimpleWindow(x, DefaultRootWindow(x), 0, 0, 100, 100, 0, 0, 0);
    XStoreName(x, other, "Velmora layer test other");
    XMapWindow(x, other);
    XSync(x, False);
    const std::string id = std::to_string(other);
    Shell("xdotool search --sync --name '^Velmora layer test other$' >/dev/null 2>&1; xdotool windowactivate --sync " + id +
          " 2>/dev/null");
    Pump(std::chrono::milliseconds(300));
    ASSERT_EQ(layer.GetFocus(), kNoWindow) << "the other window never took the focus";
    messages.clear();
    // The click, and time for the window manager to hand over the focus, before the layer looks.
    Shell("xdotool mousemove --window " + window + " 10 10 mousemove --window " + window + " 200 150 click 1");
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    ASSERT_TRUE(PumpUntil(WM_LBUTTONUP, 0));
    EXPECT_NE(layer.GetFocus(), kNoWindow);
    const auto down = Of({WM_LBUTTONDOWN});
    ASSERT_EQ(down.size(), 1u);
    EXPECT_EQ(LoWord(down[0].lParam), 200);
    EXPECT_EQ(HiWord(down[0].lParam), 150);
    XDestroyWindow(x, other);
    XCloseDisplay(x);
}

TEST_F(SdlWindow, CursorPositionIsWhereTheMouseMessagesPutThePointerInAWindowAndInFullScreen)
{
    // Moves alone, no click between them: a dialog reads the pointer every frame to find the row under
    // it, and must see each move. Full screen measures from the picture's corner, as the messages do.
    const WindowPoint_t spots[] = {{123, 45}, {400, 300}, {20, 580}, {700, 90}};
    for (const bool fullScreen : {false, true}) {
        SCOPED_TRACE(fullScreen ? "full screen" : "window");
        if (fullScreen) {
            ASSERT_TRUE(layer.CreatePopup());
            layer.ShowWindow(kPopupWindow, SW_SHOW);
            for (int i = 0; i < 200 && layer.GetClientRect(kPopupWindow).Width() == 800; ++i)
                Pump(std::chrono::milliseconds(10));
        }
        const WindowHandle_t view = fullScreen ? kPopupWindow : kViewWindow;
        const WindowRect_t picture = layer.GetWindowRect(view);
        for (const WindowPoint_t& spot : spots) {
            const WindowPoint_t at{spot.x * picture.Width() / 800, spot.y * picture.Height() / 600};
            // Somewhere else first: a pointer already at the spot would make no move.
            Shell("xdotool mousemove --sync " + std::to_string(picture.left + at.x + 9) + " " +
                  std::to_string(picture.top + at.y + 7) + " mousemove --sync " + std::to_string(picture.left + at.x) +
                  " " + std::to_string(picture.top + at.y) + " 2>/dev/null");
            bool arrived = false;
            for (int i = 0; i < 400 && !arrived; ++i) {
                Pump(std::chrono::milliseconds(5));
                const auto moves = Of({WM_MOUSEMOVE});
                arrived = !moves.empty() && moves.back().lParam == MakeLParam(at.x, at.y);
            }
            ASSERT_TRUE(arrived) << at.x << "," << at.y;
            EXPECT_EQ(layer.GetCursorPos(kViewWindow), at);
            EXPECT_EQ(layer.GetCursorPos(kPopupWindow), at);
        }
    }
    layer.ShowWindow(kPopupWindow, SW_HIDE);
}

TEST_F(SdlWindow, PresentedPictureFillsTheClientArea)
{
    std::vector<uint32_t> pixels(800 * 600, 0x000000FFu); // blue; the top byte means nothing
    for (int y = 0; y < 300; ++y) {
        for (int x = 0; x < 400; ++x)
            pixels[y * 800 + x] = 0x00FF0000u; // red top-left quarter
    }
    WindowPresentTarget_t target(kViewWindow);
    EXPECT_EQ(target.ClientSize(), (gfx::Size_t{800, 600}));
    const gfx::Frame_t frame{pixels.data(), 800, 600, 800};
    EXPECT_EQ(target.Present(frame, gfx::PresentMode_e::Fill), gfx::S_OK);
    Pump(std::chrono::milliseconds(100));
    EXPECT_EQ(target.Present(frame, gfx::PresentMode_e::Fill), gfx::S_OK);
    const std::string shot = Shell("import -window " + window + " -depth 8 txt:- 2>/dev/null | grep -E '^(10,10|700,500):'");
    EXPECT_NE(shot.find("10,10: (255,0,0)"), std::string::npos) << shot;
    EXPECT_NE(shot.find("700,500: (0,0,255)"), std::string::npos) << shot;
}

TEST_F(SdlWindow, TitleAndClientSizeAreTheFrames)
{
    EXPECT_EQ(layer.GetWindowText(kFrameWindow), "Velmora layer test");
    EXPECT_EQ(layer.GetClientRect(kFrameWindow), (WindowRect_t{0, 0, 800, 600}));
    EXPECT_EQ(layer.GetClientRect(kViewWindow), (WindowRect_t{0, 0, 800, 600}));
    const WindowSize_t screen = layer.GetScreenSize();
    EXPECT_GT(screen.cx, 0);
    EXPECT_GT(screen.cy, 0);
    const WindowRect_t frame = layer.GetWindowRect(kFrameWindow);
    EXPECT_GE(frame.Width(), 800);
    EXPECT_GE(frame.Height(), 600);
    layer.SetWindowText(kFrameWindow, "Velmora \x80");
    EXPECT_EQ(Shell("xdotool getwindowname " + window), "Velmora \xE2\x82\xAC");
}

TEST_F(SdlWindow, RequestsTheDisplayRefusesAreLoggedOnceForEachKindAndTheProgramGoesOn)
{
    std::vector<std::string> warnings;
    layer.SetLogger([&warnings](WindowLog_e level, const std::string& text) {
        if (level == WindowLog_e::Warning)
            warnings.push_back(text);
    });
    // Xlib's error handler serves every connection of the process: the test's own requests meet it too.
    const std::unique_ptr<Display, int (*)(Display*)> other(XOpenDisplay(nullptr), XCloseDisplay);
    ASSERT_NE(other, nullptr);
    const XID nothing = XAllocID(other.get()); // names no window yet
    XMapWindow(other.get(), nothing);
    XMapWindow(other.get(), nothing);
    XSync(other.get(), False);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("The display refused a request (BadWindow"), std::string::npos) << warnings[0];
    XUnmapWindow(other.get(), nothing);
    XSync(other.get(), False);
    EXPECT_EQ(warnings.size(), 2u);

    // A request that names the window after the program itself has destroyed it is no sign of another
    // program's doing: nothing ends. The request goes once the server has carried out the destroy, which
    // travels on the layer's own connection.
    const Window id = std::stoul(window);
    XSelectInput(other.get(), id, StructureNotifyMask);
    XSync(other.get(), False);
    layer.DestroyWindow(kFrameWindow);
    XEvent destroyed{};
    for (int i = 0; i < 500 && !XCheckTypedWindowEvent(other.get(), id, DestroyNotify, &destroyed); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_EQ(destroyed.type, DestroyNotify);
    XRaiseWindow(other.get(), id);
    XSync(other.get(), False);
    EXPECT_EQ(warnings.size(), 3u);
}

} // namespace
