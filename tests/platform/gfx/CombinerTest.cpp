// The software rasterizer's combiner, one pixel per case: every operation and argument kind the
// combiner offers, with exact 8-bit expectations worked out by hand (round to nearest).
#include <gtest/gtest.h>

#include <cstdlib>

#include "GfxTestSupport.h"

using namespace gfx;
using gfxtest::Rig;
using gfxtest::TestWindow;

namespace {

// The test passes these as raw vertex data with FVF_SCREEN, so the field order and types are what
// the device reads: a position already in screen space with rhw, the diffuse colour, and one
// texture coordinate pair.
struct ScreenVertex {
  float x, y, z, rhw;
  uint32_t color;
  float u, v;
};

constexpr uint32_t kDiffuse = 0x80402010;  // a 0x80, r 0x40, g 0x20, b 0x10
constexpr uint32_t kTexel = 0xC0806040;    // a 0xC0, r 0x80, g 0x60, b 0x40
constexpr uint32_t kFactor = 0x40FF8000;   // a 0x40, r 0xFF, g 0x80, b 0x00

// The six texture-stage states for one stage, applied in this order by the test loop.
struct StageSet {
  uint32_t colorOp, colorArg1, colorArg2, alphaOp, alphaArg1, alphaArg2;
};

// expected holds only red, green and blue. The target's alpha byte is never compared.
struct Case {
  const char* what;
  StageSet stage0;
  StageSet stage1;  // colorOp DISABLE: one stage
  bool texture;
  uint32_t expected;  // 0xRRGGBB
  int tolerance;      // exact except where the value lands on a half step
};

// Turns off both colour and alpha for the stage. Its arguments are then irrelevant.
constexpr StageSet kOff{TOP_DISABLE, TA_TEXTURE, TA_CURRENT, TOP_DISABLE, TA_TEXTURE, TA_CURRENT};
// Varies the colour operation, while alpha simply selects the texture's alpha.
constexpr StageSet Color(uint32_t op, uint32_t a1, uint32_t a2) { return {op, a1, a2, TOP_SELECTARG1, TA_TEXTURE, TA_DIFFUSE}; }
// Varies the alpha operation and leaves colour as the texture. It is paired with kShowAlpha so the
// alpha result becomes visible.
constexpr StageSet Alpha(uint32_t op, uint32_t a1, uint32_t a2) { return {TOP_SELECTARG1, TA_TEXTURE, TA_DIFFUSE, op, a1, a2}; }
// A second stage that shows the first stage's alpha as grey.
constexpr StageSet kShowAlpha{TOP_SELECTARG1, TA_CURRENT | TA_ALPHAREPLICATE, TA_CURRENT, TOP_SELECTARG1, TA_CURRENT, TA_CURRENT};

const Case kCases[] = {
    {"SELECTARG1 texture", Color(TOP_SELECTARG1, TA_TEXTURE, TA_DIFFUSE), kOff, true, 0x806040, 0},
    {"SELECTARG2 diffuse", Color(TOP_SELECTARG2, TA_TEXTURE, TA_DIFFUSE), kOff, true, 0x402010, 0},
    {"MODULATE", Color(TOP_MODULATE, TA_TEXTURE, TA_DIFFUSE), kOff, true, 0x200C04, 0},
    {"MODULATE2X", Color(TOP_MODULATE2X, TA_TEXTURE, TA_DIFFUSE), kOff, true, 0x401808, 0},
    {"MODULATE4X", Color(TOP_MODULATE4X, TA_TEXTURE, TA_DIFFUSE), kOff, true, 0x813010, 0},
    {"MODULATE4X saturates", Color(TOP_MODULATE4X, TA_TEXTURE, TA_TFACTOR), kOff, true, 0xFFC100, 0},
    {"ADD", Color(TOP_ADD, TA_TEXTURE, TA_DIFFUSE), kOff, true, 0xC08050, 0},
    {"ADD saturates", Color(TOP_ADD, TA_TEXTURE, TA_TFACTOR), kOff, true, 0xFFE040, 0},
    {"ADDSIGNED", Color(TOP_ADDSIGNED, TA_TEXTURE, TA_DIFFUSE), kOff, true, 0x410100, 1},
    {"ADDSIGNED2X", Color(TOP_ADDSIGNED2X, TA_TEXTURE, TA_DIFFUSE), kOff, true, 0x810100, 0},
    {"SUBTRACT", Color(TOP_SUBTRACT, TA_TEXTURE, TA_DIFFUSE), kOff, true, 0x404030, 0},
    {"SUBTRACT clamps at zero", Color(TOP_SUBTRACT, TA_DIFFUSE, TA_TEXTURE), kOff, true, 0x000000, 0},
    {"ADDSMOOTH", Color(TOP_ADDSMOOTH, TA_TEXTURE, TA_DIFFUSE), kOff, true, 0xA0744C, 0},
    {"BLENDDIFFUSEALPHA", Color(TOP_BLENDDIFFUSEALPHA, TA_TEXTURE, TA_DIFFUSE), kOff, true, 0x604028, 0},
    {"BLENDTEXTUREALPHA", Color(TOP_BLENDTEXTUREALPHA, TA_TEXTURE, TA_DIFFUSE), kOff, true, 0x705034, 0},
    {"BLENDFACTORALPHA", Color(TOP_BLENDFACTORALPHA, TA_TEXTURE, TA_DIFFUSE), kOff, true, 0x50301C, 0},
    {"TFACTOR", Color(TOP_SELECTARG1, TA_TFACTOR, TA_DIFFUSE), kOff, true, 0xFF8000, 0},
    {"CURRENT in stage 0 is DIFFUSE", Color(TOP_SELECTARG1, TA_CURRENT, TA_TEXTURE), kOff, true, 0x402010, 0},
    {"COMPLEMENT", Color(TOP_SELECTARG1, TA_TEXTURE | TA_COMPLEMENT, TA_DIFFUSE), kOff, true, 0x7F9FBF, 0},
    {"ALPHAREPLICATE", Color(TOP_SELECTARG1, TA_TEXTURE | TA_ALPHAREPLICATE, TA_DIFFUSE), kOff, true, 0xC0C0C0, 0},
    {"both modifiers", Color(TOP_SELECTARG1, TA_DIFFUSE | TA_ALPHAREPLICATE | TA_COMPLEMENT, TA_TEXTURE), kOff, true,
     0x7F7F7F, 0},
    {"TEXTURE without a texture is DIFFUSE", Color(TOP_SELECTARG1, TA_TEXTURE, TA_TFACTOR), kOff, false, 0x402010, 0},
    {"stage 0 disabled gives DIFFUSE", kOff, kOff, true, 0x402010, 0},
    {"second stage over CURRENT", Color(TOP_MODULATE, TA_TEXTURE, TA_DIFFUSE), Color(TOP_ADD, TA_CURRENT, TA_TFACTOR),
     true, 0xFF8C04, 0},
    {"second stage without texture reads DIFFUSE", Color(TOP_SELECTARG1, TA_TEXTURE, TA_DIFFUSE),
     Color(TOP_SUBTRACT, TA_CURRENT, TA_TEXTURE), true, 0x404030, 0},
    {"alpha MODULATE", Alpha(TOP_MODULATE, TA_TEXTURE, TA_DIFFUSE), kShowAlpha, true, 0x606060, 0},
    {"alpha SELECTARG2", Alpha(TOP_SELECTARG2, TA_TEXTURE, TA_DIFFUSE), kShowAlpha, true, 0x808080, 0},
    {"alpha ADD saturates", Alpha(TOP_ADD, TA_TEXTURE, TA_DIFFUSE), kShowAlpha, true, 0xFFFFFF, 0},
    {"alpha SUBTRACT clamps", Alpha(TOP_SUBTRACT, TA_DIFFUSE, TA_TEXTURE), kShowAlpha, true, 0x000000, 0},
    {"alpha TFACTOR complement", Alpha(TOP_SELECTARG1, TA_TFACTOR | TA_COMPLEMENT, TA_DIFFUSE), kShowAlpha, true,
     0xBFBFBF, 0},
    {"alpha DISABLE passes CURRENT on", Alpha(TOP_DISABLE, TA_TEXTURE, TA_DIFFUSE), kShowAlpha, true, 0x808080, 0},
};

// A 4x4 windowed target and a quad covering it in one colour.
class GfxCombiner : public ::testing::Test {
 protected:
  // Creates a software device over the 4x4 window. ASSERT here aborts the test if that fails.
  void SetUp() override { ASSERT_EQ(rig.Create(*system, window, GUID_SoftwareDevice), S_OK); }
  void TearDown() override { rig.Destroy(); }
  // The four strip vertices cover the whole 4x4 target, and all carry one colour, so the diffuse
  // colour is the same at every pixel. u and v span 0 to 1, so the 1x1 texture covers the whole
  // quad.
  void DrawQuad(uint32_t color) {
    const ScreenVertex quad[4] = {{0, 4, 0, 1, color, 0, 1}, {0, 0, 0, 1, color, 0, 0},
                                  {4, 4, 0, 1, color, 1, 1}, {4, 0, 0, 1, color, 1, 0}};
    ASSERT_EQ(rig.device->BeginScene(), S_OK);
    ASSERT_EQ(rig.device->DrawPrimitive(PT_TRIANGLESTRIP, FVF_SCREEN, quad, 4, 0), S_OK);
    ASSERT_EQ(rig.device->EndScene(), S_OK);
  }

