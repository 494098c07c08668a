// Which GL renderers become the hardware device: a GPU's always, one that draws on the CPU only when
// the environment asks for it; and whether GL is asked at all, which needs a GPU device node or the
// environment asking for GL on the CPU.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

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

TEST(GlOffer, GlIsProbedOnlyWhereAGpuNodeCanBeOpenedOrGlIsAskedFor) {
  namespace fs = std::filesystem;
  const fs::path dev = fs::current_path() / ("gpu-nodes-" + std::to_string(getpid()));
  const struct {
    std::vector<const char*> nodes;  // files made under the folder
    bool reachable;
  } cases[] = {
      {{}, false},
      {{"dri/"}, false},
      {{"dri/by-path/"}, false},
      {{"dri/renderD128"}, true},
      {{"dri/card0"}, true},
      {{"dri/card1"}, true},
      {{"nvidia0"}, false},  // the control node goes with it
      {{"nvidiactl"}, false},
      {{"nvidia0", "nvidiactl"}, true},
  };
  for (const auto& c : cases) {
    fs::remove_all(dev);
    fs::create_directories(dev);
    std::string made;
    for (const char* node : c.nodes) {
      made += std::string(node) + " ";
      const fs::path path = dev / node;
      if (path.filename().empty()) {
        fs::create_directories(path);
      } else {
        fs::create_directories(path.parent_path());
        std::ofstream(path).put('\0');
      }
    }
    SCOPED_TRACE(made);
    EXPECT_EQ(GpuReachable(dev.string()), c.reachable);
    EXPECT_EQ(GlWorthProbing(GpuReachable(dev.string()), nullptr, nullptr), c.reachable);
  }
  // A node this process may not open is no way to the GPU (root may open anything).
  if (geteuid() != 0) {
    fs::remove_all(dev);
    fs::create_directories(dev / "dri");
    std::ofstream(dev / "dri" / "renderD128").put('\0');
    chmod((dev / "dri" / "renderD128").c_str(), 0);
    EXPECT_FALSE(GpuReachable(dev.string()));
  }
  fs::remove_all(dev);
  EXPECT_FALSE(GpuReachable(dev.string()));

  // Without a GPU, GL is loaded only when the environment asks for the GL device on the CPU.
  EXPECT_TRUE(GlWorthProbing(false, nullptr, "1"));
  EXPECT_TRUE(GlWorthProbing(false, "opengl", nullptr));
  EXPECT_FALSE(GlWorthProbing(false, "Software", "0"));
  EXPECT_TRUE(GlWorthProbing(true, "Software", "0"));
}
