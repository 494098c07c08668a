/*
 * Draws the device's triangles with OpenGL while the surfaces in CPU memory stay the copy the rest
 * of the program reads. Every Clear and Draw goes through Prepare. Prepare makes the shared
 * context current, builds a framebuffer of a colour texture and a float depth texture sized to the
 * render target, and uploads whichever surface has a content version GL has not seen. Draws and
 * clears then mark the mirrors gpuAhead, and SyncToCpu reads them back when the CPU needs the
 * pixels. Draw turns render and stage states into a GlProgramKey_t and feeds either the raw
 * vertices or per-triangle corners built on the CPU. Present blits the target into the window,
 * letterboxed.
 */
#include "platform/gfx/GlDriver.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <unordered_map>
#include <vector>

#include "platform/gfx/Device.h"
#include "platform/gfx/GlCombinerProgram.h"
#include "platform/gfx/GlContext.h"
#include "platform/gfx/SoftwareDriver.h"
#include "platform/gfx/SoftwareRasterizer.h"
#include "platform/gfx/SoftwareVec4.h"
#include "platform/gfx/Surface.h"

namespace gfx {

// Takes the software driver's capabilities under an OpenGL name; the description carries the
// renderer's name in brackets only when one is known.
DeviceDriverInfo_t GlDeviceInfo(const std::string& rendererName) {
  // The software device's formats, texture limits and stages: both drivers take the same surfaces.
  DeviceDriverInfo_t info = SoftwareDeviceInfo();
  info.description = rendererName.empty() ? "OpenGL 3.3" : "OpenGL 3.3 (" + rendererName + ")";
  info.name = "OpenGL";
  info.desc.deviceGuid = GUID_HalDevice;
  info.desc.devCaps = DEVCAPS_HWRASTERIZATION;
  return info;
}

namespace {

// The texture stages each draw reads; texSize, texSet and the coordinate attributes are all laid
// out for this count.
constexpr int kStages = 3;
// A texture no scene has used for this many scenes leaves the GPU (its surface may be gone).
constexpr uint32_t kIdleScenes = 120;

// An unrecognised compare value maps to GL_ALWAYS, so it passes every fragment.
GLenum GlCompare(uint32_t func) {
  switch (func) {
    case CMP_NEVER: return GL_NEVER;
    case CMP_LESS: return GL_LESS;
    case CMP_EQUAL: return GL_EQUAL;
    case CMP_LESSEQUAL: return GL_LEQUAL;
    case CMP_GREATER: return GL_GREATER;
    case CMP_NOTEQUAL: return GL_NOTEQUAL;
    case CMP_GREATEREQUAL: return GL_GEQUAL;
    default: return GL_ALWAYS;
  }
}

// An unrecognised blend factor maps to GL_ONE.
GLenum GlBlend(uint32_t factor) {
  switch (factor) {
    case BLEND_ZERO: return GL_ZERO;
    case BLEND_SRCCOLOR: return GL_SRC_COLOR;
    case BLEND_INVSRCCOLOR: return GL_ONE_MINUS_SRC_COLOR;
    case BLEND_SRCALPHA: return GL_SRC_ALPHA;
    case BLEND_INVSRCALPHA: return GL_ONE_MINUS_SRC_ALPHA;
    case BLEND_DESTALPHA: return GL_DST_ALPHA;
    case BLEND_INVDESTALPHA: return GL_ONE_MINUS_DST_ALPHA;
    case BLEND_DESTCOLOR: return GL_DST_COLOR;
    case BLEND_INVDESTCOLOR: return GL_ONE_MINUS_DST_COLOR;
    default: return GL_ONE;
  }
}

// Where the parts of a vertex lie (the front-end has checked the format).
struct VertexLayout {
  // Bytes per vertex, taken from VertexStride rather than summed from the offsets below.
  GLsizei stride = 0;
  bool screen = false;  // x, y, z, 1/w in pixels
  // Byte offset of the packed 32-bit diffuse colour, -1 when the format has none.
  int diffuse = -1;
  // Byte offset of the first coordinate set; each set is two floats, so set n lies at tex + 8n.
  int tex = 0;
  // How many coordinate sets the format carries; a stage asking for a set at or past this count
  // reads (0, 0).
  uint32_t texCount = 0;
};

VertexLayout LayoutOf(uint32_t fvf) {
  VertexLayout l;
  l.screen = (fvf & FVF_POSITION_MASK) == FVF_XYZRHW;
  // Offsets follow the fixed order position, normal, diffuse, specular, sets. For example,
  // untransformed with normal and diffuse puts diffuse at 24 and the sets from 28.
  int offset = l.screen ? 16 : 12;
  if (fvf & FVF_NORMAL) offset += 12;
  if (fvf & FVF_DIFFUSE) {
    l.diffuse = offset;
    offset += 4;
  }
  if (fvf & FVF_SPECULAR) offset += 4;
  l.tex = offset;
  l.texCount = (fvf & FVF_TEXCOUNT_MASK) >> FVF_TEXCOUNT_SHIFT;
  l.stride = static_cast<GLsizei>(VertexStride(fvf));
  return l;
}

// A surface whose pixels GL holds too: which one, the content version both copies last agreed on,
// and whether GL has drawn into it since.
struct Mirror {
  // Serial of the surface this mirror follows; a fresh Mirror{} holds 0.
  uint64_t serial = 0;
  // Starts at all ones, so the first Prepare uploads unless a surface reports that very version.
  uint64_t version = ~uint64_t{0};
  // Set when GL wrote pixels the CPU copy lacks; SyncToCpu reads back only then, and uploads clear
  // it.
  bool gpuAhead = false;
};

// With a buffer bound, GL takes attribute offsets in the pointer argument.
const void* Offset(int bytes) { return reinterpret_cast<const void*>(static_cast<uintptr_t>(bytes)); }

// Whether every vertex lies inside the volume the geometry stage clips against (z >= 0, z <= w, a
// guard band of four viewports on x and y, w >= 1e-5) with room to spare, so that no triangle of the
// draw is clipped whatever rounding GL's transform makes.
bool NeedsNoClipping(const uint8_t* vertices, uint32_t count, GLsizei stride, const Matrix_t& m) {
  float scale[4] = {};  // the largest magnitude in each row
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) scale[r] = std::max(scale[r], std::abs(m.At(r, c)));
  for (uint32_t i = 0; i < count; ++i) {
    float p[3];
    // Only the first three floats, the position, are read; Draw never calls this for screen-space
    // vertices, as it tests layout.screen first.
    std::memcpy(p, vertices + static_cast<size_t>(i) * static_cast<size_t>(stride), sizeof p);
    float c[4];
    // Row-vector transform: clip coordinate k is the position dotted with column k plus the fourth
    // row, giving c = (x, y, z, w).
    for (int k = 0; k < 4; ++k) c[k] = ((p[0] * m.At(0, k) + p[1] * m.At(1, k)) + p[2] * m.At(2, k)) + m.At(3, k);
    // Slack grows with the size of the terms summed, so rounding in GL's own multiply cannot turn
    // a distance that passed here negative.
    const float room =
        1.0e-4f * (std::abs(p[0]) * scale[0] + std::abs(p[1]) * scale[1] + std::abs(p[2]) * scale[2] + scale[3]);
    // Distances to the seven planes: near, far, the x and y guard band at four times w, and w
    // above 1e-5. With w = 1, x = 3.9 passes while x = 4 gives 0 and fails.
    const float distance[7] = {c[2],        c[3] - c[2],        4 * c[3] + c[0], 4 * c[3] - c[0],
                               4 * c[3] + c[1], 4 * c[3] - c[1], c[3] - 1.0e-5f};
    for (float d : distance)
      if (!(d > room)) return false;  // NaN too
  }
  return true;
}

// The draw's triangles for a program without the geometry stage: three corners a triangle, each
// carrying the triangle's vertices in the order the geometry stage takes them (by index, the two
// first of an odd strip triangle swapped) and the one flat shading takes (a fan's second, else the
// lowest index). texSet[s]: the coordinate set stage s reads.
void BuildSetUpCorners(const uint8_t* vertices, uint32_t count, const VertexLayout& layout, PrimitiveType_e type,
                       const uint32_t (&texSet)[kStages], std::vector<GlSetUpVertex_t>& out) {
  out.clear();
  // Fills slot 0..2 of the triangle record: four floats for screen positions, else three with w =
  // 1; white when there is no diffuse; (0, 0) for a stage whose set is past the format's sets.
  auto load = [&](uint32_t index, int slot, GlSetUpVertex_t& t) {
    const uint8_t* v = vertices + static_cast<size_t>(index) * static_cast<size_t>(layout.stride);
    float position[4] = {0, 0, 0, 1};
    std::memcpy(position, v, layout.screen ? 16 : 12);
    std::copy(position, position + 4, t.position[slot]);
    t.diffuse[slot] = 0xFFFFFFFFu;
    if (layout.diffuse >= 0) std::memcpy(&t.diffuse[slot], v + layout.diffuse, 4);
    for (int s = 0; s < kStages; ++s) {
      float uv[2] = {0, 0};
      if (texSet[s] < layout.texCount) std::memcpy(uv, v + layout.tex + static_cast<int>(texSet[s]) * 8, sizeof uv);
      // Stages 0 and 1 share tex01 two floats each; stage 2 has tex2 to itself.
      float* to = s == 0 ? &t.tex01[slot][0] : s == 1 ? &t.tex01[slot][2] : t.tex2[slot];
      to[0] = uv[0];
      to[1] = uv[1];
    }
  };
  // A list gives count / 3 whole triangles and drops leftovers. A strip or fan gives count - 2, so
  // 5 vertices make 3 triangles; fewer than 3 vertices make none.
  const uint32_t triangles = type == PT_TRIANGLELIST ? count / 3 : count >= 3 ? count - 2 : 0;
  out.reserve(static_cast<size_t>(triangles) * 3);
  for (uint32_t k = 0; k < triangles; ++k) {
    // List triangles take three consecutive vertices with flat on slot 0, the lowest index.
    uint32_t index[3] = {3 * k, 3 * k + 1, 3 * k + 2};
    uint32_t flat = 0;
    if (type == PT_TRIANGLESTRIP) {
      index[0] = k;
      index[1] = k + 1;
      index[2] = k + 2;
      // Odd strip triangles swap their first two to keep the winding. Slot 1 then holds index k,
      // the lowest, so flat points there.
      if (k & 1) {
        std::swap(index[0], index[1]);
        flat = 1;
      }
    } else if (type == PT_TRIANGLEFAN) {
      // Fan triangles all share vertex 0; flat points at slot 1, index k + 1.
      index[0] = 0;
      index[1] = k + 1;
      index[2] = k + 2;
      flat = 1;
    }
    GlSetUpVertex_t t{};
    for (int slot = 0; slot < 3; ++slot) load(index[slot], slot, t);
    for (uint32_t corner = 0; corner < 3; ++corner) {
      // The three copies differ only in this word: the flat slot in bit 0 and the corner number
      // 0..2 from bit 2, so the vertex stage knows which corner it is.
      t.flatAndCorner = flat | corner << 2;
      out.push_back(t);
    }
  }
}

class GlDriver_t : public IDeviceDriver {
 public:
  // The context must be current here; CreateDriver makes it so before constructing.
  explicit GlDriver_t(std::shared_ptr<GlContext_t> context) : m_context(std::move(context)) {
    glGenVertexArrays(1, &m_vao);
    glGenBuffers(1, &m_vbo);
    glGenVertexArrays(1, &m_setUpVao);
    glGenBuffers(1, &m_setUpVbo);
    // The corners of programs without the geometry stage always lie the same way.
    glBindVertexArray(m_setUpVao);
    glBindBuffer(GL_ARRAY_BUFFER, m_setUpVbo);
    const GLsizei stride = sizeof(GlSetUpVertex_t);
    // Attributes 0-2 are the three positions and 3-5 the three tex01 blocks, each slot 16 bytes
    // on. Attributes 6-7 read tex2's six floats as four plus two, and 8 reads the three diffuse
    // words.
    for (int i = 0; i < 3; ++i) {
      const int position = static_cast<int>(offsetof(GlSetUpVertex_t, position)) + 16 * i;
      const int tex01 = static_cast<int>(offsetof(GlSetUpVertex_t, tex01)) + 16 * i;
      glEnableVertexAttribArray(static_cast<GLuint>(i));
      glVertexAttribPointer(static_cast<GLuint>(i), 4, GL_FLOAT, GL_FALSE, stride, Offset(position));
      glEnableVertexAttribArray(static_cast<GLuint>(3 + i));
      glVertexAttribPointer(static_cast<GLuint>(3 + i), 4, GL_FLOAT, GL_FALSE, stride, Offset(tex01));
    }
    const int tex2 = static_cast<int>(offsetof(GlSetUpVertex_t, tex2));
    glEnableVertexAttribArray(6);
    glVertexAttribPointer(6, 4, GL_FLOAT, GL_FALSE, stride, Offset(tex2));
    glEnableVertexAttribArray(7);
    glVertexAttribPointer(7, 2, GL_FLOAT, GL_FALSE, stride, Offset(tex2 + 16));
    glEnableVertexAttribArray(8);
    // An integer attribute, so the packed colour bits reach the shader unconverted.
    glVertexAttribIPointer(8, 4, GL_UNSIGNED_INT, stride, Offset(static_cast<int>(offsetof(GlSetUpVertex_t, diffuse))));
    glBindVertexArray(0);
    // Ready only if GL raised no error and every name was made; CreateDriver refuses the driver
    // otherwise.
    m_ready = glGetError() == GL_NO_ERROR && m_vao && m_vbo && m_setUpVao && m_setUpVbo;
  }

