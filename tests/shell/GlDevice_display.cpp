// The view's start-up with the window's OpenGL device on a real X server (Mesa's llvmpipe on the test
// machines): the default choice takes it, the forced-device variable names another, and a GL device
// that fails to come up after enumeration gives way to the software device with a warning.
#include "ShellFixture.h"

#include "platform/gfx/GlDriver.h"
#include "platform/gfx/Surface.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cstdlib>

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
        std::string why;
        gl = gfx::OfferGlDevice(*drivers.primary, m_pWindow, &why);
        ASSERT_NE(gl, nullptr) << why;
    }
    void TearDown() override
    {
        ShellFixture::TearDown();
        if (gl)
            gfx::WithdrawGlDevice(*drivers.primary, *gl);
        if (m_pWindow)
            SDL_DestroyWindow(m_pWindow);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        unsetenv("VELMORA_DEVICE");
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

    std::shared_ptr<gfx::GlDriverFactory_t> gl;

private:
    SDL_Window* m_pWindow = nullptr;
};

TEST_F(GlView, DefaultChoiceTakesTheGlDeviceWhoseFramesItPresentsItself)
{
    Start();
    ASSERT_NE(form->m_pSelectedDevice, nullptr);
    EXPECT_STREQ(form->m_pSelectedDevice->deviceName, "OpenGL");
    EXPECT_EQ(*form->m_pSelectedDevice->deviceGuidPtr, gfx::GUID_HalDevice);
    EXPECT_TRUE(layer.messageBoxes.empty());
    form->clearColor = 0xFF336699;
    EXPECT_TRUE(app->OnIdle(0));
    EXPECT_EQ(Presents(), 0);
    EXPECT_EQ(BackPixel(5, 5), 0x336699u);
}

TEST_F(GlView, ForcedDeviceVariableNamesTheSoftwareDevice)
{
    setenv("VELMORA_DEVICE", "fake", 1);
    Start();
    EXPECT_STREQ(form->m_pSelectedDevice->deviceName, "Fake");
    EXPECT_TRUE(layer.messageBoxes.empty());
    EXPECT_TRUE(app->OnIdle(0));
    EXPECT_EQ(Presents(), 1);
}

TEST_F(GlView, GlDeviceFailingAfterEnumerationGivesWayToTheSoftwareDevice)
{
    gl->FailCreation(gfx::E_FAIL);
    Start();
    ASSERT_EQ(layer.messageBoxes.size(), 1u);
    EXPECT_EQ(layer.messageBoxes[0].text, "No 3D Device\n\nSwitching to software rasterizer.");
    EXPECT_EQ(layer.messageBoxes[0].flags & MB_ICONMASK, static_cast<uint32_t>(MB_ICONWARNING));
    EXPECT_STREQ(form->m_pSelectedDevice->deviceName, "Fake");
    form->clearColor = 0xFF336699;
    EXPECT_TRUE(app->OnIdle(0));
    // The software device's frames go through the window layer.
    EXPECT_EQ(Presents(), 1);
    ASSERT_FALSE(layer.frame.empty());
    EXPECT_EQ(layer.frame[0], 0x336699u);
}

} // namespace
