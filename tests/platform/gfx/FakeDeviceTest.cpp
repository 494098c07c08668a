// The 3D device front-end against the fake driver: injected failures, format lists, caps, states
// and state blocks, scene rules, validation codes and live objects.
#include <gtest/gtest.h>

#include "GfxTestSupport.h"
#include "platform/gfx/FakeDriver.h"

using namespace gfx;
using gfxtest::Rig;
using gfxtest::TestWindow;

namespace {

struct FakeRig {
  std::shared_ptr<System_t> system = System_t::Create();
  std::shared_ptr<FakeDriverFactory_t> fake = InstallFakeDevice(*system);
  TestWindow window;
  Rig rig;
};

struct ScreenVertex {
  float x, y, z, rhw;
  uint32_t color;
  float u, v;
};

}  // namespace

// Runs each listed step once in each mode, failing it on its first call. The test expects Create
// to return that code, the step to be called exactly once, and nothing to remain alive after
// Destroy, not even a fake driver.
TEST(GfxFakeDevice, EveryInjectedFailureIsReturnedAndLeavesNothingAlive) {
  const Op_e ops[] = {Op_e::CreateDisplay, Op_e::SetCooperativeLevel, Op_e::CreatePrimarySurface, Op_e::CreateClipper,
                      Op_e::CreateSurface, Op_e::QueryEngine3D, Op_e::CreateZBuffer, Op_e::AddAttachedSurface,
                      Op_e::CreateDevice, Op_e::SetViewport};
  for (bool fullscreen : {false, true}) {
    for (Op_e op : ops) {
      // The full-screen path in Rig::Create makes no clipper and gets its back buffer as an
      // attachment of the primary, so these two faults could never fire there.
      if (fullscreen && (op == Op_e::CreateClipper || op == Op_e::CreateSurface)) continue;
      FakeRig f;
      FaultPlan_t plan;
      plan.Fail(op, DDERR_OUTOFVIDEOMEMORY);
      f.system->SetFaultHook(plan.Hook());
      EXPECT_EQ(f.rig.Create(*f.system, f.window, GUID_FakeDevice, fullscreen), DDERR_OUTOFVIDEOMEMORY)
          << static_cast<int>(op) << (fullscreen ? " full screen" : " windowed");
      // One call shows that Create stopped at the failed step and did not retry it.
      EXPECT_EQ(plan.Calls(op), 1);
      // Destroy checks each member, so it also tears down a rig that stopped part way through.
      f.rig.Destroy();
      EXPECT_EQ(f.system->Live().Total(), 0);
      EXPECT_EQ(f.fake->liveDrivers, 0);
    }
  }
  // A failure after some successes: the second surface creation (the windowed back buffer is the first).
  FakeRig f;
  FaultPlan_t plan;
  // The third argument picks which call fails, counting from zero, so Create's own windowed back
  // buffer (call 0) still succeeds.
  plan.Fail(Op_e::CreateSurface, E_OUTOFMEMORY, 1);
  f.system->SetFaultHook(plan.Hook());
  ASSERT_EQ(f.rig.Create(*f.system, f.window, GUID_FakeDevice), S_OK);
  SurfaceDesc_t d;
  d.flags = SD_CAPS | SD_WIDTH | SD_HEIGHT;
  d.width = d.height = 4;
  d.caps.caps = CAPS_TEXTURE;
  Surface_t* s = nullptr;
  EXPECT_EQ(f.rig.display->CreateSurface(d, &s), E_OUTOFMEMORY);
  // A failed creation leaves the out pointer null, and the next call succeeds, so the fault fires
  // only once.
  EXPECT_EQ(s, nullptr);
  EXPECT_EQ(f.rig.display->CreateSurface(d, &s), S_OK);
  s->Release();
  // Destroy returns the reference counts left on the device and the display; zero for both means
  // the rig held the last references.
  EXPECT_EQ(f.rig.Destroy(), std::make_pair(0u, 0u));
  EXPECT_EQ(f.system->Live().Total(), 0);
}

