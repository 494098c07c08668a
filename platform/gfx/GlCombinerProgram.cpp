/*
 * Builds the GL driver's shader programs from GLSL source strings, one program for each combiner
 * key. Every shader stage is the prelude, then the key's constants from Defines, then a list of
 * parts. The shared parts (Process, Project, SetUpTriangle, OutputCorner) read constants such as
 * u_pretransformed that only the defines provide, so the defines must come before them. Build
 * either links a vertex stage with a geometry stage that clips each triangle, or links a single
 * vertex stage that sets up a whole triangle per corner; both are linked with the fragment stage.
 * Build then looks up the uniform locations the renderer sets between draws.
 */
#include "platform/gfx/GlCombinerProgram.h"

#include <epoxy/gl.h>

#include <initializer_list>
#include <vector>

namespace gfx {

namespace {

// Arithmetic that must give the software rasterizer's bits is marked EXACT: no fused multiply-adds,
// no reordering.
const char* const kPrelude = R"(#version 330 core
#extension GL_ARB_gpu_shader5 : enable
#ifdef GL_ARB_gpu_shader5
#define EXACT precise
#else
#define EXACT
#endif
)";

// A vertex's processing: the row-vector transform (or the screen position as it is) and the lit colour.
const char* const kVertexProcessing = R"(
uniform mat4 u_transform;
uniform vec4 u_litColor;

struct Vertex {
  vec4 clip;
  vec4 screen;  // x, y, z, 1/w
  vec4 color;
  vec4 tex01;
  vec2 tex2;
};

Vertex Process(vec4 position, uint diffuse, vec4 tex01, vec2 tex2) {
  Vertex v;
  if (u_pretransformed) {
    v.clip = position;
  } else {
    // Row vector times matrix; u_transform[r] is row r.
    EXACT vec4 clip = ((position.x * u_transform[0] + position.y * u_transform[1]) + position.z * u_transform[2]) +
                      u_transform[3];
    v.clip = clip;
  }
  v.screen = v.clip;
  EXACT vec4 color = vec4(float((diffuse >> 16) & 255u), float((diffuse >> 8) & 255u), float(diffuse & 255u),
                          float(diffuse >> 24)) * (1.0 / 255.0);
  if (u_lit) color = vec4(u_litColor.rgb, u_litVertexAlpha ? color.a : u_litColor.a);
  v.color = color;
  v.tex01 = tex01;
  v.tex2 = tex2;
  return v;
}
)";

// A triangle's set-up: projection onto the viewport, snapping, culling, the plane equations of every
// interpolated value and the filter choice. Used per triangle by the geometry stage and per corner by
// the vertex stage of a program without one.
const char* const kTriangleSetUp = R"(
uniform vec4 u_viewport;
uniform vec2 u_depthRange;
uniform vec2 u_targetScale;
uniform vec2 u_texSize[3];

// The triangle's planes: (z, 1/w, u2/w, v2/w), colour/w, (u0, v0, u1, v1)/w; its corners in pixels.
struct SetUp {
  vec2 corner[3];
  vec4 base[3];
  vec4 ddx[3];
  vec4 ddy[3];
  int linear;
};

vec2 Uv(Vertex v, int stage) {
  return stage == 0 ? v.tex01.xy : stage == 1 ? v.tex01.zw : v.tex2;
}

Vertex Project(Vertex v) {
  EXACT float rhw = 1.0 / v.clip.w;
  EXACT vec4 s = vec4(u_viewport.x + (v.clip.x * rhw + 1.0) * u_viewport.z,
                      u_viewport.y + (1.0 - v.clip.y * rhw) * u_viewport.w,
                      u_depthRange.x + v.clip.z * rhw * u_depthRange.y, rhw);
  v.screen = s;
  return v;
}

