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
#include <vector>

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

// Quantizes a depth in 0..1 to the stored 24-bit value.
inline uint32_t QuantizeDepth(float z) {
  if (!(z > 0.0f)) z = 0.0f;
  if (z > 1.0f) z = 1.0f;
  return static_cast<uint32_t>(z * 16777215.0f + 0.5f);
}

}  // namespace gfx::soft
