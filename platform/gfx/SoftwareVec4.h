#pragma once
// Four floats worked on lane by lane: the software rasterizer's colours, texture coordinates and
// interpolants. With SSE2 each operation is one instruction; the scalar fallback performs the
// same IEEE operations lane by lane, so both give identical bits.
#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace gfx::soft {

#if defined(__SSE2__)
struct Vec4 {
  __m128 v;
  Vec4() : v(_mm_setzero_ps()) {}
  explicit Vec4(__m128 x) : v(x) {}
  explicit Vec4(float s) : v(_mm_set1_ps(s)) {}
  Vec4(float a, float b, float c, float d) : v(_mm_setr_ps(a, b, c, d)) {}
  float operator[](int i) const {
    alignas(16) float f[4];
    _mm_store_ps(f, v);
    return f[i];
  }
  float X() const { return _mm_cvtss_f32(v); }
  friend Vec4 operator+(Vec4 a, Vec4 b) { return Vec4(_mm_add_ps(a.v, b.v)); }
  friend Vec4 operator-(Vec4 a, Vec4 b) { return Vec4(_mm_sub_ps(a.v, b.v)); }
  friend Vec4 operator*(Vec4 a, Vec4 b) { return Vec4(_mm_mul_ps(a.v, b.v)); }
  friend Vec4 Min(Vec4 a, Vec4 b) { return Vec4(_mm_min_ps(a.v, b.v)); }
  friend Vec4 Max(Vec4 a, Vec4 b) { return Vec4(_mm_max_ps(a.v, b.v)); }
  // Lane 3 (alpha) copied into all four lanes.
  Vec4 SplatW() const { return Vec4(_mm_shuffle_ps(v, v, _MM_SHUFFLE(3, 3, 3, 3))); }
  // Lanes 0-2 from this, lane 3 from a.
  Vec4 WithW(Vec4 a) const {
    const __m128 mask = _mm_castsi128_ps(_mm_setr_epi32(-1, -1, -1, 0));
    return Vec4(_mm_or_ps(_mm_and_ps(mask, v), _mm_andnot_ps(mask, a.v)));
  }
};

// Unpacks 0xAARRGGBB into (r, g, b, a) floats 0..255.
inline Vec4 UnpackBytes(uint32_t argb) {
  const __m128i zero = _mm_setzero_si128();
  __m128i x = _mm_cvtsi32_si128(static_cast<int>(argb));        // b g r a (bytes)
  x = _mm_unpacklo_epi16(_mm_unpacklo_epi8(x, zero), zero);        // b g r a (int32)
  x = _mm_shuffle_epi32(x, _MM_SHUFFLE(3, 0, 1, 2));               // r g b a
  return Vec4(_mm_cvtepi32_ps(x));
}
// (r, g, b, a) 0..255 floats, already rounded/truncated by the caller's rule, to 0xAARRGGBB:
// every lane is truncated toward zero and saturated to 0..255.
inline uint32_t PackTruncate(Vec4 c) {
  __m128i x = _mm_cvttps_epi32(c.v);                      // r g b a
  x = _mm_shuffle_epi32(x, _MM_SHUFFLE(3, 0, 1, 2));      // b g r a
  x = _mm_packs_epi32(x, x);
  x = _mm_packus_epi16(x, x);
  return static_cast<uint32_t>(_mm_cvtsi128_si32(x));
}
#else
struct Vec4 {
  float v[4];
  Vec4() : v{0, 0, 0, 0} {}
  explicit Vec4(float s) : v{s, s, s, s} {}
  Vec4(float a, float b, float c, float d) : v{a, b, c, d} {}
  float operator[](int i) const { return v[i]; }
  float X() const { return v[0]; }
  friend Vec4 operator+(Vec4 a, Vec4 b) { return {a.v[0] + b.v[0], a.v[1] + b.v[1], a.v[2] + b.v[2], a.v[3] + b.v[3]}; }
  friend Vec4 operator-(Vec4 a, Vec4 b) { return {a.v[0] - b.v[0], a.v[1] - b.v[1], a.v[2] - b.v[2], a.v[3] - b.v[3]}; }
  friend Vec4 operator*(Vec4 a, Vec4 b) { return {a.v[0] * b.v[0], a.v[1] * b.v[1], a.v[2] * b.v[2], a.v[3] * b.v[3]}; }
  static float Mn(float a, float b) { return a < b ? a : b; }
  static float Mx(float a, float b) { return a > b ? a : b; }
  friend Vec4 Min(Vec4 a, Vec4 b) { return {Mn(a.v[0], b.v[0]), Mn(a.v[1], b.v[1]), Mn(a.v[2], b.v[2]), Mn(a.v[3], b.v[3])}; }
  friend Vec4 Max(Vec4 a, Vec4 b) { return {Mx(a.v[0], b.v[0]), Mx(a.v[1], b.v[1]), Mx(a.v[2], b.v[2]), Mx(a.v[3], b.v[3])}; }
  Vec4 SplatW() const { return Vec4(v[3]); }
  Vec4 WithW(Vec4 a) const { return {v[0], v[1], v[2], a.v[3]}; }
};
inline Vec4 UnpackBytes(uint32_t argb) {
  return {static_cast<float>((argb >> 16) & 0xFF), static_cast<float>((argb >> 8) & 0xFF),
          static_cast<float>(argb & 0xFF), static_cast<float>(argb >> 24)};
}
inline uint32_t PackTruncate(Vec4 c) {
  uint32_t out = 0;
  const int shift[4] = {16, 8, 0, 24};
  for (int i = 0; i < 4; ++i) {
    float f = c.v[i];
    int n = f >= 255.0f ? 255 : (f > 0.0f ? static_cast<int>(f) : 0);
    out |= static_cast<uint32_t>(n) << shift[i];
  }
  return out;
}
#endif

inline constexpr float kInv255 = 1.0f / 255.0f;

// Colour in 0..1 from 0xAARRGGBB: each byte times kInv255.
inline Vec4 ToUnit(uint32_t argb) { return UnpackBytes(argb) * Vec4(kInv255); }
// 0..1 colour to 0xAARRGGBB rounded to nearest: floor(c * 255 + 0.5), saturated.
inline uint32_t FromUnit(Vec4 c) { return PackTruncate(c * Vec4(255.0f) + Vec4(0.5f)); }
inline Vec4 Saturate(Vec4 c) { return Min(Max(c, Vec4(0.0f)), Vec4(1.0f)); }

}  // namespace gfx::soft
