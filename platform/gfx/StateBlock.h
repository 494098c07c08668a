#pragma once
// A recorded set of device states. Recording (Device_t::BeginStateBlock ... EndStateBlock) notes
// which states were set and to what; applying sets them again; capturing replaces the recorded
// values with the device's current values of the same states.
#include <array>
#include <bitset>
#include <cstdint>

#include "platform/gfx/DeviceTypes.h"
#include "platform/gfx/RefCounted.h"
#include "platform/gfx/States.h"

namespace gfx {

class Surface_t;

struct StateBlock_t {
  std::bitset<RENDERSTATE_COUNT> renderSet;
  std::array<uint32_t, RENDERSTATE_COUNT> render{};
  std::array<std::bitset<STAGESTATE_COUNT>, MAX_STAGES> stageSet;
  std::array<std::array<uint32_t, STAGESTATE_COUNT>, MAX_STAGES> stage{};
  std::bitset<MAX_STAGES> textureSet;
  std::array<Ref<Surface_t>, MAX_STAGES> texture;
  std::bitset<4> transformSet;  // indexed by TransformState_e
  std::array<Matrix_t, 4> transform;
  bool viewportSet = false;
  Viewport_t viewport;
  bool materialSet = false;
  Material_t material;
};

}  // namespace gfx
