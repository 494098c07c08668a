#pragma once
// Device state names and values: render states, texture-stage states, combiner operations and
// arguments, blend factors, comparisons, primitive types and vertex formats. The numbers are the
// ones the rendering code stores and passes, so they are fixed here.
#include <cstdint>

namespace gfx {

enum RenderState_e : uint32_t {
  RS_TEXTUREPERSPECTIVE = 4,
  RS_ZENABLE = 7,
  RS_FILLMODE = 8,
  RS_SHADEMODE = 9,
  RS_ZWRITEENABLE = 14,
  RS_ALPHATESTENABLE = 15,
  RS_SRCBLEND = 19,
  RS_DESTBLEND = 20,
  RS_CULLMODE = 22,
  RS_ZFUNC = 23,
  RS_ALPHAREF = 24,
  RS_ALPHAFUNC = 25,
  RS_DITHERENABLE = 26,
  RS_ALPHABLENDENABLE = 27,
  RS_FOGENABLE = 28,
  RS_SPECULARENABLE = 29,
  RS_STENCILENABLE = 52,
  RS_TEXTUREFACTOR = 60,
  RS_CLIPPING = 136,
  RS_LIGHTING = 137,
  RS_AMBIENT = 139,
  RS_COLORVERTEX = 141,
  RS_VERTEXBLEND = 151,
  RS_CLIPPLANEENABLE = 152,
};
inline constexpr uint32_t RENDERSTATE_COUNT = 256;  // states are numbered below this

enum StageState_e : uint32_t {
  TSS_COLOROP = 1,
  TSS_COLORARG1 = 2,
  TSS_COLORARG2 = 3,
  TSS_ALPHAOP = 4,
  TSS_ALPHAARG1 = 5,
  TSS_ALPHAARG2 = 6,
  TSS_TEXCOORDINDEX = 11,
  TSS_ADDRESS = 12,   // sets both ADDRESSU and ADDRESSV
  TSS_ADDRESSU = 13,
  TSS_ADDRESSV = 14,
  TSS_MAGFILTER = 16,
  TSS_MINFILTER = 17,
  TSS_MIPFILTER = 18,
  TSS_TEXTURETRANSFORMFLAGS = 24,
};
inline constexpr uint32_t STAGESTATE_COUNT = 32;
inline constexpr uint32_t MAX_STAGES = 8;  // stages a device stores; the combiner runs three

// Texture operations, 1 to 14 (TSS_COLOROP, TSS_ALPHAOP).
enum TextureOp_e : uint32_t {
  TOP_DISABLE = 1,
  TOP_SELECTARG1 = 2,
  TOP_SELECTARG2 = 3,
  TOP_MODULATE = 4,
  TOP_MODULATE2X = 5,
  TOP_MODULATE4X = 6,
  TOP_ADD = 7,
  TOP_ADDSIGNED = 8,
  TOP_ADDSIGNED2X = 9,
  TOP_SUBTRACT = 10,
  TOP_ADDSMOOTH = 11,
  TOP_BLENDDIFFUSEALPHA = 12,
  TOP_BLENDTEXTUREALPHA = 13,
  TOP_BLENDFACTORALPHA = 14,
};

// Texture arguments: a base in the low four bits plus modifier bits.
enum TextureArg_e : uint32_t {
  TA_DIFFUSE = 0,
  TA_CURRENT = 1,
  TA_TEXTURE = 2,
  TA_TFACTOR = 3,
  TA_SELECTMASK = 0x0F,
  TA_COMPLEMENT = 0x10,
  TA_ALPHAREPLICATE = 0x20,
};

enum Blend_e : uint32_t {
  BLEND_ZERO = 1,
  BLEND_ONE = 2,
  BLEND_SRCCOLOR = 3,
  BLEND_INVSRCCOLOR = 4,
  BLEND_SRCALPHA = 5,
  BLEND_INVSRCALPHA = 6,
  BLEND_DESTALPHA = 7,
  BLEND_INVDESTALPHA = 8,
  BLEND_DESTCOLOR = 9,
  BLEND_INVDESTCOLOR = 10,
};

enum Cmp_e : uint32_t {
  CMP_NEVER = 1,
  CMP_LESS = 2,
  CMP_EQUAL = 3,
  CMP_LESSEQUAL = 4,
  CMP_GREATER = 5,
  CMP_NOTEQUAL = 6,
  CMP_GREATEREQUAL = 7,
  CMP_ALWAYS = 8,
};

enum Cull_e : uint32_t { CULL_NONE = 1, CULL_CW = 2, CULL_CCW = 3 };
enum Fill_e : uint32_t { FILL_POINT = 1, FILL_WIREFRAME = 2, FILL_SOLID = 3 };
enum Shade_e : uint32_t { SHADE_FLAT = 1, SHADE_GOURAUD = 2 };
enum Address_e : uint32_t { TADDRESS_WRAP = 1, TADDRESS_MIRROR = 2, TADDRESS_CLAMP = 3, TADDRESS_BORDER = 4 };
// Filters: magnification POINT/LINEAR, minification POINT/LINEAR, mip NONE/POINT/LINEAR.
// Textures have one level: every mip filter samples level 0.
enum Filter_e : uint32_t { TFILTER_POINT = 1, TFILTER_LINEAR = 2 };
enum MipFilter_e : uint32_t { TFP_NONE = 1, TFP_POINT = 2, TFP_LINEAR = 3 };
// RS_ZENABLE values.
enum ZBuffer_e : uint32_t { ZB_FALSE = 0, ZB_TRUE = 1 };

enum TransformState_e : uint32_t { TRANSFORM_WORLD = 1, TRANSFORM_VIEW = 2, TRANSFORM_PROJECTION = 3 };

enum PrimitiveType_e : uint32_t {
  PT_POINTLIST = 1,
  PT_LINELIST = 2,
  PT_LINESTRIP = 3,
  PT_TRIANGLELIST = 4,
  PT_TRIANGLESTRIP = 5,
  PT_TRIANGLEFAN = 6,
};

// Flexible vertex format bits. The game uses two layouts:
//   FVF_ELEMENT = XYZ | DIFFUSE | TEX3 (0x342, 40 bytes): world-space quads, transformed and clipped;
//   FVF_SCREEN  = XYZRHW | DIFFUSE | TEX1 (0x144, 28 bytes): pre-transformed screen vertices.
inline constexpr uint32_t FVF_XYZ = 0x002;
inline constexpr uint32_t FVF_XYZRHW = 0x004;
inline constexpr uint32_t FVF_POSITION_MASK = 0x00E;
inline constexpr uint32_t FVF_NORMAL = 0x010;
inline constexpr uint32_t FVF_DIFFUSE = 0x040;
inline constexpr uint32_t FVF_SPECULAR = 0x080;
inline constexpr uint32_t FVF_TEXCOUNT_MASK = 0xF00;
inline constexpr uint32_t FVF_TEXCOUNT_SHIFT = 8;
inline constexpr uint32_t FVF_TEX1 = 0x100;
inline constexpr uint32_t FVF_TEX3 = 0x300;
inline constexpr uint32_t FVF_ELEMENT = FVF_XYZ | FVF_DIFFUSE | FVF_TEX3;
inline constexpr uint32_t FVF_SCREEN = FVF_XYZRHW | FVF_DIFFUSE | FVF_TEX1;

// Clear flags.
inline constexpr uint32_t CLEAR_TARGET = 0x1;
inline constexpr uint32_t CLEAR_ZBUFFER = 0x2;
inline constexpr uint32_t CLEAR_STENCIL = 0x4;

}  // namespace gfx
