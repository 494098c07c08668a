#pragma once
// The GL driver's one shader: the software rasterizer's vertex processing and three-stage texture
// combiner (SoftwareCombiner.h), driven by uniforms, so that both drivers compute the same colours.
//
// Vertex attributes: 0 position (x, y, z, and 1/w for screen vertices), 1 diffuse colour (the
// vertex's ARGB read as BGRA bytes), 2-4 the texture coordinates of stages 0-2.
// Positions follow the software rasterizer: screen positions snap to 1/16 pixel with pixel centres
// at integer coordinates (half a pixel off GL's), rows kept top first in the render target, and
// depth mapped from 0..w to the viewport's depth range.
// Stage s samples its texture through texture unit 2s (nearest) or 2s + 1 (bilinear); the filter is
// the minification one where a pixel covers more than one texel, else the magnification one.
// Output: the combined colour rounded to 8 bits per channel (and to 5-6-5 levels for a 16-bit target
// when nothing blends), after the alpha test.
#include <memory>
#include <string>

namespace gfx {

struct GlCombinerUniforms_t {
  int transform = -1;       // mat4: world * view * projection, rows as stored (row vectors)
  int pretransformed = -1;  // bool: positions are screen x, y, z, 1/w
  int viewport = -1;        // vec4: x, y, width / 2, height / 2
  int targetScale = -1;     // vec2: 2 / target width, 2 / target height
  int lit = -1;             // bool: lighting gives the colour
  int litColor = -1;        // vec4: the lit colour; alpha used unless litVertexAlpha
  int litVertexAlpha = -1;  // bool: alpha from the vertex colour
  int flat = -1;            // bool: flat shading (the provoking vertex is the first)
  int stageCount = -1;      // int 0..3
  int colorStage = -1;      // ivec4[3]: colour op, arg 1, arg 2, has texture
  int alphaStage = -1;      // ivec4[3]: alpha op, arg 1, arg 2, -
  int filter = -1;          // ivec2[3]: minification linear, magnification linear
  int texSize = -1;         // vec2[3]: texture width, height
  int tfactor = -1;         // vec4
  int alphaTest = -1;       // ivec2: function (0: off), reference
  int quantize565 = -1;     // bool
};

class GlCombinerProgram_t {
 public:
  // Compiles and links the program (affine interpolation when !perspective) and binds its samplers
  // to their units; null with the compiler's message in *error on failure. The context must be current.
  static std::unique_ptr<GlCombinerProgram_t> Build(bool perspective, std::string* error);

  unsigned Id() const { return m_id; }
  const GlCombinerUniforms_t& Uniforms() const { return m_uniforms; }

 private:
  unsigned m_id = 0;
  GlCombinerUniforms_t m_uniforms;
};

}  // namespace gfx