  ~GlDriver_t() override {
    // Without a current context the GL names cannot be deleted here; they stay with the context
    // until it closes.
    if (!m_context->MakeCurrent()) return;
    DeleteTarget();
    for (auto& [serial, t] : m_textures) glDeleteTextures(1, &t.id);
    glDeleteBuffers(1, &m_vbo);
    glDeleteVertexArrays(1, &m_vao);
    glDeleteBuffers(1, &m_setUpVbo);
    glDeleteVertexArrays(1, &m_setUpVao);
  }

  bool Ready() const { return m_ready; }

  Result_t EndScene() override {
    if (!m_context->MakeCurrent()) return S_OK;
    // A texture used this scene restarts its idle count. Any other ages and is deleted on its
    // 121st scene in a row without use.
    for (auto it = m_textures.begin(); it != m_textures.end();) {
      Texture& t = it->second;
      if (t.used) {
        t.used = false;
        t.idleScenes = 0;
      } else if (++t.idleScenes > kIdleScenes) {
        glDeleteTextures(1, &t.id);
        it = m_textures.erase(it);
        continue;
      }
      ++it;
    }
    return S_OK;
  }

  Result_t Clear(const DrawState_t& state, const Rect_t* rects, uint32_t count, uint32_t flags, Color_t color,
                 float z) override {
    // Both copies must be current in GL before GL clears, or a later read-back would lose CPU-side
    // pixels.
    if (!Prepare(state)) return DDERR_SURFACELOST;
    const Surface_t& rt = *state.renderTarget;
    GLbitfield bits = 0;
    if (flags & CLEAR_TARGET) {
      // A 16-bit target keeps the colour it can store.
      const uint32_t stored = ReadArgb(rt.Format(), ToBytes(rt.Format(), color).data());
      // The colour goes through the target's format and back, so a 16-bit target clears to the
      // same rounded value its CPU copy would hold.
      glClearColor(static_cast<float>((stored >> 16) & 0xFF) / 255.0f, static_cast<float>((stored >> 8) & 0xFF) / 255.0f,
                   static_cast<float>(stored & 0xFF) / 255.0f, 1.0f);
      bits |= GL_COLOR_BUFFER_BIT;
    }
    // Depth clears only when a z surface with pixels is bound.
    const bool depth = (flags & CLEAR_ZBUFFER) && HasDepth(state);
    // Alpha is never written: the colour texture stays opaque, as UploadColor made it.
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_FALSE);
    glDepthMask(GL_TRUE);
    // Quantised to 24 bits as the software rasterizer stores it, then held as zq / 2^24, the value
    // UploadDepth would write for the same word.
    const uint32_t zq = soft::QuantizeDepth(z);
    glClearDepth(static_cast<double>(zq) / 16777216.0);
    for (uint32_t i = 0; i < count; ++i) {
      const Rect_t& r = rects[i];
      // A rect covering the whole target clears without scissor; any other is scissored to its
      // rect.
      const bool whole = r.left == 0 && r.top == 0 && r.right == static_cast<int32_t>(m_width) &&
                         r.bottom == static_cast<int32_t>(m_height);
      // A scissored clear may be drawn as a quad, which need not keep the depth value exact: part of
      // the depth buffer is written as texels instead.
      const bool depthAsTexels = depth && !whole;
      const GLbitfield now = bits | (depth && whole ? GL_DEPTH_BUFFER_BIT : 0);
      if (now) {
        if (whole) {
          glDisable(GL_SCISSOR_TEST);
        } else {
          glEnable(GL_SCISSOR_TEST);
          glScissor(r.left, r.top, r.Width(), r.Height());
        }
        glClear(now);
      }
      if (depthAsTexels) {
        // Writes the rect's depth texels directly with the quantised value; a 10x4 rect writes 40
        // floats at (left, top).
        m_depthScratch.assign(static_cast<size_t>(r.Width()) * r.Height(), static_cast<float>(zq) * (1.0f / 16777216.0f));
        glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
        glBindTexture(GL_TEXTURE_2D, m_depthTexture);
        glTexSubImage2D(GL_TEXTURE_2D, 0, r.left, r.top, r.Width(), r.Height(), GL_DEPTH_COMPONENT, GL_FLOAT,
                        m_depthScratch.data());
      }
    }
    // Marks the GL copies newer only for what was actually cleared.
    if (bits & GL_COLOR_BUFFER_BIT) m_color.gpuAhead = true;
    if (depth) m_depth.gpuAhead = true;
    return S_OK;
  }

