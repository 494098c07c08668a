#include "platform/gfx/GlCombinerProgram.h"

#include <epoxy/gl.h>

#include <vector>

namespace gfx {

namespace {

const char* const kVertexShader = R"(
layout(location = 0) in vec4 a_position;
layout(location = 1) in vec4 a_diffuse;
layout(location = 2) in vec2 a_tex0;
layout(location = 3) in vec2 a_tex1;
layout(location = 4) in vec2 a_tex2;

uniform mat4 u_transform;
uniform bool u_pretransformed;
uniform vec4 u_viewport;
uniform vec2 u_targetScale;
uniform bool u_lit;
uniform vec4 u_litColor;
uniform bool u_litVertexAlpha;

INTERPOLATION out vec4 v_diffuse;
flat out vec4 v_flatDiffuse;
INTERPOLATION out vec4 v_tex01;
INTERPOLATION out vec2 v_tex2;

// Positions snap to 1/16 pixel, as the software rasterizer's edges do.
vec2 Snap(vec2 s) {
  return all(lessThan(abs(s), vec2(65536.0))) ? floor(s * 16.0 + 0.5) / 16.0 : s;
}

// A screen position (pixel centres at integers, first row at the top) to GL's normalized
// coordinates over the whole target: GL's centres lie half a pixel further, and its first row is
// the target's first row as stored.
vec2 ScreenToNdc(vec2 s) {
  return (s + 0.5) * u_targetScale - 1.0;
}

void main() {
  if (u_pretransformed) {
    float w = 1.0 / a_position.w;
    gl_Position = vec4(ScreenToNdc(Snap(a_position.xy)) * w, (2.0 * a_position.z - 1.0) * w, w);
  } else {
    vec4 c = u_transform * vec4(a_position.xyz, 1.0);
    if (c.w > 1.0e-5) {
      float rhw = 1.0 / c.w;
      vec2 s = vec2(u_viewport.x + (c.x * rhw + 1.0) * u_viewport.z, u_viewport.y + (1.0 - c.y * rhw) * u_viewport.w);
      gl_Position.xy = ScreenToNdc(Snap(s)) * c.w;
    } else {
      // Behind the eye: the same mapping multiplied through by w, left for the clipper.
      vec2 sw = vec2((u_viewport.x + u_viewport.z) * c.w + u_viewport.z * c.x,
                     (u_viewport.y + u_viewport.w) * c.w - u_viewport.w * c.y);
      gl_Position.xy = (sw + 0.5 * c.w) * u_targetScale - c.w;
    }
    // Depth runs 0..w here and -w..w in GL; the depth range maps it onto the viewport's.
    gl_Position.zw = vec2(2.0 * c.z - c.w, c.w);
  }
  vec4 color = a_diffuse;
  if (u_lit) color = vec4(u_litColor.rgb, u_litVertexAlpha ? a_diffuse.a : u_litColor.a);
  v_diffuse = color;
  v_flatDiffuse = color;
  v_tex01 = vec4(a_tex0, a_tex1);
  v_tex2 = a_tex2;
}
)";

const char* const kFragmentShader = R"(
INTERPOLATION in vec4 v_diffuse;
flat in vec4 v_flatDiffuse;
INTERPOLATION in vec4 v_tex01;
INTERPOLATION in vec2 v_tex2;

uniform bool u_flat;
uniform int u_stageCount;
uniform ivec4 u_colorStage[3];
uniform ivec4 u_alphaStage[3];
uniform ivec2 u_filter[3];
uniform vec2 u_texSize[3];
uniform vec4 u_tfactor;
uniform ivec2 u_alphaTest;
uniform bool u_quantize565;
uniform sampler2D u_nearest[3];
uniform sampler2D u_bilinear[3];

out vec4 o_color;

// Texels per pixel: more than one is minification.
float Coverage(vec2 uv, int s) {
  vec2 dx = dFdx(uv) * u_texSize[s];
  vec2 dy = dFdy(uv) * u_texSize[s];
  return abs(dx.x * dy.y - dx.y * dy.x);
}

bool Bilinear(int s, float coverage) {
  return (coverage > 1.0 ? u_filter[s].x : u_filter[s].y) != 0;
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
  vec4 r;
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
  return clamp(r, 0.0, 1.0);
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
  vec2 uv[3] = vec2[3](v_tex01.xy, v_tex01.zw, v_tex2);
  float coverage[3] = float[3](Coverage(uv[0], 0), Coverage(uv[1], 1), Coverage(uv[2], 2));
  vec4 texel[3] = vec4[3](vec4(0.0), vec4(0.0), vec4(0.0));
  if (u_stageCount > 0 && u_colorStage[0].w != 0)
    texel[0] = Bilinear(0, coverage[0]) ? textureLod(u_bilinear[0], uv[0], 0.0) : textureLod(u_nearest[0], uv[0], 0.0);
  if (u_stageCount > 1 && u_colorStage[1].w != 0)
    texel[1] = Bilinear(1, coverage[1]) ? textureLod(u_bilinear[1], uv[1], 0.0) : textureLod(u_nearest[1], uv[1], 0.0);
  if (u_stageCount > 2 && u_colorStage[2].w != 0)
    texel[2] = Bilinear(2, coverage[2]) ? textureLod(u_bilinear[2], uv[2], 0.0) : textureLod(u_nearest[2], uv[2], 0.0);

  vec4 diffuse = clamp(u_flat ? v_flatDiffuse : v_diffuse, 0.0, 1.0);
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

  vec4 bytes = floor(clamp(current, 0.0, 1.0) * 255.0 + 0.5);
  if (u_alphaTest.x != 0 && !Compare(u_alphaTest.x, int(bytes.a), u_alphaTest.y)) discard;
  if (u_quantize565) {
    ivec3 c = ivec3(bytes.rgb);
    ivec3 n = (c * ivec3(31, 63, 31) + 127) / 255;
    bytes.rgb = vec3((n.r << 3) | (n.r >> 2), (n.g << 2) | (n.g >> 4), (n.b << 3) | (n.b >> 2));
  }
  o_color = bytes / 255.0;
}
)";

