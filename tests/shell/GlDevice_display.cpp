// The view's start-up with the window's OpenGL device on a real X server (Mesa's llvmpipe on the test
// machines, which draws on the CPU and so is offered only when asked for): the default choice takes
// it, the forced-device variable names another, a GL device that fails to come up after enumeration
// gives way to the software device with a warning, and a CPU renderer not asked for leaves the choice
// to the software device.
#include "ShellFixture.h"

#include "platform/gfx/GlDriver.h"
#include "platform/gfx/GlOffer.h"
#include "platform/gfx/Surface.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cstdlib>
#include <string>

namespace {

class GlView : public ShellFixture
{
protected:
    void SetUp() override
    {
        ShellFixture::SetUp();
        unsetenv("VELMORA_DEVICE");
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
        m_pWindow = SDL_CreateWindow("Velmora GL view", 0, 0, 64, 48, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        ASSERT_NE(m_pWindow, nullptr) << SDL_GetError();
        // The GL device is offered whatever its renderer.
        Offer(nullptr, "1");
        ASSERT_NE(gl, nullptr) << why;
    }
    void TearDown() override
    {
        ShellFixture::TearDown();
        Withdraw();
        if (m_pWindow)
            SDL_DestroyWindow(m_pWindow);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        unsetenv("VELMORA_DEVICE");
        unsetenv("VELMORA_SOFTWARE_GL");
    }
    // Offers the window's GL device again with VELMORA_DEVICE and VELMORA_SOFTWARE_GL as given (null:
    // unset); VELMORA_DEVICE stays for the start-up.
    void Offer(const char* forcedDevice, const char* softwareGl)
    {
        Withdraw();
        forcedDevice ? setenv("VELMORA_DEVICE", forcedDevice, 1) : unsetenv("VELMORA_DEVICE");
        softwareGl ? setenv("VELMORA_SOFTWARE_GL", softwareGl, 1) : unsetenv("VELMORA_SOFTWARE_GL");
        gfx::GlOffer_t offer = gfx::OfferGlDevice(*drivers.primary, m_pWindow);
        gl = offer.factory;
        why = offer.error;
        softwareRenderer = offer.softwareRenderer;
    }
    void Withdraw()
    {
        if (gl)
            gfx::WithdrawGlDevice(*drivers.primary, *gl);
        gl.reset();
    }
    // A pixel of the back buffer as the CPU reads it (from GL when GL drew it).
    uint32_t BackPixel(int x, int y) const
    {
        gfx::Surface_t* back = form->m_pGraphicsDevice->GetBackBuffer();
        gfx::SurfaceDesc_t desc;
        if (gfx::Failed(back->Lock(nullptr, &desc, 0)))
            return 0xDEADBEEF;
        const uint8_t* row = static_cast<const uint8_t*>(desc.surface) + static_cast<size_t>(y) * desc.pitch;
        const uint32_t pixel = gfx::ReadArgb(back->Format(), row + x * gfx::BytesPerPixel(back->Format())) & 0xFFFFFF;
        back->Unlock(nullptr);
        return pixel;
    }
    long Presents() const { return std::count(log.begin(), log.end(), std::string("Present")); }
    // One idle pass clearing to a test colour on the chosen device, named as given: the GL device
    // presents its frames itself, the software device's go through the window layer.
    void ExpectAFrameOn(const char* deviceName)
    {
        ASSERT_NE(form->m_pSelectedDevice, nullptr);
        EXPECT_STREQ(form->m_pSelectedDevice->deviceName, deviceName);
        form->clearColor = 0xFF336699;
        EXPECT_TRUE(app->OnIdle(0));
        if (std::string(deviceName) == "OpenGL") {
            EXPECT_EQ(Presents(), 0);
            EXPECT_EQ(BackPixel(5, 5), 0x336699u);
        } else {
            EXPECT_EQ(Presents(), 1);
            const std::vector<uint32_t> frame = layer.Frame();
            ASSERT_FALSE(frame.empty());
            EXPECT_EQ(frame[0], 0x336699u);
        }
    }

    std::shared_ptr<gfx::GlDriverFactory_t> gl;
    std::string why;
    bool softwareRenderer = false;

private:
    SDL_Window* m_pWindow = nullptr;
};

TEST_F(GlView, DefaultChoiceTakesTheGlDeviceWhoseFramesItPresentsItself)
{
    Start();
    EXPECT_TRUE(layer.messageBoxes.empty());
    ExpectAFrameOn("OpenGL");
    EXPECT_EQ(*form->m_pSelectedDevice->deviceGuidPtr, gfx::GUID_HalDevice);
}

TEST_F(GlView, ForcedDeviceVariableNamesTheSoftwareDevice)
{
    setenv("VELMORA_DEVICE", "fake", 1);
    Start();
    EXPECT_TRUE(layer.messageBoxes.empty());
    ExpectAFrameOn("Fake");
}

TEST_F(GlView, GlDeviceFailingAfterEnumerationGivesWayToTheSoftwareDevice)
{
    gl->FailCreation(gfx::E_FAIL);
    Start();
    ASSERT_EQ(layer.messageBoxes.size(), 1u);
    EXPECT_EQ(layer.messageBoxes[0].text, "No 3D Device\n\nSwitching to software rasterizer.");
    EXPECT_EQ(layer.messageBoxes[0].flags & MB_ICONMASK, static_cast<uint32_t>(MB_ICONWARNING));
    ExpectAFrameOn("Fake");
}

TEST_F(GlView, CpuRendererNotAskedForLeavesTheDefaultChoiceToTheSoftwareDevice)
{
    if (!softwareRenderer)
        GTEST_SKIP() << "the GL renderer is a GPU's: it is always offered";
    Offer(nullptr, nullptr);
    ASSERT_EQ(gl, nullptr);
    Start();
    EXPECT_TRUE(layer.messageBoxes.empty());
    ExpectAFrameOn("Fake");
}

TEST_F(GlView, ForcedDeviceVariableOffersAndTakesTheCpuRenderer)
{
    Offer("OpenGL", nullptr);
    ASSERT_NE(gl, nullptr) << why;
    Start();
    EXPECT_TRUE(layer.messageBoxes.empty());
    ExpectAFrameOn("OpenGL");
}

} // namespace
