#pragma once
// The software rasterizer's texture combiner and texture sampling, four pixels at a time, each
// channel of the four pixels in one Vec4 (the arithmetic per pixel is the same whatever the
// grouping, so results never depend on which pixels share a group).
//
// Combiner: up to three stages; stage s computes its colour from its colour operation over its
// colour arguments and its alpha from its alpha operation over its alpha arguments, each result
// clamped to 0..1; the stage output is the next stage's CURRENT. A stage whose colour operation is
// DISABLE ends the chain (stage 0 disabled: the diffuse colour is the output). An alpha operation
// DISABLE passes CURRENT's alpha on.
// Sampling: point sampling takes texel floor(u * width); bilinear filtering blends the four texels
// around u * width - 0.5 (texel centres lie at +0.5) with 8-bit weights from the fractional parts,
// in integers, as texture units do (see Bilinear).
#include <algorithm>
#include <cstdint>
#include <cstring>

#include "platform/gfx/SoftwareVec4.h"
#include "platform/gfx/States.h"

namespace gfx::soft {

// Four pixels' colours, one channel per member, in 0..1.
struct Color4 {
  Vec4 r, g, b, a;
};

inline Color4 Splat(Vec4 c) { return {Vec4(c[0]), Vec4(c[1]), Vec4(c[2]), Vec4(c[3])}; }

struct CombinerStage_t {
  uint32_t colorOp = TOP_DISABLE;
  uint32_t colorArg1 = TA_TEXTURE, colorArg2 = TA_CURRENT;
  uint32_t alphaOp = TOP_DISABLE;
  uint32_t alphaArg1 = TA_TEXTURE, alphaArg2 = TA_CURRENT;
  bool hasTexture = false;
};

struct CombinerInputs_t {
  Color4 diffuse;
  Color4 texture[3];
  Color4 tfactor;
};

[[gnu::always_inline]] inline Color4 CombinerArg(uint32_t arg, const CombinerInputs_t& in, const Color4& current,
                                                 int stage, bool hasTexture) {
  Color4 v;
  switch (arg & TA_SELECTMASK) {
    case TA_CURRENT: v = current; break;
    case TA_TEXTURE: v = hasTexture ? in.texture[stage] : in.diffuse; break;
    case TA_TFACTOR: v = in.tfactor; break;
    default: v = in.diffuse; break;
  }
  if (arg & TA_ALPHAREPLICATE) v.r = v.g = v.b = v.a;
  if (arg & TA_COMPLEMENT) {
    const Vec4 one(1.0f);
    v = {one - v.r, one - v.g, one - v.b, one - v.a};
  }
  return v;
}

// One channel of an operation; blendAlpha is the alpha the BLEND...ALPHA operations weigh with.
[[gnu::always_inline]] inline Vec4 CombinerOp(uint32_t op, Vec4 a1, Vec4 a2, Vec4 blendAlpha) {
  switch (op) {
    case TOP_SELECTARG1: return a1;
    case TOP_SELECTARG2: return a2;
    case TOP_MODULATE: return Saturate(a1 * a2);
    case TOP_MODULATE2X: return Saturate(a1 * a2 * Vec4(2.0f));
    case TOP_MODULATE4X: return Saturate(a1 * a2 * Vec4(4.0f));
    case TOP_ADD: return Saturate(a1 + a2);
    case TOP_ADDSIGNED: return Saturate(a1 + a2 - Vec4(0.5f));
    case TOP_ADDSIGNED2X: return Saturate((a1 + a2 - Vec4(0.5f)) * Vec4(2.0f));
    case TOP_SUBTRACT: return Saturate(a1 - a2);
    case TOP_ADDSMOOTH: return Saturate(a1 + a2 - a1 * a2);
    case TOP_BLENDDIFFUSEALPHA:
    case TOP_BLENDTEXTUREALPHA:
    case TOP_BLENDFACTORALPHA: return Saturate(a1 * blendAlpha + a2 * (Vec4(1.0f) - blendAlpha));
    default: return a1;
  }
}

// The byte f with (t * f + 127) / 255 equal, for every texel byte t, to what the combiner makes of
// operation op over the texel t / 255 and the constant d: 255 for SELECTARG1 (the texel as it is),
// for MODULATE the rounded product when it is exact for all 256 texels; -1 when no byte is. The
// rasterizer then modulates texels with ModulateBytes4 (SoftwareBlend.h).
inline int IntegerModulateFactor(uint32_t op, float d) {
  if (op == TOP_SELECTARG1) return 255;
  if (op != TOP_MODULATE) return -1;
  // Recently asked constants: a frame asks few, span after span.
  struct Entry {
    uint32_t bits = 0xFFFFFFFFu;  // a NaN no colour computes to
    int factor = -1;
  };
  thread_local Entry cache[16];
  uint32_t bits;
  std::memcpy(&bits, &d, 4);
  Entry& e = cache[(bits ^ (bits >> 13)) & 15];
  if (e.bits == bits) return e.factor;
  int factor = -1;
  if (d >= 0.0f && d <= 1.0f) {
    const int f = static_cast<int>(d * 255.0f + 0.5f);
    factor = f;
    for (uint32_t t = 0; t < 256 && factor >= 0; t += 4) {
      const Vec4 texel = Vec4(static_cast<float>(t), static_cast<float>(t + 1), static_cast<float>(t + 2),
                              static_cast<float>(t + 3)) * Vec4(kInv255);
      const Vec4 c = CombinerOp(op, texel, Vec4(d), Vec4(0.0f));
      uint32_t bytes[4];
      StorePx4(PackPixels(c, c, c, c), bytes);
      for (uint32_t k = 0; k < 4; ++k)
        if ((bytes[k] & 0xFF) != ((t + k) * static_cast<uint32_t>(f) + 127) / 255) factor = -1;
    }
  }
  e.bits = bits;
  e.factor = factor;
  return factor;
}

inline Vec4 BlendAlpha(uint32_t op, const CombinerInputs_t& in, int stage, bool hasTexture) {
  switch (op) {
    case TOP_BLENDDIFFUSEALPHA: return in.diffuse.a;
    case TOP_BLENDFACTORALPHA: return in.tfactor.a;
    case TOP_BLENDTEXTUREALPHA: return hasTexture ? in.texture[stage].a : in.diffuse.a;
    default: return Vec4(0.0f);
  }
}

// Runs the stages (count of them, already cut at the first disabled colour operation).
[[gnu::always_inline]] inline Color4 RunCombiner(const CombinerStage_t* stages, int count, const CombinerInputs_t& in) {
  Color4 current = in.diffuse;
  for (int s = 0; s < count; ++s) {
    const CombinerStage_t& st = stages[s];
    const Color4 c1 = CombinerArg(st.colorArg1, in, current, s, st.hasTexture);
    const Color4 c2 = CombinerArg(st.colorArg2, in, current, s, st.hasTexture);
    const Vec4 cb = BlendAlpha(st.colorOp, in, s, st.hasTexture);
    Color4 next;
    next.r = CombinerOp(st.colorOp, c1.r, c2.r, cb);
    next.g = CombinerOp(st.colorOp, c1.g, c2.g, cb);
    next.b = CombinerOp(st.colorOp, c1.b, c2.b, cb);
    next.a = current.a;
    if (st.alphaOp != TOP_DISABLE) {
      const Color4 a1 = CombinerArg(st.alphaArg1, in, current, s, st.hasTexture);
      const Color4 a2 = CombinerArg(st.alphaArg2, in, current, s, st.hasTexture);
      next.a = CombinerOp(st.alphaOp, a1.a, a2.a, BlendAlpha(st.alphaOp, in, s, st.hasTexture));
    }
    current = next;
  }
  return current;
}

// A texture as the sampler reads it: ARGB8888 texels.
struct TextureView_t {
  const uint32_t* texels = nullptr;
  int32_t pitch = 0;  // in texels
  int32_t width = 0, height = 0;
};

inline int32_t Address(int32_t i, int32_t n, uint32_t mode) {
  if (static_cast<uint32_t>(i) < static_cast<uint32_t>(n)) return i;
  switch (mode) {
    case TADDRESS_CLAMP:
    case TADDRESS_BORDER: return i < 0 ? 0 : n - 1;
    case TADDRESS_MIRROR: {
      int32_t m = i % (2 * n);
      if (m < 0) m += 2 * n;
      return m < n ? m : 2 * n - 1 - m;
    }
    default: {
      int32_t m = i % n;
      return m < 0 ? m + n : m;
    }
  }
}

inline uint32_t Texel(const TextureView_t& t, int32_t x, int32_t y) {
  return t.texels[static_cast<size_t>(y) * t.pitch + x];
}

inline Color4 UnpackTexels(Px4 t) {
  const Vec4 k(kInv255);
  return {ChannelOf(t, 16) * k, ChannelOf(t, 8) * k, ChannelOf(t, 0) * k, ChannelOf(t, 24) * k};
}

struct Sampler_t {
  TextureView_t tex;
  float width = 0, height = 0;
  uint32_t addrU = TADDRESS_WRAP, addrV = TADDRESS_WRAP;
};

// The four texels point sampling picks, as stored.
[[gnu::always_inline]] inline Px4 FetchPoint(const Sampler_t& s, Vec4 u, Vec4 v) {
  int32_t iu[4], iv[4];
  Vec4 fl;
  FloorLanes(u * Vec4(s.width), iu, &fl);
  FloorLanes(v * Vec4(s.height), iv, &fl);
#if defined(__SSE2__)
  {
    // All four texels inside the texture (the usual case): no addressing.
    const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(iu));
    const __m128i y = _mm_loadu_si128(reinterpret_cast<const __m128i*>(iv));
    const __m128i minus1 = _mm_set1_epi32(-1);
    const __m128i inside = _mm_and_si128(
        _mm_and_si128(_mm_cmpgt_epi32(x, minus1), _mm_cmplt_epi32(x, _mm_set1_epi32(s.tex.width))),
        _mm_and_si128(_mm_cmpgt_epi32(y, minus1), _mm_cmplt_epi32(y, _mm_set1_epi32(s.tex.height))));
    if (_mm_movemask_ps(_mm_castsi128_ps(inside)) == 0xF)
      return MakePx4(Texel(s.tex, iu[0], iv[0]), Texel(s.tex, iu[1], iv[1]), Texel(s.tex, iu[2], iv[2]),
                     Texel(s.tex, iu[3], iv[3]));
  }
#endif
  uint32_t t[4];
  for (int k = 0; k < 4; ++k)
    t[k] = Texel(s.tex, Address(iu[k], s.tex.width, s.addrU), Address(iv[k], s.tex.height, s.addrV));
  return MakePx4(t[0], t[1], t[2], t[3]);
}