// Results set on the fake driver come back unchanged through the front end: device creation,
// BeginScene and drawing.
TEST(GfxFakeDevice, DriverFailuresAndCreationFailureComeThrough) {
  FakeRig f;
  f.fake->createResult = E_OUTOFMEMORY;
  EXPECT_EQ(f.rig.Create(*f.system, f.window, GUID_FakeDevice), E_OUTOFMEMORY);
  f.rig.Destroy();
  f.fake->createResult = S_OK;
  ASSERT_EQ(f.rig.Create(*f.system, f.window, GUID_FakeDevice), S_OK);
  EXPECT_EQ(f.fake->liveDrivers, 1);
  f.fake->beginSceneResult = E_FAIL;
  EXPECT_EQ(f.rig.device->BeginScene(), E_FAIL);
  // A failed BeginScene must not leave the device marked in a scene, or the retry below would be
  // refused as already in one.
  EXPECT_FALSE(f.rig.device->InScene());
  f.fake->beginSceneResult = S_OK;
  ASSERT_EQ(f.rig.device->BeginScene(), S_OK);
  f.fake->drawResult = DDERR_SURFACELOST;
  ScreenVertex v[3] = {{0, 0, 0, 1, 0, 0, 0}, {8, 0, 0, 1, 0, 0, 0}, {0, 8, 0, 1, 0, 0, 0}};
  EXPECT_EQ(f.rig.device->DrawPrimitive(PT_TRIANGLELIST, FVF_SCREEN, v, 3, 0), DDERR_SURFACELOST);
  // A draw the driver rejects does not end the scene, so EndScene still succeeds.
  EXPECT_EQ(f.rig.device->EndScene(), S_OK);
  EXPECT_EQ(f.rig.Destroy(), std::make_pair(0u, 0u));
  EXPECT_EQ(f.fake->liveDrivers, 0);
}

TEST(GfxFakeDevice, FormatListsAndCapsAreTheConfiguredOnes) {
  FakeRig f;
  // Default: the software device's lists.
  ASSERT_EQ(f.rig.Create(*f.system, f.window, GUID_FakeDevice), S_OK);
  std::vector<Format_e> formats;
  f.rig.device->EnumTextureFormats([&](const PixelFormat_t& pf) {
    formats.push_back(FormatOf(pf));
    return ENUM_CONTINUE;
  });
  // The default list and its order: 8-8-8-8 with and without alpha, then the 16-bit formats.
  EXPECT_EQ(formats, (std::vector<Format_e>{Format_e::A8R8G8B8, Format_e::X8R8G8B8, Format_e::R5G6B5,
                                            Format_e::A1R5G5B5, Format_e::A4R4G4B4}));
  formats.clear();
  f.rig.device->EnumTextureFormats([&](const PixelFormat_t& pf) {
    formats.push_back(FormatOf(pf));
    return ENUM_CANCEL;
  });
  // ENUM_CANCEL from the callback stops the enumeration after the first format.
  EXPECT_EQ(formats.size(), 1u);
  f.rig.Destroy();

  // Configured: a device with only 4-4-4-4 and 8-8-8-8, no 32-bit Z, power-of-two textures, one stage.
  f.fake->info.textureFormats = {MakeFormat(Format_e::A4R4G4B4), MakeFormat(Format_e::A8R8G8B8)};
  f.fake->info.zBufferFormats = {MakeFormat(Format_e::Z16)};
  f.fake->info.desc.triCaps.textureCaps |= TEXTURECAPS_POW2 | TEXTURECAPS_SQUAREONLY;
  f.fake->info.desc.maxTextureBlendStages = 1;
  f.fake->info.desc.maxTextureWidth = 256;
  f.fake->info.desc.devCaps |= DEVCAPS_HWRASTERIZATION;
  // A 16-bit full-screen mode gives a 16-bit back buffer, which the single Z16 format matches, so
  // Rig::Create can find a depth buffer.
  ASSERT_EQ(f.rig.Create(*f.system, f.window, GUID_FakeDevice, true, 640, 480, 16), S_OK);
  DeviceDesc_t caps;
  ASSERT_EQ(f.rig.device->GetCaps(&caps), S_OK);
  EXPECT_EQ(caps.maxTextureBlendStages, 1);
  EXPECT_EQ(caps.maxTextureWidth, 256u);
  EXPECT_TRUE(caps.triCaps.textureCaps & TEXTURECAPS_POW2);
  EXPECT_EQ(caps.deviceGuid, GUID_FakeDevice);
  formats.clear();
  f.rig.device->EnumTextureFormats([&](const PixelFormat_t& pf) {
    formats.push_back(FormatOf(pf));
    return ENUM_CONTINUE;
  });
  EXPECT_EQ(formats, (std::vector<Format_e>{Format_e::A4R4G4B4, Format_e::A8R8G8B8}));
  int devices = 0;
  f.rig.engine->EnumDevices([&](const std::string& description, const std::string&, const DeviceDesc_t& d) {
    ++devices;
    if (d.deviceGuid == GUID_FakeDevice) {
      EXPECT_EQ(description, "Fake device");
      EXPECT_TRUE(d.devCaps & DEVCAPS_HWRASTERIZATION);
    }
    return ENUM_CONTINUE;
  });
  EXPECT_EQ(devices, 2);  // the software device, then the fake one
  f.rig.Destroy();
  // A 32-bit back buffer on a device without a 32-bit Z format finds none.
  EXPECT_EQ(f.rig.Create(*f.system, f.window, GUID_FakeDevice), E_FAIL);
  f.rig.Destroy();
  EXPECT_EQ(f.system->Live().Total(), 0);
}

