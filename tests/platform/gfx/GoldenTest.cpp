// Golden images of the software rasterizer: small scenes drawn the way the game draws, compared
// pixel for pixel with tests/platform/gfx/golden/*.ppm (regenerate with --update after checking
// the new pictures by eye).
#include <gtest/gtest.h>

#include <cmath>

#include "GfxTestSupport.h"

using namespace gfx;
using gfxtest::ElementVertex;
using gfxtest::Rig;
using gfxtest::ScreenVertex;
using gfxtest::SetGameCamera;
using gfxtest::TestWindow;

namespace {

// A quad in the game's standard order (lower left, upper left, lower right, upper right).
std::vector<ElementVertex> Quad(float l, float b, float r, float t, float z, uint32_t color, float u0 = 0, float v0 = 0,
                                float u1 = 1, float v1 = 1) {
  return {{l, b, z, color, u0, v1, 1, 1, 1, 1},
          {l, t, z, color, u0, v0, 1, 0, 1, 0},
          {r, b, z, color, u1, v1, 0, 1, 0, 1},
          {r, t, z, color, u1, v0, 0, 0, 0, 0}};
}

void DrawStrip(Device_t& d, const std::vector<ElementVertex>& v) {
  ASSERT_EQ(d.DrawPrimitive(PT_TRIANGLESTRIP, FVF_ELEMENT, v.data(), static_cast<uint32_t>(v.size()), 0), S_OK);
}

// Stage 0 as the element drawing sets it: colour SELECTARG1/op over TEXTURE and DIFFUSE.
void SetStage0(Device_t& d, uint32_t colorOp, uint32_t alphaOp) {
  d.SetTextureStageState(0, TSS_COLORARG1, TA_TEXTURE);
  d.SetTextureStageState(0, TSS_COLOROP, colorOp);
  d.SetTextureStageState(0, TSS_COLORARG2, TA_DIFFUSE);
  d.SetTextureStageState(0, TSS_ALPHAARG1, TA_TEXTURE);
  d.SetTextureStageState(0, TSS_ALPHAOP, alphaOp);
  d.SetTextureStageState(0, TSS_ALPHAARG2, TA_DIFFUSE);
}

void SetBlending(Device_t& d) {
  d.SetRenderState(RS_ALPHABLENDENABLE, 1);
  d.SetRenderState(RS_SRCBLEND, BLEND_SRCALPHA);
  d.SetRenderState(RS_DESTBLEND, BLEND_INVSRCALPHA);
}

// Pictures made here: a checker with a colour ramp, and a round spot with soft alpha.
std::vector<uint32_t> Checker(uint32_t w, uint32_t h) {
  std::vector<uint32_t> px(static_cast<size_t>(w) * h);
  for (uint32_t y = 0; y < h; ++y)
    for (uint32_t x = 0; x < w; ++x) {
      const bool dark = ((x / 4) + (y / 4)) % 2;
      const uint32_t r = x * 255 / (w - 1), g = y * 255 / (h - 1), b = dark ? 40 : 220;
      px[y * w + x] = 0xFF000000u | r << 16 | g << 8 | b;
    }
  return px;
}

std::vector<uint32_t> Spot(uint32_t n, uint32_t rgb) {
  std::vector<uint32_t> px(static_cast<size_t>(n) * n);
  const float c = (static_cast<float>(n) - 1) / 2;
  for (uint32_t y = 0; y < n; ++y)
    for (uint32_t x = 0; x < n; ++x) {
      const float d = std::hypot(static_cast<float>(x) - c, static_cast<float>(y) - c) / c;
      const uint32_t a = d >= 1 ? 0 : static_cast<uint32_t>((1 - d) * 255);
      px[y * n + x] = a << 24 | rgb;
    }
  return px;
}

class Golden : public ::testing::Test {
 protected:
  void Make(Format_e backFormat = Format_e::Unknown) {
    window = TestWindow(64, 48);
    rig.backFormat = backFormat;
    if (const auto& factory = gfxtest::GoldenDevice().factory) system->AddDevice(factory);
    ASSERT_EQ(rig.Create(*system, window, gfxtest::GoldenDevice().guid), S_OK);
    dev = rig.device;
    SetGameCamera(*dev);
    ASSERT_EQ(dev->Clear(0, nullptr, CLEAR_TARGET | CLEAR_ZBUFFER, 0xFF000000, 1.0f, 0), S_OK);
    ASSERT_EQ(dev->BeginScene(), S_OK);
  }
  Surface_t* Texture(uint32_t w, uint32_t h, const std::vector<uint32_t>& px, Format_e f = Format_e::A8R8G8B8) {
    textures.push_back(Ref<Surface_t>::Adopt(gfxtest::MakeTexture(*rig.display, w, h, px, f)));
    return textures.back().Get();
  }
  void Finish(const std::string& name) {
    ASSERT_EQ(dev->EndScene(), S_OK);
    gfxtest::ExpectGolden(*rig.back, name);
  }
  void TearDown() override {
    textures.clear();
    EXPECT_EQ(rig.Destroy(), std::make_pair(0u, 0u));
    EXPECT_EQ(system->Live().Total(), 0);
  }

