#pragma once
// Everything a 3D device driver needs to draw: the device's current states, as the front-end keeps
// them. Drivers read it; only the front-end writes it.
#include <array>
#include <cstdint>

#include "platform/gfx/DeviceTypes.h"
#include "platform/gfx/States.h"

namespace gfx {

class Surface_t;

struct DrawState_t {
  std::array<uint32_t, RENDERSTATE_COUNT> render{};
  std::array<std::array<uint32_t, STAGESTATE_COUNT>, MAX_STAGES> stage{};
  std::array<Surface_t*, MAX_STAGES> texture{};  // held by the device
  Matrix_t world, view, projection;
  Viewport_t viewport;
  Material_t material;
  Surface_t* renderTarget = nullptr;  // held by the device
  Surface_t* zBuffer = nullptr;       // the render target's attached Z surface, or null

  uint32_t Render(RenderState_e s) const { return render[s]; }
  uint32_t Stage(uint32_t stageIndex, StageState_e s) const { return stage[stageIndex][s]; }
};

// The values a new device starts with: Z test on exactly when a Z surface is attached, Z writes on,
// less-or-equal depth test, Gouraud shading, solid fill, counter-clockwise culling, no blending
// (ONE, ZERO), alpha test off (ALWAYS, reference 0), lighting on, vertex colours on, clipping on,
// perspective-correct texturing, texture factor opaque white; stage 0 MODULATE(TEXTURE, CURRENT)
// and SELECTARG1(TEXTURE) alpha, later stages DISABLE; wrap addressing, point filters, no mips;
// identity transforms.
void SetDefaultStates(DrawState_t& s, bool hasZ);

}  // namespace gfx