// Checks the device's starting render and stage states, its viewport and its argument checks.
TEST(GfxFakeDevice, DefaultsAreTheOnesTheRenderingCodeReliesOn) {
  FakeRig f;
  ASSERT_EQ(f.rig.Create(*f.system, f.window, GUID_FakeDevice), S_OK);
  const DrawState_t& s = f.rig.device->State();
  EXPECT_EQ(s.render[RS_ZENABLE], ZB_TRUE);
  EXPECT_EQ(s.render[RS_ZFUNC], CMP_LESSEQUAL);
  EXPECT_EQ(s.render[RS_ZWRITEENABLE], 1u);
  EXPECT_EQ(s.render[RS_SHADEMODE], SHADE_GOURAUD);
  EXPECT_EQ(s.render[RS_ALPHATESTENABLE], 0u);
  EXPECT_EQ(s.render[RS_ALPHABLENDENABLE], 0u);
  EXPECT_EQ(s.render[RS_CULLMODE], CULL_CCW);
  EXPECT_EQ(s.render[RS_TEXTUREPERSPECTIVE], 1u);
  EXPECT_EQ(s.stage[0][TSS_ADDRESSU], TADDRESS_WRAP);
  EXPECT_EQ(s.stage[0][TSS_ADDRESSV], TADDRESS_WRAP);
  EXPECT_EQ(s.stage[0][TSS_COLOROP], TOP_MODULATE);
  EXPECT_EQ(s.stage[1][TSS_COLOROP], TOP_DISABLE);
  // Each stage reads its own coordinate set by default; stage 2 uses index 2.
  EXPECT_EQ(s.stage[2][TSS_TEXCOORDINDEX], 2u);
  Viewport_t vp;
  f.rig.device->GetViewport(&vp);
  // Rig::Create sets the viewport to the back buffer, and the windowed back buffer takes the
  // window's size, so these are the test window's 64 by 48.
  EXPECT_EQ(vp.width, 64u);
  EXPECT_EQ(vp.height, 48u);
  // Out-of-range arguments.
  EXPECT_EQ(f.rig.device->SetViewport(Viewport_t{0, 0, 65, 48, 0, 1}), E_INVALIDARG);
  // A minimum Z above the maximum Z is rejected.
  EXPECT_EQ(f.rig.device->SetViewport(Viewport_t{0, 0, 64, 48, 0.5f, 0.25f}), E_INVALIDARG);
  EXPECT_EQ(f.rig.device->SetRenderState(static_cast<RenderState_e>(300), 1), E_INVALIDARG);
  EXPECT_EQ(f.rig.device->SetTextureStageState(8, TSS_COLOROP, TOP_ADD), E_INVALIDARG);
  EXPECT_EQ(f.rig.device->SetTexture(0, f.rig.back), DDERR_INVALIDPARAMS);  // not a texture
  // TSS_ADDRESS sets U and V together. s refers to the live state, so the reads below see the
  // change.
  f.rig.device->SetTextureStageState(1, TSS_ADDRESS, TADDRESS_CLAMP);
  EXPECT_EQ(s.stage[1][TSS_ADDRESSU], TADDRESS_CLAMP);
  EXPECT_EQ(s.stage[1][TSS_ADDRESSV], TADDRESS_CLAMP);
  // A device made on a target without Z starts with the Z test off.
  Rig noZ;
  TestWindow w2;
  // The last argument turns off Rig::Create's depth buffer.
  ASSERT_EQ(noZ.Create(*f.system, w2, GUID_FakeDevice, false, 0, 0, 0, false), S_OK);
  EXPECT_EQ(noZ.device->State().render[RS_ZENABLE], ZB_FALSE);
  // Clearing Z with no depth buffer attached is an argument error.
  EXPECT_EQ(noZ.device->Clear(0, nullptr, CLEAR_ZBUFFER, 0, 1.0f, 0), E_INVALIDARG);
  noZ.Destroy();
  f.rig.Destroy();
}

