/*
 * Records draw calls and clears as a list of screen-space work, then rasterizes that list one band
 * of rows at a time. AddDraw captures the draw state in a Setup, transforms and lights the
 * vertices, clips them and projects them. Rasterizer::Prepare then turns each triangle into
 * fixed-point edges and interpolation planes, while AddClear records fill rectangles. DrawRows
 * replays everything in call order, limited to rows top..bottom, so bands of one list can be drawn
 * independently. Each covered row becomes a span that goes to the sprite span or is shaded four
 * pixels at a time.
 */
#include "platform/gfx/SoftwareRasterizer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <deque>
#include <optional>

#include "platform/gfx/SoftwareBlend.h"
#include "platform/gfx/SoftwareSpriteSpan.h"
#include "platform/gfx/Surface.h"

namespace gfx::soft {

namespace {

// The number of texture stages, matching the combiner's three; RVertex, Setup and Tri size their
// per-stage arrays by it.
constexpr int kStages = 3;
constexpr float kGuard = 4.0f;      // clip x and y at four times the viewport's half extent
constexpr float kMinW = 1.0e-5f;    // and never let w reach zero
// Prepare rejects any triangle with a screen coordinate whose magnitude is not below this, which
// keeps the 1/16-pixel coordinates and the edge products built from them within 64-bit range.
constexpr float kMaxScreen = 1.0e6f;

// A vertex between processing and set-up: the clip-space position (used only for untransformed
// vertices), the screen position with depth and 1/w after projection, the colour in 0..1, and one
// (u, v) per stage.
struct RVertex {
  float clip[4];
  float sx, sy, sz, rhw;
  Vec4 color;
  float tex[kStages][2];
};

// The per-call state BuildSetup captures: target, depth buffer, viewport bounds clipped to the
// target, raster state, combiner stages and samplers. A call's triangles share one copy of it by
// index.
struct Setup {
  uint8_t* color = nullptr;
  int32_t colorPitch = 0;
  Format_e colorFormat = Format_e::X8R8G8B8;
  uint32_t* z = nullptr;
  int32_t zPitch = 0;  // in words
  // Pixel bounds; right and bottom are exclusive, as Prepare uses clipR - 1 and clipB - 1.
  int32_t clipL = 0, clipT = 0, clipR = 0, clipB = 0;
  bool zTest = false, zWrite = false;
  uint32_t zFunc = CMP_LESSEQUAL;
  bool alphaTest = false;
  uint32_t alphaFunc = CMP_ALWAYS, alphaRef = 0;
  bool blend = false;
  uint32_t srcBlend = BLEND_ONE, dstBlend = BLEND_ZERO;
  bool flat = false, perspective = true;
  uint32_t cull = CULL_NONE;
  int stageCount = 0;
  CombinerStage_t stages[kStages];
  Sampler_t sampler[kStages];
  // The filter for each stage is picked per triangle by Prepare, from these two flags.
  bool magLinear[kStages] = {}, minLinear[kStages] = {};
  Color4 tfactor4;
  // viewport mapping
  float vpX = 0, vpY = 0, vpHalfW = 0, vpHalfH = 0, minZ = 0, zScale = 1;
};

// Compares an incoming value a with a stored or reference value b; an unknown function passes, as
// CMP_ALWAYS does.
inline bool Compare(uint32_t func, uint32_t a, uint32_t b) {
  switch (func) {
    case CMP_NEVER: return false;
    case CMP_LESS: return a < b;
    case CMP_EQUAL: return a == b;
    case CMP_LESSEQUAL: return a <= b;
    case CMP_GREATER: return a > b;
    case CMP_NOTEQUAL: return a != b;
    case CMP_GREATEREQUAL: return a >= b;
    default: return true;
  }
}

// C++ division truncates toward zero, but this rounds toward minus infinity: FloorDiv(-7, 2) gives
// q = -3 with remainder -1, the signs differ, so the result is -4.
inline int64_t FloorDiv(int64_t n, int64_t d) {
  int64_t q = n / d;
  if ((n % d != 0) && ((n < 0) != (d < 0))) --q;
  return q;
}
// For example, CeilDiv(7, 2) = -FloorDiv(-7, 2) = 4.
inline int64_t CeilDiv(int64_t n, int64_t d) { return -FloorDiv(-n, d); }

// Interpolant groups: G0 = (z, 1/w, -, -), G1 = colour / w, G2 = (u0, v0, u1, v1) / w, G3 = (u2, v2, -, -) / w.
struct Planes {
  // The group values at (x0, y0); ddx and ddy are their changes per pixel. SpanT uses z linearly
  // in screen space and multiplies the other groups by w, the reciprocal of the interpolated 1/w.
  Vec4 base[4];
  Vec4 ddx[4];
  Vec4 ddy[4];
  float x0 = 0, y0 = 0;
  // Exact float comparisons; SpanT then divides once per span instead of once per pixel group.
  bool flatW = false;      // 1/w has no slope: every pixel evaluates it to base exactly
  bool flatColor = false;  // neither has the colour plane
};

// One triangle after set-up: its planes, filters, edges and pixel bounds.
struct Tri {
  Planes p;
  bool linear[kStages] = {};
  // Edge i runs from vertex i to vertex i + 1. A is its y change and B its x change, in 1/16
  // pixels, and X0, Y0 its start. bias is 1 for edges that are neither top nor left. The default
  // xHi and yHi of -1 describe an empty box.
  int64_t A[3], B[3], X0[3], Y0[3], bias[3];
  int64_t xLo = 0, xHi = -1, yLo = 0, yHi = -1;
  uint32_t setup = 0;  // the draw call's Setup
};

// Holds a reference to one Setup, which must outlive it. Prepare is const and runs while
// recording; Rows and Span run while drawing.
class Rasterizer {
 public:
  explicit Rasterizer(const Setup& s) : m_s(s) {}

