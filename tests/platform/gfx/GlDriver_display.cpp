// The OpenGL driver under a real X server (Mesa's llvmpipe on the test machines): the golden scenes
// of GoldenTest.cpp drawn through it (this program installs it as their device), and what only a
// driver that renders elsewhere has to get right: pixels handed back to the CPU and written back,
// device re-creation, validation and enumeration. (Presenting is seen on a real window by the shell's
// ViewOnScreen test.)
#include <gtest/gtest.h>

#include <SDL2/SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "GfxTestSupport.h"
#include "platform/gfx/DeviceContext.h"
#include "platform/gfx/GlContext.h"
#include "platform/gfx/GlDriver.h"
#include "platform/gfx/GlOffer.h"
#include "platform/gfx/SoftwareRasterizer.h"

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
    // Mesa's CPU renderer is held back unless asked for; these tests are about the driver itself.
    setenv("VELMORA_SOFTWARE_GL", "1", 1);
    GlOffer_t offer = OfferGlDevice(*system, gl.window);
    gl.factory = offer.factory;
    gl.error = offer.error;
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

namespace {

struct ScreenVertex {  // FVF_SCREEN
  float x, y, z, rhw;
  uint32_t color;
  float u, v;
};

// A GL device on a 64x48 windowed back buffer with a Z surface, and its diffuse-only quads.
class GlRig : public ::testing::Test {
 protected:
  void SetUp() override {
    system->AddDevice(Gl().factory);
    ASSERT_EQ(rig.Create(*system, window, GUID_HalDevice), S_OK);
    Device_t& d = *rig.device;
    d.SetTextureStageState(0, TSS_COLOROP, TOP_SELECTARG1);
    d.SetTextureStageState(0, TSS_COLORARG1, TA_DIFFUSE);
    d.SetTextureStageState(0, TSS_ALPHAOP, TOP_SELECTARG1);
    d.SetTextureStageState(0, TSS_ALPHAARG1, TA_DIFFUSE);
  }
  void TearDown() override {
    EXPECT_EQ(rig.Destroy(), std::make_pair(0u, 0u));
    EXPECT_EQ(system->Live().Total(), 0);
  }
  // Pixels [l, r) x [t, b) at depth z.
  void Quad(Device_t& d, float l, float t, float r, float b, uint32_t color, float z = 0.5f) {
    l -= 0.5f, t -= 0.5f, r -= 0.5f, b -= 0.5f;
    const ScreenVertex v[4] = {{l, b, z, 1, color, 0, 1}, {l, t, z, 1, color, 0, 0}, {r, b, z, 1, color, 1, 1},
                               {r, t, z, 1, color, 1, 0}};
    ASSERT_EQ(d.BeginScene(), S_OK);
    ASSERT_EQ(d.DrawPrimitive(PT_TRIANGLESTRIP, FVF_SCREEN, v, 4, 0), S_OK);
    ASSERT_EQ(d.EndScene(), S_OK);
  }
  // Reads the surface through a lock, as the game's status text and screenshots do.
  std::vector<uint32_t> Locked(Surface_t& s) {
    SurfaceDesc_t desc;
    std::vector<uint32_t> px;
    EXPECT_EQ(s.Lock(nullptr, &desc, LOCK_WAIT), S_OK);
    for (uint32_t y = 0; y < desc.height; ++y)
      for (uint32_t x = 0; x < desc.width; ++x) {
        const uint8_t* p = static_cast<const uint8_t*>(desc.surface) + static_cast<size_t>(y) * desc.pitch + x * 4;
        px.push_back(IsDepthFormat(s.Format()) ? *reinterpret_cast<const uint32_t*>(p) : ReadArgb(s.Format(), p) & 0xFFFFFF);
      }
    s.Unlock(nullptr);
    return px;
  }
  static uint32_t At(const std::vector<uint32_t>& px, int x, int y) { return px.at(static_cast<size_t>(y) * 64 + x); }