TEST(GfxFakeDevice, StateBlocksRecordWithoutApplyingThenCaptureAndApply) {
  FakeRig f;
  ASSERT_EQ(f.rig.Create(*f.system, f.window, GUID_FakeDevice), S_OK);
  Device_t& d = *f.rig.device;
  Ref<Surface_t> atlas = Ref<Surface_t>::Adopt(gfxtest::MakeTexture(*f.rig.display, 2, 2, {0, 0, 0, 0}));

  // Two blocks with the same content, as the font records them.
  uint32_t saved = 0, draw = 0;
  // Both blocks record the same states, yet each EndStateBlock hands out its own nonzero handle.
  for (uint32_t* handle : {&saved, &draw}) {
    ASSERT_EQ(d.BeginStateBlock(), S_OK);
    // Recording cannot be nested.
    EXPECT_EQ(d.BeginStateBlock(), D3DERR_INBEGINSTATEBLOCK);
    d.SetTexture(0, atlas.Get());
    d.SetRenderState(RS_ZENABLE, 0);
    d.SetRenderState(RS_ALPHABLENDENABLE, 1);
    d.SetRenderState(RS_ALPHAREF, 8);
    d.SetTextureStageState(0, TSS_COLOROP, TOP_MODULATE);
    d.SetTextureStageState(0, TSS_MAGFILTER, TFILTER_POINT);
    // A block cannot be applied while another is being recorded.
    EXPECT_EQ(d.ApplyStateBlock(1), D3DERR_INBEGINSTATEBLOCK);
    ASSERT_EQ(d.EndStateBlock(handle), S_OK);
    EXPECT_NE(*handle, 0u);
  }
  EXPECT_NE(saved, draw);
  // Recording changed nothing.
  EXPECT_EQ(d.State().render[RS_ZENABLE], ZB_TRUE);
  EXPECT_EQ(d.State().render[RS_ALPHABLENDENABLE], 0u);
  EXPECT_EQ(d.State().texture[0], nullptr);

  // The caller's states before drawing text.
  d.SetRenderState(RS_ALPHAREF, 0x40);
  d.SetTextureStageState(0, TSS_MAGFILTER, TFILTER_LINEAR);
  d.SetRenderState(RS_FOGENABLE, 1);  // not in the block
  // Capture stores the device's current values, but only for the states the block recorded; fog
  // stays out of it.
  ASSERT_EQ(d.CaptureStateBlock(saved), S_OK);
  ASSERT_EQ(d.ApplyStateBlock(draw), S_OK);
  EXPECT_EQ(d.State().render[RS_ZENABLE], 0u);
  EXPECT_EQ(d.State().render[RS_ALPHAREF], 8u);
  EXPECT_EQ(d.State().stage[0][TSS_MAGFILTER], TFILTER_POINT);
  EXPECT_EQ(d.State().texture[0], atlas.Get());
  ASSERT_EQ(d.BeginScene(), S_OK);
  ScreenVertex v[3] = {{0, 0, 0, 1, 0, 0, 0}, {8, 0, 0, 1, 0, 0, 0}, {0, 8, 0, 1, 0, 0, 0}};
  ASSERT_EQ(d.DrawPrimitive(PT_TRIANGLELIST, FVF_SCREEN, v, 3, 0), S_OK);
  ASSERT_EQ(d.EndScene(), S_OK);
  // The fake logs every driver call. The draw comes just before EndScene and carries a copy of the
  // state in force when it was drawn.
  const FakeCall_t& call = f.fake->calls.back();
  ASSERT_EQ(call.kind, FakeCall_t::EndScene);
  const FakeCall_t& drawCall = f.fake->calls[f.fake->calls.size() - 2];
  ASSERT_EQ(drawCall.kind, FakeCall_t::Draw);
  EXPECT_EQ(drawCall.state.render[RS_ALPHABLENDENABLE], 1u);
  EXPECT_EQ(drawCall.state.texture[0], atlas.Get());
  EXPECT_EQ(drawCall.count, 3u);
  // Each vertex is four floats, a 32-bit colour and two floats: 28 bytes.
  EXPECT_EQ(drawCall.vertices.size(), 3u * 28u);

  // Applying the saved block puts back exactly what it captured.
  ASSERT_EQ(d.ApplyStateBlock(saved), S_OK);
  EXPECT_EQ(d.State().render[RS_ZENABLE], ZB_TRUE);
  EXPECT_EQ(d.State().render[RS_ALPHABLENDENABLE], 0u);
  EXPECT_EQ(d.State().render[RS_ALPHAREF], 0x40u);
  // Fog was never recorded, so neither Apply changed it.
  EXPECT_EQ(d.State().render[RS_FOGENABLE], 1u);
  EXPECT_EQ(d.State().stage[0][TSS_MAGFILTER], TFILTER_LINEAR);
  EXPECT_EQ(d.State().texture[0], nullptr);

  // The blocks hold their texture: it lives on after the caller lets go, until the block is deleted.
  Surface_t* raw = atlas.Get();
  atlas.Reset();
  // The saved block captured a null texture and holds nothing, so the count is the draw block's
  // reference plus the one just taken.
  EXPECT_EQ(raw->AddRef(), 2u);  // the draw block's reference and this one
  raw->Release();
  EXPECT_EQ(d.DeleteStateBlock(saved), S_OK);
  EXPECT_EQ(d.DeleteStateBlock(saved), D3DERR_INVALIDSTATEBLOCK);
  EXPECT_EQ(d.ApplyStateBlock(12345), D3DERR_INVALIDSTATEBLOCK);
  EXPECT_EQ(d.CaptureStateBlock(12345), D3DERR_INVALIDSTATEBLOCK);
  uint32_t h = 0;
  EXPECT_EQ(d.EndStateBlock(&h), D3DERR_NOTINBEGINSTATEBLOCK);
  const int surfacesBefore = f.system->Live().surfaces;
  EXPECT_EQ(d.DeleteStateBlock(draw), S_OK);
  // Deleting the draw block drops the atlas's last reference, so one surface fewer is alive.
  EXPECT_EQ(f.system->Live().surfaces, surfacesBefore - 1);
  f.rig.Destroy();
  EXPECT_EQ(f.system->Live().Total(), 0);
}

