/*
 * Support code for the graphics tests. Rig::Create builds a display, primary and back surfaces, an
 * optional Z buffer, the 3D engine and a device, in the order each step needs the one before. It
 * returns the first failing result and leaves whatever was already made in the Rig's members for
 * Destroy, which releases them in reverse. MakeTexture, ReadPixel and AppendDepth move pixels
 * through locked surfaces. ExpectGolden compares a rendered surface with a PPM file, either
 * exactly or with the tolerance kept in the shared GoldenDevice settings, and rewrites the file
 * when the program is run with --update.
 */
#include "GfxTestSupport.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstdio>
#include <fstream>
#include <sstream>

namespace gfxtest {

using namespace gfx;

Result_t Rig::Create(System_t& system, TestWindow& window, const Guid_t& deviceGuid, bool fullscreen, uint32_t modeW,
                     uint32_t modeH, uint32_t bits, bool withZ) {
  if (Result_t r = CreateDisplay(system, nullptr, &display); Failed(r)) return r;
  if (Result_t r = display->SetCooperativeLevel(&window, fullscreen ? (SCL_EXCLUSIVE | SCL_FULLSCREEN) : SCL_NORMAL);
      Failed(r))
    return r;
  if (fullscreen) {
    if (Result_t r = display->SetDisplayMode(modeW, modeH, bits, 0, 0); Failed(r)) return r;
    SurfaceDesc_t d;
    d.flags = SD_CAPS | SD_BACKBUFFERCOUNT;
    d.backBufferCount = 1;
    d.caps.caps = CAPS_PRIMARYSURFACE | CAPS_FLIP | CAPS_COMPLEX | CAPS_3DDEVICE;
    if (Result_t r = display->CreateSurface(d, &primary); Failed(r)) return r;
    SurfaceCaps_t caps{CAPS_BACKBUFFER, 0};
    if (Result_t r = primary->GetAttachedSurface(caps, &back); Failed(r)) return r;
    // Destroy releases back as well as primary, so the rig takes its own reference to the attached
    // back buffer.
    back->AddRef();
  } else {
    SurfaceDesc_t d;
    d.flags = SD_CAPS;
    d.caps.caps = CAPS_PRIMARYSURFACE;
    if (Result_t r = display->CreateSurface(d, &primary); Failed(r)) return r;
    Clipper_t* clipper = nullptr;
    if (Result_t r = display->CreateClipper(0, &clipper); Failed(r)) return r;
    clipper->SetHWnd(0, &window);
    primary->SetClipper(clipper);
    // The rig keeps no pointer to the clipper, so it gives up its reference once the clipper is
    // set on the primary.
    clipper->Release();
    SurfaceDesc_t b;
    b.flags = SD_CAPS | SD_WIDTH | SD_HEIGHT;
    // Leaving backFormat Unknown lets the display choose the back buffer's format.
    if (backFormat != Format_e::Unknown) {
      b.flags |= SD_PIXELFORMAT;
      b.pixelFormat = MakeFormat(backFormat);
    }
    b.width = static_cast<uint32_t>(window.size.width);
    b.height = static_cast<uint32_t>(window.size.height);
    b.caps.caps = CAPS_OFFSCREENPLAIN | CAPS_3DDEVICE;
    if (Result_t r = display->CreateSurface(b, &back); Failed(r)) return r;
  }
  if (Result_t r = display->QueryEngine3D(&engine); Failed(r)) return r;
  if (withZ) {
    SurfaceDesc_t zd;
    back->GetSurfaceDesc(&zd);
    // The Z format must have the back buffer's bit count. For example, a 16-bit back buffer takes
    // Z16, and a 32-bit one on a device listing only Z16 ends in E_FAIL.
    const uint32_t wanted = zd.pixelFormat.bitCount;
    bool found = false;
    engine->EnumZBufferFormats(deviceGuid, [&](const PixelFormat_t& f) {
      if (f.bitCount != wanted) return ENUM_CONTINUE;
      zd.pixelFormat = f;
      found = true;
      return ENUM_CANCEL;
    });
    if (!found) return E_FAIL;
    // zd still holds the width and height read from the back buffer, so the Z buffer matches it in
    // size.
    zd.flags = SD_CAPS | SD_WIDTH | SD_HEIGHT | SD_PIXELFORMAT;
    zd.caps.caps = CAPS_ZBUFFER | CAPS_SYSTEMMEMORY;
    if (Result_t r = display->CreateSurface(zd, &z); Failed(r)) return r;
    if (Result_t r = back->AddAttachedSurface(z); Failed(r)) return r;
  }
  if (Result_t r = engine->CreateDevice(deviceGuid, back, &device); Failed(r)) return r;
  // The viewport covers the whole back buffer with depth 0 to 1.
  Viewport_t vp{0, 0, back->Width(), back->Height(), 0.0f, 1.0f};
  if (Result_t r = device->SetViewport(vp); Failed(r)) return r;
  return S_OK;
}

// Drops the cooperative level first, then releases the device before the surfaces it renders to,
// and the engine and display last. It returns the counts left after releasing the device and the
// display. std::exchange nulls each member, so a second call does nothing.
std::pair<uint32_t, uint32_t> Rig::Destroy() {
  if (display) display->SetCooperativeLevel(nullptr, SCL_NORMAL);
  uint32_t deviceLeft = 0, displayLeft = 0;
  if (device) deviceLeft = std::exchange(device, nullptr)->Release();
  for (Surface_t** s : {&back, &z, &primary})
    if (*s) std::exchange(*s, nullptr)->Release();
  if (engine) std::exchange(engine, nullptr)->Release();
  if (display) displayLeft = std::exchange(display, nullptr)->Release();
  return {deviceLeft, displayLeft};
}

// Sets an identity world transform, a view moved along Z, and a perspective projection with
// lighting off. c is the cotangent of half the 0.5235988 rad (30 degree) field of view, and x is
// scaled by 0.75. q = 1000/999, from a near plane at 1 and a far plane at 1000.
void SetGameCamera(Device_t& d) {
  constexpr float kCameraZ = -373.205078125f;
  Matrix_t view;
  view._43 = -kCameraZ;
  const float c = std::cos(0.5235988f / 2) / std::sin(0.5235988f / 2);
  const float q = 1000.0f / (1000.0f - 1.0f);
  Matrix_t proj;
  proj._11 = 0.75f * c;
  proj._22 = c;
  proj._33 = q;
  proj._34 = 1.0f;
  proj._43 = -q * 1.0f;
  proj._44 = 0.0f;
  d.SetTransform(TRANSFORM_WORLD, Matrix_t{});
  d.SetTransform(TRANSFORM_VIEW, view);
  d.SetTransform(TRANSFORM_PROJECTION, proj);
  d.SetRenderState(RS_LIGHTING, 0);
}

// Reads through the surface's row pointer at x times the pixel size, and drops alpha so the result
// is 0xRRGGBB.
uint32_t ReadPixel(Surface_t& s, int32_t x, int32_t y) {
  return ReadArgb(s.Format(), s.Row(static_cast<uint32_t>(y)) + x * BytesPerPixel(s.Format())) & 0xFFFFFF;
}

// Reads each row as 32-bit depth values and appends Width values per row, skipping the padding the
// pitch adds.
void AppendDepth(Surface_t& z, std::vector<uint32_t>& out) {
  SurfaceDesc_t l;
  EXPECT_EQ(z.Lock(nullptr, &l, 0), S_OK);
  for (uint32_t y = 0; y < z.Height(); ++y) {
    const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(l.surface) + y * l.pitch);
    out.insert(out.end(), row, row + z.Width());
  }
  z.Unlock(nullptr);
}