// False when nothing of the triangle is drawn (off any sane range, no area, culled).
bool SetUpTriangle(Vertex v0, Vertex v1, Vertex v2, vec4 flatColor, out SetUp t) {
  Vertex v[3] = Vertex[3](v0, v1, v2);
  vec2 s[3];
  for (int i = 0; i < 3; ++i) {
    if (!(abs(v[i].screen.x) < 1.0e6) || !(abs(v[i].screen.y) < 1.0e6)) return false;
    EXACT vec2 snapped = floor(v[i].screen.xy * 16.0 + 0.5);
    s[i] = snapped;
  }
  vec2 e1 = s[1] - s[0], e2 = s[2] - s[0];
  float area2;
  if (all(lessThan(abs(vec4(e1, e2)), vec4(32768.0)))) {
    ivec2 i1 = ivec2(e1), i2 = ivec2(e2);
    area2 = float(i1.x * i2.y - i1.y * i2.x);
  } else {
    EXACT float a = e1.x * e2.y - e1.y * e2.x;
    area2 = a;
  }
  if (area2 == 0.0) return false;
  // Clockwise on the screen (y down) is a positive area.
  if (u_cull == 3 && area2 < 0.0) return false;
  if (u_cull == 2 && area2 > 0.0) return false;
  if (area2 < 0.0) {
    Vertex t = v[1];
    v[1] = v[2];
    v[2] = t;
    vec2 st = s[1];
    s[1] = s[2];
    s[2] = st;
    area2 = -area2;
  }
  vec2 f[3];
  vec4 g0[3], g1[3], g2[3];
  for (int i = 0; i < 3; ++i) {
    f[i] = s[i] * (1.0 / 16.0);
    float oow = u_perspective ? v[i].screen.w : 1.0;
    EXACT vec4 a = vec4(v[i].screen.z, oow, v[i].tex2 * oow);
    EXACT vec4 b = (u_flat ? flatColor : v[i].color) * oow;
    EXACT vec4 c = v[i].tex01 * oow;
    g0[i] = a;
    g1[i] = b;
    g2[i] = c;
  }
  EXACT float dx1 = f[1].x - f[0].x, dy1 = f[1].y - f[0].y, dx2 = f[2].x - f[0].x, dy2 = f[2].y - f[0].y;
  EXACT float invArea = 1.0 / (dx1 * dy2 - dx2 * dy1);
  vec4 d10[3] = vec4[3](g0[1] - g0[0], g1[1] - g1[0], g2[1] - g2[0]);
  vec4 d20[3] = vec4[3](g0[2] - g0[0], g1[2] - g1[0], g2[2] - g2[0]);
  t.base = vec4[3](g0[0], g1[0], g2[0]);
  for (int k = 0; k < 3; ++k) {
    EXACT vec4 x = (d10[k] * dy2 - d20[k] * dy1) * invArea;
    EXACT vec4 y = (d20[k] * dx1 - d10[k] * dx2) * invArea;
    t.ddx[k] = x;
    t.ddy[k] = y;
  }
  // Minification where the triangle covers more texels than pixels.
  t.linear = 0;
  for (int st = 0; st < u_stageCount; ++st) {
    if (u_colorStage[st].w == 0) continue;
    vec2 a = Uv(v[0], st), b = Uv(v[1], st), c = Uv(v[2], st);
    EXACT float du1 = b.x - a.x, dv1 = b.y - a.y, du2 = c.x - a.x, dv2 = c.y - a.y;
    EXACT float texels = abs(du1 * dv2 - du2 * dv1) * u_texSize[st].x * u_texSize[st].y;
    EXACT float pixels = area2 * (1.0 / 256.0);
    if ((texels > pixels ? u_filter[st].x : u_filter[st].y) != 0) t.linear |= 1 << st;
  }
  t.corner = f;
  return true;
}

)";

// What the set-up hands the fragment stage, with one corner of the triangle.
const char* const kSetUpOutputs = R"(
flat out vec4 f_base[3];
flat out vec4 f_ddx[3];
flat out vec4 f_ddy[3];
flat out vec2 f_origin;
flat out int f_linear;

// The corner is placed half a pixel off GL's pixel centres, rows top first as the render target
// stores them.
void OutputCorner(SetUp t, int i) {
  gl_Position = vec4((t.corner[i] + 0.5) * u_targetScale - 1.0, 0.0, 1.0);
  f_base = t.base;
  f_ddx = t.ddx;
  f_ddy = t.ddy;
  f_origin = t.corner[0];
  f_linear = t.linear;
}
)";