[[gnu::always_inline]] inline Color4 SamplePoint(const Sampler_t& s, Vec4 u, Vec4 v) {
  return UnpackTexels(FetchPoint(s, u, v));
}

// Bilinear blend of four texels with 8-bit weights (0..256), in two passes each rounded to
// nearest: across, h = (c0 * (256 - wu) + c1 * wu + 128) >> 8, then down the same way with wv.
[[gnu::always_inline]] inline uint32_t Bilinear(uint32_t t00, uint32_t t10, uint32_t t01, uint32_t t11, int32_t wu,
                                                int32_t wv) {
#if defined(__SSE2__)
  const __m128i zero = _mm_setzero_si128();
  const __m128i round = _mm_set1_epi32(128);
  const __m128i top = _mm_unpacklo_epi8(_mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int>(t00)),
                                                          _mm_cvtsi32_si128(static_cast<int>(t10))), zero);
  const __m128i bottom = _mm_unpacklo_epi8(_mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int>(t01)),
                                                             _mm_cvtsi32_si128(static_cast<int>(t11))), zero);
  const __m128i wx = _mm_set1_epi32((wu << 16) | (256 - wu));
  const __m128i h0 = _mm_srli_epi32(_mm_add_epi32(_mm_madd_epi16(top, wx), round), 8);
  const __m128i h1 = _mm_srli_epi32(_mm_add_epi32(_mm_madd_epi16(bottom, wx), round), 8);
  // Interleave the two rows' channels as 16-bit pairs and weigh them down.
  const __m128i pairs = _mm_or_si128(h0, _mm_slli_epi32(h1, 16));
  const __m128i wy = _mm_set1_epi32((wv << 16) | (256 - wv));
  const __m128i v = _mm_srli_epi32(_mm_add_epi32(_mm_madd_epi16(pairs, wy), round), 8);
  const __m128i packed = _mm_packus_epi16(_mm_packs_epi32(v, v), zero);
  return static_cast<uint32_t>(_mm_cvtsi128_si32(packed));