  Result_t Draw(const DrawState_t& state, PrimitiveType_e type, uint32_t fvf, const void* vertices,
                uint32_t count) override {
    if (!Prepare(state)) return DDERR_SURFACELOST;
    const VertexLayout layout = LayoutOf(fvf);
    const auto& r = state.render;
    const Surface_t& rt = *state.renderTarget;
    const bool blend = r[RS_ALPHABLENDENABLE] != 0;
    // Lighting applies only to untransformed vertices.
    const bool lit = !layout.screen && r[RS_LIGHTING] != 0;

    // The program of this state.
    GlProgramKey_t key;
    key.pretransformed = layout.screen;
    key.lit = lit;
    // Vertex alpha is used only when colour-vertex is on and the format carries a diffuse colour.
    key.litVertexAlpha = lit && r[RS_COLORVERTEX] && layout.diffuse >= 0;
    key.primitive = static_cast<uint8_t>(type);
    key.cull = static_cast<uint8_t>(r[RS_CULLMODE]);
    key.flat = r[RS_SHADEMODE] == SHADE_FLAT;
    key.perspective = r[RS_TEXTUREPERSPECTIVE] != 0;
    GLfloat texSize[2 * kStages] = {};
    for (int i = 0; i < kStages; ++i) {
      const auto& ss = state.stage[i];
      // The first disabled stage ends the chain; stageCount counts the stages before it, so stage
      // 0 disabled leaves 0.
      if (ss[TSS_COLOROP] == TOP_DISABLE) break;
      Surface_t* t = state.texture[i];
      GlProgramKey_t::Stage_t& k = key.stage[i];
      // A stage samples only a surface that has pixels in a known, non-depth format.
      k.hasTexture = t && t->Pixels() && !IsDepthFormat(t->Format()) && t->Format() != Format_e::Unknown;
      k.colorOp = static_cast<uint8_t>(ss[TSS_COLOROP]);
      k.colorArg1 = static_cast<uint8_t>(ss[TSS_COLORARG1]);
      k.colorArg2 = static_cast<uint8_t>(ss[TSS_COLORARG2]);
      k.alphaOp = static_cast<uint8_t>(ss[TSS_ALPHAOP]);
      k.alphaArg1 = static_cast<uint8_t>(ss[TSS_ALPHAARG1]);
      k.alphaArg2 = static_cast<uint8_t>(ss[TSS_ALPHAARG2]);
      if (k.hasTexture) {
        k.minLinear = ss[TSS_MINFILTER] == TFILTER_LINEAR;
        k.magLinear = ss[TSS_MAGFILTER] == TFILTER_LINEAR;
        k.addressU = static_cast<uint8_t>(ss[TSS_ADDRESSU]);
        k.addressV = static_cast<uint8_t>(ss[TSS_ADDRESSV]);
        // Sizes go to the shader per stage; stages without a texture keep 0.
        texSize[2 * i + 0] = static_cast<float>(t->Width());
        texSize[2 * i + 1] = static_cast<float>(t->Height());
        // Stage i binds to texture unit i; TextureOf uploads into whatever unit is active.
        glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(i));
        glBindTexture(GL_TEXTURE_2D, TextureOf(*t));
      }
      key.stageCount = static_cast<uint8_t>(i + 1);
    }
    if (r[RS_ALPHATESTENABLE]) {
      key.alphaFunc = static_cast<uint8_t>(r[RS_ALPHAFUNC]);
      key.alphaRef = static_cast<uint8_t>(r[RS_ALPHAREF] & 0xFF);
    }
    // 5-6-5 rounding goes into the key only for an R5G6B5 target written without blending.
    key.quantize565 = rt.Format() == Format_e::R5G6B5 && !blend;
    // Triangles that need no clipping are set up by their corners' vertex stage; the geometry stage
    // (on one thread in a GL that draws on the CPU) is left for the rest.
    const Matrix_t m = Multiply(Multiply(state.world, state.view), state.projection);
    const auto* bytes = static_cast<const uint8_t*>(vertices);
    // Screen-space vertices take the corner path whenever it is on; others only when every vertex
    // clears the guard volume.
    key.perVertexSetUp = m_context->PerVertexSetUp() &&
                         (layout.screen || NeedsNoClipping(bytes, count, layout.stride, m));
    if (key.perVertexSetUp) key.primitive = 0;  // the corners come as a list whatever the draw was
    std::string why;
    // Built on first use and cached in the context, so devices made later on the same window reuse
    // it.
    GlCombinerProgram_t* program = m_context->Program(key, &why);
    if (!program) {
      // Only the first failure is printed; every failed draw still returns E_FAIL.
      if (!m_programFailed) std::fprintf(stderr, "OpenGL: %s\n", why.c_str());
      m_programFailed = true;
      return E_FAIL;
    }
    const GlCombinerUniforms_t& u = program->Uniforms();
    glUseProgram(program->Id());

