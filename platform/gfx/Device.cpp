/*
 * Implements the device front-end. Each Set call checks its arguments and then writes either into
 * the state block being recorded or into m_state, the DrawState_t passed to the driver for clears,
 * draws and validation. A render target and its Z surface are bound by making the driver their
 * renderer, and are detached only after their pixels are synced back. Scene calls, draws, clears,
 * viewport and render-target changes first ask the system for an injected fault.
 */
#include "platform/gfx/Device.h"

#include <algorithm>

#include "platform/gfx/Surface.h"

namespace gfx {

// Example: XYZ | NORMAL | DIFFUSE with two texture sets gives 12 + 12 + 4 + 2 × 8 = 44 bytes.
uint32_t VertexStride(uint32_t fvf) {
  const uint32_t known = FVF_POSITION_MASK | FVF_NORMAL | FVF_DIFFUSE | FVF_SPECULAR | FVF_TEXCOUNT_MASK;
  // Any bit outside the known fields rejects the layout.
  if (fvf & ~known) return 0;
  uint32_t stride = 0;
  switch (fvf & FVF_POSITION_MASK) {
    case FVF_XYZ: stride = 12; break;
    case FVF_XYZRHW: stride = 16; break;
    default: return 0;
  }
  if (fvf & FVF_NORMAL) {
    // Pre-transformed positions cannot carry a normal.
    if ((fvf & FVF_POSITION_MASK) == FVF_XYZRHW) return 0;
    stride += 12;
  }
  if (fvf & FVF_DIFFUSE) stride += 4;
  if (fvf & FVF_SPECULAR) stride += 4;
  const uint32_t tex = (fvf & FVF_TEXCOUNT_MASK) >> FVF_TEXCOUNT_SHIFT;
  // Each texture set is two floats, 8 bytes.
  if (tex > 8) return 0;
  return stride + tex * 8;
}

Result_t ValidateStages(const DrawState_t& state) {
  constexpr uint32_t kCombinerStages = 3;
  // Stages are checked in order up to the first whose colour operation is disabled; later stages
  // are ignored, whatever they hold.
  for (uint32_t i = 0; i < MAX_STAGES; ++i) {
    const auto& st = state.stage[i];
    const uint32_t colorOp = st[TSS_COLOROP];
    if (colorOp == TOP_DISABLE) break;
    // Reached only when a fourth stage is enabled, since index 3 is the first stage past the
    // combiner.
    if (i >= kCombinerStages) return D3DERR_TOOMANYOPERATIONS;
    // Values below TOP_DISABLE are refused too.
    if (colorOp < TOP_DISABLE || colorOp > TOP_BLENDFACTORALPHA) return D3DERR_UNSUPPORTEDCOLOROPERATION;
    const uint32_t alphaOp = st[TSS_ALPHAOP];
    if (alphaOp < TOP_DISABLE || alphaOp > TOP_BLENDFACTORALPHA) return D3DERR_UNSUPPORTEDALPHAOPERATION;
    auto argOk = [](uint32_t arg) {
      // An argument is a selector no larger than TA_TFACTOR, plus only the complement and
      // alpha-replicate modifier bits.
      return (arg & ~(TA_SELECTMASK | TA_COMPLEMENT | TA_ALPHAREPLICATE)) == 0 && (arg & TA_SELECTMASK) <= TA_TFACTOR;
    };
    if (!argOk(st[TSS_COLORARG1]) || !argOk(st[TSS_COLORARG2])) return D3DERR_UNSUPPORTEDCOLORARG;
    // Alpha arguments are checked only when the alpha operation is enabled.
    if (alphaOp != TOP_DISABLE && (!argOk(st[TSS_ALPHAARG1]) || !argOk(st[TSS_ALPHAARG2])))
      return D3DERR_UNSUPPORTEDALPHAARG;
    // A surface bound to an enabled stage must be a texture of a known format that is not a depth
    // format.
    if (const Surface_t* t = state.texture[i]) {
      const Format_e f = t->Format();
      if (!(t->Caps() & CAPS_TEXTURE) || f == Format_e::Unknown || IsDepthFormat(f))
        return D3DERR_WRONGTEXTUREFORMAT;
    }
  }
  return S_OK;
}

Result_t Device_t::CheckRenderTarget(Surface_t* surface) {
  if (!surface) return E_INVALIDARG;
  // Refuses surfaces without the 3DDEVICE cap or without CPU pixels.
  if (!(surface->Caps() & CAPS_3DDEVICE) || !surface->Pixels()) return DDERR_INVALIDCAPS;
  if (surface->Format() != Format_e::X8R8G8B8 && surface->Format() != Format_e::R5G6B5)
    return DDERR_INVALIDPIXELFORMAT;
  return S_OK;
}

Device_t::Device_t(std::shared_ptr<System_t> system, const DeviceDriverInfo_t& info,
                   std::unique_ptr<IDeviceDriver> driver, Surface_t* renderTarget)
    : m_system(std::move(system)), m_info(info), m_driver(std::move(driver)) {
  ++m_system->Live().devices;
  // renderTarget is dereferenced without a check. The default states depend on whether it has a Z
  // surface, and the viewport then covers the whole target.
  SetDefaultStates(m_state, renderTarget->ZBuffer() != nullptr);
  BindTarget(renderTarget);
  m_state.viewport = Viewport_t{0, 0, renderTarget->Width(), renderTarget->Height(), 0.0f, 1.0f};
}

Device_t::~Device_t() {
  // Syncs and detaches the surfaces while the driver still exists, since m_driver is destroyed
  // only after this body.
  ReleaseTarget();
  --m_system->Live().devices;
}

// A driver that renders elsewhere hands the pixels back before it lets go of the surfaces.
void Device_t::ReleaseTarget() {
  if (m_target) m_target->SyncToCpu();
  if (m_z) m_z->SyncToCpu();
  if (m_target) m_target->SetRenderer(nullptr);
  if (m_z) m_z->SetRenderer(nullptr);
}

void Device_t::BindTarget(Surface_t* target) {
  // Detaches the previous pair first. The raw pointers in m_state then mirror the new target and Z
  // surface for the driver.
  ReleaseTarget();
  m_target = target;
  m_z = target->ZBuffer();
  m_target->SetRenderer(m_driver.get());
  if (m_z) m_z->SetRenderer(m_driver.get());
  m_state.renderTarget = m_target.Get();
  m_state.zBuffer = m_z.Get();
}

Result_t Device_t::GetCaps(DeviceDesc_t* out) const {
  if (!out) return E_INVALIDARG;
  *out = m_info.desc;
  return S_OK;
}

Result_t Device_t::EnumTextureFormats(const PixelFormatCallback_t& callback) const {
  if (!callback) return E_INVALIDARG;
  for (const PixelFormat_t& f : m_info.textureFormats)
    if (callback(f) == ENUM_CANCEL) break;
  return S_OK;
}

Result_t Device_t::SetRenderTarget(Surface_t* surface, uint32_t /*flags*/) {
  // The surface is checked before the injected fault, so an invalid surface reports its own error.
  if (Result_t r = CheckRenderTarget(surface); Failed(r)) return r;
  if (Result_t r = m_system->Fault(Op_e::SetRenderTarget); Failed(r)) return r;
  BindTarget(surface);
  return S_OK;
}

Result_t Device_t::GetRenderTarget(Surface_t** out) const {
  if (!out) return E_INVALIDARG;
  *out = m_target.Get();
  (*out)->AddRef();
  return S_OK;
}

Result_t Device_t::SetTransform(TransformState_e which, const Matrix_t& m) {
  if (which < TRANSFORM_WORLD || which > TRANSFORM_PROJECTION) return E_INVALIDARG;
  // While recording, the value and its set bit go into the block only, and m_state is untouched
  // until the block is applied.
  if (m_recording) {
    m_recording->transformSet.set(which);
    m_recording->transform[which] = m;
    return S_OK;
  }
  (which == TRANSFORM_WORLD ? m_state.world : which == TRANSFORM_VIEW ? m_state.view : m_state.projection) = m;
  return S_OK;
}

Result_t Device_t::GetTransform(TransformState_e which, Matrix_t* out) const {
  if (!out || which < TRANSFORM_WORLD || which > TRANSFORM_PROJECTION) return E_INVALIDARG;
  *out = which == TRANSFORM_WORLD ? m_state.world : which == TRANSFORM_VIEW ? m_state.view : m_state.projection;
  return S_OK;
}

Result_t Device_t::SetViewport(const Viewport_t& vp) {
  // Unlike the other Set calls, this one asks for the fault before validating, and also while
  // recording.
  if (Result_t r = m_system->Fault(Op_e::SetViewport); Failed(r)) return r;
  // The sums are widened to 64 bits so x + width cannot wrap. The negated comparisons also refuse
  // NaN depths, because every comparison with NaN is false.
  if (vp.width == 0 || vp.height == 0 || uint64_t{vp.x} + vp.width > m_target->Width() ||
      uint64_t{vp.y} + vp.height > m_target->Height() || !(vp.minZ >= 0.0f) || !(vp.maxZ <= 1.0f) ||
      !(vp.minZ <= vp.maxZ))
    return E_INVALIDARG;
  if (m_recording) {
    m_recording->viewportSet = true;
    m_recording->viewport = vp;
    return S_OK;
  }
  m_state.viewport = vp;
  return S_OK;
}

Result_t Device_t::GetViewport(Viewport_t* out) const {
  if (!out) return E_INVALIDARG;
  *out = m_state.viewport;
  return S_OK;
}

Result_t Device_t::SetMaterial(const Material_t& m) {
  if (m_recording) {
    m_recording->materialSet = true;
    m_recording->material = m;
    return S_OK;
  }
  m_state.material = m;
  return S_OK;
}

Result_t Device_t::GetMaterial(Material_t* out) const {
  if (!out) return E_INVALIDARG;
  *out = m_state.material;
  return S_OK;
}

Result_t Device_t::SetRenderState(RenderState_e state, uint32_t value) {
  // Index 0 is not a state; the arrays are indexed directly by the enum.
  if (state == 0 || state >= RENDERSTATE_COUNT) return E_INVALIDARG;
  if (m_recording) {
    m_recording->renderSet.set(state);
    m_recording->render[state] = value;
    return S_OK;
  }
  m_state.render[state] = value;
  return S_OK;
}

Result_t Device_t::GetRenderState(RenderState_e state, uint32_t* out) const {
  if (!out || state == 0 || state >= RENDERSTATE_COUNT) return E_INVALIDARG;
  *out = m_state.render[state];
  return S_OK;
}

Result_t Device_t::SetTextureStageState(uint32_t stage, StageState_e state, uint32_t value) {
  if (stage >= MAX_STAGES || state == 0 || state >= STAGESTATE_COUNT) return E_INVALIDARG;
  auto set = [&](StageState_e s) {
    if (m_recording) {
      m_recording->stageSet[stage].set(s);
      m_recording->stage[stage][s] = value;
    } else {
      m_state.stage[stage][s] = value;
    }
  };
  set(state);
  // TSS_ADDRESS is stored as well, then copied into both per-axis states, into the block while
  // recording.
  if (state == TSS_ADDRESS) {
    set(TSS_ADDRESSU);
    set(TSS_ADDRESSV);
  }
  return S_OK;
}

Result_t Device_t::GetTextureStageState(uint32_t stage, StageState_e state, uint32_t* out) const {
  if (!out || stage >= MAX_STAGES || state == 0 || state >= STAGESTATE_COUNT) return E_INVALIDARG;
  *out = m_state.stage[stage][state];
  return S_OK;
}

Result_t Device_t::SetTexture(uint32_t stage, Surface_t* texture) {
  if (stage >= MAX_STAGES) return E_INVALIDARG;
  // A null texture unbinds the stage.
  if (texture && !(texture->Caps() & CAPS_TEXTURE)) return DDERR_INVALIDPARAMS;
  if (m_recording) {
    m_recording->textureSet.set(stage);
    m_recording->texture[stage] = texture;
    return S_OK;
  }
  // m_textures keeps the reference, and m_state.texture is the raw copy the driver reads.
  m_textures[stage] = texture;
  m_state.texture[stage] = texture;
  return S_OK;
}

Result_t Device_t::GetTexture(uint32_t stage, Surface_t** out) const {
  if (!out || stage >= MAX_STAGES) return E_INVALIDARG;
  *out = m_textures[stage].Get();
  if (*out) (*out)->AddRef();
  return S_OK;
}

Result_t Device_t::BeginStateBlock() {
  // Recordings do not nest.
  if (m_recording) return D3DERR_INBEGINSTATEBLOCK;
  m_recording = std::make_unique<StateBlock_t>();
  return S_OK;
}

Result_t Device_t::EndStateBlock(uint32_t* handle) {
  if (!handle) return E_INVALIDARG;
  if (!m_recording) return D3DERR_NOTINBEGINSTATEBLOCK;
  *handle = m_nextHandle++;
  // Moving the recording into the map also ends recording.
  m_blocks[*handle] = std::move(m_recording);
  return S_OK;
}

StateBlock_t* Device_t::Find(uint32_t handle) {
  auto it = m_blocks.find(handle);
  return it == m_blocks.end() ? nullptr : it->second.get();
}

// Copies the states a block holds between the block and the device, in either direction.
void Device_t::Transfer(StateBlock_t& b, bool toDevice) {
  // One helper serves both directions, so apply and capture touch exactly the same states: those
  // marked in the block.
  auto move = [toDevice](auto& inBlock, auto& onDevice) {
    if (toDevice)
      onDevice = inBlock;
    else
      inBlock = onDevice;
  };
  for (uint32_t s = 0; s < RENDERSTATE_COUNT; ++s)
    if (b.renderSet.test(s)) move(b.render[s], m_state.render[s]);
  for (uint32_t i = 0; i < MAX_STAGES; ++i) {
    for (uint32_t s = 0; s < STAGESTATE_COUNT; ++s)
      if (b.stageSet[i].test(s)) move(b.stage[i][s], m_state.stage[i][s]);
    if (b.textureSet.test(i)) {
      move(b.texture[i], m_textures[i]);
      // Keeps the driver's raw pointer in step with the reference, whichever direction the copy
      // went.
      m_state.texture[i] = m_textures[i].Get();
    }
  }
  if (b.transformSet.test(TRANSFORM_WORLD)) move(b.transform[TRANSFORM_WORLD], m_state.world);
  if (b.transformSet.test(TRANSFORM_VIEW)) move(b.transform[TRANSFORM_VIEW], m_state.view);
  if (b.transformSet.test(TRANSFORM_PROJECTION)) move(b.transform[TRANSFORM_PROJECTION], m_state.projection);
  if (b.viewportSet) move(b.viewport, m_state.viewport);
  if (b.materialSet) move(b.material, m_state.material);
}

Result_t Device_t::ApplyStateBlock(uint32_t handle) {
  if (m_recording) return D3DERR_INBEGINSTATEBLOCK;
  StateBlock_t* b = Find(handle);
  if (!b) return D3DERR_INVALIDSTATEBLOCK;
  Transfer(*b, true);
  return S_OK;
}

Result_t Device_t::CaptureStateBlock(uint32_t handle) {
  if (m_recording) return D3DERR_INBEGINSTATEBLOCK;
  StateBlock_t* b = Find(handle);
  if (!b) return D3DERR_INVALIDSTATEBLOCK;
  Transfer(*b, false);
  return S_OK;
}

Result_t Device_t::DeleteStateBlock(uint32_t handle) {
  if (m_recording) return D3DERR_INBEGINSTATEBLOCK;
  // erase returns the number of entries removed, which is 0 for an unknown handle.
  return m_blocks.erase(handle) ? S_OK : D3DERR_INVALIDSTATEBLOCK;
}

Result_t Device_t::BeginScene() {
  if (m_inScene) return D3DERR_SCENE_IN_SCENE;
  if (Result_t r = m_system->Fault(Op_e::BeginScene); Failed(r)) return r;
  // m_inScene is set only after the driver accepts, so a failed begin leaves the device outside a
  // scene.
  if (Result_t r = m_driver->BeginScene(); Failed(r)) return r;
  m_inScene = true;
  return S_OK;
}

Result_t Device_t::EndScene() {
  if (!m_inScene) return D3DERR_SCENE_NOT_IN_SCENE;
  if (Result_t r = m_system->Fault(Op_e::EndScene); Failed(r)) return r;
  // The device leaves the scene even when the driver's EndScene fails.
  m_inScene = false;
  return m_driver->EndScene();
}

Result_t Device_t::Clear(uint32_t count, const Rect_t* rects, uint32_t flags, Color_t color, float z,
                         uint32_t /*stencil*/) {
  if (count && !rects) return E_INVALIDARG;
  if ((flags & CLEAR_ZBUFFER) && !m_z) return E_INVALIDARG;
  // With neither target nor Z requested there is nothing to do, and no fault is asked for.
  if (!(flags & (CLEAR_TARGET | CLEAR_ZBUFFER))) return S_OK;
  if (Result_t r = m_system->Fault(Op_e::Clear); Failed(r)) return r;
  const Viewport_t& vp = m_state.viewport;
  const Rect_t vpRect{static_cast<int32_t>(vp.x), static_cast<int32_t>(vp.y), static_cast<int32_t>(vp.x + vp.width),
                      static_cast<int32_t>(vp.y + vp.height)};
  std::vector<Rect_t> clipped;
  if (count == 0) {
    clipped.push_back(vpRect);
  } else {
    for (uint32_t i = 0; i < count; ++i) {
      // Example: a viewport of 0,0,640,480 clips a rect of -10,-10,100,100 to 0,0,100,100; a rect
      // wholly outside becomes empty and is dropped.
      Rect_t r{std::max(rects[i].left, vpRect.left), std::max(rects[i].top, vpRect.top),
               std::min(rects[i].right, vpRect.right), std::min(rects[i].bottom, vpRect.bottom)};
      if (!r.IsEmpty()) clipped.push_back(r);
    }
  }
  // When every rect is clipped away, the call succeeds without reaching the driver.
  if (clipped.empty()) return S_OK;
  // A depth outside 0..1 is clamped, not refused.
  const float zc = std::clamp(z, 0.0f, 1.0f);
  return m_driver->Clear(m_state, clipped.data(), static_cast<uint32_t>(clipped.size()), flags, color, zc);
}

Result_t Device_t::DrawPrimitive(PrimitiveType_e type, uint32_t fvf, const void* vertices, uint32_t count,
                                 uint32_t /*flags*/) {
  if (!m_inScene) return D3DERR_SCENE_NOT_IN_SCENE;
  if (type != PT_TRIANGLELIST && type != PT_TRIANGLESTRIP && type != PT_TRIANGLEFAN)
    return D3DERR_INVALIDPRIMITIVETYPE;
  if (VertexStride(fvf) == 0) return D3DERR_INVALIDVERTEXFORMAT;
  if (count && !vertices) return E_INVALIDARG;
  if (Result_t r = m_system->Fault(Op_e::DrawPrimitive); Failed(r)) return r;
  // Fewer than three vertices make no triangle, so the draw succeeds with nothing sent to the
  // driver.
  if (count < 3) return S_OK;
  return m_driver->Draw(m_state, type, fvf, vertices, count);
}

Result_t Device_t::ValidateDevice(uint32_t* passes) const {
  uint32_t n = 0;
  const Result_t r = m_driver->Validate(m_state, &n);
  // passes receives 0 when validation fails.
  if (passes) *passes = Succeeded(r) ? n : 0;
  return r;
}

}  // namespace gfx