  // Set-up of one triangle: false when it draws nothing (degenerate, culled, off the target).
  bool Prepare(const RVertex& a, const RVertex& b, const RVertex& c, Vec4 flatColor, Tri& t) const {
    const RVertex* v[3] = {&a, &b, &c};
    int64_t X[3], Y[3];
    for (int i = 0; i < 3; ++i) {
      // The negated test also rejects NaN coordinates.
      if (!(std::fabs(v[i]->sx) < kMaxScreen) || !(std::fabs(v[i]->sy) < kMaxScreen)) return false;
      // Snap to 1/16 pixel: sx = 10.53 gives floor(168.48 + 0.5) = 168, that is 10.5.
      X[i] = static_cast<int64_t>(std::floor(v[i]->sx * 16.0f + 0.5f));
      Y[i] = static_cast<int64_t>(std::floor(v[i]->sy * 16.0f + 0.5f));
    }
    // Twice the signed area, in 1/256 pixel units; zero means the snapped triangle is degenerate.
    int64_t area2 = (X[1] - X[0]) * (Y[2] - Y[0]) - (Y[1] - Y[0]) * (X[2] - X[0]);
    if (area2 == 0) return false;
    // Clockwise on the screen (y down) is a positive area.
    if (m_s.cull == CULL_CCW && area2 < 0) return false;
    if (m_s.cull == CULL_CW && area2 > 0) return false;
    // After culling, vertices 1 and 2 are swapped to make the area positive, so the plane set-up
    // and edge functions below need to handle one winding only.
    if (area2 < 0) {
      std::swap(v[1], v[2]);
      std::swap(X[1], X[2]);
      std::swap(Y[1], Y[2]);
      area2 = -area2;
    }

    // Plane set-up from the snapped positions.
    Planes& p = t.p;
    float fx[3], fy[3];
    for (int i = 0; i < 3; ++i) {
      fx[i] = static_cast<float>(X[i]) * (1.0f / 16.0f);
      fy[i] = static_cast<float>(Y[i]) * (1.0f / 16.0f);
    }
    Vec4 g[3][4];
    for (int i = 0; i < 3; ++i) {
      // Without perspective correction 1/w is 1, so the attributes are interpolated linearly in
      // screen space.
      const float oow = m_s.perspective ? v[i]->rhw : 1.0f;
      const Vec4 w(oow);
      g[i][0] = Vec4(v[i]->sz, oow, 0.0f, 0.0f);
      // Flat shading gives all three vertices the same colour, so the colour plane has zero slope
      // and flatColor holds.
      g[i][1] = (m_s.flat ? flatColor : v[i]->color) * w;
      g[i][2] = Vec4(v[i]->tex[0][0], v[i]->tex[0][1], v[i]->tex[1][0], v[i]->tex[1][1]) * w;
      g[i][3] = Vec4(v[i]->tex[2][0], v[i]->tex[2][1], 0.0f, 0.0f) * w;
    }
    const float dx1 = fx[1] - fx[0], dy1 = fy[1] - fy[0], dx2 = fx[2] - fx[0], dy2 = fy[2] - fy[0];
    // Never a division by zero: area2 is nonzero, so the snapped float area is too.
    const Vec4 invArea(1.0f / (dx1 * dy2 - dx2 * dy1));
    for (int k = 0; k < 4; ++k) {
      const Vec4 d10 = g[1][k] - g[0][k], d20 = g[2][k] - g[0][k];
      p.base[k] = g[0][k];
      // The gradient comes from the two edge differences by Cramer's rule, and ddy below is
      // computed the same way.
      p.ddx[k] = (d10 * Vec4(dy2) - d20 * Vec4(dy1)) * invArea;
      p.ddy[k] = (d20 * Vec4(dx1) - d10 * Vec4(dx2)) * invArea;
    }
    p.x0 = fx[0];
    p.y0 = fy[0];
    p.flatW = p.ddx[0].Y() == 0.0f && p.ddy[0].Y() == 0.0f;
    p.flatColor = true;
    for (int c = 0; c < 4; ++c) p.flatColor = p.flatColor && p.ddx[1][c] == 0.0f && p.ddy[1][c] == 0.0f;

    // Filters: minification when a pixel covers more than one texel.
    bool* linear = t.linear;
    for (int s = 0; s < m_s.stageCount; ++s) {
      if (!m_s.stages[s].hasTexture) continue;
      const float du1 = v[1]->tex[s][0] - v[0]->tex[s][0], dv1 = v[1]->tex[s][1] - v[0]->tex[s][1];
      const float du2 = v[2]->tex[s][0] - v[0]->tex[s][0], dv2 = v[2]->tex[s][1] - v[0]->tex[s][1];
      // Both sides are twice an area: the (u, v) cross product scaled by the texture size is in
      // texels, and area2 / 256 is in pixels. Linear minification is chosen when a pixel covers
      // more than one texel on average.
      const float texels = std::fabs(du1 * dv2 - du2 * dv1) * m_s.sampler[s].width * m_s.sampler[s].height;
      const float pixels = static_cast<float>(area2) * (1.0f / 256.0f);
      linear[s] = texels > pixels ? m_s.minLinear[s] : m_s.magLinear[s];
    }

    // Edges, with the top-left rule as a bias.
    int64_t* A = t.A;
    int64_t* B = t.B;
    int64_t* X0 = t.X0;
    int64_t* Y0 = t.Y0;
    int64_t* bias = t.bias;
    for (int i = 0; i < 3; ++i) {
      const int j = (i + 1) % 3;
      A[i] = Y[j] - Y[i];
      B[i] = X[j] - X[i];
      X0[i] = X[i];
      Y0[i] = Y[i];
      // Edges with A < 0, and horizontal edges with B > 0, count as top or left and keep pixel
      // centres lying exactly on them. The others subtract 1 from the edge value, so an edge
      // shared by two triangles is drawn by one only.
      const bool topLeft = (A[i] == 0 && B[i] > 0) || A[i] < 0;
      bias[i] = topLeft ? 0 : 1;
    }
    const int64_t minX = std::min({X[0], X[1], X[2]}), maxX = std::max({X[0], X[1], X[2]});
    const int64_t minY = std::min({Y[0], Y[1], Y[2]}), maxY = std::max({Y[0], Y[1], Y[2]});
    // Pixel x is sampled at 16 * x, so the box holds the integer positions between the snapped
    // extremes, cut to the clip bounds. For example, minX = 165 (10.3125) gives CeilDiv(165, 16) =
    // 11.
    t.xLo = std::max<int64_t>(CeilDiv(minX, 16), m_s.clipL);
    t.xHi = std::min<int64_t>(FloorDiv(maxX, 16), m_s.clipR - 1);
    t.yLo = std::max<int64_t>(CeilDiv(minY, 16), m_s.clipT);
    t.yHi = std::min<int64_t>(FloorDiv(maxY, 16), m_s.clipB - 1);
    return t.xLo <= t.xHi && t.yLo <= t.yHi;
  }

  // Draws the triangle's pixels in rows top..bottom - 1.
  void Rows(const Tri& t, int64_t top, int64_t bottom) {
    const int64_t xLo = t.xLo, xHi = t.xHi;
    const int64_t yLo = std::max(t.yLo, top), yHi = std::min(t.yHi, bottom - 1);
    for (int64_t y = yLo; y <= yHi; ++y) {
      int64_t l = xLo, r = xHi;
      for (int i = 0; i < 3 && l <= r; ++i) {
        // Edge i at pixel x of this row is E = C - 16 * A * x, and the pixel is inside when E >=
        // 0. C folds in the bias and everything that does not depend on x.
        const int64_t C = t.B[i] * (16 * y - t.Y0[i]) + t.A[i] * t.X0[i] - t.bias[i];
        const int64_t step = 16 * t.A[i];
        // A horizontal edge puts the whole row in or out, by the sign of C alone.
        if (step == 0) {
          if (C < 0) r = l - 1;
        } else if (step > 0) {
          // E >= 0 here means x <= C / step, so the right bound is the floored quotient; a
          // negative step gives the ceiled left bound instead.
          r = std::min(r, FloorDiv(C, step));
        } else {
          l = std::max(l, CeilDiv(C, step));
        }
      }
      if (l <= r) Span(t.p, t.linear, static_cast<int32_t>(y), static_cast<int32_t>(l), static_cast<int32_t>(r));
    }
  }