#else
  uint32_t out = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    const int32_t c00 = (t00 >> shift) & 0xFF, c10 = (t10 >> shift) & 0xFF;
    const int32_t c01 = (t01 >> shift) & 0xFF, c11 = (t11 >> shift) & 0xFF;
    const int32_t h0 = (c00 * (256 - wu) + c10 * wu + 128) >> 8;
    const int32_t h1 = (c01 * (256 - wu) + c11 * wu + 128) >> 8;
    out |= static_cast<uint32_t>((h0 * (256 - wv) + h1 * wv + 128) >> 8) << shift;
  }
  return out;
#endif
}

// Bilinear filtering of four pixels: the four texels around (u * width - 0.5, v * height - 0.5),
// weights the fractional parts in 1/256 steps (truncated).
[[gnu::always_inline]] inline Px4 FetchLinear(const Sampler_t& s, Vec4 u, Vec4 v) {
  uint32_t t00[4], t10[4], t01[4], t11[4];
  const Vec4 fu = u * Vec4(s.width) - Vec4(0.5f), fv = v * Vec4(s.height) - Vec4(0.5f);
  // floor(f * 256) holds both the texel, its upper bits, and the weight floor(fract(f) * 256), its
  // low eight bits (scaling by 256 is exact).
  int32_t fixu[4], fixv[4], iu[4], iv[4], wu[4], wv[4];
  Vec4 unused;
  FloorLanes(fu * Vec4(256.0f), fixu, &unused);
  FloorLanes(fv * Vec4(256.0f), fixv, &unused);
#if defined(__SSE2__)
  {
    // All four 2x2 blocks inside the texture (the usual case): each row pair is one 8-byte load,
    // and the weights are spread over the lanes without leaving the registers.
    const __m128i fxu = _mm_loadu_si128(reinterpret_cast<const __m128i*>(fixu));
    const __m128i fxv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(fixv));
    const __m128i xu = _mm_srai_epi32(fxu, 8), xv = _mm_srai_epi32(fxv, 8);
    const __m128i minus1 = _mm_set1_epi32(-1);
    const __m128i inside = _mm_and_si128(
        _mm_and_si128(_mm_cmpgt_epi32(xu, minus1), _mm_cmplt_epi32(xu, _mm_set1_epi32(s.tex.width - 1))),
        _mm_and_si128(_mm_cmpgt_epi32(xv, minus1), _mm_cmplt_epi32(xv, _mm_set1_epi32(s.tex.height - 1))));
    if (_mm_movemask_ps(_mm_castsi128_ps(inside)) == 0xF) {
      int32_t x[4], y[4];
      _mm_storeu_si128(reinterpret_cast<__m128i*>(x), xu);
      _mm_storeu_si128(reinterpret_cast<__m128i*>(y), xv);
      const __m128i zero = _mm_setzero_si128(), round = _mm_set1_epi16(128), k256 = _mm_set1_epi16(256);
      const __m128i w8 = _mm_set1_epi32(255);
      const __m128i wu32 = _mm_and_si128(fxu, w8), wv32 = _mm_and_si128(fxv, w8);
      // Lanes a, a, b, b of 32 bits to a x4, b x4 of 16 bits.
      auto spread = [](__m128i two) __attribute__((always_inline)) { return _mm_or_si128(two, _mm_slli_epi32(two, 16)); };
      auto lerp = [&](__m128i a, __m128i b, __m128i ia, __m128i wa) __attribute__((always_inline)) {
        return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(_mm_mullo_epi16(a, ia), _mm_mullo_epi16(b, wa)), round), 8);
      };
      auto pair = [&](int k, __m128i wx, __m128i wy) __attribute__((always_inline)) {
        const uint32_t* r0a = s.tex.texels + static_cast<size_t>(y[k]) * s.tex.pitch + x[k];
        const uint32_t* r0b = s.tex.texels + static_cast<size_t>(y[k + 1]) * s.tex.pitch + x[k + 1];
        const __m128i top = _mm_unpacklo_epi32(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(r0a)),
                                               _mm_loadl_epi64(reinterpret_cast<const __m128i*>(r0b)));
        const __m128i bottom = _mm_unpacklo_epi32(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(r0a + s.tex.pitch)),
                                                  _mm_loadl_epi64(reinterpret_cast<const __m128i*>(r0b + s.tex.pitch)));
        const __m128i ix = _mm_sub_epi16(k256, wx), iy = _mm_sub_epi16(k256, wy);
        const __m128i h0 = lerp(_mm_unpacklo_epi8(top, zero), _mm_unpackhi_epi8(top, zero), ix, wx);
        const __m128i h1 = lerp(_mm_unpacklo_epi8(bottom, zero), _mm_unpackhi_epi8(bottom, zero), ix, wx);
        return lerp(h0, h1, iy, wy);
      };
      const __m128i lo = pair(0, spread(_mm_unpacklo_epi32(wu32, wu32)), spread(_mm_unpacklo_epi32(wv32, wv32)));
      const __m128i hi = pair(2, spread(_mm_unpackhi_epi32(wu32, wu32)), spread(_mm_unpackhi_epi32(wv32, wv32)));
      return {_mm_packus_epi16(lo, hi)};
    }
  }
