// The software rasterizer drawing a busy scene in horizontal bands on several threads gives the
// pixels and depths of one thread drawing every call as it comes, bit for bit: overlapping blended
// quads keep their order in every band, and the calls kept for later see the textures and targets
// as they were when made, across a texture changed, a target written through a device context, a
// clear and a texture let go of in the middle of the scene.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include <sched.h>

#include "GfxTestSupport.h"
#include "platform/gfx/DeviceContext.h"
#include "platform/gfx/RenderThreads.h"
#include "platform/gfx/SoftwareDriver.h"

using namespace gfx;

namespace {

using gfxtest::ElementVertex;
using gfxtest::ScreenVertex;

std::vector<uint32_t> Pattern(uint32_t w, uint32_t h, uint32_t seed, bool soft) {
  std::vector<uint32_t> px(static_cast<size_t>(w) * h);
  for (uint32_t y = 0; y < h; ++y)
    for (uint32_t x = 0; x < w; ++x) {
      const float dx = (static_cast<float>(x) + 0.5f) / static_cast<float>(w) * 2 - 1;
      const float dy = (static_cast<float>(y) + 0.5f) / static_cast<float>(h) * 2 - 1;
      const float r = std::sqrt(dx * dx + dy * dy);
      const uint32_t a = soft ? (r >= 1 ? 0 : static_cast<uint32_t>((1 - r) * 255)) : 255;
      px[y * w + x] = a << 24 | ((x * 37 + seed) & 0xFF) << 16 | ((y * 23 + seed * 5) & 0xFF) << 8 | ((x ^ y) * 11 & 0xFF);
    }
  return px;
}

struct Picture {
  std::vector<uint32_t> color, depth;
};

// Draws the scene with the given number of render threads into a windowed back buffer of the format.
Picture DrawScene(uint32_t threads, Format_e backFormat) {
  auto system = System_t::Create(false);
  system->AddDevice(MakeSoftwareDriverFactory(threads));
  gfxtest::TestWindow window(203, 157);  // odd sizes: bands of unequal height
  gfxtest::Rig rig;
  rig.backFormat = backFormat;
  Picture out;
  EXPECT_EQ(rig.Create(*system, window, GUID_SoftwareDevice), S_OK);
  if (!rig.device) return out;
  Device_t& d = *rig.device;
  std::vector<Ref<Surface_t>> textures;
  auto texture = [&](uint32_t w, uint32_t h, uint32_t seed, bool soft, Format_e f) {
    textures.push_back(Ref<Surface_t>::Adopt(gfxtest::MakeTexture(*rig.display, w, h, Pattern(w, h, seed, soft), f)));
    return textures.back().Get();
  };
  Surface_t* backdrop = texture(64, 32, 1, false, Format_e::A8R8G8B8);
  Surface_t* sprite = texture(32, 32, 2, true, Format_e::A8R8G8B8);
  Surface_t* converted = texture(16, 16, 3, true, Format_e::A1R5G5B5);
  Surface_t* changing = texture(16, 16, 4, true, Format_e::A8R8G8B8);

  gfxtest::SetGameCamera(d);
  EXPECT_EQ(d.Clear(0, nullptr, CLEAR_TARGET | CLEAR_ZBUFFER, 0xFF203040, 1.0f, 0), S_OK);
  EXPECT_EQ(d.BeginScene(), S_OK);
  d.SetTextureStageState(0, TSS_COLORARG1, TA_TEXTURE);
  d.SetTextureStageState(0, TSS_COLORARG2, TA_DIFFUSE);
  d.SetTextureStageState(0, TSS_ALPHAARG1, TA_TEXTURE);
  d.SetTextureStageState(0, TSS_ALPHAARG2, TA_DIFFUSE);
  d.SetTextureStageState(0, TSS_COLOROP, TOP_SELECTARG1);
  d.SetTextureStageState(0, TSS_ALPHAOP, TOP_SELECTARG1);
  d.SetTextureStageState(0, TSS_MAGFILTER, TFILTER_LINEAR);
  d.SetTextureStageState(0, TSS_MINFILTER, TFILTER_LINEAR);
  d.SetTexture(0, backdrop);
  auto quad = [&](float x, float y, float half, float z, uint32_t c0, uint32_t c1, float turn) {
    std::vector<ElementVertex> v(4);
    const float corner[4][2] = {{-1, -1}, {-1, 1}, {1, -1}, {1, 1}};
    for (int i = 0; i < 4; ++i) {
      const float cx = corner[i][0] * half, cy = corner[i][1] * half;
      v[i] = {x + cx * std::cos(turn) - cy * std::sin(turn), y + cx * std::sin(turn) + cy * std::cos(turn), z,
              i < 2 ? c0 : c1, (corner[i][0] + 1) / 2, (1 - corner[i][1]) / 2, 0, 0, 0, 0};
    }
    EXPECT_EQ(d.DrawPrimitive(PT_TRIANGLESTRIP, FVF_ELEMENT, v.data(), 4, 0), S_OK);
  };
  quad(0, 0, 140, 5, 0xFFFFFFFF, 0xFFFFFFFF, 0);

  d.SetRenderState(RS_ALPHABLENDENABLE, 1);
  d.SetRenderState(RS_SRCBLEND, BLEND_SRCALPHA);
  d.SetRenderState(RS_DESTBLEND, BLEND_INVSRCALPHA);
  d.SetTextureStageState(0, TSS_ALPHAOP, TOP_MODULATE);
  uint32_t seed = 99;
  auto next = [&seed] {
    seed = seed * 1103515245u + 12345u;
    return static_cast<float>((seed >> 16) & 0x7FFF) / 32768.0f;
  };
  for (int i = 0; i < 60; ++i) {
    const uint32_t alpha = i % 3 == 0 ? 0xFF : static_cast<uint32_t>(next() * 255);
    d.SetTexture(0, i % 4 == 3 ? converted : sprite);
    d.SetTextureStageState(0, TSS_COLOROP, i % 5 == 0 ? TOP_MODULATE : TOP_SELECTARG1);
    d.SetTextureStageState(0, TSS_MAGFILTER, i % 2 ? TFILTER_POINT : TFILTER_LINEAR);
    // Some quads are Gouraud-shaded, some turned, some lie further back (behind the ones drawn).
    quad(next() * 240 - 120, next() * 180 - 90, 8 + next() * 30, i % 7 == 0 ? 2.0f : 0.0f, alpha << 24 | 0xFFFFFF,
         i % 6 == 0 ? 0x8040C0FFu : alpha << 24 | 0xFFFFFF, i % 3 == 1 ? next() * 3 : 0);
    if (i == 20) {
      // A clear of part of the target and all depth in the middle of the scene.
      const Rect_t r{30, 40, 120, 61};
      EXPECT_EQ(d.Clear(1, &r, CLEAR_TARGET, 0xFF805020, 1.0f, 0), S_OK);
      EXPECT_EQ(d.Clear(0, nullptr, CLEAR_ZBUFFER, 0, 1.0f, 0), S_OK);
    }
    if (i == 30) {
      // The texture drawn so far changes: earlier calls keep its old picture.
      d.SetTexture(0, changing);
      quad(-50, 20, 40, 0, 0xFFFFFFFF, 0xFFFFFFFF, 0.3f);
      SurfaceDesc_t l;
      EXPECT_EQ(changing->Lock(nullptr, &l, 0), S_OK);
      for (uint32_t y = 0; y < 16; ++y)
        for (uint32_t x = 0; x < 16; ++x)
          reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(l.surface) + y * l.pitch)[x] = 0xC000FF00u | x * 16;
      changing->Unlock(nullptr);
      quad(50, -20, 40, 0, 0xFFFFFFFF, 0xFFFFFFFF, -0.3f);
    }
    if (i == 40) {
      // Text on the target through a device context, between draws.
      DeviceContext_t* dc = nullptr;
      EXPECT_EQ(rig.back->GetDC(&dc), S_OK);
      dc->SetTextColor(0xFFFF00);
      dc->SetBkMode(BK_TRANSPARENT);
      dc->TextOut(10, 100, "bands", 5);
      rig.back->ReleaseDC(dc);
    }
    if (i == 50) {
      // A texture let go of right after its draw is still read as it was.
      d.SetTexture(0, changing);
      quad(0, 60, 30, 0, 0xC0FFFFFF, 0xC0FFFFFF, 0.7f);
      d.SetTexture(0, sprite);
      textures.erase(std::find_if(textures.begin(), textures.end(), [&](const Ref<Surface_t>& t) { return t.Get() == changing; }));
    }
  }
  // Glyph-like screen quads: alpha test, no depth, modulated by a translucent colour.
  d.SetTexture(0, converted);
  d.SetRenderState(RS_ZENABLE, 0);
  d.SetRenderState(RS_ALPHATESTENABLE, 1);
  d.SetRenderState(RS_ALPHAREF, 8);
  d.SetRenderState(RS_ALPHAFUNC, CMP_GREATEREQUAL);
  d.SetTextureStageState(0, TSS_COLOROP, TOP_MODULATE);
  std::vector<ScreenVertex> v;
  for (int g = 0; g < 40; ++g) {
    const float px = static_cast<float>(5 + (g % 10) * 19) - 0.5f, py = static_cast<float>(20 + (g / 10) * 33) - 0.5f;
    const ScreenVertex a{px, py + 24, 0, 1, 0x96FFC080, 0, 1}, b{px, py, 0, 1, 0x96FFC080, 0, 0},
        c2{px + 16, py + 24, 0, 1, 0x96FFC080, 1, 1}, e{px + 16, py, 0, 1, 0x96FFC080, 1, 0};
    v.insert(v.end(), {a, b, c2, e, c2, b});
  }
  EXPECT_EQ(d.DrawPrimitive(PT_TRIANGLELIST, FVF_SCREEN, v.data(), static_cast<uint32_t>(v.size()), 0), S_OK);
  EXPECT_EQ(d.EndScene(), S_OK);