// With a geometry stage: each vertex processed once, clipping and set-up per triangle.
const char* const kVertexShader = R"(
layout(location = 0) in vec4 a_position;
layout(location = 1) in uint a_diffuse;
layout(location = 2) in vec2 a_tex0;
layout(location = 3) in vec2 a_tex1;
layout(location = 4) in vec2 a_tex2;

out vec4 g_position;
out vec4 g_color;
out vec4 g_tex01;
out vec2 g_tex2;
flat out int g_index;

void main() {
  Vertex v = Process(a_position, a_diffuse, vec4(a_tex0, a_tex1), a_tex2);
  g_position = v.clip;
  g_color = v.color;
  g_tex01 = v.tex01;
  g_tex2 = v.tex2;
  g_index = gl_VertexID;
  gl_Position = vec4(0.0);
}
)";

// Without a geometry stage, for triangles that need no clipping: every corner carries its whole
// triangle (its three vertices in the geometry stage's order) and sets the triangle up itself; the
// three corners compute the same planes.
const char* const kPerVertexSetUpShader = R"(
layout(location = 0) in vec4 a_position0;
layout(location = 1) in vec4 a_position1;
layout(location = 2) in vec4 a_position2;
layout(location = 3) in vec4 a_tex01_0;
layout(location = 4) in vec4 a_tex01_1;
layout(location = 5) in vec4 a_tex01_2;
layout(location = 6) in vec4 a_tex2_01;
layout(location = 7) in vec2 a_tex2_2;
// The three colours; w: the vertex flat shading takes (bits 0-1) and this corner (bits 2-3).
layout(location = 8) in uvec4 a_diffuse;

void main() {
  Vertex v[3] = Vertex[3](Process(a_position0, a_diffuse.x, a_tex01_0, a_tex2_01.xy),
                          Process(a_position1, a_diffuse.y, a_tex01_1, a_tex2_01.zw),
                          Process(a_position2, a_diffuse.z, a_tex01_2, a_tex2_2));
  vec4 flatColor = v[a_diffuse.w & 3u].color;
  int corner = int(a_diffuse.w >> 2);
  // Nothing drawn: every corner at one point outside the clip volume.
  gl_Position = vec4(2.0, 2.0, 2.0, 1.0);
  if (u_pretransformed) {
    if (!(v[0].screen.w > 0.0) || !(v[1].screen.w > 0.0) || !(v[2].screen.w > 0.0)) return;
  } else {
    for (int i = 0; i < 3; ++i) v[i] = Project(v[i]);
  }
  SetUp t;
  if (SetUpTriangle(v[0], v[1], v[2], flatColor, t)) OutputCorner(t, corner);
}
)";

// Recovers the software rasterizer's vertex order by sorting the three corners on gl_VertexID. For
// a strip (u_primitive 5) whose lowest index is odd, the first two are swapped: corners 1, 2, 3
// become 2, 1, 3. For a fan (6) the flat colour comes from the middle index. Screen vertices are
// not clipped, only rejected when a 1/w is not positive. Other triangles are clipped plane by
// plane, each plane adding at most one corner (3 + 7 = 10 fits poly). The polygon is then fanned
// from corner 0, at most six triangles, so 18 vertices fit max_vertices. A quad left by one plane
// gives two triangles, six vertices.
const char* const kGeometryShader = R"(
layout(triangles) in;
layout(triangle_strip, max_vertices = 18) out;

in vec4 g_position[];
in vec4 g_color[];
in vec4 g_tex01[];
in vec2 g_tex2[];
flat in int g_index[];

Vertex Load(int i) {
  Vertex v;
  v.clip = g_position[i];
  v.screen = g_position[i];
  v.color = g_color[i];
  v.tex01 = g_tex01[i];
  v.tex2 = g_tex2[i];
  return v;
}

// Clipping: z >= 0, w - z >= 0, a guard band of four times the viewport on x and y, w >= 1e-5.
float Distance(vec4 c, int plane) {
  EXACT float d;
  if (plane == 0) d = c.z;
  else if (plane == 1) d = c.w - c.z;
  else if (plane == 2) d = 4.0 * c.w + c.x;
  else if (plane == 3) d = 4.0 * c.w - c.x;
  else if (plane == 4) d = 4.0 * c.w + c.y;
  else if (plane == 5) d = 4.0 * c.w - c.y;
  else d = c.w - 1.0e-5;
  return d;
}

