// The software rasterizer's sprite span alone, per pixel shaded ("time/px", in seconds): a 256 x 256 pixel quad
// of a soft 64 x 64 sprite drawn straight through the rasterizer (no device, one thread) onto an
// 800 x 600 X8R8G8B8 target with a depth buffer, blended SRCALPHA / INVSRCALPHA, bilinear, as the
// game draws sprites ("spot 0"), or the spotlight's MODULATE4X-over-MODULATE stage with a shaded
// diffuse colour ("spot 1"). "simd": 0 the general span, 1 the sprite span's SSE2 build, 2 its AVX2
// build (SSE2 where the processor lacks AVX2).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "platform/gfx/DrawState.h"
#include "platform/gfx/Display.h"
#include "platform/gfx/SoftwareRasterizer.h"
#include "platform/gfx/SoftwareSpriteSpan.h"
#include "platform/gfx/Surface.h"
#include "platform/gfx/System.h"

using namespace gfx;

namespace {

class OneTexture : public soft::ITextureSource {
 public:
  explicit OneTexture(Surface_t& t) {
    view.texels = reinterpret_cast<const uint32_t*>(t.Pixels());
    view.pitch = t.Pitch() / 4;
    view.width = static_cast<int32_t>(t.Width());
    view.height = static_cast<int32_t>(t.Height());
  }
  soft::TextureView_t View(Surface_t&) override { return view; }
  soft::TextureView_t view;
};

Ref<Surface_t> Plain(Display_t& d, uint32_t w, uint32_t h, Format_e f, uint32_t caps) {
  SurfaceDesc_t desc;
  desc.flags = SD_CAPS | SD_WIDTH | SD_HEIGHT | SD_PIXELFORMAT;
  desc.width = w;
  desc.height = h;
  desc.caps.caps = caps;
  desc.pixelFormat = MakeFormat(f);
  Ref<Surface_t> s;
  d.CreateSurface(desc, s.Out());
  return s;
}

void BM_SpriteSpan(benchmark::State& state) {
  const auto simd = static_cast<soft::SpanSimd_e>(state.range(0));
  const bool spot = state.range(1) != 0;
  const soft::SpanSimd_e before = soft::SpanSimd();
  soft::SetSpanSimd(simd);
  auto system = System_t::Create();
  Ref<Display_t> display;
  CreateDisplay(*system, nullptr, display.Out());
  Ref<Surface_t> target = Plain(*display, 800, 600, Format_e::X8R8G8B8, CAPS_OFFSCREENPLAIN | CAPS_3DDEVICE);
  Ref<Surface_t> z = Plain(*display, 800, 600, Format_e::Z24, CAPS_ZBUFFER | CAPS_SYSTEMMEMORY);
  Ref<Surface_t> sprite = Plain(*display, 64, 64, Format_e::A8R8G8B8, CAPS_TEXTURE | CAPS_SYSTEMMEMORY);
  if (!target || !z || !sprite) return state.SkipWithError("no surfaces");
  auto* texels = reinterpret_cast<uint32_t*>(sprite->Pixels());
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) {
      const float r = std::hypot((x + 0.5f) / 32 - 1, (y + 0.5f) / 32 - 1);
      texels[y * sprite->Pitch() / 4 + x] = (r >= 1 ? 0u : static_cast<uint32_t>((1 - r) * 255)) << 24 | 0x00FFC040u;
    }
  OneTexture textures(*sprite);
  // Everything behind the quad, which writes no depth: every frame shades the same pixels.
  for (uint32_t y = 0; y < 600; ++y) {
    auto* row = reinterpret_cast<uint32_t*>(z->Pixels() + static_cast<size_t>(y) * z->Pitch());
    std::fill(row, row + 800, soft::QuantizeDepth(1.0f));
  }

  DrawState_t s;
  SetDefaultStates(s, true);
  s.renderTarget = target.Get();
  s.zBuffer = z.Get();
  s.viewport = {0, 0, 800, 600, 0.0f, 1.0f};
  s.texture[0] = sprite.Get();
  s.render[RS_CULLMODE] = CULL_NONE;
  s.render[RS_ZWRITEENABLE] = 0;
  s.render[RS_ALPHABLENDENABLE] = 1;
  s.render[RS_SRCBLEND] = BLEND_SRCALPHA;
  s.render[RS_DESTBLEND] = BLEND_INVSRCALPHA;
  s.stage[0][TSS_MAGFILTER] = s.stage[0][TSS_MINFILTER] = TFILTER_LINEAR;
  s.stage[0][TSS_COLOROP] = spot ? TOP_MODULATE4X : TOP_SELECTARG1;
  s.stage[0][TSS_COLORARG2] = TA_DIFFUSE;
  s.stage[0][TSS_ALPHAOP] = TOP_MODULATE;
  s.stage[0][TSS_ALPHAARG2] = TA_DIFFUSE;
  struct Vertex {
    float x, y, z, rhw;
    uint32_t color;
    float u, v;
  };
  const uint32_t edge = spot ? 0x00404040u : 0xFFFFFFFFu;
  const Vertex quad[4] = {{100, 100, 0.5f, 1, edge, 0, 0},
                          {356, 100, 0.5f, 1, 0xFFFFFFFFu, 1, 0},
                          {100, 356, 0.5f, 1, 0xFFFFFFFFu, 0, 1},
                          {356, 356, 0.5f, 1, edge, 1, 1}};
  for (auto _ : state)
    soft::DrawPrimitives(s, PT_TRIANGLESTRIP, FVF_SCREEN, quad, 4, textures);
  state.counters["time/px"] = benchmark::Counter(static_cast<double>(state.iterations()) * 256 * 256,
                                               benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  soft::SetSpanSimd(before);
}
BENCHMARK(BM_SpriteSpan)->ArgNames({"simd", "spot"})->ArgsProduct({{0, 1, 2}, {0, 1}})->Unit(benchmark::kMicrosecond);

}  // namespace
