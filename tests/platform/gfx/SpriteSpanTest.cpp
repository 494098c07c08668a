// The sprite span (several pixels a step, SSE2 and AVX2 builds) gives every pixel and depth the
// general span gives, bit for bit, spare byte of 32-bit pixels included: random scenes of quads with
// random textures, filters, addressing, coordinates beyond the texture, flat and shaded diffuse
// colours (constants whose modulation is exact in bytes and ones that are not), the five one-stage
// combiners, alpha tests, depth tests and blending, on 32- and 16-bit targets.
#include <gtest/gtest.h>

#include <cstring>
#include <random>

#include "GfxTestSupport.h"
#include "platform/gfx/SoftwareDriver.h"
#include "platform/gfx/SoftwareSpriteSpan.h"

using namespace gfx;
using gfx::soft::SpanSimd_e;

namespace {

using gfxtest::ScreenVertex;

struct Picture {
  std::vector<uint8_t> color;
  std::vector<uint32_t> depth;
};

// Scene `seed` drawn with the given span path on one render thread.
Picture DrawRandomScene(uint32_t seed, Format_e backFormat, SpanSimd_e simd) {
  soft::SetSpanSimd(simd);
  std::mt19937 rng(seed);
  auto pick = [&](uint32_t n) { return static_cast<uint32_t>(rng() % n); };
  auto real = [&](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); };

  auto system = System_t::Create(false);
  system->AddDevice(MakeSoftwareDriverFactory(1));
  gfxtest::TestWindow window(97, 61);
  gfxtest::Rig rig;
  rig.backFormat = backFormat;
  Picture out;
  EXPECT_EQ(rig.Create(*system, window, GUID_SoftwareDevice), S_OK);
  if (!rig.device) return out;
  Device_t& d = *rig.device;
  std::vector<Ref<Surface_t>> textures;
  for (int t = 0; t < 3; ++t) {
    const uint32_t w = 1u << pick(6), h = 1u << pick(6);  // 1 to 32 texels
    std::vector<uint32_t> texels(static_cast<size_t>(w) * h);
    for (uint32_t& texel : texels) {
      texel = rng();
      // Plenty of fully clear and fully opaque texels, as sprites have.
      const uint32_t kind = pick(4);
      if (kind == 0) texel &= 0x00FFFFFFu;
      if (kind == 1) texel |= 0xFF000000u;
    }
    textures.push_back(Ref<Surface_t>::Adopt(gfxtest::MakeTexture(*rig.display, w, h, texels)));
  }

  EXPECT_EQ(d.Clear(0, nullptr, CLEAR_TARGET | CLEAR_ZBUFFER, rng(), real(0.3f, 1.0f), 0), S_OK);
  EXPECT_EQ(d.BeginScene(), S_OK);
  d.SetRenderState(RS_CULLMODE, CULL_NONE);
  d.SetRenderState(RS_SRCBLEND, BLEND_SRCALPHA);
  d.SetRenderState(RS_DESTBLEND, BLEND_INVSRCALPHA);
  d.SetTextureStageState(0, TSS_COLORARG1, TA_TEXTURE);
  d.SetTextureStageState(0, TSS_COLORARG2, TA_DIFFUSE);
  d.SetTextureStageState(0, TSS_ALPHAARG1, TA_TEXTURE);
  d.SetTextureStageState(0, TSS_ALPHAARG2, TA_DIFFUSE);
  const uint32_t combos[5][2] = {{TOP_SELECTARG1, TOP_SELECTARG1},
                                 {TOP_SELECTARG1, TOP_MODULATE},
                                 {TOP_MODULATE, TOP_MODULATE},
                                 {TOP_MODULATE, TOP_SELECTARG1},
                                 {TOP_MODULATE4X, TOP_MODULATE}};
  const uint32_t addressing[3] = {TADDRESS_WRAP, TADDRESS_MIRROR, TADDRESS_CLAMP};
  const uint32_t exact[4] = {0xFFFFFFFFu, 0x80FFFFFFu, 0xFF808080u, 0x00000000u};
  for (int q = 0; q < 40; ++q) {
    d.SetTexture(0, textures[pick(3)].Get());
    const uint32_t* combo = combos[pick(5)];
    d.SetTextureStageState(0, TSS_COLOROP, combo[0]);
    d.SetTextureStageState(0, TSS_ALPHAOP, combo[1]);
    const uint32_t filter = pick(2) ? TFILTER_LINEAR : TFILTER_POINT;
    d.SetTextureStageState(0, TSS_MAGFILTER, filter);
    d.SetTextureStageState(0, TSS_MINFILTER, pick(2) ? TFILTER_LINEAR : TFILTER_POINT);
    d.SetTextureStageState(0, TSS_ADDRESSU, addressing[pick(3)]);
    d.SetTextureStageState(0, TSS_ADDRESSV, addressing[pick(3)]);
    d.SetRenderState(RS_ALPHABLENDENABLE, pick(4) != 0);
    d.SetRenderState(RS_ZENABLE, pick(3) != 0);
    d.SetRenderState(RS_ZWRITEENABLE, pick(3) != 0);
    d.SetRenderState(RS_ZFUNC, pick(5) ? CMP_LESSEQUAL : CMP_LESS);
    d.SetRenderState(RS_ALPHATESTENABLE, pick(3) == 0);
    d.SetRenderState(RS_ALPHAFUNC, CMP_NEVER + pick(8));
    d.SetRenderState(RS_ALPHAREF, pick(256));

    // A quad of screen vertices, maybe turned, with one colour or four, one depth or a slope.
    const float cx = real(-10, 107), cy = real(-10, 71), hw = real(1, 40), hh = real(1, 40), turn = pick(2) ? real(0, 3) : 0;
    const float u0 = real(-2, 2), v0 = real(-2, 2), su = real(-3, 3), sv = real(-3, 3);
    const bool flat = pick(2) == 0;
    const uint32_t base = pick(2) ? exact[pick(4)] : static_cast<uint32_t>(rng());
    const float z0 = real(0, 1), dz = pick(2) ? 0.0f : real(-0.5f, 0.5f);
    const float corner[4][2] = {{-1, -1}, {-1, 1}, {1, -1}, {1, 1}};
    std::vector<ScreenVertex> v(4);
    for (int i = 0; i < 4; ++i) {
      const float px = corner[i][0] * hw, py = corner[i][1] * hh;
      v[i] = {cx + px * std::cos(turn) - py * std::sin(turn), cy + px * std::sin(turn) + py * std::cos(turn),
              std::min(1.0f, std::max(0.0f, z0 + dz * corner[i][0])), 1.0f, flat ? base : static_cast<uint32_t>(rng()),
              u0 + su * (corner[i][0] + 1) / 2, v0 + sv * (corner[i][1] + 1) / 2};
    }
    EXPECT_EQ(d.DrawPrimitive(PT_TRIANGLESTRIP, FVF_SCREEN, v.data(), 4, 0), S_OK);
  }
  EXPECT_EQ(d.EndScene(), S_OK);