// argb holds w*h colours in row-major order. Each one is written at its row's pitch offset in the
// given format. The caller owns the returned reference; the result is null if creation failed, and
// that failure is recorded as a test failure.
Surface_t* MakeTexture(Display_t& d, uint32_t w, uint32_t h, const std::vector<uint32_t>& argb, Format_e format) {
  SurfaceDesc_t desc;
  desc.flags = SD_CAPS | SD_WIDTH | SD_HEIGHT | SD_PIXELFORMAT;
  desc.width = w;
  desc.height = h;
  desc.caps.caps = CAPS_TEXTURE | CAPS_SYSTEMMEMORY;
  desc.pixelFormat = MakeFormat(format);
  Surface_t* t = nullptr;
  EXPECT_EQ(d.CreateSurface(desc, &t), S_OK);
  if (!t) return nullptr;
  SurfaceDesc_t locked;
  EXPECT_EQ(t->Lock(nullptr, &locked, LOCK_WAIT), S_OK);
  auto* base = static_cast<uint8_t*>(locked.surface);
  for (uint32_t y = 0; y < h; ++y)
    for (uint32_t x = 0; x < w; ++x)
      WriteArgb(format, argb[static_cast<size_t>(y) * w + x], base + static_cast<size_t>(y) * locked.pitch + x * BytesPerPixel(format));
  t->Unlock(nullptr);
  return t;
}

