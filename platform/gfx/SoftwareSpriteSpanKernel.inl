// The sprite span's kernel, written once over SPAN_LANES-lane vectors and compiled by one source
// file per instruction set (SoftwareSpriteSpanSse2.cpp, SoftwareSpriteSpanAvx2.cpp). Everything here
// stays local to the including file (an anonymous namespace, no standard-library inline functions):
// code built for AVX2 must never be shared, through the linker, with callers on other processors.
//
// Lane by lane it repeats the general span's arithmetic (SoftwareRasterizer.cpp, SoftwareCombiner.h,
// SoftwareBlend.h): the same float operations in the same order (no contraction), the same integer
// formulas; groups of four pixels from the span's left end still decide together whether a fully
// transparent group leaves the target untouched.
#include <cstdint>
#include <cstring>

#include "platform/gfx/SoftwareSpriteSpan.h"
#include "platform/gfx/States.h"

#if !defined(SPAN_LANES) || !defined(SPAN_ENTRY)
#error "define SPAN_LANES and SPAN_ENTRY before including the kernel"
#endif

namespace gfx::soft {
namespace {

constexpr int N = SPAN_LANES;
typedef float F __attribute__((vector_size(4 * N)));
typedef int32_t I __attribute__((vector_size(4 * N)));
typedef uint32_t U __attribute__((vector_size(4 * N)));
typedef uint16_t H __attribute__((vector_size(4 * N)));       // two 16-bit lanes per pixel
typedef uint16_t P16 __attribute__((vector_size(2 * N)));     // one 16-bit pixel per lane

constexpr float kInv255f = 1.0f / 255.0f;

template <class V, class T>
[[gnu::always_inline]] inline V Broadcast(T x) {
  V v;
  for (int k = 0; k < N; ++k) v[k] = x;
  return v;
}

[[gnu::always_inline]] inline I Iota() {
  I v;
  for (int k = 0; k < N; ++k) v[k] = k;
  return v;
}

// Bit k set where lane k of a comparison's result is set (all ones).
[[gnu::always_inline]] inline unsigned Bits(I m) {
#if defined(__AVX2__) && SPAN_LANES == 8
  return static_cast<unsigned>(_mm256_movemask_ps((__m256)m));
#elif defined(__SSE2__)
  unsigned bits = 0;
  for (int q = 0; q < N / 4; ++q) {
    __m128 quarter;
    std::memcpy(&quarter, reinterpret_cast<const char*>(&m) + 16 * q, 16);
    bits |= static_cast<unsigned>(_mm_movemask_ps(quarter)) << (4 * q);
  }
  return bits;
#else
  unsigned bits = 0;
  for (int k = 0; k < N; ++k) bits |= (m[k] != 0 ? 1u : 0u) << k;
  return bits;
#endif
}

// Lanes below n loaded from p (the others 0), and stored to p.
[[gnu::always_inline]] inline U LoadLanes(const uint32_t* p, int n) {
  U v = {};
  if (n == N) {
    std::memcpy(&v, p, sizeof v);
  } else {
    for (int k = 0; k < n; ++k) v[k] = p[k];
  }
  return v;
}

[[gnu::always_inline]] inline F ToFloat(I i) { return __builtin_convertvector(i, F); }
// Truncation toward zero (callers keep the values in range).
[[gnu::always_inline]] inline I Truncate(F f) { return __builtin_convertvector(f, I); }

// max_ps / min_ps: the second operand where the comparison fails (NaN included).
[[gnu::always_inline]] inline F Max(F a, F b) { return a > b ? a : b; }
[[gnu::always_inline]] inline F Min(F a, F b) { return a < b ? a : b; }
[[gnu::always_inline]] inline F Saturate(F c) { return Min(Max(c, Broadcast<F>(0.0f)), Broadcast<F>(1.0f)); }

// floor() as integers, lanes pinned to +-1e9 first (NaN to -1e9).
[[gnu::always_inline]] inline I Floor(F f) {
  const F c = Min(Max(f, Broadcast<F>(-1.0e9f)), Broadcast<F>(1.0e9f));
  const I t = Truncate(c);
  return t + (c < ToFloat(t));
}

// Truncated and saturated to 0..255 (what packing with signed then unsigned saturation gives).
[[gnu::always_inline]] inline U ToByte(F c) {
  I t = Truncate(c);
  t = t < 0 ? Broadcast<I>(0) : t;
  t = t > 255 ? Broadcast<I>(255) : t;
  return (U)t;
}

[[gnu::always_inline]] inline F Channel(U px, int shift) { return ToFloat((I)((px >> shift) & 0xFFu)); }

// x / 255 rounded as the general span does: (x + 1 + (x >> 8)) >> 8, for x below 65536.
[[gnu::always_inline]] inline H Div255(H x) { return (x + 1 + (x >> 8)) >> 8; }
[[gnu::always_inline]] inline H Lerp(H a, H b, H ia, H wa) { return (a * ia + b * wa + 128) >> 8; }
[[gnu::always_inline]] inline H Low(U px) { return (H)(px & 0x00FF00FFu); }         // blue, red
[[gnu::always_inline]] inline H High(U px) { return (H)((px >> 8) & 0x00FF00FFu); }  // green, alpha
[[gnu::always_inline]] inline U Join(H low, H high) { return (U)low | ((U)high << 8); }
// A per-pixel byte value in both of its 16-bit lanes.
[[gnu::always_inline]] inline H Pair(U v) { return (H)(v | (v << 16)); }

[[gnu::always_inline]] inline U Gather(const uint32_t* base, I index) {
#if defined(__AVX2__) && SPAN_LANES == 8
  return (U)_mm256_i32gather_epi32(reinterpret_cast<const int*>(base), (__m256i)index, 4);
#else
  U v;
  for (int k = 0; k < N; ++k) v[k] = base[index[k]];
  return v;
#endif
}

// The texels at base[at] (into first) and base[at + 1] (into second), for every lane: one 8-byte
// load per lane.
[[gnu::always_inline]] inline void GatherPairs(const uint32_t* base, I at, U* first, U* second) {
#if defined(__AVX2__) && SPAN_LANES == 8
  const auto* b = reinterpret_cast<const long long*>(base);
  const __m256i a = _mm256_i32gather_epi64(b, _mm256_castsi256_si128((__m256i)at), 4);       // pixels 0-3
  const __m256i c = _mm256_i32gather_epi64(b, _mm256_extracti128_si256((__m256i)at, 1), 4);  // pixels 4-7
  // Per 128-bit half: pixels 0, 1, 4, 5 | 2, 3, 6, 7; then the 64-bit quarters back in order.
  const __m256 even = _mm256_shuffle_ps(_mm256_castsi256_ps(a), _mm256_castsi256_ps(c), _MM_SHUFFLE(2, 0, 2, 0));
  const __m256 odd = _mm256_shuffle_ps(_mm256_castsi256_ps(a), _mm256_castsi256_ps(c), _MM_SHUFFLE(3, 1, 3, 1));
  *first = (U)_mm256_permute4x64_epi64(_mm256_castps_si256(even), _MM_SHUFFLE(3, 1, 2, 0));
  *second = (U)_mm256_permute4x64_epi64(_mm256_castps_si256(odd), _MM_SHUFFLE(3, 1, 2, 0));
#elif defined(__SSE2__)
  // Four lanes at a time: two pairs per register, then the first and second texels apart.
  auto pair = [base](int32_t i) { return _mm_loadl_epi64(reinterpret_cast<const __m128i*>(base + i)); };
  for (int q = 0; q < N; q += 4) {
    const __m128 p01 = _mm_castsi128_ps(_mm_unpacklo_epi64(pair(at[q]), pair(at[q + 1])));
    const __m128 p23 = _mm_castsi128_ps(_mm_unpacklo_epi64(pair(at[q + 2]), pair(at[q + 3])));
    const __m128i a = _mm_castps_si128(_mm_shuffle_ps(p01, p23, _MM_SHUFFLE(2, 0, 2, 0)));
    const __m128i b = _mm_castps_si128(_mm_shuffle_ps(p01, p23, _MM_SHUFFLE(3, 1, 3, 1)));
    std::memcpy(reinterpret_cast<char*>(first) + 4 * q, &a, 16);
    std::memcpy(reinterpret_cast<char*>(second) + 4 * q, &b, 16);
  }
#else
  for (int k = 0; k < N; ++k) {
    (*first)[k] = base[at[k]];
    (*second)[k] = base[at[k] + 1];
  }
#endif
}

inline int32_t AddressOf(int32_t i, int32_t n, uint32_t mode) {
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

// The texel at i and the next one, addressed.
inline void Neighbours(int32_t i, int32_t n, uint32_t mode, int32_t* a, int32_t* b) {
  if (static_cast<uint32_t>(i) < static_cast<uint32_t>(n - 1)) {
    *a = i;
    *b = i + 1;
  } else {
    *a = AddressOf(i, n, mode);
    *b = AddressOf(i + 1, n, mode);
  }
}

[[gnu::always_inline]] inline U FetchPointN(const SpriteSpan_t& s, F u, F v, I active) {
  const I iu = Floor(u * Broadcast<F>(s.fwidth)), iv = Floor(v * Broadcast<F>(s.fheight));
  const I inside = (iu > -1) & (iu < s.width) & (iv > -1) & (iv < s.height);
  if (Bits(inside | ~active) == (1u << N) - 1) return Gather(s.texels, (iv * s.pitch + iu) & active);
  U t;
  for (int k = 0; k < N; ++k)
    t[k] = active[k] ? s.texels[static_cast<size_t>(AddressOf(iv[k], s.height, s.addrV)) * s.pitch +
                                AddressOf(iu[k], s.width, s.addrU)]
                     : 0u;
  return t;
}

[[gnu::always_inline]] inline U FetchLinearN(const SpriteSpan_t& s, F u, F v, I active) {
  const F fu = u * Broadcast<F>(s.fwidth) - Broadcast<F>(0.5f), fv = v * Broadcast<F>(s.fheight) - Broadcast<F>(0.5f);
  // floor(f * 256): the texel in the upper bits, the weight in the low eight.
  const I fixu = Floor(fu * Broadcast<F>(256.0f)), fixv = Floor(fv * Broadcast<F>(256.0f));
  const I xu = fixu >> 8, xv = fixv >> 8;
  U t00, t10, t01, t11;
  const I inside = (xu > -1) & (xu < s.width - 1) & (xv > -1) & (xv < s.height - 1);
  if (Bits(inside | ~active) == (1u << N) - 1) {
    const I at = (xv * s.pitch + xu) & active;
    GatherPairs(s.texels, at, &t00, &t10);
    GatherPairs(s.texels, at + s.pitch, &t01, &t11);
  } else {
    for (int k = 0; k < N; ++k) {
      if (!active[k]) {
        t00[k] = t10[k] = t01[k] = t11[k] = 0;
        continue;
      }
      int32_t x0, x1, y0, y1;
      Neighbours(xu[k], s.width, s.addrU, &x0, &x1);
      Neighbours(xv[k], s.height, s.addrV, &y0, &y1);
      const uint32_t* r0 = s.texels + static_cast<size_t>(y0) * s.pitch;
      const uint32_t* r1 = s.texels + static_cast<size_t>(y1) * s.pitch;
      t00[k] = r0[x0];
      t10[k] = r0[x1];
      t01[k] = r1[x0];
      t11[k] = r1[x1];
    }
  }
  const H wu = Pair((U)(fixu & 255)), wv = Pair((U)(fixv & 255));
  const H iwu = 256 - wu, iwv = 256 - wv;
  const H low = Lerp(Lerp(Low(t00), Low(t10), iwu, wu), Lerp(Low(t01), Low(t11), iwu, wu), iwv, wv);
  const H high = Lerp(Lerp(High(t00), High(t10), iwu, wu), Lerp(High(t01), High(t11), iwu, wu), iwv, wv);
  return Join(low, high);
}

[[gnu::always_inline]] inline F Op(uint32_t op, F t, F d) {
  switch (op) {
    case TOP_MODULATE: return Saturate(t * d);
    case TOP_MODULATE4X: return Saturate(t * d * Broadcast<F>(4.0f));
    default: return t;  // SELECTARG1
  }
}

[[gnu::always_inline]] inline I CompareN(uint32_t func, U a, U b) {
  switch (func) {
    case CMP_NEVER: return Broadcast<I>(0);
    case CMP_LESS: return a < b;
    case CMP_EQUAL: return a == b;
    case CMP_LESSEQUAL: return a <= b;
    case CMP_GREATER: return a > b;
    case CMP_NOTEQUAL: return a != b;
    case CMP_GREATEREQUAL: return a >= b;
    default: return Broadcast<I>(-1);
  }
}

// Target pixels of lanes below n as opaque ARGB (X8R8G8B8 read with its spare byte set, R5G6B5
// widened by bit replication).
template <bool kRgb565>
[[gnu::always_inline]] inline U ReadTarget(const SpriteSpan_t& s, int32_t x, int n) {
  U d;
  if constexpr (kRgb565) {
    P16 v = {};
    const uint16_t* row = reinterpret_cast<const uint16_t*>(s.color) + x;
    if (n == N) {
      std::memcpy(&v, row, sizeof v);
    } else {
      for (int k = 0; k < n; ++k) v[k] = row[k];
    }
    const U w = __builtin_convertvector(v, U);
    const U r = w >> 11, g = (w >> 5) & 63u, b = w & 31u;
    d = 0xFF000000u | ((r << 3) | (r >> 2)) << 16 | ((g << 2) | (g >> 4)) << 8 | ((b << 3) | (b >> 2));
  } else {
    d = LoadLanes(reinterpret_cast<const uint32_t*>(s.color) + x, n) | 0xFF000000u;
  }
  return d;
}

template <bool kRgb565>
[[gnu::always_inline]] inline void WriteTarget(const SpriteSpan_t& s, int32_t x, U px, unsigned lanes) {
  constexpr unsigned all = (1u << N) - 1;
  if constexpr (kRgb565) {
    auto narrow = [](U c, uint32_t maxv) {
      const U v = c * maxv + 127u;
      return (v + 1u + (v >> 8)) >> 8;
    };
    const U v = narrow((px >> 16) & 0xFFu, 31) << 11 | narrow((px >> 8) & 0xFFu, 63) << 5 | narrow(px & 0xFFu, 31);
    const P16 out = __builtin_convertvector(v, P16);
    uint16_t* row = reinterpret_cast<uint16_t*>(s.color) + x;
    if (lanes == all) {
      std::memcpy(row, &out, sizeof out);
    } else {
      for (int k = 0; k < N; ++k) {
        const uint16_t lane = out[k];
        if (lanes & (1u << k)) std::memcpy(row + k, &lane, 2);
      }
    }
  } else {
    const U out = px & 0x00FFFFFFu;
    uint8_t* row = s.color + static_cast<size_t>(x) * 4;
    if (lanes == all) {
      std::memcpy(row, &out, sizeof out);
    } else {
      for (int k = 0; k < N; ++k) {
        const uint32_t lane = out[k];
        if (lanes & (1u << k)) std::memcpy(row + k * 4, &lane, 4);
      }
    }
  }
}

// The span, its loop built for one filter, blending, target format and kind of combiner.
template <bool kLinear, bool kBlend, bool kRgb565, bool kBytes>
void Span(const SpriteSpan_t& span) {
  // A copy of its own: the target's bytes written below could otherwise be the span's fields, for
  // all the compiler knows, and every field would be read again after every write.
  const SpriteSpan_t s = span;
  constexpr unsigned all = (1u << N) - 1;
  const I iota = Iota();
  const F x0 = Broadcast<F>(s.x0);
  const F rz = Broadcast<F>(s.rz), dz = Broadcast<F>(s.dz), w = Broadcast<F>(s.w);
  const F ru = Broadcast<F>(s.ru), du = Broadcast<F>(s.du), rv = Broadcast<F>(s.rv), dv = Broadcast<F>(s.dv);
  const U zFlat = Broadcast<U>(s.zFlat);
  // Factors as the 16-bit lanes Low / High give: blue, red and green, alpha.
  const H fLow = (H)Broadcast<U>(s.factors & 0x00FF00FFu), fHigh = (H)Broadcast<U>((s.factors >> 8) & 0x00FF00FFu);
  const bool modulate = kBytes && s.factors != 0xFFFFFFFFu;
  const bool usesColor = !kBytes && s.colorOp != TOP_SELECTARG1;
  const bool usesAlpha = !kBytes && s.alphaOp != TOP_SELECTARG1;
  F diffuse[4];
  for (int c = 0; c < 4; ++c) diffuse[c] = Broadcast<F>(s.diffuse[c]);
  const U alphaRef = Broadcast<U>(s.alphaRef);

  for (int32_t x = s.xl; x <= s.xr; x += N) {
    const int n = s.xr - x + 1 < N ? s.xr - x + 1 : N;
    const I active = iota < n;
    const F dx = ToFloat(iota + x) - x0;
    I pass = active;
    U zq = zFlat;
    if (s.z) {
      if (!s.flatZ) {
        const F q = Min(Max(rz + dz * dx, Broadcast<F>(0.0f)), Broadcast<F>(1.0f)) * Broadcast<F>(16777215.0f) +
                    Broadcast<F>(0.5f);
        zq = (U)Truncate(q);
      }
      pass &= zq <= LoadLanes(s.z + x, n);
      if (!Bits(pass)) continue;
    }
    const F u = (ru + du * dx) * w, v = (rv + dv * dx) * w;
    U px = kLinear ? FetchLinearN(s, u, v, active) : FetchPointN(s, u, v, active);
    if constexpr (kBytes) {
      if (modulate) px = Join(Div255(Low(px) * fLow + 127), Div255(High(px) * fHigh + 127));
    } else if (usesColor || usesAlpha) {
      F d[4] = {};
      if (s.flatDiffuse) {
        for (int c = 0; c < 4; ++c) d[c] = diffuse[c];
      } else {
        for (int c = 0; c < 4; ++c)
          if (c == 3 ? usesAlpha : usesColor)
            d[c] = Saturate((Broadcast<F>(s.rc[c]) + Broadcast<F>(s.dc[c]) * dx) * w);
      }
      const F k(Broadcast<F>(kInv255f));
      const F a = Op(s.alphaOp, Channel(px, 24) * k, d[3]);
      const U alpha = ToByte(a * Broadcast<F>(255.0f) + Broadcast<F>(0.5f)) << 24;
      if (!usesColor) {
        px = (px & 0x00FFFFFFu) | alpha;
      } else {
        const F r = Op(s.colorOp, Channel(px, 16) * k, d[0]);
        const F g = Op(s.colorOp, Channel(px, 8) * k, d[1]);
        const F b = Op(s.colorOp, Channel(px, 0) * k, d[2]);
        const F k255 = Broadcast<F>(255.0f), half = Broadcast<F>(0.5f);
        px = alpha | ToByte(r * k255 + half) << 16 | ToByte(g * k255 + half) << 8 | ToByte(b * k255 + half);
      }
    }
    if (s.alphaTest) {
      pass &= CompareN(s.alphaFunc, px >> 24, alphaRef);
      if (!Bits(pass)) continue;
    }
    const unsigned passing = Bits(pass);
    unsigned colorLanes = passing;
    if constexpr (kBlend) {
      // A group of four whose passing pixels all have source alpha 0 leaves the target as it is
      // (its depth is still written). Alpha 255 gives the source back exactly, so where every
      // pixel written is opaque (a picture's inside) the target is not read at all.
      const U a8 = px >> 24;
      const unsigned clear = Bits((I)(a8 == 0u));
      for (int g = 0; g < N; g += 4) {
        const unsigned group = 0xFu << g;
        if ((clear & passing & group) == (passing & group)) colorLanes &= ~group;
      }
      const unsigned opaque = Bits((I)(a8 == 255u));
      if (colorLanes && (opaque & colorLanes) != colorLanes) {
        const U dst = ReadTarget<kRgb565>(s, x, n);
        const H alpha = Pair(a8), inverse = 255 - alpha;
        px = Join(Div255(Low(px) * alpha + Low(dst) * inverse + 127), Div255(High(px) * alpha + High(dst) * inverse + 127));
      }
    }
    if (colorLanes) WriteTarget<kRgb565>(s, x, px, colorLanes);
    if (s.z && s.zWrite) {
      if (passing == all) {
        std::memcpy(s.z + x, &zq, sizeof zq);
      } else {
        for (int k = 0; k < N; ++k)
          if (passing & (1u << k)) s.z[x + k] = zq[k];
      }
    }
  }
}

template <bool kLinear, bool kBlend, bool kRgb565>
void SpanOf(const SpriteSpan_t& s) {
  s.bytes ? Span<kLinear, kBlend, kRgb565, true>(s) : Span<kLinear, kBlend, kRgb565, false>(s);
}

template <bool kLinear, bool kBlend>
void SpanOf(const SpriteSpan_t& s) {
  s.rgb565 ? SpanOf<kLinear, kBlend, true>(s) : SpanOf<kLinear, kBlend, false>(s);
}

}  // namespace

void SPAN_ENTRY(const SpriteSpan_t& s) {
  if (s.linear)
    s.blend ? SpanOf<true, true>(s) : SpanOf<true, false>(s);
  else
    s.blend ? SpanOf<false, true>(s) : SpanOf<false, false>(s);
}

}  // namespace gfx::soft
