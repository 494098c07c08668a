// Which GL renderers become the hardware device: a GPU's always, one that draws on the CPU only when
// the environment asks for it.
#include <gtest/gtest.h>

#include <string>

#include "platform/gfx/GlOffer.h"

using namespace gfx;

TEST(GlOffer, RenderersThatDrawOnTheCpuAreKnownByName) {
  const struct {
    const char* renderer;
    bool software;
  } cases[] = {
      {"llvmpipe (LLVM 15.0.6, 256 bits)", true},
      {"Gallium 0.4 on llvmpipe (LLVM 3.4, 128 bits)", true},
      {"softpipe", true},
      {"Gallium 0.4 on softpipe", true},
      {"Mesa DRI swrast", true},
      {"Software Rasterizer", true},
      {"Mesa X11 software renderer", true},
      {"LLVMPIPE", true},
      {"NVIDIA GeForce RTX 3060/PCIe/SSE2", false},
      {"AMD Radeon RX 6600 (radeonsi, navi23, LLVM 15.0.6, DRM 3.49, 6.1.0)", false},
      {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
      {"virgl", false},
      {"", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.renderer);
    EXPECT_EQ(IsSoftwareGlRenderer(c.renderer), c.software);
  }
}

TEST(GlOffer, ASoftwareRendererIsOfferedOnlyWhenAskedFor) {
  const char* const gpu = "NVIDIA GeForce RTX 3060/PCIe/SSE2";
  const char* const cpu = "llvmpipe (LLVM 15.0.6, 256 bits)";
  const struct {
    const char* renderer;
    const char* forcedDevice;  // VELMORA_DEVICE
    const char* softwareGl;    // VELMORA_SOFTWARE_GL
    bool offered;
  } cases[] = {
      {gpu, nullptr, nullptr, true},
      {gpu, "software", "0", true},
      {cpu, nullptr, nullptr, false},
      {cpu, "", "", false},
      {cpu, nullptr, "1", true},
      {cpu, nullptr, "0", false},
      {cpu, nullptr, "yes", false},
      {cpu, "OpenGL", nullptr, true},
      {cpu, "opengl", "0", true},  // device names compare without regard to case
      {cpu, "OPENGL", nullptr, true},
      {cpu, "OpenGL 3.3", nullptr, false},
      {cpu, "Software", nullptr, false},
      {cpu, "Software", "1", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.renderer) + " / " + (c.forcedDevice ? c.forcedDevice : "(unset)") + " / " +
                 (c.softwareGl ? c.softwareGl : "(unset)"));
    EXPECT_EQ(OffersGlRenderer(c.renderer, c.forcedDevice, c.softwareGl), c.offered);
  }
}