 private:
  // An X8R8G8B8 target reads as opaque, so the DESTALPHA factors see 255. R5G6B5 widens by bit
  // replication: red 16 gives (128 | 4) = 132, and 31 gives 255.
  static uint32_t ReadTarget(Format_e f, const uint8_t* pixel) {
    if (f == Format_e::X8R8G8B8) {
      uint32_t v;
      std::memcpy(&v, pixel, 4);
      return v | 0xFF000000u;
    }
    if (f == Format_e::R5G6B5) {
      uint16_t v;
      std::memcpy(&v, pixel, 2);
      const uint32_t r = v >> 11, g = (v >> 5) & 63, b = v & 31;
      return 0xFF000000u | ((r << 3) | (r >> 2)) << 16 | ((g << 2) | (g >> 4)) << 8 | ((b << 3) | (b >> 2));
    }
    return ReadArgb(f, pixel);
  }
  // The X8R8G8B8 store clears the unused top byte.
  static void WriteTarget(Format_e f, uint32_t argb, uint8_t* pixel) {
    if (f == Format_e::X8R8G8B8) {
      const uint32_t v = argb & 0x00FFFFFFu;
      std::memcpy(pixel, &v, 4);
    } else if (f == Format_e::R5G6B5) {
      const uint16_t v = static_cast<uint16_t>(Narrow8((argb >> 16) & 0xFF, 5) << 11 |
                                               Narrow8((argb >> 8) & 0xFF, 6) << 5 | Narrow8(argb & 0xFF, 5));
      std::memcpy(pixel, &v, 2);
    } else {
      WriteArgb(f, argb, pixel);
    }
  }

  // Unpacks like UnpackTexels: one Vec4 per channel in 0..1, alpha from bits 24..31.
  static Color4 Channels(Px4 px) {
    const Vec4 k(kInv255);
    return {ChannelOf(px, 16) * k, ChannelOf(px, 8) * k, ChannelOf(px, 0) * k, ChannelOf(px, 24) * k};
  }

  // The blend factor for one channel: srcC and dstC are that channel, srcA and dstA the alphas.
  // Any unknown factor gives ONE.
  static Vec4 Factor(uint32_t f, Vec4 srcC, Vec4 srcA, Vec4 dstC, Vec4 dstA) {
    const Vec4 one(1.0f);
    switch (f) {
      case BLEND_ZERO: return Vec4(0.0f);
      case BLEND_SRCCOLOR: return srcC;
      case BLEND_INVSRCCOLOR: return one - srcC;
      case BLEND_SRCALPHA: return srcA;
      case BLEND_INVSRCALPHA: return one - srcA;
      case BLEND_DESTALPHA: return dstA;
      case BLEND_INVDESTALPHA: return one - dstA;
      case BLEND_DESTCOLOR: return dstC;
      case BLEND_INVDESTCOLOR: return one - dstC;
      default: return one;
    }
  }

  // Combiners of the common one-stage setups over (TEXTURE, DIFFUSE), with the operations fixed at
  // compile time; they compute exactly what RunCombiner computes for the same setup.
  template <uint32_t CO, uint32_t AO>
  struct FixedStage {
    // SELECTARG1 reads only the texel, so diffuseAt skips interpolating the channels it ignores.
    static constexpr bool kUsesDiffuseColor = CO != TOP_SELECTARG1;
    static constexpr bool kUsesDiffuseAlpha = AO != TOP_SELECTARG1;
    // SELECTARG1 of a sampled texel gives it back bit for bit (x / 255 * 255 rounds to x).
    static constexpr bool kPassesTexel = !kUsesDiffuseColor && !kUsesDiffuseAlpha;
    // The colour is the texel's, so SpanT puts only the alpha through Run.
    static constexpr bool kColorIsTexel = CO == TOP_SELECTARG1;
    static constexpr bool kFixed = true;
    static constexpr uint32_t kColorOp = CO, kAlphaOp = AO;
    // Arguments are fixed as texel first and diffuse second. None of the operations Span
    // instantiates weighs with a blend alpha, so zero is passed.
    static Color4 Run(const Setup&, const CombinerInputs_t& in) {
      const Color4& t = in.texture[0];
      const Color4& d = in.diffuse;
      const Vec4 none(0.0f);
      return {CombinerOp(CO, t.r, d.r, none), CombinerOp(CO, t.g, d.g, none), CombinerOp(CO, t.b, d.b, none),
              CombinerOp(AO, t.a, d.a, none)};
    }
  };
  // The general case: every flag is false, so SpanT interpolates the full diffuse colour, samples
  // every textured stage and runs RunCombiner.
  struct AnyStages {
    static constexpr bool kUsesDiffuseColor = true;
    static constexpr bool kUsesDiffuseAlpha = true;
    static constexpr bool kColorIsTexel = false;
    static constexpr bool kPassesTexel = false;
    static constexpr bool kFixed = false;
    static Color4 Run(const Setup& s, const CombinerInputs_t& in) { return RunCombiner(s.stages, s.stageCount, in); }
  };

  void Span(const Planes& p, const bool* linear, int32_t y, int32_t xl, int32_t xr) {
    const CombinerStage_t& st = m_s.stages[0];
    // In stage 0, CURRENT is DIFFUSE.
    auto isDiffuse = [](uint32_t arg) { return arg == TA_DIFFUSE || arg == TA_CURRENT; };
    // Only one stage with a texture, taking (TEXTURE, DIFFUSE or CURRENT) for both colour and
    // alpha, matches FixedStage::Run. isDiffuse compares the whole argument, so ALPHAREPLICATE or
    // COMPLEMENT flags fall to AnyStages.
    const bool fixed = m_s.stageCount == 1 && st.hasTexture && st.colorArg1 == TA_TEXTURE &&
                       isDiffuse(st.colorArg2) && st.alphaArg1 == TA_TEXTURE && isDiffuse(st.alphaArg2);
    const uint32_t combo = fixed ? st.colorOp << 8 | st.alphaOp : 0;
    switch (combo) {
      case TOP_SELECTARG1 << 8 | TOP_SELECTARG1: return SpanT<FixedStage<TOP_SELECTARG1, TOP_SELECTARG1>>(p, linear, y, xl, xr);
      case TOP_SELECTARG1 << 8 | TOP_MODULATE: return SpanT<FixedStage<TOP_SELECTARG1, TOP_MODULATE>>(p, linear, y, xl, xr);
      case TOP_MODULATE << 8 | TOP_MODULATE: return SpanT<FixedStage<TOP_MODULATE, TOP_MODULATE>>(p, linear, y, xl, xr);
      case TOP_MODULATE << 8 | TOP_SELECTARG1: return SpanT<FixedStage<TOP_MODULATE, TOP_SELECTARG1>>(p, linear, y, xl, xr);
      case TOP_MODULATE4X << 8 | TOP_MODULATE: return SpanT<FixedStage<TOP_MODULATE4X, TOP_MODULATE>>(p, linear, y, xl, xr);
      // This also covers fixed set-ups whose operation pair is not listed above.
      default: return SpanT<AnyStages>(p, linear, y, xl, xr);
    }
  }

