// The SDL layer under other window managers and on small screens, each on an X server of the test's
// own: the picture is scaled into the window the display has, whatever size a manager gives it (or
// leaves it at under a full-screen request nobody carries out); the mouse is measured on that picture;
// and a frame placed while the intro covered the screen, before the manager had framed it, ends wholly
// on screen. Frames are placed as the program places them: FitFrame in the work area, counting the
// decorations the layer knows at the time (none before the window is shown).
#include "platform/window/FrameFit.h"
#include "platform/window/Letterbox.h"
#include "platform/window/PictureFit.h"
#include "platform/window/SdlWindowLayer.h"

#include "tests/platform/window/ShellOutput.h"

#include <gtest/gtest.h>
// After gtest: Xlib defines macros (Bool, None) that gtest's names would collide with.
#include "tests/shell/PrivateXServer.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

namespace {

struct Case_t
{
    const char* name;
    WindowManager_e manager;
    int screenWidth, screenHeight;
    bool fullScreen; // the program asks for full screen once the intro is over
};

// The program's picture: 8x8 cells, each of its own colour, so that any picture drawn unscaled, cut or
// shifted shows other colours at the cells' centres.
constexpr int kCells = 8;
uint32_t CellColour(int column, int row)
{
    return (static_cast<uint32_t>(32 * column + 16) << 16) | (static_cast<uint32_t>(32 * row + 16) << 8) | 0x80u;
}
std::vector<uint32_t> CellPicture(int width, int height)
{
    std::vector<uint32_t> pixels(static_cast<size_t>(width) * height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            pixels[static_cast<size_t>(y) * width + x] = CellColour(x * kCells / width, y * kCells / height);
    return pixels;
}


class WindowManagers : public ::testing::TestWithParam<Case_t>
{
protected:
    void SetUp() override
    {
        const Case_t& c = GetParam();
        server = std::make_unique<PrivateXServer>(c.manager, c.screenWidth, c.screenHeight);
        ASSERT_TRUE(server->Ready()) << "no X server with " << WindowManagerName(c.manager);
        // A manager that has just named itself may still lose the first window mapped on its screen
        // (seen with openbox): a window of the test's own is mapped first, until it shows.
        Display* x = server->X();
        for (int attempt = 0; attempt < 3; ++attempt) {
            const Window probe = XCreateSimpleWindow(x, DefaultRootWindow(x), 0, 0, 10, 10, 0, 0, 0);
            XSelectInput(x, probe, StructureNotifyMask);
            XMapWindow(x, probe);
            XSync(x, False);
            bool mapped = false;
            XEvent event;
            for (int i = 0; i < 100 && !mapped; ++i) {
                while (!mapped && XCheckTypedWindowEvent(x, probe, MapNotify, &event))
                    mapped = true;
                if (!mapped)
                    std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
            XDestroyWindow(x, probe);
            XSync(x, False);
            if (mapped)
                break;
        }
        const char* display = std::getenv("DISPLAY");
        m_PreviousDisplay = display ? display : "";
        setenv("DISPLAY", server->Name().c_str(), 1);
        layer = std::make_unique<SdlWindowLayer_t>();
        m_pPrevious = SetWindowLayer(layer.get());
    }
    void TearDown() override
    {
        if (layer) {
            SetWindowLayer(m_pPrevious);
            layer.reset();
        }
        m_PreviousDisplay.empty() ? unsetenv("DISPLAY") : setenv("DISPLAY", m_PreviousDisplay.c_str(), 1);
        server.reset();
    }

    void Pump()
    {
        WindowMessage_t m;
        while (layer->PeekMessage(m, true))
            layer->DispatchMessage(m);
    }

    // The window as the server has it: its size, its place on the screen and the frame round it.
    struct Seen_t
    {
        int width = 0, height = 0, x = 0, y = 0;
        long frame[4] = {0, 0, 0, 0}; // left, right, top, bottom
        bool framed = false;
        bool operator==(const Seen_t& o) const
        {
            return width == o.width && height == o.height && x == o.x && y == o.y && framed == o.framed &&
                   frame[0] == o.frame[0] && frame[1] == o.frame[1] && frame[2] == o.frame[2] && frame[3] == o.frame[3];
        }
    };
    Seen_t Look() const
    {
        Seen_t seen;
        Display* x = server->X();
        XWindowAttributes attributes{};
        if (!window || !XGetWindowAttributes(x, window, &attributes))
            return seen;
        seen.width = attributes.width;
        seen.height = attributes.height;
        Window child = 0;
        XTranslateCoordinates(x, window, DefaultRootWindow(x), 0, 0, &seen.x, &seen.y, &child);
        seen.framed = FrameExtents(x, window, seen.frame);
        return seen;
    }

    // Shows the picture while the window manager has its say, until the window has kept its size,
    // place and frame for a while (the guard only ends a hang).
    Seen_t Settle(const std::vector<uint32_t>& picture, int width, int height)
    {
        Seen_t last = Look();
        auto stableSince = std::chrono::steady_clock::now();
        const auto end = stableSince + std::chrono::seconds(10);
        while (std::chrono::steady_clock::now() < end) {
            layer->PresentFrame(picture.data(), width, height, width * 4);
            Pump();
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            const Seen_t now = Look();
            if (!(now == last)) {
                last = now;
                stableSince = std::chrono::steady_clock::now();
            } else if (std::chrono::steady_clock::now() - stableSince > std::chrono::milliseconds(600)) {
                break;
            }
        }
        layer->PresentFrame(picture.data(), width, height, width * 4);
        Pump();
        return last;
    }

    std::unique_ptr<PrivateXServer> server;
    std::unique_ptr<SdlWindowLayer_t> layer;
    std::vector<WindowMessage_t> messages;
    Window window = 0;

private:
    std::string m_PreviousDisplay;
    WindowLayer_t* m_pPrevious = nullptr;
};

TEST_P(WindowManagers, ThePictureFitsTheWindowItHasAndTheClickLandsOnIt)
{
    const Case_t& c = GetParam();
    FrameCreate_t create;
    create.title = std::string("Velmora managers test");
    create.style = WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX;
    ASSERT_TRUE(layer->CreateFrame(create)) << layer->LastError();
    const auto record = [this](WindowHandle_t w, uint32_t m, uintptr_t wp, intptr_t lp) -> intptr_t {
        messages.push_back({w, m, wp, lp});
        return m == WM_SYSCOMMAND || m == WM_CLOSE ? 0 : layer->DefWindowProc(w, m, wp, lp);
    };
    for (const WindowHandle_t w : {kFrameWindow, kViewWindow})
        layer->SetWindowProc(w, record);

    // The program's start: the frame is placed and shown; the intro covers the screen; the frame is
    // placed again while the intro plays (no decorations to count); the intro ends.
    const auto place = [this] {
        const WindowRect_t frame = layer->GetWindowRect(kFrameWindow);
        const WindowRect_t client = layer->GetClientRect(kFrameWindow);
        layer->MoveWindow(kFrameWindow, FitFrame({800, 600}, {frame.Width() - client.Width(), frame.Height() - client.Height()},
                                                 layer->GetWorkArea()));
    };
    place();
    layer->ShowWindow(kFrameWindow, SW_SHOW);
    layer->ShowVideo(true);
    place();
    window = WaitForWindow(server->X(), create.title);
    ASSERT_NE(window, 0u);
    // The window itself, not the frame the manager may have put round it.
    for (Window found = window; found;) {
        window = found;
        found = 0;
        Window root = 0, parent = 0, *children = nullptr;
        unsigned count = 0;
        if (XQueryTree(server->X(), window, &root, &parent, &children, &count) && children) {
            for (unsigned i = 0; i < count && !found; ++i)
                if (WindowName(server->X(), children[i]) == create.title)
                    found = children[i];
            XFree(children);
        }
    }
    layer->ShowVideo(false);
    int frameWidth = 800, frameHeight = 600;
    if (c.fullScreen) {
        ASSERT_TRUE(layer->CreatePopup());
        layer->ShowWindow(kPopupWindow, SW_SHOW);
        frameWidth = c.screenWidth;
        frameHeight = c.screenHeight;
    }
    const std::vector<uint32_t> picture = CellPicture(frameWidth, frameHeight);
    const Seen_t seen = Settle(picture, frameWidth, frameHeight);
    ASSERT_GT(seen.width, 0);

    // The whole frame lies on the screen.
    EXPECT_GE(seen.x - seen.frame[0], 0);
    EXPECT_GE(seen.y - seen.frame[2], 0);
    EXPECT_LE(seen.x + seen.width + seen.frame[1], c.screenWidth);
    EXPECT_LE(seen.y + seen.height + seen.frame[3], c.screenHeight);
    // The manager named its frame only after the program had placed the window: in a window the client
    // area is then the frame's own 800x600 where it fits with that frame, else the largest 4:3 that does.
    // Exactly: a picture scaled down by a few per cent still fits every cell.
    if (!c.fullScreen && seen.framed) {
        const WindowSize_t border{static_cast<int>(seen.frame[0] + seen.frame[1]),
                                  static_cast<int>(seen.frame[2] + seen.frame[3])};
        const WindowRect_t fitted = FitFrame({800, 600}, border, {0, 0, c.screenWidth, c.screenHeight});
        EXPECT_EQ(seen.width, fitted.Width() - border.cx);
        EXPECT_EQ(seen.height, fitted.Height() - border.cy);
    }

    // The layer answers with the window the server has, and shows the whole picture in it, scaled with
    // its shape kept: every cell's centre where it belongs, the bars black.
    EXPECT_EQ(layer->GetClientRect(kFrameWindow), (WindowRect_t{0, 0, seen.width, seen.height}));
    const WindowRect_t box = FitPictureRect(4, 3, seen.width, seen.height);
    const WindowHandle_t view = c.fullScreen ? kPopupWindow : kViewWindow;
    EXPECT_EQ(layer->GetClientRect(view), (WindowRect_t{0, 0, box.Width(), box.Height()}));
    int width = 0, height = 0;
    const std::vector<uint32_t> shot = Screenshot(server->X(), window, width, height);
    ASSERT_EQ(width, seen.width);
    ASSERT_EQ(height, seen.height);
    int wrong = 0;
    std::string first;
    for (int row = 0; row < kCells; ++row)
        for (int column = 0; column < kCells; ++column) {
            const int x = box.left + (2 * column + 1) * box.Width() / (2 * kCells);
            const int y = box.top + (2 * row + 1) * box.Height() / (2 * kCells);
            const uint32_t got = shot[static_cast<size_t>(y) * width + x];
            if (got != CellColour(column, row) && wrong++ == 0) {
                char text[96];
                std::snprintf(text, sizeof text, "cell %d,%d at %d,%d: %06x, not %06x", column, row, x, y, got,
                              CellColour(column, row));
                first = text;
            }
        }
    EXPECT_EQ(wrong, 0) << "of 64 cells; first " << first << " (window " << seen.width << "x" << seen.height << ")";
    if (box.left >= 2) {
        EXPECT_EQ(shot[static_cast<size_t>(seen.height / 2) * width + box.left / 2], 0u);
    }
    if (box.top >= 2) {
        EXPECT_EQ(shot[static_cast<size_t>(box.top / 2) * width + seen.width / 2], 0u);
    }

    // A click on the picture arrives where the picture is: at the point of the 800x600 screen it shows.
    // (Without a manager, SDL passes no click to a window it believes full screen at another size.)
    if (c.manager == WindowManager_e::NoManager)
        return;
    const std::string xdotool = "DISPLAY=" + server->Name() + " xdotool ";
    const int atX = box.left + 600 * box.Width() / 800, atY = box.top + 450 * box.Height() / 600;
    messages.clear();
    Shell(xdotool + "mousemove --window " + std::to_string(window) + " 5 5 mousemove --window " +
          std::to_string(window) + " " + std::to_string(atX) + " " + std::to_string(atY) + " click 1 2>/dev/null");
    bool clicked = false;
    for (int i = 0; i < 500 && !clicked; ++i) {
        Pump();
        for (const WindowMessage_t& m : messages)
            clicked = clicked || m.message == WM_LBUTTONUP;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    std::vector<WindowMessage_t> downs;
    for (const WindowMessage_t& m : messages)
        if (m.message == WM_LBUTTONDOWN)
            downs.push_back(m);
    ASSERT_EQ(downs.size(), 1u);
    EXPECT_EQ(downs[0].window, view);
    EXPECT_NEAR(LoWord(downs[0].lParam) * 800 / box.Width(), 600, 1 + 800 / box.Width());
    EXPECT_NEAR(HiWord(downs[0].lParam) * 600 / box.Height(), 450, 1 + 600 / box.Height());
}

INSTANTIATE_TEST_SUITE_P(
    ManagersAndScreens, WindowManagers,
    ::testing::Values(Case_t{"openbox_on_a_1024x768_screen", WindowManager_e::Openbox, 1024, 768, false},
                      Case_t{"icewm_on_a_1024x768_screen", WindowManager_e::Icewm, 1024, 768, false},
                      Case_t{"openbox_on_an_800x600_screen", WindowManager_e::Openbox, 800, 600, false},
                      Case_t{"openbox_on_a_640x480_screen", WindowManager_e::Openbox, 640, 480, false},
                      Case_t{"no_manager_to_give_full_screen", WindowManager_e::NoManager, 1024, 768, true},
                      Case_t{"i3_tiles_the_window_larger", WindowManager_e::I3, 1024, 768, false}),
    [](const ::testing::TestParamInfo<Case_t>& info) { return std::string(info.param.name); });

} // namespace