#endif
  for (int k = 0; k < 4; ++k) {
    iu[k] = fixu[k] >> 8;
    iv[k] = fixv[k] >> 8;
    wu[k] = fixu[k] & 255;
    wv[k] = fixv[k] & 255;
  }
  const int32_t w = s.tex.width, h = s.tex.height;
  // The texel at i and the next one, addressed; the common case needs no addressing.
  auto neighbours = [](int32_t i, int32_t n, uint32_t mode, int32_t* a, int32_t* b) {
    if (static_cast<uint32_t>(i) < static_cast<uint32_t>(n - 1)) {
      *a = i;
      *b = i + 1;
    } else {
      *a = Address(i, n, mode);
      *b = Address(i + 1, n, mode);
    }
  };
  for (int k = 0; k < 4; ++k) {
    int32_t x0, x1, y0, y1;
    neighbours(iu[k], w, s.addrU, &x0, &x1);
    neighbours(iv[k], h, s.addrV, &y0, &y1);
    const uint32_t* r0 = s.tex.texels + static_cast<size_t>(y0) * s.tex.pitch;
    const uint32_t* r1 = s.tex.texels + static_cast<size_t>(y1) * s.tex.pitch;
    t00[k] = r0[x0];
    t10[k] = r0[x1];
    t01[k] = r1[x0];
    t11[k] = r1[x1];
  }
