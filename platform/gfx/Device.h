#pragma once
// The 3D device front-end. It keeps the states (transforms, viewport, material, render states,
// texture-stage states, textures), state blocks and the scene bracket, checks arguments, and hands
// clears and draws to its driver (software rasterizer, fake driver, ...). Created by
// Engine3D_t::CreateDevice; reference counted; holds its render target, Z surface and textures.
//
// Drawing: DrawPrimitive takes vertices in one of two layouts (see States.h): FVF_ELEMENT
// (XYZ | DIFFUSE | TEX3, transformed by world * view * projection, clipped) and FVF_SCREEN
// (XYZRHW | DIFFUSE | TEX1, already in pixels). Other layouts made of a position, optional
// normal/diffuse/specular and up to eight 2D texture sets are accepted as well. Triangle lists,
// strips and fans are drawn; point and line types are refused (D3DERR_INVALIDPRIMITIVETYPE).
// Draws and clears outside BeginScene/EndScene: DrawPrimitive answers D3DERR_SCENE_NOT_IN_SCENE,
// Clear is allowed anywhere.
//
// The combiner the drivers implement: three stages, operations 1 to 14 (TextureOp_e) with the
// arguments DIFFUSE, CURRENT (DIFFUSE in stage 0), TEXTURE (DIFFUSE when the stage has no
// texture) and TFACTOR, each with the COMPLEMENT and ALPHAREPLICATE modifiers. ValidateDevice
// reports anything else with the codes D3DERR_UNSUPPORTEDCOLOROPERATION, ..._COLORARG,
// ..._ALPHAOPERATION, ..._ALPHAARG, D3DERR_TOOMANYOPERATIONS (a fourth enabled stage) and
// D3DERR_WRONGTEXTUREFORMAT (a bound surface that is not a texture of a known format).
#include <cstdint>
#include <map>
#include <memory>

#include "platform/gfx/Caps.h"
#include "platform/gfx/DeviceDriver.h"
#include "platform/gfx/DrawState.h"
#include "platform/gfx/Engine3D.h"
#include "platform/gfx/RefCounted.h"
#include "platform/gfx/Result.h"
#include "platform/gfx/StateBlock.h"
#include "platform/gfx/System.h"

namespace gfx {

class Surface_t;

class Device_t : public RefCounted_t {
 public:
  Device_t(std::shared_ptr<System_t> system, const DeviceDriverInfo_t& info, std::unique_ptr<IDeviceDriver> driver,
           Surface_t* renderTarget);

  // S_OK when the surface can be a render target (a 3DDEVICE surface of X8R8G8B8 or R5G6B5 that is
  // not a Z surface), else DDERR_INVALIDCAPS / DDERR_INVALIDPIXELFORMAT.
  static Result_t CheckRenderTarget(Surface_t* surface);

  Result_t GetCaps(DeviceDesc_t* out) const;
  // Offers the device's texture formats in order: A8R8G8B8, X8R8G8B8, R5G6B5, A1R5G5B5, A4R4G4B4.
  Result_t EnumTextureFormats(const PixelFormatCallback_t& callback) const;

  // Render target: the device renders into the surface and its attached Z surface from now on
  // (the viewport is left as it is). GetRenderTarget adds a reference.
  Result_t SetRenderTarget(Surface_t* surface, uint32_t flags);
  Result_t GetRenderTarget(Surface_t** out) const;

  Result_t SetTransform(TransformState_e which, const Matrix_t& m);
  Result_t GetTransform(TransformState_e which, Matrix_t* out) const;
  // The viewport must lie inside the render target (else E_INVALIDARG) with minZ <= maxZ in [0, 1].
  Result_t SetViewport(const Viewport_t& vp);
  Result_t GetViewport(Viewport_t* out) const;
  Result_t SetMaterial(const Material_t& m);
  Result_t GetMaterial(Material_t* out) const;
  Result_t SetRenderState(RenderState_e state, uint32_t value);
  Result_t GetRenderState(RenderState_e state, uint32_t* out) const;
  // Stages 0 to 7 are kept; the combiner uses 0 to 2. TSS_ADDRESS sets ADDRESSU and ADDRESSV.
  Result_t SetTextureStageState(uint32_t stage, StageState_e state, uint32_t value);
  Result_t GetTextureStageState(uint32_t stage, StageState_e state, uint32_t* out) const;
  // A texture surface (CAPS_TEXTURE) or null; the device holds a reference while it is bound.
  Result_t SetTexture(uint32_t stage, Surface_t* texture);
  Result_t GetTexture(uint32_t stage, Surface_t** out) const;  // adds a reference

  // State blocks. While recording, the Set calls above only note their states in the block and
  // leave the device unchanged. Handles are non-zero; a handle the device does not know gives
  // D3DERR_INVALIDSTATEBLOCK; applying or capturing while recording gives D3DERR_INBEGINSTATEBLOCK.
  Result_t BeginStateBlock();
  Result_t EndStateBlock(uint32_t* handle);
  Result_t ApplyStateBlock(uint32_t handle);
  Result_t CaptureStateBlock(uint32_t handle);
  Result_t DeleteStateBlock(uint32_t handle);

  Result_t BeginScene();
  Result_t EndScene();
  // Clears the given rectangles (count 0 or null: the whole viewport), each clipped to the viewport:
  // CLEAR_TARGET with color (ARGB), CLEAR_ZBUFFER with z (0..1). CLEAR_ZBUFFER without a Z surface
  // gives E_INVALIDARG; CLEAR_STENCIL is accepted and ignored (no stencil).
  Result_t Clear(uint32_t count, const Rect_t* rects, uint32_t flags, Color_t color, float z, uint32_t stencil);
  Result_t DrawPrimitive(PrimitiveType_e type, uint32_t fvf, const void* vertices, uint32_t count, uint32_t flags);
  // Whether the current stage setup draws in one pass; *passes (optional) receives 1.
  Result_t ValidateDevice(uint32_t* passes) const;

  // For tests and drivers.
  const DrawState_t& State() const { return m_state; }
  IDeviceDriver& Driver() const { return *m_driver; }
  bool InScene() const { return m_inScene; }
  size_t StateBlockCount() const { return m_blocks.size(); }

 protected:
  ~Device_t() override;

 private:
  void BindTarget(Surface_t* target);
  void ReleaseTarget();
  StateBlock_t* Find(uint32_t handle);
  void Transfer(StateBlock_t& block, bool toDevice);

  std::shared_ptr<System_t> m_system;
  DeviceDriverInfo_t m_info;
  std::unique_ptr<IDeviceDriver> m_driver;
  DrawState_t m_state;
  Ref<Surface_t> m_target, m_z;
  std::array<Ref<Surface_t>, MAX_STAGES> m_textures;
  bool m_inScene = false;
  std::unique_ptr<StateBlock_t> m_recording;
  std::map<uint32_t, std::unique_ptr<StateBlock_t>> m_blocks;
  uint32_t m_nextHandle = 1;
};

// Shared check of a stage setup against the combiner described above (S_OK or the failure code).
Result_t ValidateStages(const DrawState_t& state);
// The stride of a vertex layout in bytes, or 0 when the layout is not accepted.
uint32_t VertexStride(uint32_t fvf);

}  // namespace gfx