namespace {

bool UpdateRequested() {
  for (const std::string& a : ::testing::internal::GetArgvs())
    if (a == "--update") return true;
  return false;
}

std::string GoldenPath(const std::string& name) {
  return std::string(VELMORA_SOURCE_DIR) + "/tests/platform/gfx/golden/" + name + ".ppm";
}

void WritePpm(const std::string& path, int32_t w, int32_t h, const std::vector<uint32_t>& px) {
  std::ofstream f(path, std::ios::binary);
  f << "P6\n" << w << " " << h << "\n255\n";
  for (uint32_t p : px) {
    const char rgb[3] = {static_cast<char>((p >> 16) & 0xFF), static_cast<char>((p >> 8) & 0xFF),
                         static_cast<char>(p & 0xFF)};
    f.write(rgb, 3);
  }
}

// Accepts only P6 with a maximum of 255 and sizes from 1 to 4096. get() skips the single
// whitespace byte after the header. A file cut short returns false.
bool ReadPpm(const std::string& path, int32_t& w, int32_t& h, std::vector<uint32_t>& px) {
  std::ifstream f(path, std::ios::binary);
  std::string magic;
  int maxv = 0;
  if (!(f >> magic >> w >> h >> maxv) || magic != "P6" || maxv != 255 || w <= 0 || h <= 0 || w > 4096 || h > 4096)
    return false;
  f.get();
  px.assign(static_cast<size_t>(w) * h, 0);
  for (uint32_t& p : px) {
    unsigned char rgb[3];
    if (!f.read(reinterpret_cast<char*>(rgb), 3)) return false;
    p = uint32_t{rgb[0]} << 16 | uint32_t{rgb[1]} << 8 | rgb[2];
  }
  return true;
}

}  // namespace

// A function-local static, so every test shares one set of golden settings.
GoldenDevice_t& GoldenDevice() {
  static GoldenDevice_t device;
  return device;
}

// Compares the surface pixel by pixel with the golden file, after syncing it to the CPU.
void ExpectGolden(Surface_t& surface, const std::string& name) {
  surface.SyncToCpu();
  const int32_t w = static_cast<int32_t>(surface.Width()), h = static_cast<int32_t>(surface.Height());
  std::vector<uint32_t> actual(static_cast<size_t>(w) * h);
  for (int32_t y = 0; y < h; ++y)
    for (int32_t x = 0; x < w; ++x) actual[static_cast<size_t>(y) * w + x] = ReadPixel(surface, x, y);
  if (UpdateRequested()) {
    WritePpm(GoldenPath(name), w, h, actual);
    return;
  }
  int32_t gw = 0, gh = 0;
  std::vector<uint32_t> golden;
  ASSERT_TRUE(ReadPpm(GoldenPath(name), gw, gh, golden)) << "missing golden image " << GoldenPath(name)
                                                         << " (run the test program with --update)";
  ASSERT_EQ(gw, w);
  ASSERT_EQ(gh, h);
  const GoldenDevice_t& device = GoldenDevice();
  // Tolerant mode takes each pixel's largest channel difference. Pixels over the tolerance are
  // white in the diff image; the rest are grey at 40 times the difference, so 3 gives 120. The
  // test fails only if the matching share falls below minMatching; for example, 100 differing
  // pixels out of 10000 match at 0.99.
  if (device.tolerance > 0) {
    std::vector<uint32_t> diff(actual.size(), 0);
    size_t beyond = 0;
    int worst = 0;
    for (size_t i = 0; i < actual.size(); ++i) {
      int most = 0;
      for (int shift : {0, 8, 16}) {
        const int d = std::abs(static_cast<int>((actual[i] >> shift) & 0xFF) - static_cast<int>((golden[i] >> shift) & 0xFF));
        most = std::max(most, d);
      }
      worst = std::max(worst, most);
      if (most > device.tolerance) {
        ++beyond;
        diff[i] = 0xFFFFFF;
      } else {
        const uint32_t g = static_cast<uint32_t>(most * 40);
        diff[i] = g << 16 | g << 8 | g;
      }
    }
    const double matching = 1.0 - static_cast<double>(beyond) / static_cast<double>(actual.size());
    if (matching < device.minMatching) {
      // The actual and diff images are written to the current directory, not next to the golden
      // file.
      WritePpm(name + ".actual.ppm", w, h, actual);
      WritePpm(name + ".diff.ppm", w, h, diff);
      ADD_FAILURE() << name << ": " << beyond << " of " << actual.size() << " pixels differ by more than "
                    << device.tolerance << " (largest difference " << worst << "); see " << name << ".diff.ppm";
    }
    return;
  }
  // Exact mode reports only the first differing pixel; i % w and i / w turn its index back into x
  // and y.
  for (size_t i = 0; i < actual.size(); ++i) {
    if (actual[i] != golden[i]) {
      WritePpm(name + ".actual.ppm", w, h, actual);
      char msg[128];
      std::snprintf(msg, sizeof msg, "first difference at (%d, %d): got %06X, golden %06X", static_cast<int>(i % w),
                    static_cast<int>(i / w), actual[i], golden[i]);
      ADD_FAILURE() << name << ": " << msg;
      return;
    }
  }
}

}  // namespace gfxtest