  // Shades the pixels xl..xr of row y, four at a time.
  template <class Combine>
  void SpanT(const Planes& p, const bool* linear, int32_t y, int32_t xl, int32_t xr) {
    const Setup& s = m_s;
    // Row values at y from the planes' origin; each pixel group then adds ddx times its own x
    // offset.
    const Vec4 dy(static_cast<float>(y) - p.y0);
    Vec4 row[4];
    for (int k = 0; k < 4; ++k) row[k] = p.base[k] + p.ddy[k] * dy;
    // The same planes, one lane per pixel.
    const Vec4 rz(row[0][0]), dz(p.ddx[0][0]), rw(row[0][1]), dw(p.ddx[0][1]);
    Vec4 rc[4], dc[4], ru[kStages], rv[kStages], du[kStages], dv[kStages];
    for (int c = 0; c < 4; ++c) {
      rc[c] = Vec4(row[1][c]);
      dc[c] = Vec4(p.ddx[1][c]);
    }
    // Where each stage's (u, v) lies in the planes: stage 0 in group 2 lanes 0-1, stage 1 in group
    // 2 lanes 2-3, stage 2 in group 3 lanes 0-1.
    const int group[kStages] = {2, 2, 3}, lane[kStages] = {0, 2, 0};
    for (int st = 0; st < kStages; ++st) {
      ru[st] = Vec4(row[group[st]][lane[st]]);
      rv[st] = Vec4(row[group[st]][lane[st] + 1]);
      du[st] = Vec4(p.ddx[group[st]][lane[st]]);
      dv[st] = Vec4(p.ddx[group[st]][lane[st] + 1]);
    }
    uint8_t* colorRow = s.color + static_cast<size_t>(y) * s.colorPitch;
    // zRow is used only when zTest is set, and BuildSetup sets z exactly then.
    uint32_t* zRow = s.z ? s.z + static_cast<size_t>(y) * s.zPitch : nullptr;
    const Format_e format = s.colorFormat;
    const uint32_t bpp = BytesPerPixel(format);
    const bool lessEqual = s.zFunc == CMP_LESSEQUAL;
    const bool passTexel = Combine::kPassesTexel;
    // 1/w is the same everywhere when its plane is flat: divide once.
    const bool constW = !s.perspective || p.flatW;
    const Vec4 wConst(s.perspective ? 1.0f / p.base[0][1] : 1.0f);
    const Vec4 x0(p.x0);
    // A colour plane without slope gives one diffuse colour for the whole span.
    const bool flatDiffuse = constW && p.flatColor;
    // This pair has the integer blend BlendSrcAlpha4, which gives the same bits as the float
    // definition.
    const bool srcAlphaBlend = s.srcBlend == BLEND_SRCALPHA && s.dstBlend == BLEND_INVSRCALPHA;

    CombinerInputs_t in;
    in.tfactor = s.tfactor4;
    // Colour is interpolated as colour / w and multiplied back by w; channels the combiner never
    // reads are left unset.
    auto diffuseAt = [&](Vec4 dx, Vec4 w) {
      if (Combine::kUsesDiffuseColor) {
        in.diffuse.r = Saturate((rc[0] + dc[0] * dx) * w);
        in.diffuse.g = Saturate((rc[1] + dc[1] * dx) * w);
        in.diffuse.b = Saturate((rc[2] + dc[2] * dx) * w);
      }
      if (Combine::kUsesDiffuseAlpha) in.diffuse.a = Saturate((rc[3] + dc[3] * dx) * w);
    };
    if (flatDiffuse) diffuseAt(Vec4(0.0f), wConst);
    // With one diffuse colour for the span, the one-stage combiners are integer products of the
    // texel bytes where those give the same bytes as the float arithmetic.
    bool integerModulate = false;
    uint32_t factors = 0;
    if constexpr (Combine::kFixed) {
      if (flatDiffuse) {
        // Lane 0 stands for all lanes, since a flat diffuse colour is the same in every lane. Each
        // channel must reproduce the float result exactly, otherwise the float path is used.
        const int fr = IntegerModulateFactor(Combine::kColorOp, in.diffuse.r.X());
        const int fg = IntegerModulateFactor(Combine::kColorOp, in.diffuse.g.X());
        const int fb = IntegerModulateFactor(Combine::kColorOp, in.diffuse.b.X());
        const int fa = IntegerModulateFactor(Combine::kAlphaOp, in.diffuse.a.X());
        integerModulate = fr >= 0 && fg >= 0 && fb >= 0 && fa >= 0;
        if (integerModulate)
          factors = static_cast<uint32_t>(fa) << 24 | static_cast<uint32_t>(fr) << 16 | static_cast<uint32_t>(fg) << 8 |
                    static_cast<uint32_t>(fb);
      }
    }
    // All factors 255 leave texels unchanged, for example SELECTARG1 for both operations, or
    // MODULATE by opaque white.
    const bool identity = integerModulate && factors == 0xFFFFFFFFu;
    // A depth plane without slope (a quad facing the camera) quantizes to one value for the span.
    const bool flatZ = p.ddx[0][0] == 0.0f && p.ddy[0][0] == 0.0f;
    const Px4 zFlat = QuantizeDepth4(rz);
    if constexpr (Combine::kFixed) {
      // The common textured spans go to the sprite span, several pixels a step, with the same bits.
      const SpanSimd_e simd = SpanSimd();
      // The sprite span takes only a constant w, 32- or 16-bit targets, depth off or LESSEQUAL,
      // and blending off or SRCALPHA / INVSRCALPHA; every other span shades in the loop below.
      if (simd != SpanSimd_e::Off && constW &&
          (format == Format_e::X8R8G8B8 || format == Format_e::R5G6B5) &&
          (!s.zTest || lessEqual) && (!s.blend || srcAlphaBlend)) {
        SpriteSpan_t span;
        span.color = colorRow;
        span.rgb565 = format == Format_e::R5G6B5;
        span.z = s.zTest ? zRow : nullptr;
        span.zWrite = s.zWrite;
        span.xl = xl;
        span.xr = xr;
        span.x0 = p.x0;
        span.rz = rz.X();
        span.dz = dz.X();
        span.flatZ = flatZ;
        uint32_t zFlatLanes[4];
        StorePx4(zFlat, zFlatLanes);
        // rz is broadcast, so every lane of zFlat holds the same value.
        span.zFlat = zFlatLanes[0];
        span.w = wConst.X();
        span.ru = ru[0].X();
        span.du = du[0].X();
        span.rv = rv[0].X();
        span.dv = dv[0].X();
        for (int c = 0; c < 4; ++c) {
          span.rc[c] = rc[c].X();
          span.dc[c] = dc[c].X();
        }
        span.flatDiffuse = flatDiffuse;
        span.diffuse[0] = in.diffuse.r.X();
        span.diffuse[1] = in.diffuse.g.X();
        span.diffuse[2] = in.diffuse.b.X();
        span.diffuse[3] = in.diffuse.a.X();
        const Sampler_t& smp = s.sampler[0];
        span.texels = smp.tex.texels;
        span.pitch = smp.tex.pitch;
        span.width = smp.tex.width;
        span.height = smp.tex.height;
        span.fwidth = smp.width;
        span.fheight = smp.height;
        span.addrU = smp.addrU;
        span.addrV = smp.addrV;
        span.linear = linear[0];
        span.bytes = integerModulate;
        // When there are no integer factors, the all-ones value is passed as the factors field.
        span.factors = integerModulate ? factors : 0xFFFFFFFFu;
        span.colorOp = Combine::kColorOp;
        span.alphaOp = Combine::kAlphaOp;
        span.alphaTest = s.alphaTest;
        span.alphaFunc = s.alphaFunc;
        span.alphaRef = s.alphaRef;
        span.blend = s.blend;
        DrawSpriteSpan(span, simd);
        return;
      }
    }
    // Groups of four pixels; in the last group n may be below 4, and the mask keeps only the n
    // real pixels.
    for (int32_t x = xl; x <= xr; x += 4) {
      const int n = std::min(4, xr - x + 1);
      const int32_t xs[4] = {x, x + 1, x + 2, x + 3};
      const Vec4 dx = FromInts(xs) - x0;
      Px4 zq4{};
      uint32_t zq[4] = {0, 0, 0, 0};
      // Bit k is set while pixel x + k is still to be drawn.
      unsigned mask = (1u << n) - 1;
      if (s.zTest) {
        zq4 = flatZ ? zFlat : QuantizeDepth4(rz + dz * dx);
        // The four-lane compare serves full groups with LESSEQUAL. Otherwise Compare runs per
        // pixel, which also fills zq.
        if (lessEqual && n == 4) {
          mask &= LessEqualMask4(zq4, zRow + x);
        } else {
          StorePx4(zq4, zq);
          for (int k = 0; k < n; ++k)
            if (!Compare(s.zFunc, zq[k], zRow[x + k])) mask &= ~(1u << k);
        }
        // When every pixel fails, texture and combiner work is skipped.
        if (!mask) continue;
      }
      // Under perspective, w is the reciprocal of the interpolated 1/w and scales u, v and the
      // colour.
      const Vec4 w = constW ? wConst : Vec4(1.0f) / (rw + dw * dx);
      Px4 px;
      if (passTexel || Combine::kColorIsTexel) {
        const Vec4 u = (ru[0] + du[0] * dx) * w, v = (rv[0] + dv[0] * dx) * w;
        px = linear[0] ? FetchLinear(s.sampler[0], u, v) : FetchPoint(s.sampler[0], u, v);
        if (integerModulate) {
          if (!identity) px = ModulateBytes4(px, factors);
        } else if (!passTexel) {
          // The colour is the texel's; only the alpha goes through the combiner.
          if (!flatDiffuse) diffuseAt(dx, w);
          // Only the texel's alpha is needed; the colour channels Run returns are discarded by
          // ReplaceAlpha.
          in.texture[0].a = ChannelOf(px, 24) * Vec4(kInv255);
          px = ReplaceAlpha(px, Combine::Run(s, in).a);
        }
      } else if (integerModulate) {
        const Vec4 u = (ru[0] + du[0] * dx) * w, v = (rv[0] + dv[0] * dx) * w;
        px = linear[0] ? FetchLinear(s.sampler[0], u, v) : FetchPoint(s.sampler[0], u, v);
        if (!identity) px = ModulateBytes4(px, factors);
      } else {
        if (!flatDiffuse) diffuseAt(dx, w);
        for (int st = 0; st < s.stageCount; ++st) {
          if (!s.stages[st].hasTexture) continue;
          const Vec4 u = (ru[st] + du[st] * dx) * w, v = (rv[st] + dv[st] * dx) * w;
          in.texture[st] = linear[st] ? SampleLinear(s.sampler[st], u, v) : SamplePoint(s.sampler[st], u, v);
        }
        const Color4 out = Combine::Run(s, in);
        px = PackPixels(out.r, out.g, out.b, out.a);
      }
      // The alpha byte is tested against alphaRef, with the pixel's value as the first operand.
      if (s.alphaTest) {
        uint32_t a[4];
        StorePx4(px, a);
        for (int k = 0; k < n; ++k)
          if (!Compare(s.alphaFunc, a[k] >> 24, s.alphaRef)) mask &= ~(1u << k);
        if (!mask) continue;
      }
      const bool writeZ = s.zTest && s.zWrite;
      // zq must hold the depths before per-pixel writes; the LessEqualMask4 path did not fill it.
      if (writeZ && mask != 0xF) StorePx4(zq4, zq);
      uint8_t* pixel = colorRow + static_cast<size_t>(x) * bpp;
      bool blend = s.blend;
      if (blend && srcAlphaBlend) {
        // Source alpha 0 leaves the target as it is and 255 replaces it: x * 1 + y * 0 rounds back
        // to x exactly, so these pixels skip the arithmetic (depth is still written).
        unsigned clear = 0, opaque = 0;
        AlphaExtremes(px, &clear, &opaque);
        if ((clear & mask) == mask) {
          if (writeZ) {
            if (mask == 0xF) {
              StorePx4(zq4, zRow + x);
            } else {
              for (int k = 0; k < n; ++k)
                if (mask & (1u << k)) zRow[x + k] = zq[k];
            }
          }
          continue;
        }
        // Every drawn pixel is opaque, so the pixel is written as it is.
        if ((opaque & mask) == mask) blend = false;
      }
      if (blend) {
        Px4 dst;
        if (format == Format_e::X8R8G8B8 && n == 4) {
          // Alpha is forced to 255, as ReadTarget does for this format.
          dst = OrPx4(LoadPx4(pixel), 0xFF000000u);
        } else if (format == Format_e::R5G6B5 && n == 4) {
          dst = Unpack565x4(pixel);
        } else {
          uint32_t d[4] = {0, 0, 0, 0};
          for (int k = 0; k < n; ++k) d[k] = ReadTarget(format, pixel + k * bpp);
          dst = MakePx4(d[0], d[1], d[2], d[3]);
        }
        if (srcAlphaBlend) {
          px = BlendSrcAlpha4(px, dst);
        } else {
          // Float blend per channel: src * srcFactor + dst * dstFactor. Alpha uses the alphas as
          // its colour arguments.
          const Color4 src = Channels(px), dt = Channels(dst);
          const Vec4 sr = Factor(s.srcBlend, src.r, src.a, dt.r, dt.a), dr = Factor(s.dstBlend, src.r, src.a, dt.r, dt.a);
          const Vec4 sg = Factor(s.srcBlend, src.g, src.a, dt.g, dt.a), dg = Factor(s.dstBlend, src.g, src.a, dt.g, dt.a);
          const Vec4 sb = Factor(s.srcBlend, src.b, src.a, dt.b, dt.a), db = Factor(s.dstBlend, src.b, src.a, dt.b, dt.a);
          const Vec4 sa = Factor(s.srcBlend, src.a, src.a, dt.a, dt.a), da = Factor(s.dstBlend, src.a, src.a, dt.a, dt.a);
          px = PackPixels(src.r * sr + dt.r * dr, src.g * sg + dt.g * dg, src.b * sb + dt.b * db, src.a * sa + dt.a * da);
        }
      }
      // A full group on a 32- or 16-bit target takes one vector store; the X8R8G8B8 store clears
      // the top byte, as WriteTarget does.
      if (mask == 0xF && (format == Format_e::X8R8G8B8 || format == Format_e::R5G6B5)) {
        if (format == Format_e::X8R8G8B8) {
          StorePx4(AndPx4(px, 0x00FFFFFFu), pixel);
        } else {
          uint16_t out[4];
          Pack565x4(px, out);
          std::memcpy(pixel, out, 8);
        }
        if (writeZ) StorePx4(zq4, zRow + x);
        continue;
      }
      // Partial groups and other formats write pixel by pixel through WriteTarget.
      uint32_t pv[4];
      StorePx4(px, pv);
      for (int k = 0; k < n; ++k) {
        if (!(mask & (1u << k))) continue;
        WriteTarget(format, pv[k], pixel + k * bpp);
        if (writeZ) zRow[x + k] = zq[k];
      }
    }
  }