Vertex Between(Vertex a, Vertex b, float t) {
  Vertex m;
  EXACT vec4 clip = a.clip + (b.clip - a.clip) * t;
  EXACT vec4 color = a.color + (b.color - a.color) * t;
  EXACT vec4 tex01 = a.tex01 + (b.tex01 - a.tex01) * t;
  EXACT vec2 tex2 = a.tex2 + (b.tex2 - a.tex2) * t;
  m.clip = clip;
  m.color = color;
  m.tex01 = tex01;
  m.tex2 = tex2;
  m.screen = vec4(0.0);
  return m;
}

void Triangle(Vertex v0, Vertex v1, Vertex v2, vec4 flatColor) {
  SetUp t;
  if (!SetUpTriangle(v0, v1, v2, flatColor, t)) return;
  for (int i = 0; i < 3; ++i) {
    OutputCorner(t, i);
    EmitVertex();
  }
  EndPrimitive();
}

void main() {
  // The vertices in the order the software rasterizer takes them, and the one whose colour flat
  // shading uses: the triangle's first, the second of a fan's (the fan's centre never is).
  int lo = 0, mid = 1, hi = 2;
  if (g_index[lo] > g_index[mid]) { int t = lo; lo = mid; mid = t; }
  if (g_index[mid] > g_index[hi]) { int t = mid; mid = hi; hi = t; }
  if (g_index[lo] > g_index[mid]) { int t = lo; lo = mid; mid = t; }
  int first = u_primitive == 6 ? mid : lo;
  Vertex a = Load(lo), b = Load(mid), c = Load(hi);
  if (u_primitive == 5 && (g_index[lo] & 1) == 1) {
    Vertex t = a;
    a = b;
    b = t;
  }
  vec4 flatColor = g_color[first];
  if (u_pretransformed) {
    if (!(a.screen.w > 0.0) || !(b.screen.w > 0.0) || !(c.screen.w > 0.0)) return;
    Triangle(a, b, c, flatColor);
    return;
  }
  Vertex poly[10];
  Vertex next[10];
  poly[0] = a;
  poly[1] = b;
  poly[2] = c;
  int n = 3;
  for (int plane = 0; plane < 7 && n > 0; ++plane) {
    bool allIn = true;
    for (int i = 0; i < n; ++i)
      if (Distance(poly[i].clip, plane) < 0.0) allIn = false;
    if (allIn) continue;
    int m = 0;
    for (int i = 0; i < n; ++i) {
      Vertex p = poly[i];
      Vertex q = poly[i + 1 < n ? i + 1 : 0];
      float dp = Distance(p.clip, plane), dq = Distance(q.clip, plane);
      if (dp >= 0.0 && m < 10) next[m++] = p;
      if ((dp >= 0.0) != (dq >= 0.0) && m < 10) {
        EXACT float t = dp / (dp - dq);
        next[m++] = Between(p, q, t);
      }
    }
    for (int i = 0; i < m; ++i) poly[i] = next[i];
    n = m < 3 ? 0 : m;
  }
  if (n < 3) return;
  for (int i = 0; i < n; ++i) poly[i] = Project(poly[i]);
  // Room for six triangles: a polygon of more than eight corners needs six planes through one triangle.
  for (int k = 1; k + 1 < n && k <= 6; ++k) Triangle(poly[0], poly[k], poly[k + 1], flatColor);
}
)";

// Evaluates the set-up planes at the pixel centre relative to corner 0 (f_origin), and recovers w
// as 1 over the 1/w plane when perspective is on. Depth 0.5 becomes floor(0.5 * 16777215 + 0.5) =
// 8388608, written as 8388608 / 16777216 = 0.5 exactly. Address takes modes 3 and 4 as clamp and 2
// as mirror; every other mode wraps. Mirror with n = 4: i = 5 gives Wrap(5, 8) = 5, then 8 - 1 - 5
// = 2; i = -1 gives 7, then 0. In Arg, the low four bits pick current, texel (or diffuse without a
// texture), or tfactor, and any other value picks diffuse. Bit 32 replicates alpha before bit 16
// complements. An alpha op of 1 keeps the current alpha.
const char* const kFragmentShader = R"(
flat in vec4 f_base[3];
flat in vec4 f_ddx[3];
flat in vec4 f_ddy[3];
flat in vec2 f_origin;
flat in int f_linear;