  // system and window are declared before rig, so both exist when SetUp passes them to rig.Create.
  std::shared_ptr<System_t> system = System_t::Create();
  TestWindow window{4, 4};
  Rig rig;
};

}  // namespace

TEST_F(GfxCombiner, EveryOperationAndArgumentPerPixel) {
  Device_t& d = *rig.device;
  Ref<Surface_t> tex = Ref<Surface_t>::Adopt(gfxtest::MakeTexture(*rig.display, 1, 1, {kTexel}));
  // TFACTOR arguments read kFactor. Culling is off so the strip's winding cannot drop the quad,
  // and Z is off so depth plays no part across repeated draws.
  d.SetRenderState(RS_TEXTUREFACTOR, kFactor);
  d.SetRenderState(RS_CULLMODE, CULL_NONE);
  d.SetRenderState(RS_ZENABLE, ZB_FALSE);
  for (const Case& c : kCases) {
    // The cases that expect the diffuse colour in place of the texture depend on no texture being
    // bound here.
    d.SetTexture(0, c.texture ? tex.Get() : nullptr);
    const StageSet* sets[2] = {&c.stage0, &c.stage1};
    // Both stages are rewritten for every case, so a second stage left over from an earlier case
    // never affects the next one.
    for (uint32_t s = 0; s < 2; ++s) {
      d.SetTextureStageState(s, TSS_COLOROP, sets[s]->colorOp);
      d.SetTextureStageState(s, TSS_COLORARG1, sets[s]->colorArg1);
      d.SetTextureStageState(s, TSS_COLORARG2, sets[s]->colorArg2);
      d.SetTextureStageState(s, TSS_ALPHAOP, sets[s]->alphaOp);
      d.SetTextureStageState(s, TSS_ALPHAARG1, sets[s]->alphaArg1);
      d.SetTextureStageState(s, TSS_ALPHAARG2, sets[s]->alphaArg2);
    }
    ASSERT_EQ(d.ValidateDevice(nullptr), S_OK) << c.what;
    // The clear colour is unlike every expected value, so a pixel the quad missed fails the check.
    d.Clear(0, nullptr, CLEAR_TARGET, 0xFF123456, 1.0f, 0);
    DrawQuad(kDiffuse);
    for (int y = 0; y < 4; ++y)
      for (int x = 0; x < 4; ++x) {
        // Channels 0, 1 and 2 are blue, green and red. Every one of the 16 pixels must match
        // within the case's tolerance.
        const uint32_t got = gfxtest::ReadPixel(*rig.back, x, y);
        for (int ch = 0; ch < 3; ++ch) {
          const int g = (got >> (8 * ch)) & 0xFF, e = (c.expected >> (8 * ch)) & 0xFF;
          EXPECT_LE(std::abs(g - e), c.tolerance)
              << c.what << " at " << x << "," << y << ": got " << std::hex << got << ", expected " << c.expected;
        }
      }
  }
}

