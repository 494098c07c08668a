// The view on a real window under X: the program's start-up on the SDL window layer and its default
// device, a stub game clearing to test colours, and what the window shows after each idle pass. It runs
// twice: with a GL renderer on the CPU asked for (VELMORA_SOFTWARE_GL=1), when the window's OpenGL
// device is the default choice, and without, when such a renderer is held back and the software device
// draws (the test machines' Mesa draws on the CPU; a GPU's GL is the default choice either way).
#include "platform/gfx/System.h"
#include "shell/App.h"
#include "shell/AppForm.h"
#include "shell/AppGlobals.h"
#include "tests/shell/BackBuffer.h"

#include <gtest/gtest.h>
// After gtest: Xlib defines macros (Bool, None) that gtest's names would collide with.
#include "XWindows.h"

#include <chrono>
#include <cstdlib>
#include <memory>
#include <thread>

namespace {

// A game that draws one frame as a background colour with a rectangle of another.
class ClearingForm : public CAppForm
{
public:
    int Render() override
    {
        ++renders;
        if (!m_pD3DDevice)
            return 0;
        m_pD3DDevice->Clear(0, nullptr, gfx::CLEAR_TARGET, 0xFF000000u | background, 1.0f, 0);
        const gfx::Rect_t box{100, 50, 300, 250};
        m_pD3DDevice->Clear(1, &box, gfx::CLEAR_TARGET, 0xFF000000u | foreground, 1.0f, 0);
        return 0;
    }
    uint32_t background = 0;
    uint32_t foreground = 0;
    int renders = 0;
};

class ViewOnScreen : public ::testing::TestWithParam<bool>
{
protected:
    void SetUp() override
    {
        if (GetParam())
            setenv("VELMORA_SOFTWARE_GL", "1", 1);
        else
            unsetenv("VELMORA_SOFTWARE_GL");
    }
    void TearDown() override { unsetenv("VELMORA_SOFTWARE_GL"); }
};

TEST_P(ViewOnScreen, EachIdlePassPresentsAFrameThatTheWindowShowsAsItIs)
{
    IgnoreVanishedWindowErrors();
    std::unique_ptr<Display, DisplayCloser> x(XOpenDisplay(nullptr));
    ASSERT_NE(x, nullptr) << "no X server";

    // No intro: its video would share the window with the frames.
    g_IntroPlaying = 0;
    auto app = std::make_unique<CApp>();
    ClearingForm* form = nullptr;
    app->m_CreateView = [&form] {
        auto view = std::make_unique<ClearingForm>();
        form = view.get();
        return std::unique_ptr<CAppForm>(std::move(view));
    };
    // No intro: the view draws from the first idle pass on, in its window.
    g_IntroPlaying = 0;
    ASSERT_TRUE(app->InitInstance());
    ASSERT_NE(form, nullptr);
    ASSERT_EQ(form->m_bReady, 1);
    ASSERT_NE(form->m_pD3DDevice, nullptr);
    // The window's OpenGL device is the default choice wherever it is offered: always when asked for.
    const bool glOffered = gfx::DefaultSystem()->FindDevice(gfx::GUID_HalDevice) != nullptr;
    if (GetParam()) {
        EXPECT_TRUE(glOffered);
    }
    EXPECT_EQ(*form->m_pSelectedDevice->deviceGuidPtr, glOffered ? gfx::GUID_HalDevice : gfx::GUID_SoftwareDevice);

    WindowLayer_t& layer = GetWindowLayer();
    const std::string title = "Velmora view " + std::to_string(getpid()) + (GetParam() ? " GL" : "");
    layer.SetWindowText(kFrameWindow, title);
    const Window window = WaitForWindow(x.get(), title);
    ASSERT_NE(window, 0u) << "no window titled " << title;

    const uint32_t colours[][2] = {{0x3366CC, 0xCC3300}, {0x10E020, 0x202020}, {0xFFFFFF, 0x0000FF}};
    int pass = 0;
    for (const auto& colour : colours) {
        SCOPED_TRACE(pass);
        form->background = colour[0];
        form->foreground = colour[1];
        WindowMessage_t message;
        while (layer.PeekMessage(message, true))
            layer.DispatchMessage(message);
        ASSERT_TRUE(app->OnIdle(0));
        EXPECT_EQ(form->renders, ++pass);

        int backWidth = 0, backHeight = 0;
        const std::vector<uint32_t> expected = BackBuffer(*form->m_pGraphicsDevice, backWidth, backHeight);
        ASSERT_EQ(expected.size(), static_cast<size_t>(form->m_pGraphicsDevice->GetWidth()) *
                                       form->m_pGraphicsDevice->GetHeight());
        EXPECT_EQ(expected[0], colour[0]);
        EXPECT_EQ(expected[100 * form->m_pGraphicsDevice->GetWidth() + 150], colour[1]);

        // The X server shows the frame once the window layer's copy has reached it (a hang guard only).
        std::vector<uint32_t> shown;
        int w = 0, h = 0;
        for (int i = 0; i < 200 && shown != expected; ++i) {
            if (i)
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
            XSync(x.get(), False);
            shown = Screenshot(x.get(), window, w, h);
        }
        ASSERT_EQ(w, static_cast<int>(form->m_pGraphicsDevice->GetWidth()));
        ASSERT_EQ(h, static_cast<int>(form->m_pGraphicsDevice->GetHeight()));
        size_t differing = 0;
        for (size_t i = 0; i < expected.size() && i < shown.size(); ++i)
            differing += expected[i] != shown[i];
        EXPECT_EQ(differing, 0u);
    }

    layer.PostMessage(kFrameWindow, WM_CLOSE, 0, 0);
    EXPECT_EQ(app->Run(), 0);
}

INSTANTIATE_TEST_SUITE_P(SoftwareGl, ViewOnScreen, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "AskedFor" : "NotAskedFor"; });

} // namespace