#if defined(__SSE2__)
  // Two pixels per register: eight 16-bit lanes, the same arithmetic as Bilinear.
  const __m128i zero = _mm_setzero_si128(), round = _mm_set1_epi16(128), k256 = _mm_set1_epi16(256);
  auto pair = [&](int k) {
    auto load2 = [&](const uint32_t* a) {
      return _mm_unpacklo_epi8(_mm_unpacklo_epi32(_mm_cvtsi32_si128(static_cast<int>(a[k])),
                                                   _mm_cvtsi32_si128(static_cast<int>(a[k + 1]))), zero);
    };
    const __m128i wx = _mm_unpacklo_epi64(_mm_set1_epi16(static_cast<int16_t>(wu[k])),
                                          _mm_set1_epi16(static_cast<int16_t>(wu[k + 1])));
    const __m128i wy = _mm_unpacklo_epi64(_mm_set1_epi16(static_cast<int16_t>(wv[k])),
                                          _mm_set1_epi16(static_cast<int16_t>(wv[k + 1])));
    const __m128i ix = _mm_sub_epi16(k256, wx), iy = _mm_sub_epi16(k256, wy);
    auto lerp = [&](__m128i a, __m128i b, __m128i ia, __m128i wa) {
      return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(_mm_mullo_epi16(a, ia), _mm_mullo_epi16(b, wa)), round), 8);
    };
    const __m128i top = lerp(load2(t00), load2(t10), ix, wx);
    const __m128i bottom = lerp(load2(t01), load2(t11), ix, wx);
    return lerp(top, bottom, iy, wy);
  };
  return {_mm_packus_epi16(pair(0), pair(2))};
#else
  uint32_t t[4];
  for (int k = 0; k < 4; ++k) t[k] = Bilinear(t00[k], t10[k], t01[k], t11[k], wu[k], wv[k]);
  return MakePx4(t[0], t[1], t[2], t[3]);
#endif
}

[[gnu::always_inline]] inline Color4 SampleLinear(const Sampler_t& s, Vec4 u, Vec4 v) {
  return UnpackTexels(FetchLinear(s, u, v));
}

}  // namespace gfx::soft
