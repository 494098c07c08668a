// The SDL window and the graphics layer's OpenGL device: offered on the program's graphics system
// while the window lives (the X servers the tests run on have Mesa's GL, whose CPU renderer is offered
// when asked for), taken off before it goes; the renderer and what became of it are reported, and the
// window shows its pictures through GL only where GL draws on a GPU.
#include "platform/gfx/GlOffer.h"
#include "platform/gfx/System.h"
#include "platform/window/SdlWindowLayer.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

namespace {

class SdlWindowGl : public ::testing::Test
{
protected:
    void SetUp() override
    {
        create.title = "Velmora GL offer";
        create.clientWidth = 160;
        create.clientHeight = 120;
        unsetenv("VELMORA_DEVICE");
    }
    void TearDown() override { unsetenv("VELMORA_SOFTWARE_GL"); }

    FrameCreate_t create;
};

TEST_F(SdlWindowGl, TheWindowOffersTheGlDeviceWhileItLives)
{
    setenv("VELMORA_SOFTWARE_GL", "1", 1);
    gfx::System_t& system = *gfx::DefaultSystem();
    ASSERT_EQ(system.FindDevice(gfx::GUID_HalDevice), nullptr);
    {
        SdlWindowLayer_t layer;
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

TEST_F(SdlWindowGl, OneInfoLineNamesTheRendererAndWhetherItIsOffered)
{
    gfx::System_t& system = *gfx::DefaultSystem();
    for (const bool asked : {false, true}) {
        SCOPED_TRACE(asked ? "asked for" : "not asked for");
        if (asked)
            setenv("VELMORA_SOFTWARE_GL", "1", 1);
        else
            unsetenv("VELMORA_SOFTWARE_GL");
        std::vector<std::pair<WindowLog_e, std::string>> logged;
        SdlWindowLayer_t layer;
        layer.SetLogger([&](WindowLog_e level, const std::string& text) { logged.emplace_back(level, text); });
        ASSERT_TRUE(layer.CreateFrame(create)) << layer.LastError();
        const gfx::IDeviceDriverFactory* gl = system.FindDevice(gfx::GUID_HalDevice);

        std::vector<std::string> lines;
        std::string presenter;
        for (const auto& [level, text] : logged) {
            if (text.find("OpenGL") != std::string::npos) {
                EXPECT_EQ(level, WindowLog_e::Info) << text;
                lines.push_back(text);
            }
            const std::string prefix = "The window's renderer \"";
            if (text.rfind(prefix, 0) == 0)
                presenter = text.substr(prefix.size(), text.find('"', prefix.size()) - prefix.size());
        }
        ASSERT_EQ(lines.size(), 1u);
        const std::string& line = lines[0];
        bool software = true;
        if (!asked && !gfx::GpuReachable()) {
            // Without a GPU, GL is not even asked for its renderer.
            EXPECT_EQ(line.rfind("No GPU can be reached", 0), 0u) << line;
            EXPECT_EQ(gl, nullptr);
        } else {
            const size_t open = line.find("OpenGL renderer \"");
            ASSERT_EQ(open, 0u) << line;
            const size_t close = line.find('"', open + 17);
            ASSERT_NE(close, std::string::npos) << line;
            const std::string renderer = line.substr(open + 17, close - open - 17);
            EXPECT_FALSE(renderer.empty());
            software = gfx::IsSoftwareGlRenderer(renderer);
            EXPECT_EQ(gl != nullptr, asked || !software) << line;
            EXPECT_EQ(line.find("not offered") == std::string::npos, gl != nullptr) << line;
        }
        // Pictures reach the window through GL only where GL draws on a GPU.
        EXPECT_EQ(presenter == "software", software) << presenter;
    }
}

} // namespace
