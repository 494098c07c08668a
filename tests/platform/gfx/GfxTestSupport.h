#pragma once
// Shared helpers of the graphics layer tests: a window double, a windowed or full-screen device
// built the way the rendering code builds it, and golden-image comparison.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/gfx/Clipper.h"
#include "platform/gfx/Device.h"
#include "platform/gfx/Display.h"
#include "platform/gfx/Engine3D.h"
#include "platform/gfx/PresentTarget.h"
#include "platform/gfx/Surface.h"
#include "platform/gfx/System.h"

namespace gfxtest {

// A window that keeps the frames presented to it.
class TestWindow : public gfx::IPresentTarget {
 public:
  explicit TestWindow(int32_t w = 64, int32_t h = 48) : size{w, h} {}
  gfx::Size_t ClientSize() const override { return size; }
  bool HasFocus() const override { return focus; }
  gfx::Result_t Present(const gfx::Frame_t& frame, gfx::PresentMode_e mode) override {
    ++presents;
    lastMode = mode;
    width = frame.width;
    height = frame.height;
    pixels.resize(static_cast<size_t>(frame.width) * frame.height);
    for (int32_t y = 0; y < frame.height; ++y)
      for (int32_t x = 0; x < frame.width; ++x)
        pixels[static_cast<size_t>(y) * frame.width + x] = frame.pixels[static_cast<size_t>(y) * frame.pitch + x] & 0xFFFFFF;
    return presentResult;
  }
  uint32_t At(int32_t x, int32_t y) const { return pixels.at(static_cast<size_t>(y) * width + x); }

  gfx::Size_t size;
  bool focus = true;
  gfx::Result_t presentResult = gfx::S_OK;
  int presents = 0;
  gfx::PresentMode_e lastMode = gfx::PresentMode_e::Fill;
  int32_t width = 0, height = 0;
  std::vector<uint32_t> pixels;
};

// The game's vertex layouts.
struct ElementVertex {  // FVF_ELEMENT, 40 bytes
  float x, y, z;
  uint32_t diffuse;
  float tu0, tv0, tu1, tv1, tu2, tv2;
};
static_assert(sizeof(ElementVertex) == 40);

struct ScreenVertex {  // FVF_SCREEN, 28 bytes
  float x, y, z, rhw;
  uint32_t color;
  float u, v;
};
static_assert(sizeof(ScreenVertex) == 28);

// The game's camera: eye on the z axis looking at the origin, 30 degree field of view, the x scale
// multiplied by the aspect 0.75, near 1 and far 1000. The visible plane z = 0 spans x +-133.33, y +-100.
void SetGameCamera(gfx::Device_t& d);

// Everything a rendering session holds, made in the order the rendering code makes it and
// released in the order it releases it.
struct Rig {
  gfx::Display_t* display = nullptr;
  gfx::Engine3D_t* engine = nullptr;
  gfx::Surface_t* primary = nullptr;
  gfx::Surface_t* back = nullptr;
  gfx::Surface_t* z = nullptr;
  gfx::Device_t* device = nullptr;
  gfx::Format_e backFormat = gfx::Format_e::Unknown;  // windowed back buffer format (Unknown: the desktop's)

  // Windowed: primary with a clipper on the window, a client-sized back buffer of the desktop format.
  // Full screen: exclusive level, the given mode, a flipping chain.
  gfx::Result_t Create(gfx::System_t& system, TestWindow& window, const gfx::Guid_t& deviceGuid, bool fullscreen = false,
                       uint32_t modeW = 640, uint32_t modeH = 480, uint32_t bits = 16, bool withZ = true);
  // Releases everything; answers the counts the device and display releases left (both 0 when clean).
  std::pair<uint32_t, uint32_t> Destroy();
};

// Reads pixel (x, y) of a 16- or 32-bit surface as 0x00RRGGBB.
uint32_t ReadPixel(gfx::Surface_t& s, int32_t x, int32_t y);

// Appends every depth value of a 32-bit depth surface, row by row.
void AppendDepth(gfx::Surface_t& z, std::vector<uint32_t>& out);

// A texture surface of the given format filled from 0xAARRGGBB texels (row-major, w * h).
gfx::Surface_t* MakeTexture(gfx::Display_t& d, uint32_t w, uint32_t h, const std::vector<uint32_t>& argb,
                            gfx::Format_e format = gfx::Format_e::A8R8G8B8);

// The device the golden scenes are drawn with and how closely they must match the pictures: the
// software rasterizer exactly, unless a test program installs another device (the GL one).
struct GoldenDevice_t {
  gfx::Guid_t guid = gfx::GUID_SoftwareDevice;
  std::shared_ptr<gfx::IDeviceDriverFactory> factory;  // registered on each scene's system when set
  int tolerance = 0;                                   // per channel
  double minMatching = 1.0;                            // share of pixels within the tolerance
};
GoldenDevice_t& GoldenDevice();

// Compares the surface's pixels (as 0x00RRGGBB) with tests/platform/gfx/golden/<name>.ppm, as
// closely as GoldenDevice() asks. With --update on the test program's command line the file is
// written instead. On a mismatch the actual image is written to <name>.actual.ppm in the working
// folder, and with a tolerance a difference image to <name>.diff.ppm (white: beyond it).
void ExpectGolden(gfx::Surface_t& surface, const std::string& name);

}  // namespace gfxtest