uniform vec4 u_tfactor;
uniform sampler2D u_texture[3];

out vec4 o_color;

int FloorToInt(float f) {
  return int(floor(clamp(f, -1.0e9, 1.0e9)));
}

// i modulo n, counted up from 0 for negative i, without an integer divide (a GL that draws on the CPU
// runs one per pixel): the float quotient of a large i may be a few units off, the second step is
// exact (its numerator is small) and the last corrections finish it.
int Wrap(int i, int n) {
  float fn = float(n);
  int m = i - n * int(floor(float(i) / fn));
  m -= n * int(floor(float(m) / fn));
  if (m < 0) m += n;
  if (m >= n) m -= n;
  return m;
}

int Address(int i, int n, int mode) {
  if (uint(i) < uint(n)) return i;
  if (mode == 3 || mode == 4) return i < 0 ? 0 : n - 1;
  if (mode == 2) {
    int m = Wrap(i, 2 * n);
    return m < n ? m : 2 * n - 1 - m;
  }
  return Wrap(i, n);
}

ivec4 Texel(sampler2D t, int x, int y) {
  return ivec4(texelFetch(t, ivec2(x, y), 0) * 255.0 + 0.5);
}

vec4 Unit(ivec4 bytes) {
  EXACT vec4 c = vec4(bytes) * (1.0 / 255.0);
  return c;
}

vec4 SamplePoint(sampler2D t, vec2 uv, ivec2 address) {
  ivec2 size = textureSize(t, 0);
  EXACT vec2 p = uv * vec2(size);
  return Unit(Texel(t, Address(FloorToInt(p.x), size.x, address.x), Address(FloorToInt(p.y), size.y, address.y)));
}

// The four texels around (u * width - 0.5, v * height - 0.5) with 8-bit weights, blended across and
// then down, each pass rounded to nearest.
vec4 SampleLinear(sampler2D t, vec2 uv, ivec2 address) {
  ivec2 size = textureSize(t, 0);
  EXACT vec2 p = uv * vec2(size) - 0.5;
  ivec2 i = ivec2(FloorToInt(p.x), FloorToInt(p.y));
  EXACT vec2 frac = (p - vec2(i)) * 256.0;
  ivec2 w = clamp(ivec2(FloorToInt(frac.x), FloorToInt(frac.y)), 0, 256);
  int x0 = Address(i.x, size.x, address.x), x1 = Address(i.x + 1, size.x, address.x);
  int y0 = Address(i.y, size.y, address.y), y1 = Address(i.y + 1, size.y, address.y);
  ivec4 top = (Texel(t, x0, y0) * (256 - w.x) + Texel(t, x1, y0) * w.x + 128) >> 8;
  ivec4 bottom = (Texel(t, x0, y1) * (256 - w.x) + Texel(t, x1, y1) * w.x + 128) >> 8;
  return Unit((top * (256 - w.y) + bottom * w.y + 128) >> 8);
}

vec4 Sample(sampler2D t, vec2 uv, int stage) {
  // Equal filters both ways (the usual case) leave one way of sampling in the program.
  bool linear = u_filter[stage].x == u_filter[stage].y ? u_filter[stage].x != 0 : (f_linear & (1 << stage)) != 0;
  return linear ? SampleLinear(t, uv, u_address[stage]) : SamplePoint(t, uv, u_address[stage]);
}

vec4 Arg(int arg, vec4 current, vec4 diffuse, vec4 texel, bool hasTexture) {
  int select = arg & 15;
  vec4 v = select == 1 ? current : select == 2 ? (hasTexture ? texel : diffuse) : select == 3 ? u_tfactor : diffuse;
  if ((arg & 32) != 0) v = vec4(v.a);
  if ((arg & 16) != 0) v = vec4(1.0) - v;
  return v;
}

float BlendAlpha(int op, vec4 diffuse, vec4 texel, bool hasTexture) {
  if (op == 12) return diffuse.a;
  if (op == 13) return hasTexture ? texel.a : diffuse.a;
  if (op == 14) return u_tfactor.a;
  return 0.0;
}