  std::shared_ptr<System_t> system = System_t::Create();
  TestWindow window{64, 48};
  Rig rig;
};

}  // namespace

TEST_F(GlRig, BackBufferLocksReadWhatGlDrewAndUnlocksWriteItBack) {
  Device_t& d = *rig.device;
  ASSERT_EQ(d.Clear(0, nullptr, CLEAR_TARGET | CLEAR_ZBUFFER, 0xFFC00000, 1.0f, 0), S_OK);
  Quad(d, 8, 8, 24, 24, 0xFF00C000);
  std::vector<uint32_t> px = Locked(*rig.back);
  EXPECT_EQ(At(px, 0, 0), 0xC00000u);
  EXPECT_EQ(At(px, 8, 8), 0x00C000u);
  EXPECT_EQ(At(px, 23, 23), 0x00C000u);
  EXPECT_EQ(At(px, 24, 24), 0xC00000u);

  // The CPU writes a row and a status text; GL draws on top of both afterwards.
  SurfaceDesc_t desc;
  ASSERT_EQ(rig.back->Lock(nullptr, &desc, LOCK_WAIT), S_OK);
  for (uint32_t x = 0; x < 64; ++x)
    WriteArgb(rig.back->Format(), 0xFFFFFFFF, static_cast<uint8_t*>(desc.surface) + 40 * desc.pitch + x * 4);
  ASSERT_EQ(rig.back->Unlock(nullptr), S_OK);
  DeviceContext_t* dc = nullptr;
  ASSERT_EQ(rig.back->GetDC(&dc), S_OK);
  dc->SetTextColor(0x0000FF);
  ASSERT_EQ(dc->TextOut(40, 2, "Hi", -1), S_OK);
  ASSERT_EQ(rig.back->ReleaseDC(dc), S_OK);
  Quad(d, 30, 30, 40, 44, 0xFF0000FF);

  px = Locked(*rig.back);
  EXPECT_EQ(At(px, 0, 40), 0xFFFFFFu);
  EXPECT_EQ(At(px, 63, 40), 0xFFFFFFu);
  EXPECT_EQ(At(px, 35, 40), 0x0000FFu);   // the later quad covers the row
  EXPECT_EQ(At(px, 10, 10), 0x00C000u);   // the earlier one is still there
  EXPECT_EQ(At(px, 40, 2), 0x0000FFu);  // the H's left bar
  EXPECT_EQ(At(px, 41, 2), 0x000000u);  // the text's opaque background
}

TEST_F(GlRig, ZBufferLocksReadTheDepthGlWroteAndItsChangesTakeEffect) {
  Device_t& d = *rig.device;
  ASSERT_EQ(d.Clear(0, nullptr, CLEAR_TARGET | CLEAR_ZBUFFER, 0xFF000000, 1.0f, 0), S_OK);
  Quad(d, 0, 0, 32, 48, 0xFF808080, 0.25f);
  std::vector<uint32_t> z = Locked(*rig.z);
  EXPECT_EQ(At(z, 5, 5), soft::QuantizeDepth(0.25f));
  EXPECT_EQ(At(z, 40, 5), 0xFFFFFFu);

  // A hole punched into the depth on the CPU lets a farther quad through there only.
  SurfaceDesc_t desc;
  ASSERT_EQ(rig.z->Lock(nullptr, &desc, LOCK_WAIT), S_OK);
  for (uint32_t y = 10; y < 20; ++y)
    for (uint32_t x = 10; x < 20; ++x)
      reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(desc.surface) + y * desc.pitch)[x] = 0xFFFFFF;
  ASSERT_EQ(rig.z->Unlock(nullptr), S_OK);
  Quad(d, 0, 0, 64, 48, 0xFF00FF00, 0.5f);
  const std::vector<uint32_t> px = Locked(*rig.back);
  EXPECT_EQ(At(px, 15, 15), 0x00FF00u);
  EXPECT_EQ(At(px, 5, 5), 0x808080u);
  EXPECT_EQ(At(px, 40, 5), 0x00FF00u);
}