// Scene rules for drawing, the argument checks on DrawPrimitive, and how Clear trims its
// rectangles.
TEST(GfxFakeDevice, SceneBracketAndClearRectangles) {
  FakeRig f;
  ASSERT_EQ(f.rig.Create(*f.system, f.window, GUID_FakeDevice), S_OK);
  Device_t& d = *f.rig.device;
  ScreenVertex v[3] = {};
  EXPECT_EQ(d.DrawPrimitive(PT_TRIANGLELIST, FVF_SCREEN, v, 3, 0), D3DERR_SCENE_NOT_IN_SCENE);
  EXPECT_EQ(d.EndScene(), D3DERR_SCENE_NOT_IN_SCENE);
  ASSERT_EQ(d.BeginScene(), S_OK);
  EXPECT_EQ(d.BeginScene(), D3DERR_SCENE_IN_SCENE);
  // The primitive type is checked before the vertex format and the pointer.
  EXPECT_EQ(d.DrawPrimitive(PT_LINELIST, FVF_SCREEN, v, 3, 0), D3DERR_INVALIDPRIMITIVETYPE);
  EXPECT_EQ(d.DrawPrimitive(PT_TRIANGLELIST, 0x1234, v, 3, 0), D3DERR_INVALIDVERTEXFORMAT);
  EXPECT_EQ(d.DrawPrimitive(PT_TRIANGLELIST, FVF_SCREEN, nullptr, 3, 0), E_INVALIDARG);
  // Two vertices make no whole triangle, so the call succeeds without reaching the driver.
  EXPECT_EQ(d.DrawPrimitive(PT_TRIANGLELIST, FVF_SCREEN, v, 2, 0), S_OK);  // nothing to draw
  EXPECT_EQ(f.fake->Count(FakeCall_t::Draw), 0);
  ASSERT_EQ(d.EndScene(), S_OK);

  // Clear outside a scene is allowed; rectangles are clipped to the viewport, empty ones dropped.
  ASSERT_EQ(d.SetViewport(Viewport_t{8, 8, 32, 16, 0, 1}), S_OK);
  // Clipped to that viewport: {0,0,16,16} becomes {8,8,16,16}; {60,0,64,4} lies wholly right of x
  // 40 and is dropped; {30,20,50,40} becomes {30,20,40,24}.
  Rect_t rects[3] = {{0, 0, 16, 16}, {60, 0, 64, 4}, {30, 20, 50, 40}};
  ASSERT_EQ(d.Clear(3, rects, CLEAR_TARGET | CLEAR_ZBUFFER, 0xFF102030, 2.0f, 0), S_OK);
  const FakeCall_t& c = f.fake->calls.back();
  ASSERT_EQ(c.kind, FakeCall_t::Clear);
  ASSERT_EQ(c.rects.size(), 2u);
  EXPECT_EQ(c.rects[0], (Rect_t{8, 8, 16, 16}));
  EXPECT_EQ(c.rects[1], (Rect_t{30, 20, 40, 24}));
  // The requested depth of 2.0 reaches the driver clamped to 1.0.
  EXPECT_EQ(c.z, 1.0f);
  EXPECT_EQ(c.color, 0xFF102030u);
  f.rig.Destroy();
}

