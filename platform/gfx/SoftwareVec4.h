#pragma once
// Four floats worked on lane by lane: the software rasterizer's colours, texture coordinates and
// interpolants. With SSE2 each operation is one instruction; the scalar fallback performs the
// same IEEE operations lane by lane, so both give identical bits.
#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace gfx::soft {

// Truncates toward zero and saturates to 0..255, as the SSE2 conversion and packing do: out-of-range
// and NaN values become the lowest integer first, hence 0.
inline uint32_t TruncateToByte(float f) {
  if (!(f > -2147483904.0f && f < 2147483648.0f)) return 0;
  const int32_t i = static_cast<int32_t>(f);
  return i < 0 ? 0 : (i > 255 ? 255 : static_cast<uint32_t>(i));
}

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
  float Y() const { return _mm_cvtss_f32(_mm_shuffle_ps(v, v, _MM_SHUFFLE(1, 1, 1, 1))); }
  friend Vec4 operator+(Vec4 a, Vec4 b) { return Vec4(_mm_add_ps(a.v, b.v)); }
  friend Vec4 operator-(Vec4 a, Vec4 b) { return Vec4(_mm_sub_ps(a.v, b.v)); }
  friend Vec4 operator*(Vec4 a, Vec4 b) { return Vec4(_mm_mul_ps(a.v, b.v)); }
  friend Vec4 operator/(Vec4 a, Vec4 b) { return Vec4(_mm_div_ps(a.v, b.v)); }
  void Store(float out[4]) const { _mm_storeu_ps(out, v); }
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
// floor() of each lane as integers (lanes pinned to +-1e9 first, NaN to -1e9), and the same as floats.
inline void FloorLanes(Vec4 f, int32_t out[4], Vec4* asFloat) {
  const __m128 c = _mm_min_ps(_mm_max_ps(f.v, _mm_set1_ps(-1.0e9f)), _mm_set1_ps(1.0e9f));
  __m128i t = _mm_cvttps_epi32(c);
  t = _mm_add_epi32(t, _mm_castps_si128(_mm_cmplt_ps(c, _mm_cvtepi32_ps(t))));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(out), t);
  *asFloat = Vec4(_mm_cvtepi32_ps(t));
}