TEST_F(GlRig, DeviceMadeAgainKeepsTheBackBufferAndUploadsTexturesAgain) {
  Ref<Surface_t> texture = Ref<Surface_t>::Adopt(gfxtest::MakeTexture(*rig.display, 2, 2, {0xFF102030, 0xFF102030, 0xFF102030, 0xFF102030}));
  auto drawTextured = [&](Device_t& d) {
    d.SetTexture(0, texture.Get());
    d.SetTextureStageState(0, TSS_COLORARG1, TA_TEXTURE);
    Quad(d, 32, 0, 64, 48, 0xFFFFFFFF);
  };
  ASSERT_EQ(rig.device->Clear(0, nullptr, CLEAR_TARGET | CLEAR_ZBUFFER, 0xFF405060, 1.0f, 0), S_OK);
  drawTextured(*rig.device);
  // The switch between window and full screen releases the device and makes a new one.
  ASSERT_EQ(std::exchange(rig.device, nullptr)->Release(), 0u);
  ASSERT_EQ(rig.engine->CreateDevice(GUID_HalDevice, rig.back, &rig.device), S_OK);
  std::vector<uint32_t> px = Locked(*rig.back);
  EXPECT_EQ(At(px, 0, 0), 0x405060u);
  EXPECT_EQ(At(px, 40, 10), 0x102030u);
  // New texels reach the new device.
  SurfaceDesc_t desc;
  ASSERT_EQ(texture->Lock(nullptr, &desc, LOCK_WAIT), S_OK);
  for (int i = 0; i < 4; ++i) reinterpret_cast<uint32_t*>(desc.surface)[i % 2 + (i / 2) * desc.pitch / 4] = 0xFFA0B0C0;
  ASSERT_EQ(texture->Unlock(nullptr), S_OK);
  rig.device->SetTextureStageState(0, TSS_COLOROP, TOP_SELECTARG1);
  rig.device->SetTextureStageState(0, TSS_ALPHAOP, TOP_SELECTARG1);
  rig.device->SetTextureStageState(0, TSS_ALPHAARG1, TA_DIFFUSE);
  drawTextured(*rig.device);
  px = Locked(*rig.back);
  EXPECT_EQ(At(px, 40, 10), 0xA0B0C0u);
  EXPECT_EQ(At(px, 0, 0), 0x405060u);
}

TEST_F(GlRig, ValidateDeviceAnswersAsTheSoftwareDriver) {
  TestWindow softWindow{64, 48};
  Rig soft;
  ASSERT_EQ(soft.Create(*system, softWindow, GUID_SoftwareDevice), S_OK);
  struct Case {
    const char* name;
    uint32_t stage, state, value;
  };
  const Case cases[] = {
      {"default", 0, TSS_COLOROP, TOP_MODULATE},
      {"operation 14 in stage 2", 2, TSS_COLOROP, TOP_BLENDFACTORALPHA},
      {"a fourth stage", 3, TSS_COLOROP, TOP_ADD},
      {"operation 15", 0, TSS_COLOROP, 15},
      {"unknown colour argument", 0, TSS_COLORARG2, 7},
      {"unknown alpha operation", 0, TSS_ALPHAOP, 0},
      {"unknown alpha argument", 0, TSS_ALPHAARG1, 0x44},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (Device_t* d : {rig.device, soft.device}) {
      for (uint32_t s = 0; s < 4; ++s) {
        d->SetTextureStageState(s, TSS_COLOROP, c.stage >= s ? TOP_SELECTARG1 : TOP_DISABLE);
        d->SetTextureStageState(s, TSS_COLORARG1, TA_TEXTURE);
        d->SetTextureStageState(s, TSS_COLORARG2, TA_CURRENT);
        d->SetTextureStageState(s, TSS_ALPHAOP, TOP_SELECTARG1);
        d->SetTextureStageState(s, TSS_ALPHAARG1, TA_TEXTURE);
        d->SetTextureStageState(s, TSS_ALPHAARG2, TA_CURRENT);
      }
      d->SetTextureStageState(c.stage, static_cast<StageState_e>(c.state), c.value);
    }
    uint32_t glPasses = 9, softPasses = 9;
    EXPECT_EQ(rig.device->ValidateDevice(&glPasses), soft.device->ValidateDevice(&softPasses));
    EXPECT_EQ(glPasses, softPasses);
  }
  EXPECT_EQ(soft.Destroy(), std::make_pair(0u, 0u));
}

