// The program itself on an X server: its window, and its end on a close request or SIGTERM.
#include "ChildProcess.h"
#include "platform/gfx/GlOffer.h"
#include "platform/image/BitmapImage.h"

#include <gtest/gtest.h>
// After gtest: Xlib defines macros (Bool, None) that gtest's names would collide with.
#include "XWindows.h"

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <set>
#include <vector>

namespace {

// Whether a screenshot shows a picture: many colours, and most of the screen not black.
bool ShowsAPicture(const std::vector<uint32_t>& pixels)
{
    std::set<uint32_t> colours;
    size_t lit = 0;
    for (size_t i = 0; i < pixels.size(); i += 97) {
        colours.insert(pixels[i]);
        lit += pixels[i] != 0 ? 1 : 0;
    }
    return colours.size() > 50 && lit * 2 > pixels.size() / 97;
}

// The share of pixels in which a screenshot differs from the logo picture stretched over it.
double DifferenceFromLogo(const std::vector<uint32_t>& shot, int width, int height, const BitmapImage_t& logo)
{
    size_t differing = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const uint32_t a = shot[static_cast<size_t>(y) * width + x];
            const uint32_t b = logo.At(static_cast<uint32_t>(x) * logo.width / width,
                                       static_cast<uint32_t>(y) * logo.height / height);
            int distance = 0;
            for (int shift : {0, 8, 16})
                distance += std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF));
            differing += distance > 48 ? 1 : 0;
        }
    return double(differing) / (double(width) * height);
}

class VelmoraWindow : public ::testing::Test
{
protected:
    void SetUp() override
    {
        IgnoreVanishedWindowErrors();
        m_Display.reset(XOpenDisplay(nullptr));
        ASSERT_NE(m_Display, nullptr) << "no X server";
    }
    Display* X() const { return m_Display.get(); }

private:
    std::unique_ptr<Display, DisplayCloser> m_Display;
};

TEST_F(VelmoraWindow, OpensItsWindowAndEndsWithZeroOnACloseRequest)
{
    ChildProcess velmora(VELMORA_STAGE_DIR "/velmora", {});
    ASSERT_TRUE(velmora.Started());
    const Window window = WaitForWindow(X(), "Velmora");
    ASSERT_NE(window, 0u) << "no window titled Velmora";
    XWindowAttributes attributes{};
    ASSERT_TRUE(XGetWindowAttributes(X(), window, &attributes));
    EXPECT_EQ(attributes.map_state, IsViewable);
    // The program starts with its intro video, which covers the screen; the 800x600 frame of a program
    // in a window is the window layer's own test.
    for (int i = 0; i < 100 && attributes.width != DisplayWidth(X(), DefaultScreen(X())); ++i) {
        usleep(50 * 1000);
        ASSERT_TRUE(XGetWindowAttributes(X(), window, &attributes));
    }
    EXPECT_EQ(attributes.width, DisplayWidth(X(), DefaultScreen(X())));
    EXPECT_EQ(attributes.height, DisplayHeight(X(), DefaultScreen(X())));

    RequestClose(X(), window);
    EXPECT_EQ(velmora.Wait(), 0);
}

TEST_F(VelmoraWindow, EndsWithZeroOnSigterm)
{
    ChildProcess velmora(VELMORA_STAGE_DIR "/velmora", {});
    ASSERT_TRUE(velmora.Started());
    ASSERT_NE(WaitForWindow(X(), "Velmora"), 0u);
    velmora.Signal(SIGTERM);
    EXPECT_EQ(velmora.Wait(), 0);
}

TEST_F(VelmoraWindow, ShowsTheIntroVideoOverTheScreenUntilAKey)
{
    ChildProcess velmora(VELMORA_STAGE_DIR "/velmora", {});
    ASSERT_TRUE(velmora.Started());
    const Window window = WaitForWindow(X(), "Velmora");
    ASSERT_NE(window, 0u);

    int width = 0, height = 0;
    // The video plays: its pictures fill the window and move.
    std::vector<std::vector<uint32_t>> video;
    for (int i = 0; i < 200 && video.size() < 2; ++i) {
        usleep(50 * 1000);
        auto shot = Screenshot(X(), window, width, height);
        if (ShowsAPicture(shot) && (video.empty() || shot != video.back()))
            video.push_back(std::move(shot));
    }
    ASSERT_EQ(video.size(), 2u) << "no moving video on the screen";
    BitmapImage_t logo;
    ASSERT_TRUE(ImageLoadBmpFile(VELMORA_STAGE_DIR "/logo.bmp", logo));
    EXPECT_GT(DifferenceFromLogo(video.back(), width, height, logo), 0.25) << "the logo is shown, not the video";

    // A key ends the intro: the video stops (after it the program shows no video, whatever it draws).
    const std::string key = "xdotool windowfocus --sync " + std::to_string(window) + " key space";
    ASSERT_EQ(std::system(key.c_str()), 0);
    bool still = false;
    auto shot = Screenshot(X(), window, width, height);
    for (int i = 0; i < 20 && !still; ++i) {
        usleep(300 * 1000);
        auto later = Screenshot(X(), window, width, height);
        still = later == shot;
        shot = std::move(later);
    }
    EXPECT_TRUE(still) << "the video goes on after a key";
    EXPECT_EQ(std::find(video.begin(), video.end(), shot), video.end());

    RequestClose(X(), window);
    EXPECT_EQ(velmora.Wait(), 0);
}

TEST_F(VelmoraWindow, DrawsTheMainMenuAfterTheIntro)
{
    ChildProcess velmora(VELMORA_STAGE_DIR "/velmora", {});
    ASSERT_TRUE(velmora.Started());
    const Window window = WaitForWindow(X(), "Velmora");
    ASSERT_NE(window, 0u);
    usleep(500 * 1000);
    const std::string key = "xdotool windowfocus --sync " + std::to_string(window) + " key space";
    ASSERT_EQ(std::system(key.c_str()), 0);

    // The menu desk: a picture of many colours that is neither the clear colour nor the logo.
    BitmapImage_t logo;
    ASSERT_TRUE(ImageLoadBmpFile(VELMORA_STAGE_DIR "/logo.bmp", logo));
    int width = 0, height = 0;
    bool menu = false;
    for (int i = 0; i < 100 && !menu; ++i) {
        usleep(100 * 1000);
        const auto shot = Screenshot(X(), window, width, height);
        menu = ShowsAPicture(shot) && DifferenceFromLogo(shot, width, height, logo) > 0.25;
    }
    EXPECT_TRUE(menu) << "no menu on the screen after the intro";
    // Without a GPU every GL would draw on the CPU: the pictures reach the window without one, and no
    // GL driver is loaded into the program at all (sanitized runs preload one into every program).
    if (!gfx::GpuReachable() && !std::getenv("VELMORA_SOFTWARE_GL") && !std::getenv("VELMORA_DEVICE") &&
        !std::getenv("LD_PRELOAD")) {
        std::ifstream maps("/proc/" + std::to_string(velmora.Pid()) + "/maps");
        for (std::string line; std::getline(maps, line);)
            for (const char* driver : {"_dri.so", "libGLX_mesa", "libEGL_mesa", "libgallium", "libLLVM"})
                EXPECT_EQ(line.find(driver), std::string::npos) << line;
    }

    RequestClose(X(), window);
    EXPECT_EQ(velmora.Wait(), 0);
}

} // namespace
