#pragma once
// The software rasterizer's sprite span: one row of a one-stage textured span whose 1/w is the same
// everywhere (quads facing the camera: sprites, pictures, text, the spotlight), shaded several pixels
// at once: depth test (less-or-equal), texel fetch (point or bilinear, any addressing), the stage's
// combiner (texel bytes times constant bytes, or the float SELECTARG1 / MODULATE / MODULATE4X
// operations over an interpolated diffuse colour), alpha test, source-alpha blending and the write
// to an X8R8G8B8 or R5G6B5 target. Every pixel gets the bits the rasterizer's general span gives it:
// the same float operations in the same order, lane by lane, and the same integer arithmetic.
//
// Two builds of one kernel: eight lanes with gathered texels for AVX2, chosen at run time where the
// processor has it, and four lanes with SSE2 (every x86-64; no faster than the general span, whose
// arithmetic is four pixels a step too, so taken only when asked). VELMORA_SPAN_SIMD=off sends
// every span through the general code, =sse2 through the SSE2 build.
#include <cstdint>

namespace gfx::soft {

struct SpriteSpan_t {
  // Target: the row's pixel 0 and its depths (null: no depth test; else less-or-equal).
  uint8_t* color = nullptr;
  bool rgb565 = false;  // else X8R8G8B8
  uint32_t* z = nullptr;
  bool zWrite = false;
  int32_t xl = 0, xr = -1;  // pixels xl..xr
  // Planes along the row: a value at pixel x is base + slope * (x - x0).
  float x0 = 0;
  float rz = 0, dz = 0;
  bool flatZ = false;  // then every pixel's stored depth is zFlat
  uint32_t zFlat = 0;
  float w = 1;  // 1/(1/w), the same for every pixel
  float ru = 0, du = 0, rv = 0, dv = 0;
  // Diffuse colour (r, g, b, a) / w planes, or one colour already in 0..1 when flatDiffuse.
  float rc[4] = {}, dc[4] = {};
  bool flatDiffuse = false;
  float diffuse[4] = {};
  // Texture.
  const uint32_t* texels = nullptr;
  int32_t pitch = 0, width = 0, height = 0;
  float fwidth = 0, fheight = 0;
  uint32_t addrU = 0, addrV = 0;
  bool linear = false;
  // Combiner: texel bytes times factor bytes (0xAARRGGBB; 0xFFFFFFFF leaves the texel), or the
  // float operations colorOp / alphaOp (SELECTARG1, MODULATE, MODULATE4X) of texture and diffuse.
  bool bytes = true;
  uint32_t factors = 0xFFFFFFFFu;
  uint32_t colorOp = 0, alphaOp = 0;
  bool alphaTest = false;
  uint32_t alphaFunc = 0, alphaRef = 0;
  bool blend = false;  // SRCALPHA / INVSRCALPHA
};

enum class SpanSimd_e { Off, Sse2, Avx2 };

// The path sprite spans take: VELMORA_SPAN_SIMD (off, sse2) read once, else AVX2 where the processor
// has it and the general span elsewhere. SetSpanSimd overrides it (tests, benchmarks), AVX2 turned
// into SSE2 where the processor lacks it.
SpanSimd_e SpanSimd();
void SetSpanSimd(SpanSimd_e level);
// True for the operation pairs the kernel computes.
bool SpriteSpanOps(uint32_t colorOp, uint32_t alphaOp);

// Draws the span with the given level's kernel (Sse2 or Avx2; Avx2 only where the processor has it).
void DrawSpriteSpan(const SpriteSpan_t& span, SpanSimd_e level);

void DrawSpriteSpanSse2(const SpriteSpan_t& span);
void DrawSpriteSpanAvx2(const SpriteSpan_t& span);

}  // namespace gfx::soft
