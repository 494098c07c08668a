/*
 * Fills a DrawState_t with the values a new device starts with, and multiplies 4x4 matrices.
 */
#include "platform/gfx/DrawState.h"

namespace gfx {

void SetDefaultStates(DrawState_t& s, bool hasZ) {
  // Zeroing first gives every state not named below the value 0.
  s.render.fill(0);
  s.render[RS_TEXTUREPERSPECTIVE] = 1;
  // The Z test is on only when the device has a Z surface.
  s.render[RS_ZENABLE] = hasZ ? ZB_TRUE : ZB_FALSE;
  s.render[RS_FILLMODE] = FILL_SOLID;
  s.render[RS_SHADEMODE] = SHADE_GOURAUD;
  s.render[RS_ZWRITEENABLE] = 1;
  s.render[RS_ALPHATESTENABLE] = 0;
  s.render[RS_SRCBLEND] = BLEND_ONE;
  s.render[RS_DESTBLEND] = BLEND_ZERO;
  s.render[RS_CULLMODE] = CULL_CCW;
  s.render[RS_ZFUNC] = CMP_LESSEQUAL;
  s.render[RS_ALPHAREF] = 0;
  s.render[RS_ALPHAFUNC] = CMP_ALWAYS;
  s.render[RS_ALPHABLENDENABLE] = 0;
  s.render[RS_TEXTUREFACTOR] = 0xFFFFFFFF;
  s.render[RS_CLIPPING] = 1;
  s.render[RS_LIGHTING] = 1;
  s.render[RS_AMBIENT] = 0;
  s.render[RS_COLORVERTEX] = 1;
  for (uint32_t i = 0; i < MAX_STAGES; ++i) {
    auto& st = s.stage[i];
    st.fill(0);
    // Only stage 0 is active; stage 1 being DISABLE ends the cascade after one stage.
    st[TSS_COLOROP] = i == 0 ? TOP_MODULATE : TOP_DISABLE;
    st[TSS_COLORARG1] = TA_TEXTURE;
    st[TSS_COLORARG2] = TA_CURRENT;
    st[TSS_ALPHAOP] = i == 0 ? TOP_SELECTARG1 : TOP_DISABLE;
    st[TSS_ALPHAARG1] = TA_TEXTURE;
    st[TSS_ALPHAARG2] = TA_CURRENT;
    // Stage i reads texture coordinate set i by default.
    st[TSS_TEXCOORDINDEX] = i;
    st[TSS_ADDRESS] = TADDRESS_WRAP;
    st[TSS_ADDRESSU] = TADDRESS_WRAP;
    st[TSS_ADDRESSV] = TADDRESS_WRAP;
    st[TSS_MAGFILTER] = TFILTER_POINT;
    st[TSS_MINFILTER] = TFILTER_POINT;
    st[TSS_MIPFILTER] = TFP_NONE;
    st[TSS_TEXTURETRANSFORMFLAGS] = 0;
    s.texture[i] = nullptr;
  }
  s.world = s.view = s.projection = Matrix_t{};
  s.material = Material_t{};
}

Matrix_t Multiply(const Matrix_t& a, const Matrix_t& b) {
  Matrix_t r;
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) {
      float sum = 0;
      // Entry (i, j) is row i of a times column j of b; with row vectors, v * Multiply(a, b)
      // applies a first, so Multiply(translate, scale) moves a point and then scales the result.
      for (int k = 0; k < 4; ++k) sum += a.At(i, k) * b.At(k, j);
      r.At(i, j) = sum;
    }
  return r;
}

}  // namespace gfx