  std::shared_ptr<System_t> system = System_t::Create();
  TestWindow window;
  Rig rig;
  Device_t* dev = nullptr;
  std::vector<Ref<Surface_t>> textures;
};

}  // namespace

TEST_F(Golden, TexturedQuad) {
  Make();
  dev->SetTexture(0, Texture(16, 16, Checker(16, 16)));
  SetStage0(*dev, TOP_SELECTARG1, TOP_SELECTARG1);
  DrawStrip(*dev, Quad(-100, -80, 60, 70, 0, 0xFFFFFFFF));
  Finish("textured_quad");
}

TEST_F(Golden, AlphaBlending) {
  Make();
  dev->SetTexture(0, Texture(16, 16, Checker(16, 16)));
  SetStage0(*dev, TOP_SELECTARG1, TOP_SELECTARG1);
  DrawStrip(*dev, Quad(-133.34f, -100, 133.34f, 100, 0, 0xFFFFFFFF));
  SetBlending(*dev);
  SetStage0(*dev, TOP_MODULATE, TOP_MODULATE);
  dev->SetTexture(0, Texture(16, 16, Spot(16, 0xFFC040)));
  DrawStrip(*dev, Quad(-110, -60, 10, 60, 0, 0xFFFFFFFF));
  DrawStrip(*dev, Quad(-40, -90, 120, 70, 0, 0x8040FFFF));  // diffuse alpha halves it, tinted
  Finish("alpha_blending");
}

TEST_F(Golden, SpotlightStrip) {
  Make();
  // The lid picture under the spotlight, then the seven-vertex spotlight strip: MODULATE4X colour,
  // MODULATE alpha, a white opaque centre fading to 0x00404040 edges, texture coordinates running
  // below zero (wrapped).
  Surface_t* lid = Texture(16, 16, Checker(16, 16));
  dev->SetTexture(0, lid);
  SetStage0(*dev, TOP_SELECTARG1, TOP_SELECTARG1);
  DrawStrip(*dev, Quad(-133.34f, -100, 133.34f, 100, 0, 0xFF404040));
  SetBlending(*dev);
  SetStage0(*dev, TOP_MODULATE4X, TOP_MODULATE);
  const float cx = -40, cy = 30, hw = 60, hh = 50;
  const float cu = 0.1f, cv = -0.3f, hu = 0.4f, hv = 0.45f;
  const uint32_t edge = 0x00404040, centre = 0xFFFFFFFF;
  std::vector<ElementVertex> v = {
      {cx - hw, cy - hh, -0.1f, edge, cu - hu, cv + hv, 1, 1, 1, 1},
      {cx - hw, cy + hh, -0.1f, edge, cu - hu, cv - hv, 1, 0, 1, 0},
      {cx, cy, -0.1f, centre, cu, cv, 1, 0, 1, 0},
      {cx + hw, cy + hh, -0.1f, edge, cu + hu, cv - hv, 0, 0, 0, 0},
      {cx, cy, -0.1f, centre, cu, cv, 1, 0, 1, 0},
      {cx + hw, cy - hh, -0.1f, edge, cu + hu, cv + hv, 0, 1, 0, 1},
      {cx - hw, cy - hh, -0.1f, edge, cu - hu, cv + hv, 1, 1, 1, 1},
  };
  DrawStrip(*dev, v);
  Finish("spotlight_strip");
}