vec4 Op(int op, vec4 a1, vec4 a2, float blend) {
  EXACT vec4 r;
  if (op == 2) return a1;
  else if (op == 3) return a2;
  else if (op == 4) r = a1 * a2;
  else if (op == 5) r = a1 * a2 * 2.0;
  else if (op == 6) r = a1 * a2 * 4.0;
  else if (op == 7) r = a1 + a2;
  else if (op == 8) r = a1 + a2 - 0.5;
  else if (op == 9) r = (a1 + a2 - 0.5) * 2.0;
  else if (op == 10) r = a1 - a2;
  else if (op == 11) r = a1 + a2 - a1 * a2;
  else if (op >= 12 && op <= 14) r = a1 * blend + a2 * (1.0 - blend);
  else return a1;
  return min(max(r, 0.0), 1.0);
}

bool Compare(int func, int a, int b) {
  if (func == 1) return false;
  if (func == 2) return a < b;
  if (func == 3) return a == b;
  if (func == 4) return a <= b;
  if (func == 5) return a > b;
  if (func == 6) return a != b;
  if (func == 7) return a >= b;
  return true;
}

void main() {
  // The planes at the pixel's centre (integer coordinates), as the software rasterizer evaluates them.
  EXACT vec4 dy = vec4(gl_FragCoord.y - 0.5 - f_origin.y);
  EXACT vec4 dx = vec4(gl_FragCoord.x - 0.5 - f_origin.x);
  EXACT vec4 p0 = (f_base[0] + f_ddy[0] * dy) + f_ddx[0] * dx;
  EXACT vec4 p1 = (f_base[1] + f_ddy[1] * dy) + f_ddx[1] * dx;
  EXACT vec4 p2 = (f_base[2] + f_ddy[2] * dy) + f_ddx[2] * dx;
  EXACT float w = u_perspective ? 1.0 / p0.y : 1.0;
  // Depth is kept as its 24-bit value, scaled exactly into the float depth buffer.
  EXACT float q = floor(min(max(p0.x, 0.0), 1.0) * 16777215.0 + 0.5);
  gl_FragDepth = q * (1.0 / 16777216.0);

  EXACT vec4 shaded = p1 * w;
  vec4 diffuse = min(max(shaded, 0.0), 1.0);
  EXACT vec4 uv01 = p2 * w;
  EXACT vec2 uv2 = p0.zw * w;
  vec4 texel[3] = vec4[3](vec4(0.0), vec4(0.0), vec4(0.0));
  if (u_stageCount > 0 && u_colorStage[0].w != 0) texel[0] = Sample(u_texture[0], uv01.xy, 0);
  if (u_stageCount > 1 && u_colorStage[1].w != 0) texel[1] = Sample(u_texture[1], uv01.zw, 1);
  if (u_stageCount > 2 && u_colorStage[2].w != 0) texel[2] = Sample(u_texture[2], uv2, 2);

  vec4 current = diffuse;
  for (int s = 0; s < u_stageCount; ++s) {
    ivec4 c = u_colorStage[s];
    ivec4 a = u_alphaStage[s];
    bool hasTexture = c.w != 0;
    vec4 t = texel[s];
    vec3 color = Op(c.x, Arg(c.y, current, diffuse, t, hasTexture), Arg(c.z, current, diffuse, t, hasTexture),
                    BlendAlpha(c.x, diffuse, t, hasTexture)).rgb;
    float alpha = current.a;
    if (a.x != 1)
      alpha = Op(a.x, Arg(a.y, current, diffuse, t, hasTexture), Arg(a.z, current, diffuse, t, hasTexture),
                 BlendAlpha(a.x, diffuse, t, hasTexture)).a;
    current = vec4(color, alpha);
  }

  EXACT vec4 bytes = floor(min(max(current, 0.0), 1.0) * 255.0 + 0.5);
  if (u_alphaTest.x != 0 && !Compare(u_alphaTest.x, int(bytes.a), u_alphaTest.y)) discard;
  if (u_quantize565) {
    ivec3 n = (ivec3(bytes.rgb) * ivec3(31, 63, 31) + 127) / 255;
    bytes.rgb = vec3((n.r << 3) | (n.r >> 2), (n.g << 2) | (n.g >> 4), (n.b << 3) | (n.b >> 2));
  }
  o_color = bytes / 255.0;
}
)";

