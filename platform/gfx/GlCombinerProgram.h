#pragma once
// The GL driver's shader programs: the software rasterizer's vertex processing, triangle set-up,
// texture sampling and three-stage combiner, computed with the same single-precision arithmetic in
// the same order so that both drivers give the same pixels. One program per combiner state (the
// key below): the states are compiled in as constants, so a program evaluates only the stages,
// operations, arguments, filters and addressing it uses (a GL that draws on the CPU runs every
// branch a uniform could take). Programs are built on first use.
//  - vertex stage: the row-vector transform (or screen vertices as they are) and the lit colour;
//  - geometry stage: clipping (near, far, a guard band, w > 0), projection onto the viewport,
//    snapping to 1/16 pixel, culling and the plane equations of every interpolated value, with the
//    filter choice per triangle; the triangle is emitted at its snapped corners, half a pixel off
//    GL's pixel centres, rows kept top first as the render target stores them;
//  - or, for triangles that need no clipping, no geometry stage (a GL that draws on the CPU runs it
//    on one thread): each corner's vertex stage is given its whole triangle and does the same
//    set-up itself, so the pixels are the same;
//  - fragment stage: the planes evaluated at the pixel centre, depth quantized to 24 bits (written
//    as an exact fraction into a float depth buffer), point or bilinear sampling with the software
//    rasterizer's addressing and integer weights through texelFetch, the combiner, rounding to
//    8 bits, the alpha test, and 5-6-5 levels for a 16-bit target when nothing blends.
// Vertex attributes: 0 position (x, y, z, and 1/w for screen vertices), 1 diffuse colour as one
// 32-bit ARGB integer, 2-4 the texture coordinates of stages 0-2. Stage s samples texture unit s.
// Without the geometry stage one vertex per corner of a triangle list, each the whole triangle
// (GlSetUpVertex_t below).
#include <compare>
#include <cstdint>
#include <memory>
#include <string>

namespace gfx {

// What a program is built for.
struct GlProgramKey_t {
  struct Stage_t {
    uint8_t colorOp = 0, colorArg1 = 0, colorArg2 = 0;
    uint8_t alphaOp = 0, alphaArg1 = 0, alphaArg2 = 0;
    bool hasTexture = false;
    bool minLinear = false, magLinear = false;
    uint8_t addressU = 0, addressV = 0;  // TADDRESS_*
    auto operator<=>(const Stage_t&) const = default;
  };
  bool pretransformed = false;  // positions are screen x, y, z, 1/w
  bool lit = false;             // lighting gives the colour
  bool litVertexAlpha = false;  // ... but the vertex colour its alpha
  uint8_t primitive = 0;        // PT_TRIANGLELIST, PT_TRIANGLESTRIP or PT_TRIANGLEFAN
  uint8_t cull = 0;             // CULL_*
  bool flat = false;            // flat shading
  bool perspective = false;     // perspective-correct interpolation
  uint8_t stageCount = 0;       // 0..3; stages past it, and the sampling of stages without a texture, left zero
  Stage_t stage[3];
  uint8_t alphaFunc = 0;  // CMP_* (0: no alpha test)
  uint8_t alphaRef = 0;
  bool quantize565 = false;  // 5-6-5 levels for a 16-bit target that nothing blends into
  bool perVertexSetUp = false;  // no geometry stage: GlSetUpVertex_t corners, nothing clipped
  auto operator<=>(const GlProgramKey_t&) const = default;

  // The key as the shaders' constants.
  std::string Defines() const;
};

// One corner of a triangle for a program without the geometry stage: the triangle's three vertices,
// processed in this order, as the geometry stage would take them.
struct GlSetUpVertex_t {
  float position[3][4];  // x, y, z, and 1 (or 1/w for screen vertices)
  float tex01[3][4];     // stages 0 and 1
  float tex2[3][2];      // stage 2
  uint32_t diffuse[3];   // ARGB
  uint32_t flatAndCorner;  // bits 0-1: the vertex whose colour flat shading takes; 2-3: this corner
};
static_assert(sizeof(GlSetUpVertex_t) == 136);

// The uniforms that stay: values that change from draw to draw without changing the program.
struct GlCombinerUniforms_t {
  int transform = -1;    // mat4: world * view * projection, rows as stored (row vectors)
  int litColor = -1;     // vec4: the lit colour; its alpha used unless litVertexAlpha
  int viewport = -1;     // vec4: x, y, width / 2, height / 2
  int depthRange = -1;   // vec2: minZ, maxZ - minZ
  int targetScale = -1;  // vec2: 2 / target width, 2 / target height
  int texSize = -1;      // vec2[3]: texture width, height
  int tfactor = -1;      // vec4
};

class GlCombinerProgram_t {
 public:
  // Compiles and links the program for the key and binds its samplers to their units; null with the
  // compiler's message in *error on failure. The context must be current.
  static std::unique_ptr<GlCombinerProgram_t> Build(const GlProgramKey_t& key, std::string* error);

  unsigned Id() const { return m_id; }
  const GlCombinerUniforms_t& Uniforms() const { return m_uniforms; }

 private:
  unsigned m_id = 0;
  GlCombinerUniforms_t m_uniforms;
};

}  // namespace gfx