namespace {

// A scene touching every path of the triangle set-up: camera-space strips, a fan and a list in flat
// and Gouraud shading, three textured stages with per-triangle filter choice and wrapping, rotated
// quads partly off the target, a quad crossing the near plane (clipped), culled and lit triangles,
// and screen glyphs with the alpha test, one with a 1/w of zero.
void DrawSetUpScene(Device_t& d, Display_t& display, std::vector<Ref<Surface_t>>& textures) {
  using gfxtest::ElementVertex;
  auto texture = [&](uint32_t w, uint32_t h, uint32_t seed) {
    std::vector<uint32_t> px(static_cast<size_t>(w) * h);
    for (uint32_t i = 0; i < px.size(); ++i) {
      seed = seed * 1103515245u + 12345u;
      px[i] = (seed >> 8) | (i % 3 == 0 ? 0x30000000u : 0xFF000000u);
    }
    textures.push_back(Ref<Surface_t>::Adopt(gfxtest::MakeTexture(display, w, h, px)));
    return textures.back().Get();
  };
  gfxtest::SetGameCamera(d);
  ASSERT_EQ(d.Clear(0, nullptr, CLEAR_TARGET | CLEAR_ZBUFFER, 0xFF203040, 1.0f, 0), S_OK);
  ASSERT_EQ(d.BeginScene(), S_OK);
  d.SetRenderState(RS_CULLMODE, CULL_CCW);
  d.SetRenderState(RS_ALPHABLENDENABLE, 1);
  d.SetRenderState(RS_SRCBLEND, BLEND_SRCALPHA);
  d.SetRenderState(RS_DESTBLEND, BLEND_INVSRCALPHA);
  for (uint32_t s = 0; s < 3; ++s) {
    d.SetTexture(s, texture(8 << s, 16 >> s, 7 + s));
    d.SetTextureStageState(s, TSS_TEXCOORDINDEX, s);
    d.SetTextureStageState(s, TSS_MINFILTER, TFILTER_POINT);
    d.SetTextureStageState(s, TSS_MAGFILTER, TFILTER_LINEAR);
    d.SetTextureStageState(s, TSS_ADDRESSU, s == 1 ? TADDRESS_MIRROR : TADDRESS_WRAP);
    d.SetTextureStageState(s, TSS_COLORARG1, TA_TEXTURE);
    d.SetTextureStageState(s, TSS_COLORARG2, s == 0 ? TA_DIFFUSE : TA_CURRENT);
    d.SetTextureStageState(s, TSS_COLOROP, s == 1 ? TOP_ADDSIGNED : TOP_MODULATE);
    d.SetTextureStageState(s, TSS_ALPHAARG1, TA_TEXTURE);
    d.SetTextureStageState(s, TSS_ALPHAARG2, s == 0 ? TA_DIFFUSE : TA_CURRENT);
    d.SetTextureStageState(s, TSS_ALPHAOP, TOP_MODULATE);
  }
  auto draw = [&](PrimitiveType_e type, const std::vector<ElementVertex>& v) {
    ASSERT_EQ(d.DrawPrimitive(type, FVF_ELEMENT, v.data(), static_cast<uint32_t>(v.size()), 0), S_OK);
  };
  auto quad = [](float cx, float cy, float half, float angle, float z, uint32_t color, float uvScale) {
    std::vector<ElementVertex> v;
    const float corner[4][2] = {{-1, -1}, {-1, 1}, {1, -1}, {1, 1}};
    for (const auto& c : corner) {
      const float x = c[0] * std::cos(angle) - c[1] * std::sin(angle);
      const float y = c[0] * std::sin(angle) + c[1] * std::cos(angle);
      const float u = (c[0] + 1) * uvScale - 0.3f, w = (1 - c[1]) * uvScale + 0.2f;
      v.push_back({cx + half * x, cy + half * y, z, color, u, w, w, u, u * 0.5f, w * 2});
      color = color * 0x9E3779B1u | 0x80000000u;
    }
    return v;
  };
  draw(PT_TRIANGLESTRIP, quad(0, 0, 140, 0, 0, 0xFFFFFFFF, 1));
  draw(PT_TRIANGLESTRIP, quad(-120, 80, 60, 0.4f, -20, 0xC0FF8040, 2.5f));   // partly off the target
  draw(PT_TRIANGLESTRIP, quad(50, -30, 30, 1.1f, -40, 0xFF40C0FF, 0.3f));   // magnified
  draw(PT_TRIANGLESTRIP, quad(20, 40, 8, -0.7f, 10, 0xE0FFFFFF, 6));        // minified
  d.SetRenderState(RS_SHADEMODE, SHADE_FLAT);
  draw(PT_TRIANGLEFAN, {{-60, -60, -5, 0xFFFF0000, 0, 0, 0, 0, 0, 0},
                        {-20, -60, -5, 0xFF00FF00, 1, 0, 1, 0, 1, 0},
                        {-30, -20, -5, 0xFF0000FF, 1, 1, 1, 1, 1, 1},
                        {-60, -10, -5, 0xFFFFFF00, 0, 1, 0, 1, 0, 1},
                        {-90, -40, -5, 0xFFFF00FF, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f}});
  std::vector<ElementVertex> strip;
  for (int i = 0; i < 7; ++i)
    strip.push_back({60.0f + 12 * static_cast<float>(i / 2), 20.0f + 30 * static_cast<float>(i % 2), -8,
                     0xFF000000u | (0x00345678u * static_cast<uint32_t>(i + 1) & 0xFFFFFF), 0.1f * i, 0.2f * (i % 2), 0,
                     0, 0, 0});
  draw(PT_TRIANGLESTRIP, strip);
  d.SetRenderState(RS_SHADEMODE, SHADE_GOURAUD);
  draw(PT_TRIANGLELIST, {{0, 0, -15, 0xFF808080, 0, 0, 0, 0, 0, 0},
                         {40, 0, -15, 0xFF00FFFF, 1, 0, 1, 0, 1, 0},
                         {0, -40, -15, 0xFFFF8000, 0, 1, 0, 1, 0, 1},    // clockwise on the screen: culled
                         {0, 0, -15, 0xFF808080, 0, 0, 0, 0, 0, 0},
                         {0, -40, -15, 0xFFFF8000, 0, 1, 0, 1, 0, 1},
                         {40, 0, -15, 0xFF00FFFF, 1, 0, 1, 0, 1, 0}});
  // Lying in depth from behind the camera to the far side: clipped at the near plane.
  draw(PT_TRIANGLESTRIP, {{-50, -90, -400, 0xFFFFFFFF, 0, 1, 0, 1, 0, 1},
                          {-50, -90, 300, 0xFFFFFFFF, 0, 0, 0, 0, 0, 0},
                          {30, -90, -400, 0xFFFFFFFF, 1, 1, 1, 1, 1, 1},
                          {30, -90, 300, 0xFFFFFFFF, 1, 0, 1, 0, 1, 0}});
  // Lit: the material's colour, the vertex alpha.
  d.SetRenderState(RS_LIGHTING, 1);
  d.SetRenderState(RS_AMBIENT, 0xFF406080);
  Material_t material;
  material.ambient = {0.5f, 1, 0.75f, 1};
  material.emissive = {0.25f, 0, 0.1f, 1};
  material.diffuse = {1, 1, 1, 0.6f};
  d.SetMaterial(material);
  draw(PT_TRIANGLESTRIP, quad(90, -70, 25, 0.2f, -30, 0x80FFFFFF, 1));
  d.SetRenderState(RS_LIGHTING, 0);

  // Glyphs on the screen, one stage, alpha tested, no depth.
  for (uint32_t s = 1; s < 3; ++s) d.SetTextureStageState(s, TSS_COLOROP, TOP_DISABLE);
  d.SetRenderState(RS_ZENABLE, 0);
  d.SetRenderState(RS_ALPHATESTENABLE, 1);
  d.SetRenderState(RS_ALPHAREF, 0x40);
  d.SetRenderState(RS_ALPHAFUNC, CMP_GREATEREQUAL);
  std::vector<ScreenVertex> glyphs;
  for (int g = 0; g < 6; ++g) {
    const float x = 3.5f + 10 * static_cast<float>(g), y = 30.25f, rhw = g == 4 ? 0.0f : 1.0f;
    const uint32_t c = 0xFF80FF40u + 0x1020u * static_cast<uint32_t>(g);
    const ScreenVertex a{x, y + 12, 0.3f, rhw, c, 0, 1}, b{x, y, 0.3f, rhw, c, 0, 0};
    const ScreenVertex e{x + 8, y + 12, 0.3f, rhw, c, 1, 1}, f{x + 8, y, 0.3f, rhw, c, 1, 0};
    glyphs.insert(glyphs.end(), {a, b, e, f, e, b});
  }
  ASSERT_EQ(d.DrawPrimitive(PT_TRIANGLELIST, FVF_SCREEN, glyphs.data(), static_cast<uint32_t>(glyphs.size()), 0), S_OK);
  d.SetRenderState(RS_ZENABLE, 1);
  d.SetRenderState(RS_ALPHATESTENABLE, 0);
  ASSERT_EQ(d.EndScene(), S_OK);
}

}  // namespace