    // Pixels: the viewport (inside the target) limits them; the GL viewport is the whole target.
    // Culling, clipping and depth mapping happen in the shader.
    const Viewport_t& vp = state.viewport;
    glViewport(0, 0, static_cast<GLsizei>(m_width), static_cast<GLsizei>(m_height));
    glEnable(GL_SCISSOR_TEST);
    // The scissor is clamped to the target. With width 640, vp.x 600 and vp.width 100 it gets 40;
    // an x past the edge gets 0.
    glScissor(static_cast<GLint>(vp.x), static_cast<GLint>(vp.y),
              static_cast<GLsizei>(std::min<uint64_t>(vp.width, m_width - std::min(vp.x, m_width))),
              static_cast<GLsizei>(std::min<uint64_t>(vp.height, m_height - std::min(vp.y, m_height))));
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_FALSE);
    // GL's culling stays off because key.cull has the shader cull.
    glDisable(GL_CULL_FACE);
    glDepthRange(0.0, 1.0);
    const bool depthTest = r[RS_ZENABLE] != 0 && HasDepth(state);
    if (depthTest) {
      glEnable(GL_DEPTH_TEST);
      glDepthFunc(GlCompare(r[RS_ZFUNC]));
      glDepthMask(r[RS_ZWRITEENABLE] ? GL_TRUE : GL_FALSE);
    } else {
      glDisable(GL_DEPTH_TEST);
    }
    if (blend) {
      glEnable(GL_BLEND);
      glBlendFunc(GlBlend(r[RS_SRCBLEND]), GlBlend(r[RS_DESTBLEND]));
    } else {
      glDisable(GL_BLEND);
    }

    // Vertex processing and set-up.
    glUniformMatrix4fv(u.transform, 1, GL_FALSE, &m._11);
    if (lit) {
      // No lights: the emissive and ambient terms give the colour.
      const soft::Vec4 ambient = soft::ToUnit(r[RS_AMBIENT]);
      const Material_t& mat = state.material;
      const soft::Vec4 color = soft::Saturate(soft::Vec4(mat.emissive.r, mat.emissive.g, mat.emissive.b, 0.0f) +
                                              ambient * soft::Vec4(mat.ambient.r, mat.ambient.g, mat.ambient.b, 0.0f));
      // Alpha comes from the material's diffuse, clamped to 0..1.
      const float alpha = std::min(std::max(mat.diffuse.a, 0.0f), 1.0f);
      glUniform4f(u.litColor, color[0], color[1], color[2], alpha);
    }
    // Viewport origin and half-size in pixels.
    glUniform4f(u.viewport, static_cast<float>(vp.x), static_cast<float>(vp.y), static_cast<float>(vp.width) * 0.5f,
                static_cast<float>(vp.height) * 0.5f);
    // Depth as origin and span: minZ 0.2 and maxZ 0.8 give (0.2, 0.6).
    glUniform2f(u.depthRange, vp.minZ, vp.maxZ - vp.minZ);
    // Pixels to clip units across the whole target: 640 wide gives 2/640.
    glUniform2f(u.targetScale, 2.0f / static_cast<float>(m_width), 2.0f / static_cast<float>(m_height));
    glUniform2fv(u.texSize, kStages, texSize);
    const soft::Vec4 tf = soft::ToUnit(r[RS_TEXTUREFACTOR]);
    glUniform4f(u.tfactor, tf[0], tf[1], tf[2], tf[3]);

    uint32_t texSet[kStages];
    // The low 16 bits pick the coordinate set; upper bits are not read.
    for (int s = 0; s < kStages; ++s) texSet[s] = state.stage[s][TSS_TEXCOORDINDEX] & 0xFFFF;
    if (key.perVertexSetUp) {
      // m_corners is reused between draws, so its storage stays allocated.
      BuildSetUpCorners(bytes, count, layout, type, texSet, m_corners);
      glBindVertexArray(m_setUpVao);
      glBindBuffer(GL_ARRAY_BUFFER, m_setUpVbo);
      glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(m_corners.size() * sizeof(GlSetUpVertex_t)),
                   m_corners.data(), GL_STREAM_DRAW);
      // Three corners a triangle: a strip of 5 vertices draws 9 corners.
      glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(m_corners.size()));
      m_context->CountPerVertexDraw();
      m_color.gpuAhead = true;
      // Depth counts as changed only when it was both tested and written.
      if (depthTest && r[RS_ZWRITEENABLE]) m_depth.gpuAhead = true;
      return S_OK;
    }

    // The vertices as they are.
    glBindVertexArray(m_vao);
    glBindBuffer(GL_ARRAY_BUFFER, m_vbo);
    // The whole vertex array is uploaded anew on each draw.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(layout.stride) * count, vertices, GL_STREAM_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, layout.screen ? 4 : 3, GL_FLOAT, GL_FALSE, layout.stride, Offset(0));
    if (layout.diffuse >= 0) {
      glEnableVertexAttribArray(1);
      glVertexAttribIPointer(1, 1, GL_UNSIGNED_INT, layout.stride, Offset(layout.diffuse));
    } else {
      glDisableVertexAttribArray(1);
      // With no diffuse the constant attribute is opaque white, as on the corner path.
      glVertexAttribI4ui(1, 0xFFFFFFFFu, 0, 0, 0);
    }
    for (int s = 0; s < kStages; ++s) {
      const GLuint attribute = static_cast<GLuint>(2 + s);
      const uint32_t set = texSet[s];
      if (set < layout.texCount) {
        glEnableVertexAttribArray(attribute);
        glVertexAttribPointer(attribute, 2, GL_FLOAT, GL_FALSE, layout.stride,
                              Offset(layout.tex + static_cast<int>(set) * 8));
      } else {
        glDisableVertexAttribArray(attribute);
        // A stage without its set reads a constant (0, 0).
        glVertexAttrib2f(attribute, 0.0f, 0.0f);
      }
    }
    // Anything other than a strip or fan draws as a list.
    const GLenum mode = type == PT_TRIANGLESTRIP ? GL_TRIANGLE_STRIP : type == PT_TRIANGLEFAN ? GL_TRIANGLE_FAN
                                                                                             : GL_TRIANGLES;
    glDrawArrays(mode, 0, static_cast<GLsizei>(count));
    m_color.gpuAhead = true;
    if (depthTest && r[RS_ZWRITEENABLE]) m_depth.gpuAhead = true;
    return S_OK;
  }

  Result_t Validate(const DrawState_t& state, uint32_t* passes) override {
    const Result_t r = ValidateStages(state);
    // One pass when the stages validate, none otherwise.
    if (passes) *passes = Succeeded(r) ? 1 : 0;
    return r;
  }

  void SyncToCpu(Surface_t& surface) override {
    // Reads back only a surface GL mirrors, and only when GL wrote it since the last upload; other
    // surfaces are left as they are.
    if (surface.Serial() == m_color.serial && m_color.gpuAhead && m_context->MakeCurrent()) {
      ReadColor(surface);
    } else if (surface.Serial() == m_depth.serial && m_depth.gpuAhead && m_context->MakeCurrent()) {
      ReadDepth(surface);
    }
  }

  bool Present(Surface_t& backBuffer, IPresentTarget& target, PresentMode_e /*mode*/) override {
    // Only the colour surface this driver renders into can be shown here; any other gets false.
    if (backBuffer.Serial() != m_color.serial || !m_context->MakeCurrent()) return false;
    // CPU writes made since the last upload reach GL before the blit.
    if (backBuffer.ContentVersion() != m_color.version) UploadColor(backBuffer);
    // The window's own word on its size: SDL's may be what it asked for and did not get, and the
    // window's first row (GL's bottom one) lies where the real window ends.
    const Size_t out = target.DrawableSize();
    if (out.width <= 0 || out.height <= 0) return true;  // nothing to show it in (minimized)
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glDisable(GL_SCISSOR_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    // Clears the window black, which leaves bars around a letterboxed frame.
    glClear(GL_COLOR_BUFFER_BIT);
    // As large as fits with the frame's aspect kept, centred; the window's first row is its bottom one.
    const int64_t fw = m_width, fh = m_height;
    int64_t w = out.width, h = out.height;
    // A 640x480 frame in a 1920x1080 window: 1920*480 exceeds 1080*640, so w becomes 1440 and left
    // 240, top 0.
    if (w * fh > h * fw)
      w = h * fw / fh;
    else
      h = w * fh / fw;
    const int64_t left = (out.width - w) / 2, top = (out.height - h) / 2;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, m_fbo);
    glReadBuffer(GL_COLOR_ATTACHMENT0);
    // The destination runs from out.height - top down to out.height - top - h, flipping rows so
    // the surface's first row lands at the window's top.
    glBlitFramebuffer(0, 0, static_cast<GLint>(fw), static_cast<GLint>(fh), static_cast<GLint>(left),
                      static_cast<GLint>(out.height - top), static_cast<GLint>(left + w),
                      static_cast<GLint>(out.height - top - h), GL_COLOR_BUFFER_BIT, GL_NEAREST);
    // Leaves both read and draw bound to the target framebuffer again.
    glBindFramebuffer(GL_FRAMEBUFFER, m_fbo);
    m_context->Swap();
    return true;
  }

 private:
  struct Texture {
    GLuint id = 0;
    // Content version last uploaded into the GL texture.
    uint64_t version = 0;
    uint32_t width = 0, height = 0;
    // Scenes in a row without use; EndScene deletes the texture past kIdleScenes.
    uint32_t idleScenes = 0;
    // Set by TextureOf, cleared at each EndScene.
    bool used = false;
  };

  // Packs a colour into the format's bytes; with ReadArgb it rounds a colour to what the format
  // can store.
  static std::array<uint8_t, 4> ToBytes(Format_e format, uint32_t argb) {
    std::array<uint8_t, 4> px{};
    WriteArgb(format, argb, px.data());
    return px;
  }

  static bool HasDepth(const DrawState_t& state) { return state.zBuffer && state.zBuffer->Pixels(); }

  // Current context, a framebuffer object for the target and both GL copies up to date with the CPU.
  bool Prepare(const DrawState_t& state) {
    Surface_t* rt = state.renderTarget;
    // Fails without a target that has pixels or without a current context; Draw and Clear then
    // report the surface lost.
    if (!m_ready || !rt || !rt->Pixels() || !m_context->MakeCurrent()) return false;
    // A new target surface or size rebuilds the framebuffer and forgets both mirrors, so both
    // copies are uploaded again.
    if (rt->Serial() != m_color.serial || rt->Width() != m_width || rt->Height() != m_height) {
      if (!BuildTarget(rt->Width(), rt->Height())) return false;
      m_color = Mirror{rt->Serial()};
      m_depth = Mirror{};
    }
    if (rt->ContentVersion() != m_color.version) UploadColor(*rt);
    if (HasDepth(state)) {
      Surface_t& z = *state.zBuffer;
      // A different z surface restarts its mirror; the version test below then uploads it unless
      // it reports the reset version.
      if (z.Serial() != m_depth.serial) m_depth = Mirror{z.Serial()};
      if (z.ContentVersion() != m_depth.version) UploadDepth(z);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, m_fbo);
    return true;
  }

  void DeleteTarget() {
    if (m_fbo) glDeleteFramebuffers(1, &m_fbo);
    if (m_colorTexture) glDeleteTextures(1, &m_colorTexture);
    if (m_depthTexture) glDeleteTextures(1, &m_depthTexture);
    m_fbo = m_colorTexture = m_depthTexture = 0;
    m_width = m_height = 0;
  }

  // One level, nearest filtering, storage allocated without data.
  static GLuint NewTexture(GLint internalFormat, uint32_t w, uint32_t h, GLenum format, GLenum type) {
    GLuint id = 0;
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexImage2D(GL_TEXTURE_2D, 0, internalFormat, static_cast<GLsizei>(w), static_cast<GLsizei>(h), 0, format, type,
                 nullptr);
    return id;
  }

  bool BuildTarget(uint32_t w, uint32_t h) {
    DeleteTarget();
    // Drains old errors so the check below sees only this build's.
    while (glGetError() != GL_NO_ERROR) {
    }
    m_colorTexture = NewTexture(GL_RGBA8, w, h, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV);
    m_depthTexture = NewTexture(GL_DEPTH_COMPONENT32F, w, h, GL_DEPTH_COMPONENT, GL_FLOAT);
    glGenFramebuffers(1, &m_fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, m_fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, m_colorTexture, 0);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, m_depthTexture, 0);
    // A framebuffer that is incomplete or raised errors is torn down, leaving m_width and m_height
    // 0.
    const bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE && glGetError() == GL_NO_ERROR;
    if (!ok) {
      DeleteTarget();
      return false;
    }
    // The first vertex of each triangle gives the flat colour, as in the software rasterizer.
    glProvokingVertex(GL_FIRST_VERTEX_CONVENTION);
    m_width = w;
    m_height = h;
    return true;
  }

  // The target's pixels as 0xAARRGGBB with opaque alpha: the targets have no alpha of their own, so
  // a destination alpha always reads as one.
  void UploadColor(Surface_t& s) {
    const Format_e f = s.Format();
    const uint32_t bpp = BytesPerPixel(f);
    // Sized by the framebuffer, which Prepare rebuilds whenever the target's size or serial
    // changes.
    m_scratch.resize(static_cast<size_t>(m_width) * m_height);
    for (uint32_t y = 0; y < m_height; ++y) {
      const uint8_t* row = s.Row(y);
      uint32_t* out = m_scratch.data() + static_cast<size_t>(y) * m_width;
      for (uint32_t x = 0; x < m_width; ++x) out[x] = ReadArgb(f, row + x * bpp) | 0xFF000000u;
    }
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glBindTexture(GL_TEXTURE_2D, m_colorTexture);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, static_cast<GLsizei>(m_width), static_cast<GLsizei>(m_height), GL_BGRA,
                    GL_UNSIGNED_INT_8_8_8_8_REV, m_scratch.data());
    // Records the version now in GL, so Prepare skips the next upload unless the CPU writes again.
    m_color.version = s.ContentVersion();
    m_color.gpuAhead = false;
  }

  void ReadColor(Surface_t& s) {
    const Format_e f = s.Format();
    const uint32_t bpp = BytesPerPixel(f);
    m_scratch.resize(static_cast<size_t>(m_width) * m_height);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, m_fbo);
    glReadBuffer(GL_COLOR_ATTACHMENT0);
    glPixelStorei(GL_PACK_ROW_LENGTH, 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    // Surface row y comes from GL row y, as UploadColor put it, so the CPU image keeps its
    // orientation; only Present flips.
    glReadPixels(0, 0, static_cast<GLsizei>(m_width), static_cast<GLsizei>(m_height), GL_BGRA,
                 GL_UNSIGNED_INT_8_8_8_8_REV, m_scratch.data());
    for (uint32_t y = 0; y < m_height; ++y) {
      uint8_t* row = s.Row(y);
      const uint32_t* in = m_scratch.data() + static_cast<size_t>(y) * m_width;
      // WriteArgb rounds to the surface's format, e.g. to 5-6-5 for a 16-bit target.
      for (uint32_t x = 0; x < m_width; ++x) WriteArgb(f, in[x], row + x * bpp);
    }
    m_color.gpuAhead = false;
  }

  // Z surfaces keep 24-bit depth in 32-bit words; the float depth buffer holds each as d / 2^24,
  // exactly, so GL compares the very values the software rasterizer compares.
  void UploadDepth(Surface_t& z) {
    m_depthScratch.resize(static_cast<size_t>(m_width) * m_height);
    for (uint32_t y = 0; y < m_height; ++y) {
      const auto* row = reinterpret_cast<const uint32_t*>(z.Row(y));
      float* out = m_depthScratch.data() + static_cast<size_t>(y) * m_width;
      // Only the low 24 bits count: 0x800000 becomes 0.5.
      for (uint32_t x = 0; x < m_width; ++x) out[x] = static_cast<float>(row[x] & 0xFFFFFF) * (1.0f / 16777216.0f);
    }
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glBindTexture(GL_TEXTURE_2D, m_depthTexture);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, static_cast<GLsizei>(m_width), static_cast<GLsizei>(m_height),
                    GL_DEPTH_COMPONENT, GL_FLOAT, m_depthScratch.data());
    m_depth.version = z.ContentVersion();
    m_depth.gpuAhead = false;
  }

  void ReadDepth(Surface_t& z) {
    m_depthScratch.resize(static_cast<size_t>(m_width) * m_height);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, m_fbo);
    glPixelStorei(GL_PACK_ROW_LENGTH, 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadPixels(0, 0, static_cast<GLsizei>(m_width), static_cast<GLsizei>(m_height), GL_DEPTH_COMPONENT, GL_FLOAT,
                 m_depthScratch.data());
    for (uint32_t y = 0; y < m_height; ++y) {
      auto* row = reinterpret_cast<uint32_t*>(z.Row(y));
      const float* in = m_depthScratch.data() + static_cast<size_t>(y) * m_width;
      // A clear to the farthest depth may come back as 1.0 itself.
      for (uint32_t x = 0; x < m_width; ++x) row[x] = std::min(static_cast<uint32_t>(in[x] * 16777216.0f), 0xFFFFFFu);
    }
    m_depth.gpuAhead = false;
  }

  // The GL texture of a texture surface, bound to the active unit and uploaded again whenever its
  // pixels changed. Texels are decoded to ARGB8888 as the software driver decodes them.
  GLuint TextureOf(Surface_t& s) {
    // Keyed by surface serial; the first lookup of a serial creates an empty entry.
    Texture& t = m_textures[s.Serial()];
    t.used = true;
    const bool sized = t.id && t.width == s.Width() && t.height == s.Height();
    // Same size and unchanged content: no upload.
    if (sized && t.version == s.ContentVersion()) return t.id;
    const uint32_t w = s.Width(), h = s.Height();
    const void* data = nullptr;
    if (s.Format() == Format_e::A8R8G8B8) {
      // A8R8G8B8 uploads straight from the surface, its row length being the pitch in pixels.
      glPixelStorei(GL_UNPACK_ROW_LENGTH, s.Pitch() / 4);
      data = s.Pixels();
    } else {
      const Format_e f = s.Format();
      const uint32_t bpp = BytesPerPixel(f);
      m_scratch.resize(static_cast<size_t>(w) * h);
      // Any other format is decoded into tightly packed ARGB rows in the scratch buffer.
      for (uint32_t y = 0; y < h; ++y)
        for (uint32_t x = 0; x < w; ++x) m_scratch[static_cast<size_t>(y) * w + x] = ReadArgb(f, s.Row(y) + x * bpp);
      glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
      data = m_scratch.data();
    }
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    if (!t.id) glGenTextures(1, &t.id);
    glBindTexture(GL_TEXTURE_2D, t.id);
    // Same size: texels are replaced in place. Otherwise storage is allocated again with one level
    // and nearest filtering.
    if (sized) {
      glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, static_cast<GLsizei>(w), static_cast<GLsizei>(h), GL_BGRA,
                      GL_UNSIGNED_INT_8_8_8_8_REV, data);
    } else {
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
      glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, static_cast<GLsizei>(w), static_cast<GLsizei>(h), 0, GL_BGRA,
                   GL_UNSIGNED_INT_8_8_8_8_REV, data);
    }
    // Tight rows again for later unpacks, which may not set it themselves.
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    t.width = w;
    t.height = h;
    t.version = s.ContentVersion();
    return t.id;
  }

  std::shared_ptr<GlContext_t> m_context;
  // False when the constructor hit a GL error; every Prepare then fails.
  bool m_ready = false;
  GLuint m_vao = 0, m_vbo = 0;
  GLuint m_setUpVao = 0, m_setUpVbo = 0;  // corners carrying their triangle (GlSetUpVertex_t)
  // Reused between draws to keep its storage.
  std::vector<GlSetUpVertex_t> m_corners;
  GLuint m_fbo = 0, m_colorTexture = 0, m_depthTexture = 0;
  // Framebuffer size, 0 while none is built.
  uint32_t m_width = 0, m_height = 0;
  Mirror m_color, m_depth;
  // GL textures by surface serial.
  std::unordered_map<uint64_t, Texture> m_textures;
  // ARGB pixels, shared by colour uploads, read-back and texture decoding.
  std::vector<uint32_t> m_scratch;
  std::vector<float> m_depthScratch;
  bool m_programFailed = false;  // told once
};

}  // namespace