// One stage's shader: the prelude, the key's constants and the given parts in order.
GLuint Compile(GLenum kind, const std::string& defines, std::initializer_list<const char*> body, std::string* error) {
  // The prelude goes first because #version must open the source, and the defines go second so
  // their constants exist before any part uses them.
  std::vector<const char*> parts = {kPrelude, defines.c_str()};
  parts.insert(parts.end(), body.begin(), body.end());
  const GLuint shader = glCreateShader(kind);
  // Null lengths make GL read each part up to its terminating NUL. The defines pointer stays valid
  // because the caller's string outlives this call.
  glShaderSource(shader, static_cast<GLsizei>(parts.size()), parts.data(), nullptr);
  glCompileShader(shader);
  GLint ok = 0;
  // The compile status has to be checked here, because a failed shader is only reported through
  // this query and its info log.
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    GLint length = 0;
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    // A log length of zero still gets one zero byte, so log.data() is a valid empty string for the
    // message below.
    std::vector<char> log(static_cast<size_t>(length > 0 ? length : 1), '\0');
    glGetShaderInfoLog(shader, static_cast<GLsizei>(log.size()), nullptr, log.data());
    // When several stages fail, each call overwrites *error, so the message of the last failing
    // stage is the one kept.
    if (error) *error = std::string("the combiner shader does not compile: ") + log.data();
    // On failure the shader is deleted and 0 returned; Build takes 0 as the sign that linking must
    // be skipped.
    glDeleteShader(shader);
    return 0;
  }
  // The caller owns the returned shader name and must attach or delete it.
  return shader;
}

}  // namespace

// Writes the key as GLSL text. Booleans become true/false macros, integers become decimal macros,
// and the per-stage settings become const arrays. All three stages are written even past
// stageCount, because the shaders index the arrays with constant bounds. Because everything is a
// compile-time constant, the GLSL compiler can drop the branches a key never takes.
std::string GlProgramKey_t::Defines() const {
  auto b = [](bool v) { return std::string(v ? "true" : "false"); };
  // The lambda takes int, so the uint8_t fields are printed as numbers and not as characters.
  auto i = [](int v) { return std::to_string(v); };
  std::string colorStage, alphaStage, filter, address;
  for (int k = 0; k < 3; ++k) {
    const Stage_t& st = stage[k];
    const char* sep = k ? ", " : "";
    // Each colour stage is ivec4(op, arg1, arg2, hasTexture); for example op 4, args 2 and 0, with
    // a texture, gives "ivec4(4, 2, 0, 1)". The shaders test w to decide whether to sample at all.
    colorStage += sep + ("ivec4(" + i(st.colorOp) + ", " + i(st.colorArg1) + ", " + i(st.colorArg2) + ", " +
                         i(st.hasTexture ? 1 : 0) + ")");
    // The alpha stage's w is always 0, since whether a stage has a texture is read from the colour
    // stage alone.
    alphaStage += sep + ("ivec4(" + i(st.alphaOp) + ", " + i(st.alphaArg1) + ", " + i(st.alphaArg2) + ", 0)");
    // x is the minification filter and y the magnification filter. SetUpTriangle picks x when a
    // triangle covers more texels than pixels, and Sample skips that choice when both are equal.
    filter += sep + ("ivec2(" + i(st.minLinear ? 1 : 0) + ", " + i(st.magLinear ? 1 : 0) + ")");
    address += sep + ("ivec2(" + i(st.addressU) + ", " + i(st.addressV) + ")");
  }
  // Every name matches an identifier the shader parts use; renaming one here without renaming it
  // in the GLSL leaves the compile failing on an undeclared name.
  return "#define u_pretransformed " + b(pretransformed) + "\n#define u_lit " + b(lit) +
         "\n#define u_litVertexAlpha " + b(litVertexAlpha) + "\n#define u_primitive " + i(primitive) +
         "\n#define u_cull " + i(cull) + "\n#define u_flat " + b(flat) + "\n#define u_perspective " + b(perspective) +
         "\n#define u_stageCount " + i(stageCount) + "\nconst ivec4 u_colorStage[3] = ivec4[3](" + colorStage +
         ");\nconst ivec4 u_alphaStage[3] = ivec4[3](" + alphaStage + ");\nconst ivec2 u_filter[3] = ivec2[3](" +
         filter + ");\nconst ivec2 u_address[3] = ivec2[3](" + address + ");\nconst ivec2 u_alphaTest = ivec2(" +
         i(alphaFunc) + ", " + i(alphaRef) + ");\n#define u_quantize565 " + b(quantize565) + "\n";
}

