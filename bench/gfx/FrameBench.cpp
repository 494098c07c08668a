// One 800x600 frame on the software rasterizer or the OpenGL driver: clear, a full-screen background
// quad, then N alpha-blended textured quads (and, for the busy frame, 200 text glyphs), the way the
// game draws. The GL driver needs an X display (under Xvfb, Mesa's llvmpipe: the figures then measure
// the processor, not a GPU, and the bench asks for that CPU renderer, which the program holds back by
// default); each GL frame is waited for. Times are wall time per frame ("Time") and the whole
// process's CPU time per frame ("CPU": every render thread and the GL driver's threads included).
// The software rasterizer draws on the number of threads its "threads" argument names (1, 2, 4, 8),
// whatever VELMORA_RENDER_THREADS says (the GL rows keep 1: no software device draws there).
#include <SDL2/SDL.h>
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/gfx/Clipper.h"
#include "platform/gfx/Device.h"
#include "platform/gfx/Display.h"
#include "platform/gfx/Engine3D.h"
#include "platform/gfx/GlContext.h"
#include "platform/gfx/GlDriver.h"
#include "platform/gfx/GlOffer.h"
#include "platform/gfx/SoftwareDriver.h"
#include "platform/gfx/Surface.h"
#include "platform/gfx/System.h"

using namespace gfx;

namespace {

struct ElementVertex {
  float x, y, z;
  uint32_t diffuse;
  float tu0, tv0, tu1, tv1, tu2, tv2;
};
struct ScreenVertex {
  float x, y, z, rhw;
  uint32_t color;
  float u, v;
};

class NullWindow : public IPresentTarget {
 public:
  Size_t ClientSize() const override { return {800, 600}; }
  bool HasFocus() const override { return true; }
  Result_t Present(const Frame_t&, PresentMode_e) override { return S_OK; }
};

// Pictures made here: a busy background and a soft round sprite.
Ref<Surface_t> MakeTexture(Display_t& d, uint32_t w, uint32_t h, bool sprite) {
  SurfaceDesc_t desc;
  desc.flags = SD_CAPS | SD_WIDTH | SD_HEIGHT | SD_PIXELFORMAT;
  desc.width = w;
  desc.height = h;
  desc.caps.caps = CAPS_TEXTURE | CAPS_SYSTEMMEMORY;
  desc.pixelFormat = MakeFormat(Format_e::A8R8G8B8);
  Ref<Surface_t> t;
  d.CreateSurface(desc, t.Out());
  SurfaceDesc_t l;
  t->Lock(nullptr, &l, 0);
  for (uint32_t y = 0; y < h; ++y) {
    auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(l.surface) + static_cast<size_t>(y) * l.pitch);
    for (uint32_t x = 0; x < w; ++x) {
      if (sprite) {
        const float dx = (static_cast<float>(x) + 0.5f) / static_cast<float>(w) * 2 - 1;
        const float dy = (static_cast<float>(y) + 0.5f) / static_cast<float>(h) * 2 - 1;
        const float r = std::sqrt(dx * dx + dy * dy);
        const uint32_t a = r >= 1 ? 0 : static_cast<uint32_t>((1 - r) * 255);
        row[x] = a << 24 | 0x00FFC040u;
      } else {
        row[x] = 0xFF000000u | ((x * 7) & 0xFF) << 16 | ((y * 3) & 0xFF) << 8 | ((x ^ y) & 0xFF);
      }
    }
  }
  t->Unlock(nullptr);
  return t;
}

