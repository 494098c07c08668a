#pragma once
// Four floats worked on lane by lane: the software rasterizer's colours, texture coordinates and
// interpolants. With SSE2 each operation is one instruction; the scalar fallback performs the
// same IEEE operations lane by lane, so both give identical bits.
#include <cstdint>
#include <cstring>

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
// Four 32-bit pixels (or depths) held in one register.
struct Px4 {
  __m128i v;
};
inline Px4 MakePx4(uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
  return {_mm_setr_epi32(static_cast<int>(a), static_cast<int>(b), static_cast<int>(c), static_cast<int>(d))};
}
inline Px4 LoadPx4(const void* p) { return {_mm_loadu_si128(static_cast<const __m128i*>(p))}; }
inline void StorePx4(Px4 x, void* p) { _mm_storeu_si128(static_cast<__m128i*>(p), x.v); }
inline Px4 AndPx4(Px4 x, uint32_t m) { return {_mm_and_si128(x.v, _mm_set1_epi32(static_cast<int>(m)))}; }
inline Px4 OrPx4(Px4 x, uint32_t m) { return {_mm_or_si128(x.v, _mm_set1_epi32(static_cast<int>(m)))}; }
// Lane c of four 0xAARRGGBB words (shift 16 red, 8 green, 0 blue, 24 alpha) as floats 0..255.
inline Vec4 ChannelOf(Px4 px, int shift) {
  return Vec4(_mm_cvtepi32_ps(_mm_and_si128(_mm_srl_epi32(px.v, _mm_cvtsi32_si128(shift)), _mm_set1_epi32(0xFF))));
}
// Truncates each lane toward zero and saturates it to 0..255 (as PackTruncate does per channel).
inline __m128i TruncateToByteLanes(Vec4 c) {
  __m128i x = _mm_cvttps_epi32(c.v);
  x = _mm_packs_epi32(x, x);
  x = _mm_packus_epi16(x, x);
  const __m128i zero = _mm_setzero_si128();
  return _mm_unpacklo_epi16(_mm_unpacklo_epi8(x, zero), zero);
}
// Four pixels from 0..1 channel lanes: floor(c * 255 + 0.5) per channel, saturated, packed ARGB.
inline Px4 PackPixels(Vec4 r, Vec4 g, Vec4 b, Vec4 a) {
  const Vec4 k255(255.0f), half(0.5f);
  const __m128i ri = TruncateToByteLanes(r * k255 + half), gi = TruncateToByteLanes(g * k255 + half);
  const __m128i bi = TruncateToByteLanes(b * k255 + half), ai = TruncateToByteLanes(a * k255 + half);
  return {_mm_or_si128(_mm_or_si128(_mm_slli_epi32(ai, 24), _mm_slli_epi32(ri, 16)),
                       _mm_or_si128(_mm_slli_epi32(gi, 8), bi))};
}
// Replaces the alpha byte of four pixels by floor(alpha * 255 + 0.5), saturated.
inline Px4 ReplaceAlpha(Px4 px, Vec4 alpha) {
  const __m128i a = TruncateToByteLanes(alpha * Vec4(255.0f) + Vec4(0.5f));
  return {_mm_or_si128(_mm_and_si128(px.v, _mm_set1_epi32(0x00FFFFFF)), _mm_slli_epi32(a, 24))};
}
// Bits k set where the alpha byte of pixel k is 0, and where it is 255.
inline void AlphaExtremes(Px4 px, unsigned* zero, unsigned* full) {
  const __m128i a = _mm_srli_epi32(px.v, 24);
  *zero = static_cast<unsigned>(_mm_movemask_ps(_mm_castsi128_ps(_mm_cmpeq_epi32(a, _mm_setzero_si128()))));
  *full = static_cast<unsigned>(_mm_movemask_ps(_mm_castsi128_ps(_mm_cmpeq_epi32(a, _mm_set1_epi32(255)))));
}
// Four ARGB pixels to R5G6B5, each channel (c * max + 127) / 255.
inline void Pack565x4(Px4 px, uint16_t out[4]) {
  const __m128i p = px.v;
  const __m128i ff = _mm_set1_epi32(0xFF);
  auto narrow = [](__m128i c, int maxv) {
    // x / 255 for x below 65536: (x + 1 + (x >> 8)) >> 8.
    const __m128i x = _mm_add_epi32(_mm_mullo_epi16(c, _mm_set1_epi32(maxv)), _mm_set1_epi32(127));
    return _mm_srli_epi32(_mm_add_epi32(_mm_add_epi32(x, _mm_set1_epi32(1)), _mm_srli_epi32(x, 8)), 8);
  };
  const __m128i r = narrow(_mm_and_si128(_mm_srli_epi32(p, 16), ff), 31);
  const __m128i g = narrow(_mm_and_si128(_mm_srli_epi32(p, 8), ff), 63);
  const __m128i b = narrow(_mm_and_si128(p, ff), 31);
  __m128i v = _mm_or_si128(_mm_or_si128(_mm_slli_epi32(r, 11), _mm_slli_epi32(g, 5)), b);
  // The values fit 16 bits: move them down with the sign trick packs needs.
  v = _mm_sub_epi32(v, _mm_set1_epi32(32768));
  v = _mm_packs_epi32(v, v);
  v = _mm_add_epi16(v, _mm_set1_epi16(-32768));
  _mm_storel_epi64(reinterpret_cast<__m128i*>(out), v);
}
// Four R5G6B5 pixels to opaque ARGB, channels widened by bit replication.
inline Px4 Unpack565x4(const void* p) {
  const __m128i v = _mm_unpacklo_epi16(_mm_loadl_epi64(static_cast<const __m128i*>(p)), _mm_setzero_si128());
  const __m128i r = _mm_srli_epi32(v, 11), g = _mm_and_si128(_mm_srli_epi32(v, 5), _mm_set1_epi32(63));
  const __m128i b = _mm_and_si128(v, _mm_set1_epi32(31));
  const __m128i r8 = _mm_or_si128(_mm_slli_epi32(r, 3), _mm_srli_epi32(r, 2));
  const __m128i g8 = _mm_or_si128(_mm_slli_epi32(g, 2), _mm_srli_epi32(g, 4));
  const __m128i b8 = _mm_or_si128(_mm_slli_epi32(b, 3), _mm_srli_epi32(b, 2));
  return {_mm_or_si128(_mm_or_si128(_mm_set1_epi32(static_cast<int>(0xFF000000u)), _mm_slli_epi32(r8, 16)),
                       _mm_or_si128(_mm_slli_epi32(g8, 8), b8))};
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
struct Px4 {
  uint32_t v[4];
};
inline Px4 MakePx4(uint32_t a, uint32_t b, uint32_t c, uint32_t d) { return {{a, b, c, d}}; }
inline Px4 LoadPx4(const void* p) {
  Px4 x;
  std::memcpy(x.v, p, 16);
  return x;
}
inline void StorePx4(Px4 x, void* p) { std::memcpy(p, x.v, 16); }
inline Px4 AndPx4(Px4 x, uint32_t m) { return {{x.v[0] & m, x.v[1] & m, x.v[2] & m, x.v[3] & m}}; }
inline Px4 OrPx4(Px4 x, uint32_t m) { return {{x.v[0] | m, x.v[1] | m, x.v[2] | m, x.v[3] | m}}; }
inline Vec4 ChannelOf(Px4 px, int shift) {
  return {static_cast<float>((px.v[0] >> shift) & 0xFF), static_cast<float>((px.v[1] >> shift) & 0xFF),
          static_cast<float>((px.v[2] >> shift) & 0xFF), static_cast<float>((px.v[3] >> shift) & 0xFF)};
}
inline Px4 PackPixels(Vec4 r, Vec4 g, Vec4 b, Vec4 a) {
  const Vec4 k255(255.0f), half(0.5f);
  const Vec4 rr = r * k255 + half, gg = g * k255 + half, bb = b * k255 + half, aa = a * k255 + half;
  Px4 out;
  for (int k = 0; k < 4; ++k)
    out.v[k] = TruncateToByte(aa.v[k]) << 24 | TruncateToByte(rr.v[k]) << 16 | TruncateToByte(gg.v[k]) << 8 |
               TruncateToByte(bb.v[k]);
  return out;
}
inline Px4 ReplaceAlpha(Px4 px, Vec4 alpha) {
  const Vec4 a = alpha * Vec4(255.0f) + Vec4(0.5f);
  for (int k = 0; k < 4; ++k) px.v[k] = (px.v[k] & 0x00FFFFFFu) | TruncateToByte(a.v[k]) << 24;
  return px;
}
inline void AlphaExtremes(Px4 px, unsigned* zero, unsigned* full) {
  *zero = *full = 0;
  for (int k = 0; k < 4; ++k) {
    *zero |= (px.v[k] >> 24 == 0) ? 1u << k : 0u;
    *full |= (px.v[k] >> 24 == 255) ? 1u << k : 0u;
  }
}
inline void Pack565x4(Px4 px, uint16_t out[4]) {
  for (int k = 0; k < 4; ++k) {
    const uint32_t r = (px.v[k] >> 16) & 0xFF, g = (px.v[k] >> 8) & 0xFF, b = px.v[k] & 0xFF;
    out[k] = static_cast<uint16_t>((r * 31 + 127) / 255 << 11 | (g * 63 + 127) / 255 << 5 | (b * 31 + 127) / 255);
  }
}
inline Px4 Unpack565x4(const void* p) {
  uint16_t v[4];
  std::memcpy(v, p, 8);
  Px4 out;
  for (int k = 0; k < 4; ++k) {
    const uint32_t r = v[k] >> 11, g = (v[k] >> 5) & 63, b = v[k] & 31;
    out.v[k] = 0xFF000000u | ((r << 3) | (r >> 2)) << 16 | ((g << 2) | (g >> 4)) << 8 | ((b << 3) | (b >> 2));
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
