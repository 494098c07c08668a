#pragma once
// The GL driver's one shader program: the software rasterizer's vertex processing, triangle set-up,
// texture sampling and three-stage combiner, driven by uniforms, computed with the same
// single-precision arithmetic in the same order so that both drivers give the same pixels.
//  - vertex stage: the row-vector transform (or screen vertices as they are) and the lit colour;
//  - geometry stage: clipping (near, far, a guard band, w > 0), projection onto the viewport,
//    snapping to 1/16 pixel, culling and the plane equations of every interpolated value, with the
//    filter choice per triangle; the triangle is emitted at its snapped corners, half a pixel off
//    GL's pixel centres, rows kept top first as the render target stores them;
//  - fragment stage: the planes evaluated at the pixel centre, depth quantized to 24 bits (written
//    as an exact fraction into a float depth buffer), point or bilinear sampling with the software
//    rasterizer's addressing and integer weights through texelFetch, the combiner, rounding to
//    8 bits, the alpha test, and 5-6-5 levels for a 16-bit target when nothing blends.
// Vertex attributes: 0 position (x, y, z, and 1/w for screen vertices), 1 diffuse colour as one
// 32-bit ARGB integer, 2-4 the texture coordinates of stages 0-2. Stage s samples texture unit s.
#include <memory>
#include <string>

namespace gfx {

struct GlCombinerUniforms_t {
  int transform = -1;       // mat4: world * view * projection, rows as stored (row vectors)
  int pretransformed = -1;  // bool: positions are screen x, y, z, 1/w
  int lit = -1;             // bool: lighting gives the colour
  int litColor = -1;        // vec4: the lit colour; its alpha used unless litVertexAlpha
  int litVertexAlpha = -1;  // bool
  int viewport = -1;        // vec4: x, y, width / 2, height / 2
  int depthRange = -1;      // vec2: minZ, maxZ - minZ
  int targetScale = -1;     // vec2: 2 / target width, 2 / target height
  int primitive = -1;       // int: PT_TRIANGLELIST, PT_TRIANGLESTRIP or PT_TRIANGLEFAN
  int cull = -1;            // int: CULL_*
  int flat = -1;            // bool: flat shading
  int perspective = -1;     // bool: perspective-correct interpolation
  int stageCount = -1;      // int 0..3
  int colorStage = -1;      // ivec4[3]: colour op, arg 1, arg 2, has texture
  int alphaStage = -1;      // ivec4[3]: alpha op, arg 1, arg 2, -
  int filter = -1;          // ivec2[3]: minification linear, magnification linear
  int texSize = -1;         // vec2[3]: texture width, height
  int address = -1;         // ivec2[3]: TADDRESS_* for u and v
  int tfactor = -1;         // vec4
  int alphaTest = -1;       // ivec2: function (0: off), reference
  int quantize565 = -1;     // bool
};

class GlCombinerProgram_t {
 public:
  // Compiles and links the program and binds its samplers to their units; null with the compiler's
  // message in *error on failure. The context must be current.
  static std::unique_ptr<GlCombinerProgram_t> Build(std::string* error);

  unsigned Id() const { return m_id; }
  const GlCombinerUniforms_t& Uniforms() const { return m_uniforms; }

 private:
  unsigned m_id = 0;
  GlCombinerUniforms_t m_uniforms;
};

}  // namespace gfx