// The GL device's window, made once for the whole run (null without a display or GL).
SDL_Window* GlWindow() {
  static SDL_Window* window = [] {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return static_cast<SDL_Window*>(nullptr);
    return SDL_CreateWindow("Velmora frame bench", 0, 0, 800, 600, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
  }();
  return window;
}

struct Frame {
  std::shared_ptr<System_t> system = System_t::Create(false);
  std::shared_ptr<GlDriverFactory_t> gl;
  NullWindow window;
  Ref<Display_t> display;
  Ref<Engine3D_t> engine;
  Ref<Surface_t> back, z, background, sprite, glyphs;
  Ref<Device_t> device;

  // driver 0: the software rasterizer on that many threads, 1: OpenGL, 2: OpenGL with every
  // triangle set up by the geometry stage (as before triangles that need no clipping were set up
  // per corner).
  Frame(Format_e backFormat, int64_t driver, int64_t threads) {
    system->AddDevice(MakeSoftwareDriverFactory(static_cast<uint32_t>(std::max<int64_t>(threads, 1))));
    if (driver >= 1) {
      setenv("VELMORA_SOFTWARE_GL", "1", 1);
      if (!(gl = OfferGlDevice(*system, GlWindow()).factory)) return;
      gl->Context()->SetPerVertexSetUp(driver == 1);
    }
    CreateDisplay(*system, nullptr, display.Out());
    display->SetCooperativeLevel(&window, SCL_NORMAL);
    SurfaceDesc_t b;
    b.flags = SD_CAPS | SD_WIDTH | SD_HEIGHT | SD_PIXELFORMAT;
    b.width = 800;
    b.height = 600;
    b.caps.caps = CAPS_OFFSCREENPLAIN | CAPS_3DDEVICE;
    b.pixelFormat = MakeFormat(backFormat);
    display->CreateSurface(b, back.Out());
    SurfaceDesc_t zd = b;
    zd.caps.caps = CAPS_ZBUFFER | CAPS_SYSTEMMEMORY;
    zd.pixelFormat = MakeFormat(backFormat == Format_e::R5G6B5 ? Format_e::Z16 : Format_e::Z24);
    display->CreateSurface(zd, z.Out());
    back->AddAttachedSurface(z.Get());
    display->QueryEngine3D(engine.Out());
    engine->CreateDevice(gl ? GUID_HalDevice : GUID_SoftwareDevice, back.Get(), device.Out());
    background = MakeTexture(*display, 512, 512, false);
    sprite = MakeTexture(*display, 64, 64, true);
    glyphs = MakeTexture(*display, 256, 128, true);

    Matrix_t view, proj;
    view._43 = 373.205078125f;
    const float c = std::cos(0.5235988f / 2) / std::sin(0.5235988f / 2);
    const float q = 1000.0f / 999.0f;
    proj._11 = 0.75f * c;
    proj._22 = c;
    proj._33 = q;
    proj._34 = 1;
    proj._43 = -q;
    proj._44 = 0;
    device->SetTransform(TRANSFORM_VIEW, view);
    device->SetTransform(TRANSFORM_PROJECTION, proj);
    device->SetRenderState(RS_LIGHTING, 0);
  }

  static std::vector<ElementVertex> Quad(float l, float b, float r, float t, float z) {
    return {{l, b, z, 0xFFFFFFFF, 0, 1, 1, 1, 1, 1},
            {l, t, z, 0xFFFFFFFF, 0, 0, 1, 0, 1, 0},
            {r, b, z, 0xFFFFFFFF, 1, 1, 0, 1, 0, 1},
            {r, t, z, 0xFFFFFFFF, 1, 0, 0, 0, 0, 0}};
  }

  void Draw(int quads, int glyphCount, uint32_t filter) {
    Device_t& d = *device;
    d.Clear(0, nullptr, CLEAR_TARGET | CLEAR_ZBUFFER, 0, 1.0f, 0);
    d.BeginScene();
    d.SetRenderState(RS_ALPHABLENDENABLE, 1);
    d.SetRenderState(RS_SRCBLEND, BLEND_SRCALPHA);
    d.SetRenderState(RS_DESTBLEND, BLEND_INVSRCALPHA);
    d.SetTextureStageState(0, TSS_MAGFILTER, filter);
    d.SetTextureStageState(0, TSS_MINFILTER, filter);
    d.SetTextureStageState(0, TSS_COLOROP, TOP_SELECTARG1);
    d.SetTextureStageState(0, TSS_COLORARG1, TA_TEXTURE);
    d.SetTextureStageState(0, TSS_ALPHAOP, TOP_SELECTARG1);
    d.SetTextureStageState(0, TSS_ALPHAARG1, TA_TEXTURE);
    d.SetTexture(0, background.Get());
    auto bg = Quad(-133.33334f, -100, 133.33334f, 100, 0);
    d.DrawPrimitive(PT_TRIANGLESTRIP, FVF_ELEMENT, bg.data(), 4, 0);
    d.SetTexture(0, sprite.Get());
    d.SetTextureStageState(0, TSS_ALPHAOP, TOP_MODULATE);
    d.SetTextureStageState(0, TSS_ALPHAARG2, TA_DIFFUSE);
    uint32_t seed = 12345;
    auto next = [&seed] {
      seed = seed * 1103515245u + 12345u;
      return static_cast<float>((seed >> 16) & 0x7FFF) / 32768.0f;
    };
    for (int i = 0; i < quads; ++i) {
      // 30 x 30 world units: a 90-pixel square, anywhere on the screen.
      const float x = next() * 236 - 118, y = next() * 170 - 85;
      auto q = Quad(x - 15, y - 15, x + 15, y + 15, 0);
      d.DrawPrimitive(PT_TRIANGLESTRIP, FVF_ELEMENT, q.data(), 4, 0);
    }
    if (glyphCount > 0) {
      // Text as the font draws it: 16 x 24 pixel glyphs in batches, alpha test and blending, no Z.
      d.SetTexture(0, glyphs.Get());
      d.SetRenderState(RS_ZENABLE, 0);
      d.SetRenderState(RS_ALPHATESTENABLE, 1);
      d.SetRenderState(RS_ALPHAREF, 8);
      d.SetRenderState(RS_ALPHAFUNC, CMP_GREATEREQUAL);
      d.SetTextureStageState(0, TSS_COLOROP, TOP_MODULATE);
      d.SetTextureStageState(0, TSS_COLORARG2, TA_DIFFUSE);
      std::vector<ScreenVertex> v;
      for (int g = 0; g < glyphCount; ++g) {
        const float px = static_cast<float>(40 + (g % 40) * 18) - 0.5f, py = static_cast<float>(100 + (g / 40) * 30) - 0.5f;
        const float u = static_cast<float>(g % 16) / 16, vv = static_cast<float>((g / 16) % 4) / 4;
        const ScreenVertex a{px, py + 24, 0, 1, 0xFFFFFF96, u, vv + 0.25f}, b{px, py, 0, 1, 0xFFFFFF96, u, vv},
            c2{px + 16, py + 24, 0, 1, 0xFFFFFF96, u + 0.0625f, vv + 0.25f}, e{px + 16, py, 0, 1, 0xFFFFFF96, u + 0.0625f, vv};
        v.insert(v.end(), {a, b, c2, e, c2, b});
      }
      d.DrawPrimitive(PT_TRIANGLELIST, FVF_SCREEN, v.data(), static_cast<uint32_t>(v.size()), 0);
      d.SetRenderState(RS_ZENABLE, 1);
      d.SetRenderState(RS_ALPHATESTENABLE, 0);
    }
    d.EndScene();
    if (gl) glFinish();
  }
  ~Frame() {
    device.Reset();
    if (gl) WithdrawGlDevice(*system, *gl);
  }
};

void BM_BackgroundAndQuads(benchmark::State& state) {
  Frame f(state.range(2) == 16 ? Format_e::R5G6B5 : Format_e::X8R8G8B8, state.range(3), state.range(4));
  if (!f.device) return state.SkipWithError("no OpenGL");
  const uint32_t filter = state.range(1) ? TFILTER_LINEAR : TFILTER_POINT;
  f.Draw(static_cast<int>(state.range(0)), 0, filter);  // shaders, caches and threads made outside the timing
  for (auto _ : state) f.Draw(static_cast<int>(state.range(0)), 0, filter);
  state.counters["frames/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_BackgroundAndQuads)
    ->ArgNames({"quads", "linear", "bits", "gl", "threads"})
    ->ArgsProduct({{0, 50, 200}, {0, 1}, {32}, {0}, {1, 8}})
    ->ArgsProduct({{0, 50, 200}, {0, 1}, {32}, {1}, {1}})
    ->Args({200, 1, 16, 0, 1})
    ->Args({200, 1, 16, 0, 8})
    ->Args({200, 1, 16, 1, 1})
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();

// A busy game frame: background, 200 blended bilinear quads and 200 glyphs; on the software
// rasterizer with 1, 2, 4 and 8 render threads, and on OpenGL (gl 2: every triangle through the
// geometry stage).
void BM_BusyGameFrame(benchmark::State& state) {
  Frame f(state.range(0) == 16 ? Format_e::R5G6B5 : Format_e::X8R8G8B8, state.range(1), state.range(2));
  if (!f.device) return state.SkipWithError("no OpenGL");
  f.Draw(200, 200, TFILTER_LINEAR);
  for (auto _ : state) f.Draw(200, 200, TFILTER_LINEAR);
  state.counters["frames/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_BusyGameFrame)
    ->ArgNames({"bits", "gl", "threads"})
    ->ArgsProduct({{32, 16}, {0}, {1, 2, 4, 8}})
    ->Args({32, 1, 1})
    ->Args({16, 1, 1})
    ->Args({32, 2, 1})
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();

}  // namespace

namespace {

// Presenting an 800x600 back buffer in a window: a 16-bit one is widened to 32 bits on the way.
void BM_PresentFrame(benchmark::State& state) {
  auto system = System_t::Create();
  NullWindow window;
  Ref<Display_t> display;
  CreateDisplay(*system, nullptr, display.Out());
  display->SetCooperativeLevel(&window, SCL_NORMAL);
  SurfaceDesc_t p;
  p.flags = SD_CAPS;
  p.caps.caps = CAPS_PRIMARYSURFACE;
  Ref<Surface_t> primary, back;
  display->CreateSurface(p, primary.Out());
  SurfaceDesc_t b;
  b.flags = SD_CAPS | SD_WIDTH | SD_HEIGHT | SD_PIXELFORMAT;
  b.width = 800;
  b.height = 600;
  b.caps.caps = CAPS_OFFSCREENPLAIN;
  b.pixelFormat = MakeFormat(state.range(0) == 16 ? Format_e::R5G6B5 : Format_e::X8R8G8B8);
  display->CreateSurface(b, back.Out());
  SurfaceDesc_t l;
  back->Lock(nullptr, &l, 0);
  for (uint32_t y = 0; y < 600; ++y)
    for (int32_t x = 0; x < l.pitch; ++x) static_cast<uint8_t*>(l.surface)[y * l.pitch + x] = static_cast<uint8_t>(x * 7 + y);
  back->Unlock(nullptr);
  for (auto _ : state) primary->Blt(nullptr, back.Get(), nullptr, BLT_WAIT, nullptr);
}
BENCHMARK(BM_PresentFrame)->ArgNames({"bits"})->Arg(16)->Arg(32)->Unit(benchmark::kMicrosecond);

}  // namespace