// Each case starts from one valid stage setup, changes one state and checks the code
// ValidateDevice returns.
TEST(GfxValidation, UnsupportedSetupsGetTheCodesTheFramePrints) {
  FakeRig f;
  ASSERT_EQ(f.rig.Create(*f.system, f.window, GUID_FakeDevice), S_OK);
  Device_t& d = *f.rig.device;
  Ref<Surface_t> tex = Ref<Surface_t>::Adopt(gfxtest::MakeTexture(*f.rig.display, 1, 1, {0xFFFFFFFF}));
  struct Case {
    const char* what;
    uint32_t stage;
    StageState_e state;
    uint32_t value;
    Result_t expected;
  } cases[] = {
      {"the game's own setup", 0, TSS_COLOROP, TOP_MODULATE4X, S_OK},
      {"blend factor alpha", 0, TSS_COLOROP, TOP_BLENDFACTORALPHA, S_OK},
      {"bump mapping", 0, TSS_COLOROP, 22, D3DERR_UNSUPPORTEDCOLOROPERATION},
      {"colour op zero", 0, TSS_COLOROP, 0, D3DERR_UNSUPPORTEDCOLOROPERATION},
      {"alpha op past the list", 0, TSS_ALPHAOP, 15, D3DERR_UNSUPPORTEDALPHAOPERATION},
      {"specular argument", 0, TSS_COLORARG2, 4, D3DERR_UNSUPPORTEDCOLORARG},
      {"temp argument with modifiers", 0, TSS_COLORARG1, 5 | TA_COMPLEMENT, D3DERR_UNSUPPORTEDCOLORARG},
      {"factor with both modifiers", 0, TSS_COLORARG1, TA_TFACTOR | TA_COMPLEMENT | TA_ALPHAREPLICATE, S_OK},
      {"unknown modifier bit", 0, TSS_ALPHAARG1, TA_TEXTURE | 0x40, D3DERR_UNSUPPORTEDALPHAARG},
      {"specular alpha argument", 1, TSS_ALPHAARG2, 4, S_OK},  // stage 1 is disabled: not looked at
  };
  for (const Case& c : cases) {
    d.SetTexture(0, tex.Get());
    // Resets stages 0 to 2 before each case: stage 0 passes the texture through, stages 1 and 2
    // are off, and all arguments are texture and diffuse. Only the state under test then differs.
    for (uint32_t s = 0; s < 3; ++s) {
      d.SetTextureStageState(s, TSS_COLOROP, s == 0 ? TOP_SELECTARG1 : TOP_DISABLE);
      d.SetTextureStageState(s, TSS_ALPHAOP, s == 0 ? TOP_SELECTARG1 : TOP_DISABLE);
      for (StageState_e a : {TSS_COLORARG1, TSS_ALPHAARG1}) d.SetTextureStageState(s, a, TA_TEXTURE);
      for (StageState_e a : {TSS_COLORARG2, TSS_ALPHAARG2}) d.SetTextureStageState(s, a, TA_DIFFUSE);
    }
    d.SetTextureStageState(c.stage, c.state, c.value);
    // Starting at 99 shows that ValidateDevice writes the pass count: 1 on success, 0 on failure.
    uint32_t passes = 99;
    EXPECT_EQ(d.ValidateDevice(&passes), c.expected) << c.what;
    EXPECT_EQ(passes, Succeeded(c.expected) ? 1u : 0u) << c.what;
  }
  // Three enabled stages validate; a fourth is too many.
  for (uint32_t s = 0; s < 3; ++s) d.SetTextureStageState(s, TSS_COLOROP, TOP_MODULATE);
  EXPECT_EQ(d.ValidateDevice(nullptr), S_OK);
  d.SetTextureStageState(3, TSS_COLOROP, TOP_ADD);
  EXPECT_EQ(d.ValidateDevice(nullptr), D3DERR_TOOMANYOPERATIONS);
  // Validation counts stages only up to the first disabled one, so stages 2 and 3 no longer count.
  d.SetTextureStageState(1, TSS_COLOROP, TOP_DISABLE);  // the chain ends at stage 1
  EXPECT_EQ(d.ValidateDevice(nullptr), S_OK);
  // A driver may answer its own result.
  f.fake->validateResult = E_FAIL;
  // A result set on the driver overrides the front end's own answer.
  EXPECT_EQ(d.ValidateDevice(nullptr), E_FAIL);
  f.rig.Destroy();
}
