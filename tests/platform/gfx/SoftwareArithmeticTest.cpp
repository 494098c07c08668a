// The rasterizer's shortcuts give the same bits as its definitions, over every input.
#include <gtest/gtest.h>

#include "platform/gfx/PixelFormat.h"
#include "platform/gfx/SoftwareBlend.h"
#include "platform/gfx/SoftwareCombiner.h"

#include <vector>

using namespace gfx;
using namespace gfx::soft;

TEST(GfxSoftwareArithmetic, IntegerSourceAlphaBlendEqualsTheFloatDefinition) {
  // Every source byte, target byte and alpha: 2^24 cases, four at a time.
  for (uint32_t a = 0; a < 256; ++a) {
    for (uint32_t sv = 0; sv < 256; ++sv) {
      for (uint32_t d = 0; d < 256; d += 4) {
        uint32_t src[4], dst[4], out[4];
        for (uint32_t k = 0; k < 4; ++k) {
          src[k] = a << 24 | sv << 16 | ((sv + k) & 0xFF) << 8 | (255 - sv);
          dst[k] = 0xFF000000u | (d + k) << 16 | ((d + k) ^ 0x5A) << 8 | (255 - d - k);
        }
        StorePx4(BlendSrcAlpha4(LoadPx4(src), LoadPx4(dst)), out);
        for (uint32_t k = 0; k < 4; ++k)
          if (out[k] != BlendSrcAlphaFloat(src[k], dst[k]))
            FAIL() << std::hex << "src " << src[k] << " dst " << dst[k] << ": " << out[k] << " vs "
                   << BlendSrcAlphaFloat(src[k], dst[k]);
      }
    }
  }
}

TEST(GfxSoftwareArithmetic, BytesSurviveTheUnitRoundTripAndFormatsTheirWidening) {
  // A texel selected by the combiner is written back unchanged: x / 255 * 255 rounds to x.
  for (uint32_t x = 0; x < 256; ++x) {
    const uint32_t argb = x << 24 | x << 16 | (255 - x) << 8 | (x ^ 0x33);
    EXPECT_EQ(FromUnit(ToUnit(argb)), argb) << x;
  }
  // Narrowing a widened channel gives the channel back, for every width the formats use.
  for (uint32_t bits : {1u, 4u, 5u, 6u})
    for (uint32_t v = 0; v < (1u << bits); ++v) EXPECT_EQ(Narrow8(Widen8(v, bits), bits), v) << bits << ":" << v;
  // The integer bilinear blend: equal weights of 0 and 255 give 128 (rounded), full weights pick.
  EXPECT_EQ(Bilinear(0xFF000000, 0xFFFFFFFF, 0xFF000000, 0xFFFFFFFF, 128, 0), 0xFF808080u);
  EXPECT_EQ(Bilinear(0x11223344, 0x55667788, 0x99AABBCC, 0xDDEEFF00, 0, 0), 0x11223344u);
  EXPECT_EQ(Bilinear(0x11223344, 0x55667788, 0x99AABBCC, 0xDDEEFF00, 256, 256), 0xDDEEFF00u);
  EXPECT_EQ(Bilinear(0x11223344, 0x55667788, 0x99AABBCC, 0xDDEEFF00, 0, 256), 0x99AABBCCu);
}

TEST(GfxSoftwareArithmetic, IntegerModulateGivesTheCombinersBytes) {
  // Every byte of diffuse colour: the integer factor is found, and modulating every texel byte with
  // it gives what the float combiner gives (texel / 255 times the colour, rounded).
  for (uint32_t d = 0; d < 256; ++d) {
    const float unit = static_cast<float>(d) * kInv255;
    ASSERT_EQ(IntegerModulateFactor(TOP_MODULATE, unit), static_cast<int>(d)) << d;
    for (uint32_t t = 0; t < 256; t += 4) {
      uint32_t texels[4], out[4];
      for (uint32_t k = 0; k < 4; ++k) texels[k] = (t + k) << 24 | (255 - t - k) << 16 | (t + k) << 8 | ((t + k) ^ 0x5A);
      StorePx4(ModulateBytes4(LoadPx4(texels), d << 24 | d << 16 | 0xFF00 | d), out);
      for (uint32_t k = 0; k < 4; ++k) {
        const Color4 c = UnpackTexels(MakePx4(texels[k], texels[k], texels[k], texels[k]));
        const Vec4 none(0.0f);
        uint32_t expected[4];
        StorePx4(PackPixels(CombinerOp(TOP_MODULATE, c.r, Vec4(unit), none), CombinerOp(TOP_SELECTARG1, c.g, Vec4(unit), none),
                            CombinerOp(TOP_MODULATE, c.b, Vec4(unit), none), CombinerOp(TOP_MODULATE, c.a, Vec4(unit), none)),
                 expected);
        ASSERT_EQ(out[k], expected[0]) << std::hex << "texel " << texels[k] << " colour byte " << d;
      }
    }
  }
  // Selecting the texel leaves it as it is; other operations and colours outside 0..1 have no factor.
  EXPECT_EQ(IntegerModulateFactor(TOP_SELECTARG1, 0.3f), 255);
  EXPECT_EQ(IntegerModulateFactor(TOP_MODULATE2X, 0.5f), -1);
  EXPECT_EQ(IntegerModulateFactor(TOP_MODULATE, 1.5f), -1);
  EXPECT_EQ(IntegerModulateFactor(TOP_MODULATE, -0.25f), -1);
}

TEST(GfxSoftwareArithmetic, RowsWidenAsSinglePixelsDo) {
  // Every 5-6-5 value, in rows whose length leaves every remainder of the four-pixel steps.
  std::vector<uint16_t> all(65536);
  for (uint32_t v = 0; v < 65536; ++v) all[v] = static_cast<uint16_t>(v);
  for (int32_t length : {65536, 65535, 65534, 65533, 3, 1}) {
    std::vector<uint32_t> out(static_cast<size_t>(length), 0);
    ReadArgbRow(Format_e::R5G6B5, reinterpret_cast<const uint8_t*>(all.data()), out.data(), length);
    for (int32_t i = 0; i < length; ++i)
      ASSERT_EQ(out[i], ReadArgb(Format_e::R5G6B5, reinterpret_cast<const uint8_t*>(&all[i]))) << length << ":" << i;
  }
  // The other formats, pixel by pixel.
  const uint8_t bytes[] = {0x12, 0x34, 0x56, 0x78, 0x9A, 0xBC, 0xDE, 0xF0, 0x0F, 0x1E, 0x2D, 0x3C};
  for (Format_e f : {Format_e::X8R8G8B8, Format_e::A8R8G8B8, Format_e::A1R5G5B5, Format_e::A4R4G4B4}) {
    const int32_t n = static_cast<int32_t>(sizeof bytes / BytesPerPixel(f));
    std::vector<uint32_t> out(static_cast<size_t>(n));
    ReadArgbRow(f, bytes, out.data(), n);
    for (int32_t i = 0; i < n; ++i) EXPECT_EQ(out[i], ReadArgb(f, bytes + i * BytesPerPixel(f))) << static_cast<int>(f);
  }
}