  for (int32_t y = 0; y < static_cast<int32_t>(rig.back->Height()); ++y)
    for (int32_t x = 0; x < static_cast<int32_t>(rig.back->Width()); ++x)
      out.color.push_back(gfxtest::ReadPixel(*rig.back, x, y));
  gfxtest::AppendDepth(*rig.z, out.depth);
  textures.clear();
  EXPECT_EQ(rig.Destroy(), std::make_pair(0u, 0u));
  EXPECT_EQ(system->Live().Total(), 0);
  return out;
}

TEST(RenderBands, ABusySceneInBandsIsTheSceneDrawnCallByCall) {
  for (Format_e format : {Format_e::X8R8G8B8, Format_e::R5G6B5}) {
    SCOPED_TRACE(format == Format_e::R5G6B5 ? "16-bit target" : "32-bit target");
    const Picture one = DrawScene(1, format);
    ASSERT_FALSE(one.color.empty());
    for (uint32_t threads : {2u, 3u, 8u}) {
      SCOPED_TRACE(threads);
      const Picture banded = DrawScene(threads, format);
      ASSERT_EQ(banded.color.size(), one.color.size());
      size_t differing = 0;
      for (size_t i = 0; i < one.color.size(); ++i) differing += banded.color[i] != one.color[i];
      EXPECT_EQ(differing, 0u) << "pixels differ";
      EXPECT_EQ(banded.depth, one.depth);
    }
  }
}