  const Setup& m_s;
};

// Byte offsets within one vertex: diffuse is -1 when absent, and tex is the offset of the first
// coordinate set, each set being two floats.
struct Layout {
  uint32_t stride = 0;
  bool rhw = false;
  int32_t diffuse = -1;
  int32_t tex = -1;
  uint32_t texCount = 0;
};

// Example: XYZRHW with DIFFUSE and two coordinate sets gives the diffuse at 16, tex at 20 and a
// stride of 20 + 16 = 36. A normal and a specular colour are stepped over but never read.
Layout ParseLayout(uint32_t fvf) {
  Layout l;
  uint32_t off = 0;
  if ((fvf & FVF_POSITION_MASK) == FVF_XYZRHW) {
    l.rhw = true;
    off = 16;
  } else {
    off = 12;
  }
  if (fvf & FVF_NORMAL) off += 12;
  if (fvf & FVF_DIFFUSE) {
    l.diffuse = static_cast<int32_t>(off);
    off += 4;
  }
  if (fvf & FVF_SPECULAR) off += 4;
  l.texCount = (fvf & FVF_TEXCOUNT_MASK) >> FVF_TEXCOUNT_SHIFT;
  l.tex = static_cast<int32_t>(off);
  l.stride = off + l.texCount * 8;
  return l;
}

// memcpy allows unaligned vertex data.
inline float ReadFloat(const uint8_t* p) {
  float f;
  std::memcpy(&f, p, 4);
  return f;
}
inline uint32_t ReadU32(const uint8_t* p) {
  uint32_t u;
  std::memcpy(&u, p, 4);
  return u;
}

Vec4 ColorValue(const ColorValue_t& c) { return Vec4(c.r, c.g, c.b, c.a); }

// Cuts the polygon by seven planes in turn, keeping vertices at distance >= 0. Where an edge
// crosses a plane, a vertex is inserted with position, colour and coordinates interpolated in clip
// space. Screen fields are zeroed until AddDraw projects them. Fewer than three vertices empty the
// polygon.
void Clip(std::vector<RVertex>& poly, std::vector<RVertex>& scratch) {
  // Plane distances: z >= 0, w - z >= 0, guard band on x and y, w >= kMinW.
  auto dist = [](const RVertex& v, int plane) {
    const float x = v.clip[0], y = v.clip[1], z = v.clip[2], w = v.clip[3];
    switch (plane) {
      case 0: return z;
      case 1: return w - z;
      case 2: return kGuard * w + x;
      case 3: return kGuard * w - x;
      case 4: return kGuard * w + y;
      case 5: return kGuard * w - y;
      default: return w - kMinW;
    }
  };
  for (int plane = 0; plane < 7 && !poly.empty(); ++plane) {
    bool allIn = true;
    for (const RVertex& v : poly)
      if (dist(v, plane) < 0.0f) allIn = false;
    // A plane with every vertex inside is skipped, so an unclipped triangle is not copied.
    if (allIn) continue;
    scratch.clear();
    for (size_t i = 0; i < poly.size(); ++i) {
      const RVertex& a = poly[i];
      const RVertex& b = poly[(i + 1) % poly.size()];
      const float da = dist(a, plane), db = dist(b, plane);
      if (da >= 0.0f) scratch.push_back(a);
      if ((da >= 0.0f) != (db >= 0.0f)) {
        // The signs differ, so da - db is positive; for example da = 2 and db = -1 give t = 2/3.
        const float t = da / (da - db);
        RVertex m;
        for (int k = 0; k < 4; ++k) m.clip[k] = a.clip[k] + (b.clip[k] - a.clip[k]) * t;
        m.color = a.color + (b.color - a.color) * Vec4(t);
        for (int s = 0; s < kStages; ++s)
          for (int k = 0; k < 2; ++k) m.tex[s][k] = a.tex[s][k] + (b.tex[s][k] - a.tex[s][k]) * t;
        m.sx = m.sy = m.sz = m.rhw = 0.0f;
        scratch.push_back(m);
      }
    }
    poly.swap(scratch);
    if (poly.size() < 3) poly.clear();
  }
}

// The result may be empty, and callers check IsEmpty.
Rect_t Intersect(const Rect_t& r, const Surface_t& s) {
  return Rect_t{std::max(r.left, 0), std::max(r.top, 0), std::min(r.right, static_cast<int32_t>(s.Width())),
                std::min(r.bottom, static_cast<int32_t>(s.Height()))};
}

}  // namespace

// One rectangle of one surface filled with one pixel value (a colour in the target's format, or a
// stored depth).
struct ClearRect {
  // rect is in pixels with right and bottom exclusive; value holds bytes exactly as stored.
  Rect_t rect;
  uint8_t* row0 = nullptr;
  int32_t pitch = 0;
  uint32_t bpp = 4;
  uint8_t value[4] = {};