GLuint Compile(GLenum kind, bool perspective, const char* body, std::string* error) {
  const char* parts[2] = {perspective ? "#version 330 core\n#define INTERPOLATION smooth\n"
                                      : "#version 330 core\n#define INTERPOLATION noperspective\n",
                          body};
  const GLuint shader = glCreateShader(kind);
  glShaderSource(shader, 2, parts, nullptr);
  glCompileShader(shader);
  GLint ok = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    GLint length = 0;
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    std::vector<char> log(static_cast<size_t>(length > 0 ? length : 1), '\0');
    glGetShaderInfoLog(shader, static_cast<GLsizei>(log.size()), nullptr, log.data());
    if (error) *error = std::string("the combiner shader does not compile: ") + log.data();
    glDeleteShader(shader);
    return 0;
  }
  return shader;
}

}  // namespace

std::unique_ptr<GlCombinerProgram_t> GlCombinerProgram_t::Build(bool perspective, std::string* error) {
  const GLuint vs = Compile(GL_VERTEX_SHADER, perspective, kVertexShader, error);
  if (!vs) return nullptr;
  const GLuint fs = Compile(GL_FRAGMENT_SHADER, perspective, kFragmentShader, error);
  if (!fs) {
    glDeleteShader(vs);
    return nullptr;
  }
  const GLuint id = glCreateProgram();
  glAttachShader(id, vs);
  glAttachShader(id, fs);
  glLinkProgram(id);
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(id, GL_LINK_STATUS, &ok);
  if (!ok) {
    GLint length = 0;
    glGetProgramiv(id, GL_INFO_LOG_LENGTH, &length);
    std::vector<char> log(static_cast<size_t>(length > 0 ? length : 1), '\0');
    glGetProgramInfoLog(id, static_cast<GLsizei>(log.size()), nullptr, log.data());
    if (error) *error = std::string("the combiner shader does not link: ") + log.data();
    glDeleteProgram(id);
    return nullptr;
  }

  std::unique_ptr<GlCombinerProgram_t> p(new GlCombinerProgram_t());
  p->m_id = id;
  GlCombinerUniforms_t& u = p->m_uniforms;
  auto at = [id](const char* name) { return glGetUniformLocation(id, name); };
  u.transform = at("u_transform");
  u.pretransformed = at("u_pretransformed");
  u.viewport = at("u_viewport");
  u.targetScale = at("u_targetScale");
  u.lit = at("u_lit");
  u.litColor = at("u_litColor");
  u.litVertexAlpha = at("u_litVertexAlpha");
  u.flat = at("u_flat");
  u.stageCount = at("u_stageCount");
  u.colorStage = at("u_colorStage");
  u.alphaStage = at("u_alphaStage");
  u.filter = at("u_filter");
  u.texSize = at("u_texSize");
  u.tfactor = at("u_tfactor");
  u.alphaTest = at("u_alphaTest");
  u.quantize565 = at("u_quantize565");
  glUseProgram(id);
  const GLint nearest[3] = {0, 2, 4}, bilinear[3] = {1, 3, 5};
  glUniform1iv(at("u_nearest"), 3, nearest);
  glUniform1iv(at("u_bilinear"), 3, bilinear);
  glUseProgram(0);
  return p;
}

}  // namespace gfx