// The info is fixed here from the renderer's name, empty when there is no context.
GlDriverFactory_t::GlDriverFactory_t(std::shared_ptr<GlContext_t> context)
    : m_context(std::move(context)), m_info(GlDeviceInfo(m_context ? m_context->RendererName() : std::string())) {}

Result_t GlDriverFactory_t::CreateDriver(std::unique_ptr<IDeviceDriver>* out) {
  if (!out) return E_INVALIDARG;
  // For tests: the next m_failTimes calls return m_failCode before any GL work.
  if (m_failTimes > 0) {
    --m_failTimes;
    return m_failCode;
  }
  // The driver's GL names must be made in the shared context, so it is made current first.
  if (!m_context || !m_context->MakeCurrent()) return E_FAIL;
  // The device is chosen: its first program (plain element drawing) is built now, which also shows
  // that GL compiles the shaders at all.
  GlProgramKey_t first;
  first.primitive = PT_TRIANGLESTRIP;
  first.perspective = true;
  first.stageCount = 1;
  first.stage[0].colorOp = TOP_MODULATE;
  first.stage[0].colorArg1 = TA_TEXTURE;
  first.stage[0].colorArg2 = TA_CURRENT;
  first.stage[0].alphaOp = TOP_SELECTARG1;
  first.stage[0].alphaArg1 = TA_TEXTURE;
  first.stage[0].alphaArg2 = TA_CURRENT;
  std::string why;
  if (!m_context->Program(first, &why)) {
    std::fprintf(stderr, "OpenGL: %s\n", why.c_str());
    return E_FAIL;
  }
  // Constructed with the context current, so its GL names live in it.
  auto driver = std::make_unique<GlDriver_t>(m_context);
  // Names not created, or a GL error during set-up, are reported as out of video memory.
  if (!driver->Ready()) return DDERR_OUTOFVIDEOMEMORY;
  *out = std::move(driver);
  return S_OK;
}

}  // namespace gfx