TEST_F(Golden, DepthTiesAndTransparentNearerQuad) {
  Make();
  SetStage0(*dev, TOP_SELECTARG2, TOP_SELECTARG2);  // diffuse only
  // Left: two coplanar quads; with less-or-equal the later one wins every pixel.
  DrawStrip(*dev, Quad(-120, -80, -10, 80, 20, 0xFFC00000));
  DrawStrip(*dev, Quad(-120, -80, -10, 80, 20, 0xFF00C000));
  // Right: a fully transparent nearer quad, drawn first with blending, still writes its depth and
  // hides the farther quad drawn after it; only the part outside it shows blue.
  SetBlending(*dev);
  DrawStrip(*dev, Quad(10, -40, 90, 40, -50, 0x00FFFFFF));
  DrawStrip(*dev, Quad(0, -80, 120, 80, 40, 0xFF2040FF));
  Finish("depth_ties");
}

TEST_F(Golden, CounterClockwiseStripIsCulled) {
  Make();
  SetStage0(*dev, TOP_SELECTARG2, TOP_SELECTARG2);
  // The standard order (clockwise on screen) is drawn; the mirrored strip is counter-clockwise.
  DrawStrip(*dev, Quad(-120, -60, -20, 60, 0, 0xFFFFC000));
  std::vector<ElementVertex> ccw = Quad(20, -60, 120, 60, 0, 0xFF00C0FF);
  std::swap(ccw[0], ccw[1]);
  std::swap(ccw[2], ccw[3]);
  DrawStrip(*dev, ccw);  // culled
  dev->SetRenderState(RS_CULLMODE, CULL_NONE);
  std::vector<ElementVertex> small = Quad(50, -20, 90, 20, 0, 0xFFFF40FF);
  std::swap(small[0], small[1]);
  std::swap(small[2], small[3]);
  DrawStrip(*dev, small);  // drawn with culling off
  Finish("cull_ccw");
}

TEST_F(Golden, QuadLyingInDepthAndCrossingTheNearPlane) {
  Make();
  dev->SetTexture(0, Texture(16, 16, Checker(16, 16)));
  SetStage0(*dev, TOP_SELECTARG1, TOP_SELECTARG1);
  // A floor from behind the camera to far away: perspective-correct texturing and near-plane clipping.
  std::vector<ElementVertex> floor = {
      {-100, -60, -400, 0xFFFFFFFF, 0, 8, 0, 0, 0, 0},
      {-100, -60, 600, 0xFFFFFFFF, 0, 0, 0, 0, 0, 0},
      {100, -60, -400, 0xFFFFFFFF, 4, 8, 0, 0, 0, 0},
      {100, -60, 600, 0xFFFFFFFF, 4, 0, 0, 0, 0, 0},
  };
  DrawStrip(*dev, floor);
  Finish("quad_in_depth");
}

TEST_F(Golden, BilinearAgainstPointFiltering) {
  Make();
  Surface_t* t = Texture(4, 4, {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFFFF,  //
                                0xFF000000, 0xFFFFFF00, 0xFF00FFFF, 0xFFFF00FF,  //
                                0xFF808080, 0xFF400000, 0xFF004000, 0xFF000040,  //
                                0xFFFFFFFF, 0xFF000000, 0xFFFFFFFF, 0xFF000000});
  dev->SetTexture(0, t);
  SetStage0(*dev, TOP_SELECTARG1, TOP_SELECTARG1);
  DrawStrip(*dev, Quad(-130, -60, -5, 60, 0, 0xFFFFFFFF));
  dev->SetTextureStageState(0, TSS_MAGFILTER, TFILTER_LINEAR);
  dev->SetTextureStageState(0, TSS_MINFILTER, TFILTER_LINEAR);
  dev->SetTextureStageState(0, TSS_MIPFILTER, TFP_POINT);  // one level: still level 0
  DrawStrip(*dev, Quad(5, -60, 130, 60, 0, 0xFFFFFFFF));
  Finish("bilinear_point");
}

