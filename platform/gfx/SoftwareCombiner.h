#pragma once
// The software rasterizer's texture combiner and texture sampling, in 0..1 floats.
//
// Combiner: up to three stages; stage s computes its colour from its colour operation over its
// colour arguments and its alpha from its alpha operation over its alpha arguments, each result
// clamped to 0..1; the stage output is the next stage's CURRENT. A stage whose colour operation is
// DISABLE ends the chain (stage 0 disabled: the diffuse colour is the output). An alpha operation
// DISABLE passes CURRENT's alpha on.
// Sampling: point sampling takes texel floor(u * width); bilinear filtering blends the four texels
// around u * width - 0.5 (texel centres lie at +0.5), weights from the fractional parts, computed on
// the 0..255 byte values and scaled by 1/255 at the end.
#include <cstdint>

#include "platform/gfx/SoftwareVec4.h"
#include "platform/gfx/States.h"

namespace gfx::soft {

struct CombinerStage_t {
  uint32_t colorOp = TOP_DISABLE;
  uint32_t colorArg1 = TA_TEXTURE, colorArg2 = TA_CURRENT;
  uint32_t alphaOp = TOP_DISABLE;
  uint32_t alphaArg1 = TA_TEXTURE, alphaArg2 = TA_CURRENT;
  bool hasTexture = false;
};

struct CombinerInputs_t {
  Vec4 diffuse;
  Vec4 texture[3];
  Vec4 tfactor;
};

inline Vec4 CombinerArg(uint32_t arg, const CombinerInputs_t& in, Vec4 current, int stage, bool hasTexture) {
  Vec4 v;
  switch (arg & TA_SELECTMASK) {
    case TA_CURRENT: v = current; break;
    case TA_TEXTURE: v = hasTexture ? in.texture[stage] : in.diffuse; break;
    case TA_TFACTOR: v = in.tfactor; break;
    default: v = in.diffuse; break;
  }
  if (arg & TA_ALPHAREPLICATE) v = v.SplatW();
  if (arg & TA_COMPLEMENT) v = Vec4(1.0f) - v;
  return v;
}

inline Vec4 CombinerOp(uint32_t op, Vec4 a1, Vec4 a2, const CombinerInputs_t& in, int stage, bool hasTexture) {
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
    case TOP_BLENDFACTORALPHA: {
      const Vec4 src = op == TOP_BLENDDIFFUSEALPHA ? in.diffuse
                       : op == TOP_BLENDFACTORALPHA ? in.tfactor
                       : (hasTexture ? in.texture[stage] : in.diffuse);
      const Vec4 al = src.SplatW();
      return Saturate(a1 * al + a2 * (Vec4(1.0f) - al));
    }
    default: return a1;
  }
}

// Runs the stages (count of them, already cut at the first disabled colour operation).
inline Vec4 RunCombiner(const CombinerStage_t* stages, int count, const CombinerInputs_t& in) {
  Vec4 current = in.diffuse;
  for (int s = 0; s < count; ++s) {
    const CombinerStage_t& st = stages[s];
    const Vec4 c1 = CombinerArg(st.colorArg1, in, current, s, st.hasTexture);
    const Vec4 c2 = CombinerArg(st.colorArg2, in, current, s, st.hasTexture);
    const Vec4 color = CombinerOp(st.colorOp, c1, c2, in, s, st.hasTexture);
    Vec4 alpha = current;
    if (st.alphaOp != TOP_DISABLE) {
      const Vec4 a1 = CombinerArg(st.alphaArg1, in, current, s, st.hasTexture);
      const Vec4 a2 = CombinerArg(st.alphaArg2, in, current, s, st.hasTexture);
      alpha = CombinerOp(st.alphaOp, a1, a2, in, s, st.hasTexture);
    }
    current = color.WithW(alpha);
  }
  return current;
}

// A texture as the sampler reads it: ARGB8888 texels.
struct TextureView_t {
  const uint32_t* texels = nullptr;
  int32_t pitch = 0;  // in texels
  int32_t width = 0, height = 0;
};

inline int32_t FloorToInt(float f) {
  // Far-off coordinates are pinned first, so the conversion is always defined (NaN pins low).
  if (!(f > -1.0e9f)) f = -1.0e9f;
  if (!(f < 1.0e9f)) f = 1.0e9f;
  int32_t i = static_cast<int32_t>(f);
  return i - (f < static_cast<float>(i) ? 1 : 0);
}

inline int32_t Address(int32_t i, int32_t n, uint32_t mode) {
  switch (mode) {
    case TADDRESS_CLAMP:
    case TADDRESS_BORDER: return i < 0 ? 0 : (i >= n ? n - 1 : i);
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

inline Vec4 SamplePoint(const TextureView_t& t, float u, float v, uint32_t addrU, uint32_t addrV) {
  const int32_t x = Address(FloorToInt(u * static_cast<float>(t.width)), t.width, addrU);
  const int32_t y = Address(FloorToInt(v * static_cast<float>(t.height)), t.height, addrV);
  return UnpackBytes(Texel(t, x, y)) * Vec4(kInv255);
}

inline Vec4 SampleLinear(const TextureView_t& t, float u, float v, uint32_t addrU, uint32_t addrV) {
  const float fu = u * static_cast<float>(t.width) - 0.5f;
  const float fv = v * static_cast<float>(t.height) - 0.5f;
  const int32_t iu = FloorToInt(fu), iv = FloorToInt(fv);
  const Vec4 wu(fu - static_cast<float>(iu)), wv(fv - static_cast<float>(iv));
  const int32_t x0 = Address(iu, t.width, addrU), x1 = Address(iu + 1, t.width, addrU);
  const int32_t y0 = Address(iv, t.height, addrV), y1 = Address(iv + 1, t.height, addrV);
  const Vec4 t00 = UnpackBytes(Texel(t, x0, y0)), t10 = UnpackBytes(Texel(t, x1, y0));
  const Vec4 t01 = UnpackBytes(Texel(t, x0, y1)), t11 = UnpackBytes(Texel(t, x1, y1));
  const Vec4 top = t00 + (t10 - t00) * wu;
  const Vec4 bottom = t01 + (t11 - t01) * wu;
  return (top + (bottom - top) * wv) * Vec4(kInv255);
}

}  // namespace gfx::soft
