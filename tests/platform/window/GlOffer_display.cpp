// The SDL window and the graphics layer's OpenGL device: offered on the program's graphics system
// while the window lives (the X servers the tests run on have Mesa's GL), taken off before it goes.
#include "platform/gfx/System.h"
#include "platform/window/SdlWindowLayer.h"

#include <gtest/gtest.h>

TEST(SdlWindowGl, TheWindowOffersTheGlDeviceWhileItLives)
{
    gfx::System_t& system = *gfx::DefaultSystem();
    ASSERT_EQ(system.FindDevice(gfx::GUID_HalDevice), nullptr);
    {
        SdlWindowLayer_t layer;
        FrameCreate_t create;
        create.title = "Velmora GL offer";
        create.clientWidth = 160;
        create.clientHeight = 120;
        ASSERT_TRUE(layer.CreateFrame(create)) << layer.LastError();
        const gfx::IDeviceDriverFactory* gl = system.FindDevice(gfx::GUID_HalDevice);
        ASSERT_NE(gl, nullptr);
        EXPECT_EQ(gl->Info().name, "OpenGL");
        EXPECT_NE(gl->Info().desc.devCaps & gfx::DEVCAPS_HWRASTERIZATION, 0u);
        layer.DestroyWindow(kFrameWindow);
        EXPECT_EQ(system.FindDevice(gfx::GUID_HalDevice), nullptr);
        // A second window offers it again.
        ASSERT_TRUE(layer.CreateFrame(create)) << layer.LastError();
        EXPECT_NE(system.FindDevice(gfx::GUID_HalDevice), nullptr);
    }
    // The layer going takes the device with it; the software device stays.
    EXPECT_EQ(system.FindDevice(gfx::GUID_HalDevice), nullptr);
    EXPECT_NE(system.FindDevice(gfx::GUID_SoftwareDevice), nullptr);
}