  // Only rows inside both the rectangle and the band are filled, so bands clear disjoint rows.
  void Rows(int32_t top, int32_t bottom) const {
    const int32_t y0 = std::max(rect.top, top), y1 = std::min(rect.bottom, bottom);
    for (int32_t y = y0; y < y1; ++y) {
      uint8_t* row = row0 + static_cast<size_t>(y) * pitch + static_cast<size_t>(rect.left) * bpp;
      if (bpp == 4) {
        uint32_t v;
        std::memcpy(&v, value, 4);
        std::fill_n(reinterpret_cast<uint32_t*>(row), rect.Width(), v);
      } else if (bpp == 2) {
        uint16_t v;
        std::memcpy(&v, value, 2);
        std::fill_n(reinterpret_cast<uint16_t*>(row), rect.Width(), v);
      } else {
        // Other pixel sizes copy value one pixel at a time.
        for (int32_t x = 0; x < rect.Width(); ++x) std::memcpy(row + x * bpp, value, bpp);
      }
    }
  }
};

namespace {

// Returns false when there is no target with pixels, and AddDraw then records nothing for the
// call.
bool BuildSetup(const DrawState_t& st, ITextureSource& textures, Setup& s) {
  Surface_t* rt = st.renderTarget;
  if (!rt || !rt->Pixels()) return false;
  s.color = rt->Pixels();
  s.colorPitch = rt->Pitch();
  s.colorFormat = rt->Format();
  const Viewport_t& vp = st.viewport;
  s.clipL = static_cast<int32_t>(vp.x);
  s.clipT = static_cast<int32_t>(vp.y);
  // The sum is taken in 64 bits before clamping to the target: vp.x = 100 with width 800 on a
  // 640-wide target gives clipR = 640.
  s.clipR = static_cast<int32_t>(std::min<uint64_t>(uint64_t{vp.x} + vp.width, rt->Width()));
  s.clipB = static_cast<int32_t>(std::min<uint64_t>(uint64_t{vp.y} + vp.height, rt->Height()));
  s.vpX = static_cast<float>(vp.x);
  s.vpY = static_cast<float>(vp.y);
  s.vpHalfW = static_cast<float>(vp.width) * 0.5f;
  s.vpHalfH = static_cast<float>(vp.height) * 0.5f;
  s.minZ = vp.minZ;
  s.zScale = vp.maxZ - vp.minZ;

  const auto& r = st.render;
  // The depth test needs both the state and a depth buffer with pixels; zWrite matters only when
  // zTest is set.
  s.zTest = r[RS_ZENABLE] != 0 && st.zBuffer && st.zBuffer->Pixels();
  if (s.zTest) {
    s.z = reinterpret_cast<uint32_t*>(st.zBuffer->Pixels());
    s.zPitch = st.zBuffer->Pitch() / 4;
  }
  s.zWrite = r[RS_ZWRITEENABLE] != 0;
  s.zFunc = r[RS_ZFUNC];
  s.alphaTest = r[RS_ALPHATESTENABLE] != 0;
  s.alphaFunc = r[RS_ALPHAFUNC];
  // Masked to a byte because the alpha test compares it with the pixel's alpha byte.
  s.alphaRef = r[RS_ALPHAREF] & 0xFF;
  s.blend = r[RS_ALPHABLENDENABLE] != 0;
  s.srcBlend = r[RS_SRCBLEND];
  s.dstBlend = r[RS_DESTBLEND];
  s.flat = r[RS_SHADEMODE] == SHADE_FLAT;
  s.perspective = r[RS_TEXTUREPERSPECTIVE] != 0;
  s.cull = r[RS_CULLMODE];
  s.tfactor4 = Splat(ToUnit(r[RS_TEXTUREFACTOR]));

  s.stageCount = 0;
  for (int i = 0; i < kStages; ++i) {
    const auto& ss = st.stage[i];
    // Stops at the first disabled colour operation, as RunCombiner expects of its stage count.
    if (ss[TSS_COLOROP] == TOP_DISABLE) break;
    CombinerStage_t& c = s.stages[i];
    c.colorOp = ss[TSS_COLOROP];
    c.colorArg1 = ss[TSS_COLORARG1];
    c.colorArg2 = ss[TSS_COLORARG2];
    c.alphaOp = ss[TSS_ALPHAOP];
    c.alphaArg1 = ss[TSS_ALPHAARG1];
    c.alphaArg2 = ss[TSS_ALPHAARG2];
    Surface_t* t = st.texture[i];
    // A stage without a usable texture keeps hasTexture false, and its TEXTURE argument falls back
    // to the diffuse colour.
    c.hasTexture = t && t->Pixels() && !IsDepthFormat(t->Format()) && t->Format() != Format_e::Unknown;
    Sampler_t& smp = s.sampler[i];
    if (c.hasTexture) {
      smp.tex = textures.View(*t);
      // View may still return no texels.
      c.hasTexture = smp.tex.texels != nullptr;
      smp.width = static_cast<float>(smp.tex.width);
      smp.height = static_cast<float>(smp.tex.height);
    }
    smp.addrU = ss[TSS_ADDRESSU];
    smp.addrV = ss[TSS_ADDRESSV];
    s.magLinear[i] = ss[TSS_MAGFILTER] == TFILTER_LINEAR;
    s.minLinear[i] = ss[TSS_MINFILTER] == TFILTER_LINEAR;
    s.stageCount = i + 1;
  }
  return true;
}

}  // namespace

// rows is one past the lowest row any recorded item touches; the driver bands cover 0..rows.
struct DrawList_t::Work {
  // Draw calls' set-ups (a deque: triangles refer to them by index, rasterizers by address) and
  // the work in call order: a triangle (kind 0) or a clear (kind 1), by index.
  std::deque<Setup> setups;
  std::vector<Tri> triangles;
  std::vector<ClearRect> clears;
  std::vector<std::pair<uint8_t, uint32_t>> order;
  int32_t rows = 0;
  // Scratch vectors reused from call to call; Reset leaves them alone.
  std::vector<RVertex> verts, poly, scratch;
};

DrawList_t::DrawList_t() : m_work(std::make_unique<Work>()) {}
DrawList_t::~DrawList_t() = default;

bool DrawList_t::Empty() const { return m_work->order.empty(); }
int32_t DrawList_t::Rows() const { return m_work->rows; }

void DrawList_t::Reset() {
  m_work->setups.clear();
  m_work->triangles.clear();
  m_work->clears.clear();
  m_work->order.clear();
  m_work->rows = 0;
}

// Each rectangle yields up to two fills, target then depth, appended to order so they keep their
// place among the draws. Rectangles that are empty after intersection are dropped.
void DrawList_t::AddClear(Surface_t* target, Surface_t* zBuffer, const Rect_t* rects, uint32_t count, uint32_t flags,
                          Color_t color, float z) {
  Work& w = *m_work;
  for (uint32_t i = 0; i < count; ++i) {
    if ((flags & CLEAR_TARGET) && target && target->Pixels()) {
      ClearRect c;
      c.rect = Intersect(rects[i], *target);
      c.row0 = target->Pixels();
      c.pitch = target->Pitch();
      c.bpp = BytesPerPixel(target->Format());
      // The clear colour is converted once into the target's pixel format.
      WriteArgb(target->Format(), color, c.value);
      if (!c.rect.IsEmpty()) {
        w.order.emplace_back(1, static_cast<uint32_t>(w.clears.size()));
        w.clears.push_back(c);
        w.rows = std::max(w.rows, c.rect.bottom);
      }
    }
    if ((flags & CLEAR_ZBUFFER) && zBuffer && zBuffer->Pixels()) {
      ClearRect c;
      c.rect = Intersect(rects[i], *zBuffer);
      c.row0 = zBuffer->Pixels();
      c.pitch = zBuffer->Pitch();
      // Depth is one 32-bit word per pixel, as BuildSetup's zPitch assumes, quantized by
      // QuantizeDepth like the triangles' depth.
      c.bpp = 4;
      const uint32_t zq = QuantizeDepth(z);
      std::memcpy(c.value, &zq, 4);
      if (!c.rect.IsEmpty()) {
        w.order.emplace_back(1, static_cast<uint32_t>(w.clears.size()));
        w.clears.push_back(c);
        w.rows = std::max(w.rows, c.rect.bottom);
      }
    }
  }
}

// Replays the work in call order, limited to one band, so clears and triangles on the same rows
// keep their order. It is const and touches only the band's rows, so bands can be drawn at once.
void DrawList_t::DrawRows(int32_t top, int32_t bottom) const {
  const Work& w = *m_work;
  const Setup* current = nullptr;
  std::optional<Rasterizer> rast;
  for (const auto& [kind, index] : w.order) {
    if (kind == 1) {
      w.clears[index].Rows(top, bottom);
      continue;
    }
    const Tri& t = w.triangles[index];
    if (t.yHi < top || t.yLo >= bottom) continue;
    const Setup& s = w.setups[t.setup];
    // Setups are compared by address, which the deque keeps stable. A new Rasterizer is made only
    // when the call changes.
    if (&s != current) {
      rast.emplace(s);
      current = &s;
    }
    rast->Rows(t, top, bottom);
  }
}

void DrawList_t::AddDraw(const DrawState_t& st, PrimitiveType_e type, uint32_t fvf, const void* data, uint32_t count,
                         ITextureSource& textures) {
  Work& w = *m_work;
  Setup s;
  if (!BuildSetup(st, textures, s)) return;
  const Layout l = ParseLayout(fvf);
  const uint8_t* bytes = static_cast<const uint8_t*>(data);
  // Lighting applies only to untransformed vertices.
  const bool lighting = !l.rhw && st.render[RS_LIGHTING] != 0;
  // The vertex is a row vector: clip = (x, y, z, 1) * world * view * projection, as the _11.._41
  // products below show.
  const Matrix_t m = Multiply(Multiply(st.world, st.view), st.projection);

  // Vertex processing.
  std::vector<RVertex>& verts = w.verts;
  verts.resize(count);
  for (uint32_t i = 0; i < count; ++i) {
    const uint8_t* p = bytes + static_cast<size_t>(i) * l.stride;
    RVertex& v = verts[i];
    const float x = ReadFloat(p), y = ReadFloat(p + 4), z = ReadFloat(p + 8);
    // A vertex without a diffuse colour is opaque white.
    uint32_t diffuse = l.diffuse >= 0 ? ReadU32(p + l.diffuse) : 0xFFFFFFFFu;
    v.color = ToUnit(diffuse);
    if (lighting) {
      // No lights: the ambient and emissive terms give the colour; alpha from the vertex colour.
      const Vec4 ambient = ToUnit(st.render[RS_AMBIENT]);
      // With no lights, the colour is emissive plus the ambient state times the material ambient,
      // clamped to 0..1.
      const Vec4 lit = Saturate(ColorValue(st.material.emissive) + ambient * ColorValue(st.material.ambient));
      const Vec4 alphaSource = (st.render[RS_COLORVERTEX] && l.diffuse >= 0) ? v.color : ColorValue(st.material.diffuse);
      v.color = lit.WithW(Saturate(alphaSource));
    }
    for (int s = 0; s < kStages; ++s) {
      // The low 16 bits pick the coordinate set, and a set the vertex lacks reads as (0, 0).
      const uint32_t set = st.stage[s][TSS_TEXCOORDINDEX] & 0xFFFF;
      if (set < l.texCount) {
        v.tex[s][0] = ReadFloat(p + l.tex + set * 8);
        v.tex[s][1] = ReadFloat(p + l.tex + set * 8 + 4);
      } else {
        v.tex[s][0] = v.tex[s][1] = 0.0f;
      }
    }
    // Pre-transformed vertices give screen positions directly and skip clipping.
    if (l.rhw) {
      v.sx = x;
      v.sy = y;
      v.sz = z;
      v.rhw = ReadFloat(p + 12);
      v.clip[0] = v.clip[1] = v.clip[2] = v.clip[3] = 0.0f;
    } else {
      v.clip[0] = ((x * m._11 + y * m._21) + z * m._31) + m._41;
      v.clip[1] = ((x * m._12 + y * m._22) + z * m._32) + m._42;
      v.clip[2] = ((x * m._13 + y * m._23) + z * m._33) + m._43;
      v.clip[3] = ((x * m._14 + y * m._24) + z * m._34) + m._44;
    }
  }

  // Viewport mapping with y flipped: clip x = 0.5 * w, vpX = 0 and vpHalfW = 320 give sx = 480.
  auto project = [&s](RVertex& v) {
    const float rhw = 1.0f / v.clip[3];
    v.rhw = rhw;
    v.sx = s.vpX + (v.clip[0] * rhw + 1.0f) * s.vpHalfW;
    v.sy = s.vpY + (1.0f - v.clip[1] * rhw) * s.vpHalfH;
    v.sz = s.minZ + v.clip[2] * rhw * s.zScale;
  };

  // The index the setup receives when add pushes it.
  const uint32_t setupIndex = static_cast<uint32_t>(w.setups.size());
  // Prepare reads the local s, which equals the copy add pushes.
  const Rasterizer rast(s);
  bool used = false;
  // A copy of s is pushed once per call, before the first triangle's set-up, so setupIndex refers
  // to it.
  auto add = [&](const RVertex& a, const RVertex& b, const RVertex& c, Vec4 flat) {
    if (!used) {
      // The triangles refer to the call's set-up from now on.
      w.setups.push_back(s);
      used = true;
    }
    w.triangles.emplace_back();
    Tri& t = w.triangles.back();
    // Triangles Prepare rejects are removed again, so triangles holds only drawable ones.
    if (!rast.Prepare(a, b, c, flat, t)) {
      w.triangles.pop_back();
      return;
    }
    t.setup = setupIndex;
    w.order.emplace_back(0, static_cast<uint32_t>(w.triangles.size() - 1));
    w.rows = std::max(w.rows, static_cast<int32_t>(t.yHi + 1));
  };
  std::vector<RVertex>& poly = w.poly;
  std::vector<RVertex>& scratch = w.scratch;
  auto triangle = [&](uint32_t ia, uint32_t ib, uint32_t ic, uint32_t first) {
    // Flat shading takes the colour of vertex first: the first vertex of a list triangle, vertex i
    // of a strip triangle, vertex i of a fan triangle.
    const Vec4 flat = verts[first].color;
    if (l.rhw) {
      const RVertex& a = verts[ia];
      // A whole triangle is dropped if any 1/w is not positive, including NaN.
      if (!(a.rhw > 0.0f) || !(verts[ib].rhw > 0.0f) || !(verts[ic].rhw > 0.0f)) return;
      add(a, verts[ib], verts[ic], flat);
      return;
    }
    poly.assign({verts[ia], verts[ib], verts[ic]});
    Clip(poly, scratch);
    if (poly.size() < 3) return;
    for (RVertex& v : poly) project(v);
    // The clipped polygon is split into a fan from its first vertex: n vertices give n - 2
    // triangles.
    for (size_t k = 1; k + 1 < poly.size(); ++k) add(poly[0], poly[k], poly[k + 1], flat);
  };

  switch (type) {
    case PT_TRIANGLELIST:
      for (uint32_t i = 0; i + 2 < count; i += 3) triangle(i, i + 1, i + 2, i);
      break;
    case PT_TRIANGLESTRIP:
      for (uint32_t i = 0; i + 2 < count; ++i) {
        // Odd strip triangles swap their first two vertices to keep one winding: i = 1 draws (2,
        // 1, 3).
        if (i & 1)
          triangle(i + 1, i, i + 2, i);
        else
          triangle(i, i + 1, i + 2, i);
      }
      break;
    case PT_TRIANGLEFAN:
      for (uint32_t i = 1; i + 1 < count; ++i) triangle(0, i, i + 1, i);
      break;
    // Other primitive types record nothing.
    default: break;
  }
}

// Draws immediately: one list holding one call, all rows in one pass on the calling thread.
void DrawPrimitives(const DrawState_t& state, PrimitiveType_e type, uint32_t fvf, const void* vertices,
                    uint32_t count, ITextureSource& textures) {
  DrawList_t list;
  list.AddDraw(state, type, fvf, vertices, count, textures);
  list.DrawRows(0, list.Rows());
}

}  // namespace gfx::soft
