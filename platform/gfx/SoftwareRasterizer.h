#pragma once
// The software rasterizer: vertex processing, clipping, triangle set-up and pixel shading for one
// draw call. Deterministic and single-threaded:
//  - positions snap to 1/16 pixel; pixel centres lie at integer coordinates; the top-left fill rule
//    decides pixels on edges, so triangles sharing an edge never both draw a pixel;
//  - every interpolant is a plane evaluated per pixel as (A0 + dA/dy * (y - y0)) + dA/dx * (x - x0),
//    so equal inputs give equal bits (coplanar quads get identical depth);
//  - texture coordinates and colours are interpolated perspective-correctly (divided by 1/w);
//  - depth is kept with 24-bit precision; colours leave the combiner rounded to 8 bits.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/gfx/Geometry.h"
#include "platform/gfx/PixelFormat.h"
#include "platform/gfx/DrawState.h"
#include "platform/gfx/SoftwareCombiner.h"

namespace gfx {
class Surface_t;
}

namespace gfx::soft {

// Supplies ARGB8888 views of texture surfaces (converted and cached by the driver).
class ITextureSource {
 public:
  virtual ~ITextureSource() = default;
  virtual TextureView_t View(Surface_t& texture) = 0;
};

// Draws one primitive call into state.renderTarget (and state.zBuffer).
void DrawPrimitives(const DrawState_t& state, PrimitiveType_e type, uint32_t fvf, const void* vertices,
                    uint32_t count, ITextureSource& textures);

struct ClearRect;

// Draw calls and clears taken now and drawn later, in horizontal bands: vertex processing, clipping
// and triangle set-up happen when a call is added; its pixels when rows are drawn. Nothing carries
// from one row to the next, so drawing the rows in any split, on any threads, gives the same bits
// as drawing them all at once, as long as each band keeps the calls in order. What the calls read
// (vertex data, states) is copied; target pixels and texture views are pointed at and must stay as
// they are until the list is drawn (the driver draws it before the CPU touches any of them).
class DrawList_t {
 public:
  DrawList_t();
  ~DrawList_t();
  DrawList_t(const DrawList_t&) = delete;
  DrawList_t& operator=(const DrawList_t&) = delete;

  void AddDraw(const DrawState_t& state, PrimitiveType_e type, uint32_t fvf, const void* vertices, uint32_t count,
               ITextureSource& textures);
  // rects: never empty; cut to each surface here.
  void AddClear(Surface_t* target, Surface_t* zBuffer, const Rect_t* rects, uint32_t count, uint32_t flags,
                Color_t color, float z);
  // Draws everything added that falls in rows top..bottom - 1. Calls for disjoint row ranges may
  // run at the same time.
  void DrawRows(int32_t top, int32_t bottom) const;
  // One past the last row anything added touches.
  int32_t Rows() const;
  bool Empty() const;
  void Reset();

 private:
  struct Work;
  std::unique_ptr<Work> m_work;
};

// Quantizes a depth in 0..1 to the stored 24-bit value.
inline uint32_t QuantizeDepth(float z) {
  if (!(z > 0.0f)) z = 0.0f;
  if (z > 1.0f) z = 1.0f;
  return static_cast<uint32_t>(z * 16777215.0f + 0.5f);
}

// The same for four depths at once (lane by lane the same arithmetic).
inline Px4 QuantizeDepth4(Vec4 z) {
  const Vec4 q = Min(Max(z, Vec4(0.0f)), Vec4(1.0f)) * Vec4(16777215.0f) + Vec4(0.5f);
#if defined(__SSE2__)
  // q lies in [0.5, 16777215.5]: the signed conversion truncates it exactly as the unsigned one does.
  return {_mm_cvttps_epi32(q.v)};
#else
  float f[4];
  q.Store(f);
  return MakePx4(static_cast<uint32_t>(f[0]), static_cast<uint32_t>(f[1]), static_cast<uint32_t>(f[2]),
                 static_cast<uint32_t>(f[3]));
#endif
}

// Bit k set when depth[k] <= stored[k] (unsigned), for k < 4.
inline unsigned LessEqualMask4(Px4 depth, const uint32_t* stored) {
#if defined(__SSE2__)
  const __m128i sign = _mm_set1_epi32(static_cast<int>(0x80000000u));
  const __m128i a = _mm_xor_si128(depth.v, sign);
  const __m128i b = _mm_xor_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(stored)), sign);
  return ~static_cast<unsigned>(_mm_movemask_ps(_mm_castsi128_ps(_mm_cmpgt_epi32(a, b)))) & 0xFu;
#else
  unsigned m = 0;
  for (int k = 0; k < 4; ++k) m |= depth.v[k] <= stored[k] ? 1u << k : 0u;
  return m;
#endif
}

}  // namespace gfx::soft