// Limits the calling thread to the first `count` CPUs it may run on, and gives the old set back.
class CpuLimit_t {
 public:
  explicit CpuLimit_t(int count) {
    CPU_ZERO(&m_old);
    if (sched_getaffinity(0, sizeof m_old, &m_old) != 0) return;
    cpu_set_t fewer;
    CPU_ZERO(&fewer);
    for (int c = 0, kept = 0; c < CPU_SETSIZE && kept < count; ++c)
      if (CPU_ISSET(c, &m_old)) {
        CPU_SET(c, &fewer);
        ++kept;
      }
    m_limited = CPU_COUNT(&fewer) == count && sched_setaffinity(0, sizeof fewer, &fewer) == 0;
  }
  ~CpuLimit_t() {
    if (m_limited) sched_setaffinity(0, sizeof m_old, &m_old);
  }
  CpuLimit_t(const CpuLimit_t&) = delete;
  CpuLimit_t& operator=(const CpuLimit_t&) = delete;
  bool Limited() const { return m_limited; }

 private:
  cpu_set_t m_old;
  bool m_limited = false;
};

TEST(RenderBands, ThreadCountFromTheEnvironment) {
  struct Case_t {
    const char* value;
    bool useDefault;
    uint32_t expected;
  } cases[] = {{"1", false, 1}, {"3", false, 3}, {"64", false, 64}, {"0", true, 0},  {"65", true, 0},
               {"-2", true, 0}, {"4x", true, 0}, {"", true, 0},      {nullptr, true, 0}};
  // The default follows the CPUs the game may run on (as under taskset), not the machine's count.
  for (const int cpus : {1, 2}) {
    CpuLimit_t limit(cpus);
    if (!limit.Limited()) continue;  // fewer CPUs than that to run on
    for (const Case_t& c : cases) {
      SCOPED_TRACE(std::string(c.value ? c.value : "(unset)") + " on " + std::to_string(cpus) + " CPUs");
      c.value ? setenv("VELMORA_RENDER_THREADS", c.value, 1) : unsetenv("VELMORA_RENDER_THREADS");
      EXPECT_EQ(RenderThreadCount(), c.useDefault ? static_cast<uint32_t>(cpus) : c.expected);
    }
  }
  unsetenv("VELMORA_RENDER_THREADS");
}

}  // namespace