std::unique_ptr<GlCombinerProgram_t> GlCombinerProgram_t::Build(const GlProgramKey_t& key, std::string* error) {
  const std::string defines = key.Defines();
  std::vector<GLuint> shaders;
  // A per-vertex set-up program has a single vertex stage that projects, culls and sets up its
  // whole triangle, so it cannot clip. The caller is expected to send only triangles that need no
  // clipping, as GlSetUpVertex_t corners.
  if (key.perVertexSetUp) {
    shaders.push_back(Compile(GL_VERTEX_SHADER, defines,
                              {kVertexProcessing, kTriangleSetUp, kSetUpOutputs, kPerVertexSetUpShader}, error));
  } else {
    // Without per-vertex set-up, the vertex stage only transforms and lights. The geometry stage
    // gets the set-up parts as well, because clipping makes new corners that must be projected and
    // set up there.
    shaders.push_back(Compile(GL_VERTEX_SHADER, defines, {kVertexProcessing, kVertexShader}, error));
    shaders.push_back(Compile(GL_GEOMETRY_SHADER, defines,
                              {kVertexProcessing, kTriangleSetUp, kSetUpOutputs, kGeometryShader}, error));
  }
  // Every program variant shares the same fragment stage, whatever the vertex path.
  shaders.push_back(Compile(GL_FRAGMENT_SHADER, defines, {kFragmentShader}, error));
  // The program object is created even when a stage failed, so there is always one name to delete
  // on the failure path below.
  const GLuint id = glCreateProgram();
  bool compiled = true;
  for (GLuint shader : shaders) {
    if (shader) {
      glAttachShader(id, shader);
      // Deleting right after attaching only marks the shader; GL frees it when the program is
      // deleted, so no shader name needs tracking afterwards.
      glDeleteShader(shader);
    } else {
      // A failed stage is not attached; the flag skips the link, which could only fail again.
      compiled = false;
    }
  }
  // ok starts at 0, so a compile failure falls through to the same delete-and-return-null path as
  // a link failure.
  GLint ok = 0;
  if (compiled) {
    glLinkProgram(id);
    glGetProgramiv(id, GL_LINK_STATUS, &ok);
    if (!ok) {
      GLint length = 0;
      glGetProgramiv(id, GL_INFO_LOG_LENGTH, &length);
      std::vector<char> log(static_cast<size_t>(length > 0 ? length : 1), '\0');
      glGetProgramInfoLog(id, static_cast<GLsizei>(log.size()), nullptr, log.data());
      if (error) *error = std::string("the combiner shader does not link: ") + log.data();
    }
  }
  // Returning null here means the caller gets no program and *error holds the message, if an error
  // pointer was given.
  if (!ok) {
    glDeleteProgram(id);
    return nullptr;
  }

  std::unique_ptr<GlCombinerProgram_t> p(new GlCombinerProgram_t());
  p->m_id = id;
  GlCombinerUniforms_t& u = p->m_uniforms;
  // glGetUniformLocation answers -1 for a name the program lacks or the compiler removed; GL
  // ignores uniform calls at -1, so the renderer can set every uniform without checking the key.
  auto at = [id](const char* name) { return glGetUniformLocation(id, name); };
  u.transform = at("u_transform");
  u.litColor = at("u_litColor");
  u.viewport = at("u_viewport");
  u.depthRange = at("u_depthRange");
  u.targetScale = at("u_targetScale");
  u.texSize = at("u_texSize");
  u.tfactor = at("u_tfactor");
  // Sampler uniforms apply to the current program, so it is bound just for this call and unbound
  // afterwards.
  glUseProgram(id);
  const GLint units[3] = {0, 1, 2};
  // The location of u_texture is its first element, and a count of 3 fills all three, so stage s
  // samples texture unit s.
  glUniform1iv(at("u_texture"), 3, units);
  glUseProgram(0);
  return p;
}

}  // namespace gfx