  SurfaceDesc_t l;
  EXPECT_EQ(rig.back->Lock(nullptr, &l, 0), S_OK);
  const size_t rowBytes = static_cast<size_t>(rig.back->Width()) * (backFormat == Format_e::R5G6B5 ? 2 : 4);
  for (uint32_t y = 0; y < rig.back->Height(); ++y) {
    const auto* row = static_cast<const uint8_t*>(l.surface) + static_cast<size_t>(y) * l.pitch;
    out.color.insert(out.color.end(), row, row + rowBytes);
  }
  rig.back->Unlock(nullptr);
  gfxtest::AppendDepth(*rig.z, out.depth);
  textures.clear();
  EXPECT_EQ(rig.Destroy(), std::make_pair(0u, 0u));
  return out;
}

TEST(SpriteSpan, EveryBuildGivesTheGeneralSpansBits) {
  const SpanSimd_e before = soft::SpanSimd();
  for (Format_e format : {Format_e::X8R8G8B8, Format_e::R5G6B5}) {
    for (uint32_t seed = 1; seed <= 12; ++seed) {
      SCOPED_TRACE(testing::Message() << (format == Format_e::R5G6B5 ? "16-bit" : "32-bit") << " scene " << seed);
      const Picture general = DrawRandomScene(seed, format, SpanSimd_e::Off);
      ASSERT_FALSE(general.color.empty());
      for (SpanSimd_e simd : {SpanSimd_e::Sse2, SpanSimd_e::Avx2}) {
        SCOPED_TRACE(simd == SpanSimd_e::Sse2 ? "SSE2" : "AVX2 (SSE2 where the processor lacks it)");
        const Picture fast = DrawRandomScene(seed, format, simd);
        size_t differing = 0;
        for (size_t i = 0; i < general.color.size() && i < fast.color.size(); ++i)
          differing += general.color[i] != fast.color[i];
        EXPECT_EQ(fast.color.size(), general.color.size());
        EXPECT_EQ(differing, 0u) << "target bytes differ";
        EXPECT_EQ(fast.depth, general.depth);
      }
    }
  }
  soft::SetSpanSimd(before);
}

TEST(SpriteSpan, TheEnvironmentChoosesThePath) {
  // Read once at start: the test program runs with whatever the environment says; SetSpanSimd
  // never grants AVX2 the processor lacks.
  const SpanSimd_e before = soft::SpanSimd();
  soft::SetSpanSimd(SpanSimd_e::Avx2);
  const SpanSimd_e granted = soft::SpanSimd();
  EXPECT_TRUE(granted == SpanSimd_e::Avx2 || granted == SpanSimd_e::Sse2);
  const char* env = std::getenv("VELMORA_SPAN_SIMD");
  if (env && std::strcmp(env, "off") == 0) {
    EXPECT_EQ(before, SpanSimd_e::Off);
  } else if (!env) {
    // By default AVX2 where the processor has it, else the general span.
    EXPECT_EQ(before, granted == SpanSimd_e::Avx2 ? SpanSimd_e::Avx2 : SpanSimd_e::Off);
  }
  soft::SetSpanSimd(before);
}

}  // namespace