TEST_F(Golden, TextQuadsWithAlphaTest) {
  Make();
  // A 16x8 glyph atlas in 4-4-4-4, white with coverage in alpha, as the font builds it: two cells.
  std::vector<uint32_t> atlas(16 * 8, 0x00FFFFFF);
  const char* glyphs[8] = {"..##....#..#....", ".#..#...#..#....", "#....#..#..#....", "######..####....",
                           "#....#..#..#....", "#....#..#..#....", "........#..#....", "................"};
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 16; ++x)
      if (glyphs[y][x] == '#') atlas[y * 16 + x] = 0xFFFFFFFF;
      else if (x > 0 && glyphs[y][x - 1] == '#') atlas[y * 16 + x] = 0x60FFFFFF;  // soft right edge
  dev->SetTexture(0, Texture(16, 8, atlas, Format_e::A4R4G4B4));
  dev->SetRenderState(RS_ZENABLE, 0);
  SetBlending(*dev);
  dev->SetRenderState(RS_ALPHATESTENABLE, 1);
  dev->SetRenderState(RS_ALPHAREF, 8);
  dev->SetRenderState(RS_ALPHAFUNC, CMP_GREATEREQUAL);
  SetStage0(*dev, TOP_MODULATE, TOP_MODULATE);
  dev->SetTextureStageState(0, TSS_MINFILTER, TFILTER_POINT);
  dev->SetTextureStageState(0, TSS_MAGFILTER, TFILTER_POINT);
  // Two glyphs per line, three lines at different colours and sizes, shifted by -0.5 pixel.
  std::vector<ScreenVertex> v;
  auto glyph = [&](float px, float py, float w, float h, float u0, float u1, uint32_t color) {
    px -= 0.5f;
    py -= 0.5f;
    const ScreenVertex a{px, py + h, 0, 1, color, u0, 1}, b{px, py, 0, 1, color, u0, 0},
        c{px + w, py + h, 0, 1, color, u1, 1}, d{px + w, py, 0, 1, color, u1, 0};
    v.insert(v.end(), {a, b, c, d, c, b});
  };
  glyph(2, 2, 8, 8, 0, 0.5f, 0xFFFFFF96);
  glyph(10, 2, 8, 8, 0.5f, 1, 0xFFFFFF96);
  glyph(2, 14, 16, 16, 0, 0.5f, 0xFFFF0000);
  glyph(18, 14, 16, 16, 0.5f, 1, 0x80FF0000);
  glyph(36, 20, 24, 24, 0, 0.5f, 0xC000FF80);
  dev->SetTextureStageState(0, TSS_MAGFILTER, TFILTER_LINEAR);  // the Filtered flag
  glyph(40, 2, 20, 12, 0.5f, 1, 0xFFFFFFFF);
  ASSERT_EQ(dev->DrawPrimitive(PT_TRIANGLELIST, FVF_SCREEN, v.data(), static_cast<uint32_t>(v.size()), 0), S_OK);
  Finish("text_alpha_test");
}

TEST_F(Golden, SixteenBitBackBuffer) {
  Make(Format_e::R5G6B5);
  ASSERT_EQ(rig.back->Format(), Format_e::R5G6B5);
  // A smooth Gouraud gradient shows the 5-6-5 steps; a blended textured quad on top.
  SetStage0(*dev, TOP_SELECTARG2, TOP_SELECTARG2);
  std::vector<ElementVertex> bg = {
      {-133.34f, -100, 0, 0xFF0000FF, 0, 0, 0, 0, 0, 0}, {-133.34f, 100, 0, 0xFF00FF00, 0, 0, 0, 0, 0, 0},
      {133.34f, -100, 0, 0xFFFF0000, 0, 0, 0, 0, 0, 0},  {133.34f, 100, 0, 0xFFFFFFFF, 0, 0, 0, 0, 0, 0}};
  DrawStrip(*dev, bg);
  SetBlending(*dev);
  SetStage0(*dev, TOP_MODULATE, TOP_MODULATE);
  dev->SetTexture(0, Texture(16, 16, Spot(16, 0x202020), Format_e::A1R5G5B5));
  DrawStrip(*dev, Quad(-60, -60, 60, 60, 0, 0xFFFFFFFF));
  Finish("backbuffer16");
}