TEST_F(GfxCombiner, BlendingAndAlphaTestUseTheRoundedOutput) {
  Device_t& d = *rig.device;
  d.SetRenderState(RS_ZENABLE, ZB_FALSE);
  d.SetTextureStageState(0, TSS_COLOROP, TOP_SELECTARG1);
  d.SetTextureStageState(0, TSS_COLORARG1, TA_DIFFUSE);
  d.SetTextureStageState(0, TSS_ALPHAOP, TOP_SELECTARG1);
  d.SetTextureStageState(0, TSS_ALPHAARG1, TA_DIFFUSE);
  d.SetRenderState(RS_ALPHABLENDENABLE, 1);
  d.SetRenderState(RS_SRCBLEND, BLEND_SRCALPHA);
  d.SetRenderState(RS_DESTBLEND, BLEND_INVSRCALPHA);

  // Over 0x2040C0: src 0xFF8000 at alpha 0x40: r 255*.25098 + 32*.74902 = 88.0 -> 88 (0x58),
  // g 128*.25098 + 64*.74902 = 80.06 -> 80 (0x50), b 0 + 192*.74902 = 143.8 -> 144 (0x90).
  d.Clear(0, nullptr, CLEAR_TARGET, 0xFF2040C0, 1.0f, 0);
  // Colour and alpha both come straight from the diffuse value, so the source alpha is 0x40.
  DrawQuad(0x40FF8000);
  EXPECT_EQ(gfxtest::ReadPixel(*rig.back, 1, 1), 0x585090u);
  // Alpha test GREATEREQUAL 8: alpha 7 is dropped, alpha 8 drawn.
  d.SetRenderState(RS_ALPHABLENDENABLE, 0);
  d.SetRenderState(RS_ALPHATESTENABLE, 1);
  d.SetRenderState(RS_ALPHAFUNC, CMP_GREATEREQUAL);
  d.SetRenderState(RS_ALPHAREF, 8);
  d.Clear(0, nullptr, CLEAR_TARGET, 0xFF000000, 1.0f, 0);
  DrawQuad(0x07FFFFFF);
  // Alpha 7 fails GREATEREQUAL 8, so the pixel keeps the black clear.
  EXPECT_EQ(gfxtest::ReadPixel(*rig.back, 1, 1), 0u);
  DrawQuad(0x08FFFFFF);
  // Alpha 8 passes, and with blending off the white is written as is.
  EXPECT_EQ(gfxtest::ReadPixel(*rig.back, 1, 1), 0xFFFFFFu);
}
