// The OpenGL driver under a real X server (Mesa's llvmpipe on the test machines): the golden scenes
// of GoldenTest.cpp drawn through it (this program installs it as their device), and what only a
// driver that renders elsewhere has to get right: pixels handed back to the CPU and written back,
// presenting, device re-creation, validation and enumeration.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "GfxTestSupport.h"
#include "platform/gfx/DeviceContext.h"
#include "platform/gfx/GlContext.h"
#include "platform/gfx/GlDriver.h"

using namespace gfx;
using gfxtest::Rig;
using gfxtest::TestWindow;

namespace {

// The program's one GL window and device kind, made before the first test.
struct GlWindow {
  SDL_Window* window = nullptr;
  std::shared_ptr<GlDriverFactory_t> factory;
  std::string error;
};

GlWindow& Gl() {
  static GlWindow gl;
  return gl;
}

class GlEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    GlWindow& gl = Gl();
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    gl.window = SDL_CreateWindow("gl tests", 0, 0, 64, 48, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    ASSERT_NE(gl.window, nullptr) << SDL_GetError();
    auto system = System_t::Create(false);
    gl.factory = OfferGlDevice(*system, gl.window, &gl.error);
    ASSERT_NE(gl.factory, nullptr) << gl.error;
    // The golden scenes go through GL, matched within 2 per channel on 99.5 % of the pixels.
    gfxtest::GoldenDevice_t& golden = gfxtest::GoldenDevice();
    golden.guid = GUID_HalDevice;
    golden.factory = gl.factory;
    golden.tolerance = 2;
    golden.minMatching = 0.995;
  }
  void TearDown() override {
    GlWindow& gl = Gl();
    gfxtest::GoldenDevice() = gfxtest::GoldenDevice_t{};
    if (gl.factory) gl.factory->Context()->Close();
    gl.factory.reset();
    if (gl.window) SDL_DestroyWindow(gl.window);
    gl.window = nullptr;
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }
};

[[maybe_unused]] ::testing::Environment* const g_environment = ::testing::AddGlobalTestEnvironment(new GlEnvironment);

}  // namespace

TEST(GlDevice, IsOfferedAsTheHardwareDeviceOfTheWindow) {
  const DeviceDriverInfo_t& info = Gl().factory->Info();
  EXPECT_EQ(info.name, "OpenGL");
  EXPECT_EQ(info.desc.deviceGuid, GUID_HalDevice);
  EXPECT_EQ(info.desc.devCaps & DEVCAPS_HWRASTERIZATION, DEVCAPS_HWRASTERIZATION);
  EXPECT_NE(info.description.find("OpenGL 3.3"), std::string::npos);
}