// Four 32-bit integers to floats.
inline Vec4 FromInts(const int32_t in[4]) {
  return Vec4(_mm_cvtepi32_ps(_mm_loadu_si128(reinterpret_cast<const __m128i*>(in))));
}
// Lane c of four 0xAARRGGBB words (shift 16 red, 8 green, 0 blue, 24 alpha) as floats 0..255.
inline Vec4 ChannelOf(const uint32_t in[4], int shift) {
  const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in));
  return Vec4(_mm_cvtepi32_ps(_mm_and_si128(_mm_srl_epi32(v, _mm_cvtsi32_si128(shift)), _mm_set1_epi32(0xFF))));
}
// Truncates each lane toward zero and saturates it to 0..255 (as PackTruncate does per channel).
inline __m128i TruncateToByteLanes(Vec4 c) {
  __m128i x = _mm_cvttps_epi32(c.v);
  x = _mm_packs_epi32(x, x);
  x = _mm_packus_epi16(x, x);
  const __m128i zero = _mm_setzero_si128();
  return _mm_unpacklo_epi16(_mm_unpacklo_epi8(x, zero), zero);
}
// Four pixels from 0..255 channel lanes: floor(c * 255 + 0.5) per channel, saturated, packed ARGB.
inline void PackPixels(Vec4 r, Vec4 g, Vec4 b, Vec4 a, uint32_t out[4]) {
  const Vec4 k255(255.0f), half(0.5f);
  const __m128i ri = TruncateToByteLanes(r * k255 + half), gi = TruncateToByteLanes(g * k255 + half);
  const __m128i bi = TruncateToByteLanes(b * k255 + half), ai = TruncateToByteLanes(a * k255 + half);
  const __m128i px = _mm_or_si128(_mm_or_si128(_mm_slli_epi32(ai, 24), _mm_slli_epi32(ri, 16)),
                                  _mm_or_si128(_mm_slli_epi32(gi, 8), bi));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(out), px);
}
#else
struct Vec4 {
  float v[4];
  Vec4() : v{0, 0, 0, 0} {}
  explicit Vec4(float s) : v{s, s, s, s} {}
  Vec4(float a, float b, float c, float d) : v{a, b, c, d} {}
  float operator[](int i) const { return v[i]; }
  float X() const { return v[0]; }
  float Y() const { return v[1]; }
  friend Vec4 operator+(Vec4 a, Vec4 b) { return {a.v[0] + b.v[0], a.v[1] + b.v[1], a.v[2] + b.v[2], a.v[3] + b.v[3]}; }
  friend Vec4 operator-(Vec4 a, Vec4 b) { return {a.v[0] - b.v[0], a.v[1] - b.v[1], a.v[2] - b.v[2], a.v[3] - b.v[3]}; }
  friend Vec4 operator*(Vec4 a, Vec4 b) { return {a.v[0] * b.v[0], a.v[1] * b.v[1], a.v[2] * b.v[2], a.v[3] * b.v[3]}; }
  friend Vec4 operator/(Vec4 a, Vec4 b) { return {a.v[0] / b.v[0], a.v[1] / b.v[1], a.v[2] / b.v[2], a.v[3] / b.v[3]}; }
  void Store(float out[4]) const { for (int k = 0; k < 4; ++k) out[k] = v[k]; }
  static float Mn(float a, float b) { return a < b ? a : b; }
  static float Mx(float a, float b) { return a > b ? a : b; }
  friend Vec4 Min(Vec4 a, Vec4 b) { return {Mn(a.v[0], b.v[0]), Mn(a.v[1], b.v[1]), Mn(a.v[2], b.v[2]), Mn(a.v[3], b.v[3])}; }
  friend Vec4 Max(Vec4 a, Vec4 b) { return {Mx(a.v[0], b.v[0]), Mx(a.v[1], b.v[1]), Mx(a.v[2], b.v[2]), Mx(a.v[3], b.v[3])}; }
  Vec4 SplatW() const { return Vec4(v[3]); }
  Vec4 WithW(Vec4 a) const { return {v[0], v[1], v[2], a.v[3]}; }
};
inline void FloorLanes(Vec4 f, int32_t out[4], Vec4* asFloat) {
  float fl[4];
  for (int k = 0; k < 4; ++k) {
    float c = f.v[k];
    if (!(c > -1.0e9f)) c = -1.0e9f;
    if (!(c < 1.0e9f)) c = 1.0e9f;
    int32_t i = static_cast<int32_t>(c);
    i -= c < static_cast<float>(i) ? 1 : 0;
    out[k] = i;
    fl[k] = static_cast<float>(i);
  }
  *asFloat = Vec4(fl[0], fl[1], fl[2], fl[3]);
}
inline Vec4 UnpackBytes(uint32_t argb) {
  return {static_cast<float>((argb >> 16) & 0xFF), static_cast<float>((argb >> 8) & 0xFF),
          static_cast<float>(argb & 0xFF), static_cast<float>(argb >> 24)};
}
inline uint32_t PackTruncate(Vec4 c) {
  return TruncateToByte(c.v[3]) << 24 | TruncateToByte(c.v[0]) << 16 | TruncateToByte(c.v[1]) << 8 |
         TruncateToByte(c.v[2]);
}

inline Vec4 FromInts(const int32_t in[4]) {
  return {static_cast<float>(in[0]), static_cast<float>(in[1]), static_cast<float>(in[2]), static_cast<float>(in[3])};
}
inline Vec4 ChannelOf(const uint32_t in[4], int shift) {
  return {static_cast<float>((in[0] >> shift) & 0xFF), static_cast<float>((in[1] >> shift) & 0xFF),
          static_cast<float>((in[2] >> shift) & 0xFF), static_cast<float>((in[3] >> shift) & 0xFF)};
}
inline void PackPixels(Vec4 r, Vec4 g, Vec4 b, Vec4 a, uint32_t out[4]) {
  const Vec4 k255(255.0f), half(0.5f);
  const Vec4 rr = r * k255 + half, gg = g * k255 + half, bb = b * k255 + half, aa = a * k255 + half;
  for (int k = 0; k < 4; ++k)
    out[k] = TruncateToByte(aa.v[k]) << 24 | TruncateToByte(rr.v[k]) << 16 | TruncateToByte(gg.v[k]) << 8 |
             TruncateToByte(bb.v[k]);
}
#endif

inline constexpr float kInv255 = 1.0f / 255.0f;

// Colour in 0..1 from 0xAARRGGBB: each byte times kInv255.
inline Vec4 ToUnit(uint32_t argb) { return UnpackBytes(argb) * Vec4(kInv255); }
// 0..1 colour to 0xAARRGGBB rounded to nearest: floor(c * 255 + 0.5), saturated.
inline uint32_t FromUnit(Vec4 c) { return PackTruncate(c * Vec4(255.0f) + Vec4(0.5f)); }
inline Vec4 Saturate(Vec4 c) { return Min(Max(c, Vec4(0.0f)), Vec4(1.0f)); }

}  // namespace gfx::soft