// Triangles that need no clipping are set up without the geometry stage; the pictures (colour and
// depth) must be the same bit for bit as with every triangle going through it.
TEST_F(GlRig, TrianglesSetUpPerCornerDrawWhatTheGeometryStageDraws) {
  const std::shared_ptr<GlContext_t>& context = Gl().factory->Context();
  std::vector<Ref<Surface_t>> textures;
  std::vector<uint32_t> color[2], depth[2];
  uint64_t perVertexDraws[2] = {};
  for (int perVertex = 0; perVertex < 2; ++perVertex) {
    SCOPED_TRACE(perVertex ? "per corner" : "geometry stage");
    context->SetPerVertexSetUp(perVertex != 0);
    const uint64_t before = context->PerVertexDraws();
    DrawSetUpScene(*rig.device, *rig.display, textures);
    perVertexDraws[perVertex] = context->PerVertexDraws() - before;
    color[perVertex] = Locked(*rig.back);
    depth[perVertex] = Locked(*rig.z);
  }
  context->SetPerVertexSetUp(true);
  EXPECT_EQ(perVertexDraws[0], 0u);
  EXPECT_EQ(perVertexDraws[1], 9u);  // all but the quad crossing the near plane
  ASSERT_EQ(color[0].size(), color[1].size());
  int differing = 0;
  for (size_t i = 0; i < color[0].size(); ++i) {
    if (color[0][i] != color[1][i] || depth[0][i] != depth[1][i]) {
      if (++differing <= 5)
        ADD_FAILURE() << "pixel (" << i % 64 << ", " << i / 64 << "): colour " << std::hex << color[0][i] << " / "
                      << color[1][i] << ", depth " << depth[0][i] << " / " << depth[1][i];
    }
  }
  EXPECT_EQ(differing, 0);
  // The scene is not empty: the set-up had something to get right.
  EXPECT_GT(std::count_if(color[1].begin(), color[1].end(), [&](uint32_t c) { return c != color[1][0]; }), 1000);
}
