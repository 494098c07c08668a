#pragma once
// Blending SRCALPHA / INVSRCALPHA of 8-bit colours, as the rasterizer defines it:
// c = src * a + dst * (1 - a) in floats (each byte times 1/255), rounded back to 8 bits.
// The integer form below gives the same bits for every source, target and alpha byte (the exact
// value N / 255 never lies on a half step, and the float error stays far below one), and the tests
// check that over all 2^24 cases.
#include <cstdint>

#include "platform/gfx/SoftwareVec4.h"

namespace gfx::soft {

// The definition, one channel at a time.
inline uint32_t BlendSrcAlphaFloat(uint32_t src, uint32_t dst) {
  const float a = static_cast<float>(src >> 24) * kInv255;
  uint32_t out = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    const float s = static_cast<float>((src >> shift) & 0xFF) * kInv255;
    const float d = static_cast<float>((dst >> shift) & 0xFF) * kInv255;
    out |= TruncateToByte((s * a + d * (1.0f - a)) * 255.0f + 0.5f) << shift;
  }
  return out;
}

// (s * a + d * (255 - a) + 127) / 255 per channel, for four pixels.
inline Px4 BlendSrcAlpha4(Px4 src4, Px4 dst4) {
#if defined(__SSE2__)
  const __m128i zero = _mm_setzero_si128();
  const __m128i s = src4.v;
  const __m128i d = dst4.v;
  // Alpha of each pixel in all four of its byte lanes.
  __m128i a = _mm_srli_epi32(s, 24);
  a = _mm_or_si128(a, _mm_slli_epi32(a, 8));
  a = _mm_or_si128(a, _mm_slli_epi32(a, 16));
  const __m128i k255 = _mm_set1_epi16(255), k127 = _mm_set1_epi16(127), one = _mm_set1_epi16(1);
  auto half = [&](__m128i sv, __m128i dv, __m128i av) {
    const __m128i x = _mm_add_epi16(_mm_add_epi16(_mm_mullo_epi16(sv, av), _mm_mullo_epi16(dv, _mm_sub_epi16(k255, av))), k127);
    // x / 255 for x below 65536: (x + 1 + (x >> 8)) >> 8.
    return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(x, one), _mm_srli_epi16(x, 8)), 8);
  };
  const __m128i lo = half(_mm_unpacklo_epi8(s, zero), _mm_unpacklo_epi8(d, zero), _mm_unpacklo_epi8(a, zero));
  const __m128i hi = half(_mm_unpackhi_epi8(s, zero), _mm_unpackhi_epi8(d, zero), _mm_unpackhi_epi8(a, zero));
  return {_mm_packus_epi16(lo, hi)};
#else
  Px4 out;
  for (int k = 0; k < 4; ++k) {
    const uint32_t a = src4.v[k] >> 24;
    uint32_t o = 0;
    for (int shift = 0; shift < 32; shift += 8) {
      const uint32_t x = ((src4.v[k] >> shift) & 0xFF) * a + ((dst4.v[k] >> shift) & 0xFF) * (255 - a) + 127;
      o |= (x / 255) << shift;
    }
    out.v[k] = o;
  }
  return out;
#endif
}

// Each channel of four pixels times its factor: (c * f + 127) / 255, the factors packed like a pixel
// (0xAARRGGBB, 255 leaves a channel as it is). Modulating a texel byte by a constant colour gives
// this wherever the factor byte reproduces the float product (see IntegerModulateFactor).
inline Px4 ModulateBytes4(Px4 px, uint32_t factors) {
#if defined(__SSE2__)
  const __m128i zero = _mm_setzero_si128();
  const __m128i f = _mm_unpacklo_epi8(_mm_set1_epi32(static_cast<int>(factors)), zero);
  const __m128i k127 = _mm_set1_epi16(127), one = _mm_set1_epi16(1);
  auto half = [&](__m128i c) {
    const __m128i x = _mm_add_epi16(_mm_mullo_epi16(c, f), k127);
    return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(x, one), _mm_srli_epi16(x, 8)), 8);
  };
  return {_mm_packus_epi16(half(_mm_unpacklo_epi8(px.v, zero)), half(_mm_unpackhi_epi8(px.v, zero)))};
#else
  Px4 out;
  for (int k = 0; k < 4; ++k) {
    uint32_t o = 0;
    for (int shift = 0; shift < 32; shift += 8)
      o |= (((px.v[k] >> shift) & 0xFF) * ((factors >> shift) & 0xFF) + 127) / 255 << shift;
    out.v[k] = o;
  }
  return out;
#endif
}

}  // namespace gfx::soft
