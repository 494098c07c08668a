// Display object, enumeration, surfaces, presenting and reference counts of the graphics layer.
#include <gtest/gtest.h>

#include <cstring>

#include "GfxTestSupport.h"
#include "platform/gfx/DeviceContext.h"

using namespace gfx;
using gfxtest::Rig;
using gfxtest::TestWindow;

namespace {

// The pixel format is set only when f is known, so Format_e::Unknown exercises the path with no
// format given. The function returns the surface, null on failure, and stores the result code if
// asked; callers take ownership with Adopt.
Surface_t* Create(Display_t& d, uint32_t w, uint32_t h, uint32_t caps, Format_e f, Result_t* result = nullptr) {
  SurfaceDesc_t desc;
  desc.flags = SD_CAPS | SD_WIDTH | SD_HEIGHT | (f == Format_e::Unknown ? 0 : SD_PIXELFORMAT);
  desc.width = w;
  desc.height = h;
  desc.caps.caps = caps;
  if (f != Format_e::Unknown) desc.pixelFormat = MakeFormat(f);
  Surface_t* s = nullptr;
  const Result_t r = d.CreateSurface(desc, &s);
  if (result) *result = r;
  return s;
}

}  // namespace

TEST(GfxEnumeration, OnePrimaryDriverThatRendersWindowedAndTheSoftwareDevice) {
  auto system = System_t::Create();
  int drivers = 0;
  EnumerateDrivers(*system, [&](const Guid_t* guid, const std::string& description, const std::string&) {
    ++drivers;
    // The single driver reports a null guid, which is the primary one.
    EXPECT_EQ(guid, nullptr);
    EXPECT_FALSE(description.empty());
    return ENUM_CONTINUE;
  });
  EXPECT_EQ(drivers, 1);

  Ref<Display_t> display;
  ASSERT_EQ(CreateDisplay(*system, nullptr, display.Out()), S_OK);
  Guid_t other{};
  other.bytes[0] = 1;
  Display_t* none = nullptr;
  // Only the primary driver exists, so any other guid is not found.
  EXPECT_EQ(CreateDisplay(*system, &other, &none), DDERR_NOTFOUND);
  DisplayCaps_t caps;
  ASSERT_EQ(display->GetCaps(&caps, nullptr), S_OK);
  EXPECT_TRUE(caps.caps2 & DCAPS2_CANRENDERWINDOWED);

  Ref<Engine3D_t> engine;
  ASSERT_EQ(display->QueryEngine3D(engine.Out()), S_OK);
  std::vector<DeviceDesc_t> devices;
  engine->EnumDevices([&](const std::string&, const std::string&, const DeviceDesc_t& d) {
    devices.push_back(d);
    return ENUM_CONTINUE;
  });
  ASSERT_EQ(devices.size(), 1u);
  const DeviceDesc_t& soft = devices[0];
  EXPECT_EQ(soft.deviceGuid, GUID_SoftwareDevice);
  EXPECT_NE(soft.deviceGuid, GUID_RefDevice);
  EXPECT_EQ(soft.devCaps & DEVCAPS_HWRASTERIZATION, 0u);
  EXPECT_EQ(soft.renderBitDepth, BD_16 | BD_32);
  EXPECT_EQ(soft.maxTextureWidth, 2048u);
  EXPECT_EQ(soft.maxTextureHeight, 2048u);
  EXPECT_EQ(soft.maxTextureBlendStages, 3);
  // Neither power-of-two nor square sizes are required, which the 3x5 and 7x3 surfaces below rely
  // on.
  EXPECT_EQ(soft.triCaps.textureCaps & (TEXTURECAPS_POW2 | TEXTURECAPS_SQUAREONLY), 0u);
  EXPECT_EQ(soft.triCaps.rasterCaps & RASTERCAPS_ZBUFFERLESSHSR, 0u);

  std::vector<uint32_t> zDepths;
  engine->EnumZBufferFormats(GUID_SoftwareDevice, [&](const PixelFormat_t& f) {
    zDepths.push_back(f.bitCount);
    return ENUM_CONTINUE;
  });
  // Three Z formats are listed, two of them 32-bit.
  EXPECT_EQ(zDepths, (std::vector<uint32_t>{16, 32, 32}));
}

TEST(GfxEnumeration, ModesAreTheThreeSizesAtTwoDepthsPlusTheDesktop) {
  auto system = System_t::Create();
  // 1920x1080 is not one of the three fixed sizes, so it is added once, at 32 bits only.
  system->SetDesktopSize(1920, 1080);
  Ref<Display_t> display;
  ASSERT_EQ(CreateDisplay(*system, nullptr, display.Out()), S_OK);
  std::vector<std::string> modes;
  display->EnumDisplayModes(0, nullptr, [&](const SurfaceDesc_t& m) {
    modes.push_back(std::to_string(m.width) + "x" + std::to_string(m.height) + "x" + std::to_string(m.pixelFormat.bitCount));
    return ENUM_CONTINUE;
  });
  EXPECT_EQ(modes, (std::vector<std::string>{"640x480x16", "640x480x32", "800x600x16", "800x600x32", "1024x768x16",
                                             "1024x768x32", "1920x1080x32"}));
  SurfaceDesc_t desktop;
  ASSERT_EQ(display->GetDisplayMode(&desktop), S_OK);
  EXPECT_EQ(desktop.width, 1920u);
  EXPECT_EQ(FormatOf(desktop.pixelFormat), Format_e::X8R8G8B8);

  // A desktop that is one of the listed sizes is not listed twice.
  system->SetDesktopSize(1024, 768);
  int count = 0;
  display->EnumDisplayModes(0, nullptr, [&](const SurfaceDesc_t&) { ++count; return ENUM_CONTINUE; });
  // Three sizes at two depths give 6, and the desktop size is merged into the existing entries.
  EXPECT_EQ(count, 6);
}

TEST(GfxDisplay, CooperativeLevelAndModeRules) {
  auto system = System_t::Create();
  TestWindow window;
  Ref<Display_t> display;
  ASSERT_EQ(CreateDisplay(*system, nullptr, display.Out()), S_OK);
  // A mode change needs exclusive full-screen mode first. Exclusive mode needs a window and needs
  // FULLSCREEN together with it.
  EXPECT_EQ(display->SetDisplayMode(800, 600, 16, 0, 0), DDERR_NOEXCLUSIVEMODE);
  EXPECT_EQ(display->SetCooperativeLevel(nullptr, SCL_EXCLUSIVE | SCL_FULLSCREEN), DDERR_NOHWND);
  EXPECT_EQ(display->SetCooperativeLevel(&window, SCL_EXCLUSIVE), DDERR_INVALIDPARAMS);
  ASSERT_EQ(display->SetCooperativeLevel(&window, SCL_EXCLUSIVE | SCL_FULLSCREEN | SCL_ALLOWREBOOT | SCL_FPUSETUP), S_OK);
  // Only the listed sizes and 16 or 32 bits are accepted.
  EXPECT_EQ(display->SetDisplayMode(800, 601, 16, 0, 0), DDERR_INVALIDMODE);
  EXPECT_EQ(display->SetDisplayMode(800, 600, 8, 0, 0), DDERR_INVALIDMODE);
  ASSERT_EQ(display->SetDisplayMode(800, 600, 16, 0, 0), S_OK);
  SurfaceDesc_t mode;
  display->GetDisplayMode(&mode);
  EXPECT_EQ(FormatOf(mode.pixelFormat), Format_e::R5G6B5);
  EXPECT_EQ(display->TestCooperativeLevel(), S_OK);
  // Losing focus fails the test only while in full screen.
  window.focus = false;
  EXPECT_TRUE(Failed(display->TestCooperativeLevel()));
  window.focus = true;
  EXPECT_EQ(display->TestCooperativeLevel(), S_OK);
  // Back to a window: the desktop mode again, and the test never fails while windowed.
  ASSERT_EQ(display->SetCooperativeLevel(&window, SCL_NORMAL), S_OK);
  display->GetDisplayMode(&mode);
  EXPECT_EQ(FormatOf(mode.pixelFormat), Format_e::X8R8G8B8);
  window.focus = false;
  EXPECT_EQ(display->TestCooperativeLevel(), S_OK);
}

TEST(GfxSurface, CreationRulesZeroedPixelsAndLockPitch) {
  auto system = System_t::Create();
  Ref<Display_t> display;
  ASSERT_EQ(CreateDisplay(*system, nullptr, display.Out()), S_OK);
  struct Case {
    uint32_t w, h, caps;
    Format_e format;
    Result_t expected;
  } cases[] = {
      {0, 10, CAPS_TEXTURE, Format_e::A8R8G8B8, DDERR_INVALIDPARAMS},
      {10, 0, CAPS_OFFSCREENPLAIN, Format_e::Unknown, DDERR_INVALIDPARAMS},
      {4096, 16, CAPS_TEXTURE, Format_e::A8R8G8B8, DDERR_INVALIDPARAMS},
      {16, 16, CAPS_ZBUFFER, Format_e::Unknown, DDERR_INVALIDPIXELFORMAT},
      {16, 16, CAPS_ZBUFFER, Format_e::A8R8G8B8, DDERR_INVALIDPIXELFORMAT},
      {16, 16, CAPS_TEXTURE, Format_e::Z16, DDERR_INVALIDPIXELFORMAT},
      {2048, 2, CAPS_TEXTURE, Format_e::A4R4G4B4, S_OK},
      {3, 5, CAPS_TEXTURE, Format_e::R5G6B5, S_OK},
      {7, 3, CAPS_OFFSCREENPLAIN, Format_e::Unknown, S_OK},
      {7, 3, CAPS_ZBUFFER, Format_e::Z16, S_OK},
  };
  for (const Case& c : cases) {
    Result_t r;
    Ref<Surface_t> s = Ref<Surface_t>::Adopt(Create(*display, c.w, c.h, c.caps, c.format, &r));
    EXPECT_EQ(r, c.expected) << c.w << "x" << c.h << " caps " << c.caps;
    if (!s) continue;
    SurfaceDesc_t locked;
    ASSERT_EQ(s->Lock(nullptr, &locked, LOCK_WAIT), S_OK);
    const uint32_t bpp = BytesPerPixel(s->Format());
    // Rows are tightly packed: a 3-wide R5G6B5 surface has a pitch of 6 bytes.
    EXPECT_EQ(locked.pitch, static_cast<int32_t>(c.w * bpp));
    // A surface that is already locked refuses another lock.
    EXPECT_EQ(s->Lock(nullptr, &locked, 0), DDERR_SURFACEBUSY);
    const auto* p = static_cast<const uint8_t*>(locked.surface);
    bool zero = true;
    for (size_t i = 0; i < static_cast<size_t>(locked.pitch) * c.h; ++i) zero &= p[i] == 0;
    EXPECT_TRUE(zero);
    EXPECT_EQ(s->Unlock(nullptr), S_OK);
    // A second Unlock reports that nothing is locked.
    EXPECT_EQ(s->Unlock(nullptr), DDERR_NOTLOCKED);
    Rect_t outside{0, 0, static_cast<int32_t>(c.w) + 1, 1};
    // The rectangle ends one pixel past the width.
    EXPECT_EQ(s->Lock(&outside, &locked, 0), DDERR_INVALIDRECT);
  }
  // An offscreen surface without a format takes the display mode's (32-bit desktop).
  Ref<Surface_t> plain = Ref<Surface_t>::Adopt(Create(*display, 4, 4, CAPS_OFFSCREENPLAIN, Format_e::Unknown));
  EXPECT_EQ(plain->Format(), Format_e::X8R8G8B8);
}

TEST(GfxSurface, StretchBlitTakesNearestSourceAndConvertsFormats) {
  auto system = System_t::Create();
  Ref<Display_t> display;
  ASSERT_EQ(CreateDisplay(*system, nullptr, display.Out()), S_OK);
  // Source: 5 texels in a row, each a distinct colour.
  std::vector<uint32_t> row = {0xFF000010, 0xFF000020, 0xFF000030, 0xFF000040, 0xFF000050};
  Ref<Surface_t> src = Ref<Surface_t>::Adopt(gfxtest::MakeTexture(*display, 5, 1, row));
  Ref<Surface_t> dst = Ref<Surface_t>::Adopt(Create(*display, 3, 1, CAPS_TEXTURE, Format_e::A8R8G8B8));
  // Nearest source texel is floor((d + 0.5) * 5 / 3): d = 1 gives 2.5 → 2, so 0x30.
  ASSERT_EQ(dst->Blt(nullptr, src.Get(), nullptr, BLT_WAIT, nullptr), S_OK);
  // floor((d + 0.5) * 5 / 3): 0, 2, 4.
  EXPECT_EQ(gfxtest::ReadPixel(*dst, 0, 0), 0x10u);
  EXPECT_EQ(gfxtest::ReadPixel(*dst, 1, 0), 0x30u);
  EXPECT_EQ(gfxtest::ReadPixel(*dst, 2, 0), 0x50u);
  Ref<Surface_t> wide = Ref<Surface_t>::Adopt(Create(*display, 8, 1, CAPS_TEXTURE, Format_e::A8R8G8B8));
  ASSERT_EQ(wide->Blt(nullptr, src.Get(), nullptr, BLT_WAIT, nullptr), S_OK);
  const uint32_t expected[8] = {0x10, 0x10, 0x20, 0x30, 0x30, 0x40, 0x50, 0x50};  // floor((d + 0.5) * 5 / 8)
  for (int x = 0; x < 8; ++x) EXPECT_EQ(gfxtest::ReadPixel(*wide, x, 0), expected[x]) << x;

  // 32-bit to 5-6-5: channels rounded to nearest.
  Ref<Surface_t> rgb = Ref<Surface_t>::Adopt(gfxtest::MakeTexture(*display, 1, 1, {0xFFFF8040}));
  Ref<Surface_t> s16 = Ref<Surface_t>::Adopt(Create(*display, 1, 1, CAPS_TEXTURE, Format_e::R5G6B5));
  ASSERT_EQ(s16->Blt(nullptr, rgb.Get(), nullptr, BLT_WAIT, nullptr), S_OK);
  uint16_t v;
  std::memcpy(&v, s16->Pixels(), 2);
  // Red 255 → 31. Green 128*63/255 = 31.6 → 32. Blue 64*31/255 = 7.8 → 8.
  EXPECT_EQ(v, (31u << 11) | (32u << 5) | 8u);

  // Rectangles outside either surface are refused.
  Rect_t bad{0, 0, 9, 1};
  EXPECT_EQ(wide->Blt(&bad, src.Get(), nullptr, BLT_WAIT, nullptr), DDERR_INVALIDRECT);
  EXPECT_EQ(wide->Blt(nullptr, src.Get(), &bad, BLT_WAIT, nullptr), DDERR_INVALIDRECT);
  BltFx_t fx;
  fx.fillColor = 0x00ABCDEF;
  Rect_t one{1, 0, 2, 1};
  // Fills only pixel 1. Pixel 2 keeps 0x20 from the earlier stretch.
  ASSERT_EQ(wide->Blt(&one, nullptr, nullptr, BLT_COLORFILL, &fx), S_OK);
  EXPECT_EQ(gfxtest::ReadPixel(*wide, 1, 0), 0xABCDEFu);
  EXPECT_EQ(gfxtest::ReadPixel(*wide, 2, 0), 0x20u);
}

TEST(GfxPresent, WindowedBlitFillsTheClientAreaWhateverTheRectanglePosition) {
  auto system = System_t::Create();
  TestWindow window(8, 6);
  Rig rig;
  ASSERT_EQ(rig.Create(*system, window, GUID_SoftwareDevice), S_OK);
  ASSERT_EQ(rig.device->Clear(0, nullptr, CLEAR_TARGET | CLEAR_ZBUFFER, 0xFF336699, 1.0f, 0), S_OK);
  Rect_t screen{300, 200, 308, 206};  // the client area somewhere on the screen
  // The destination rectangle is only a screen position. The present uses the window's 8x6 client
  // size in Fill mode.
  ASSERT_EQ(rig.primary->Blt(&screen, rig.back, nullptr, BLT_WAIT, nullptr), S_OK);
  EXPECT_EQ(window.presents, 1);
  EXPECT_EQ(window.lastMode, PresentMode_e::Fill);
  ASSERT_EQ(window.width, 8);
  ASSERT_EQ(window.height, 6);
  EXPECT_EQ(window.At(0, 0), 0x336699u);
  EXPECT_EQ(window.At(7, 5), 0x336699u);
  window.presentResult = DDERR_SURFACELOST;
  // A failure injected into the window's present comes back from Blt unchanged.
  EXPECT_EQ(rig.primary->Blt(&screen, rig.back, nullptr, BLT_WAIT, nullptr), DDERR_SURFACELOST);
  EXPECT_EQ(rig.Destroy(), std::make_pair(0u, 0u));
  // Destroy reports zero remaining references, and no live objects are left in the system.
  EXPECT_EQ(system->Live().Total(), 0);
}

TEST(GfxPresent, FullScreenFlipShowsTheModeSized16BitFrameLetterboxed) {
  auto system = System_t::Create();
  TestWindow window(1280, 1024);
  Rig rig;
  // A 640x480 16-bit mode inside a 1280x1024 window: the back buffer, its format and the Z buffer
  // follow the mode, and the frame is shown letterboxed at mode width.
  ASSERT_EQ(rig.Create(*system, window, GUID_SoftwareDevice, true, 640, 480, 16), S_OK);
  EXPECT_EQ(rig.back->Width(), 640u);
  EXPECT_EQ(rig.back->Format(), Format_e::R5G6B5);
  EXPECT_EQ(rig.z->Format(), Format_e::Z16);
  ASSERT_EQ(rig.device->Clear(0, nullptr, CLEAR_TARGET, 0xFFFF0000, 1.0f, 0), S_OK);
  ASSERT_EQ(rig.primary->Flip(nullptr, FLIP_WAIT), S_OK);
  EXPECT_EQ(window.lastMode, PresentMode_e::Letterbox);
  EXPECT_EQ(window.width, 640);
  EXPECT_EQ(window.At(10, 10), 0xFF0000u);
  // The flip exchanged the buffers: the back buffer now holds the old (black) front.
  EXPECT_EQ(gfxtest::ReadPixel(*rig.back, 10, 10), 0u);

  // Focus lost in full screen: the cooperative-level test fails, surfaces are lost until restored.
  window.focus = false;
  EXPECT_TRUE(Failed(rig.display->TestCooperativeLevel()));
  EXPECT_EQ(rig.primary->Flip(nullptr, FLIP_WAIT), DDERR_SURFACELOST);
  window.focus = true;
  // Regaining focus is not enough: surfaces stay lost until RestoreAllSurfaces is called.
  EXPECT_EQ(rig.primary->Flip(nullptr, FLIP_WAIT), DDERR_SURFACELOST);
  EXPECT_EQ(rig.display->RestoreAllSurfaces(), S_OK);
  EXPECT_EQ(rig.primary->Flip(nullptr, FLIP_WAIT), S_OK);
  EXPECT_EQ(rig.Destroy(), std::make_pair(0u, 0u));
  EXPECT_EQ(system->Live().Total(), 0);
}

TEST(GfxSurface, ReferenceCountsAndAttachments) {
  auto system = System_t::Create();
  TestWindow window;
  Rig rig;
  ASSERT_EQ(rig.Create(*system, window, GUID_SoftwareDevice), S_OK);
  // The device holds its render target; a surface never holds the device.
  EXPECT_EQ(rig.back->AddRef(), 3u);  // ours, the device's, this one
  EXPECT_EQ(rig.back->Release(), 2u);
  EXPECT_EQ(rig.device->AddRef(), 2u);
  EXPECT_EQ(rig.device->Release(), 1u);
  // The engine interface holds the display.
  EXPECT_EQ(rig.display->AddRef(), 3u);
  EXPECT_EQ(rig.display->Release(), 2u);
  // GetAttachedSurface adds no reference; the Z surface is held by the back buffer it is attached to.
  Surface_t* z = nullptr;
  ASSERT_EQ(rig.back->GetAttachedSurface(SurfaceCaps_t{CAPS_ZBUFFER, 0}, &z), S_OK);
  EXPECT_EQ(z, rig.z);
  // The count of 4 shows the device holds the Z surface as well as the back buffer.
  EXPECT_EQ(z->AddRef(), 4u);  // ours, the back buffer's, the device's, this one
  z->Release();
  // Attaching the same Z surface again is refused.
  EXPECT_EQ(rig.back->AddAttachedSurface(rig.z), DDERR_SURFACEALREADYATTACHED);
  Surface_t* none = nullptr;
  EXPECT_EQ(rig.z->GetAttachedSurface(SurfaceCaps_t{CAPS_BACKBUFFER, 0}, &none), DDERR_NOTFOUND);
  // A surface outliving its display stays usable; only its display is gone.
  Ref<Surface_t> keep(rig.back);
  EXPECT_EQ(rig.Destroy(), std::make_pair(0u, 0u));
  Display_t* gone = nullptr;
  EXPECT_EQ(keep->GetDirectDraw(&gone), DDERR_INVALIDOBJECT);
  SurfaceDesc_t locked;
  // Lock still works on a surface whose display is gone.
  EXPECT_EQ(keep->Lock(nullptr, &locked, 0), S_OK);
  keep->Unlock(nullptr);
  keep.Reset();
  EXPECT_EQ(system->Live().Total(), 0);
}

TEST(GfxDeviceContext, StatusTextDrawsYellowGlyphsOnTheBackBuffer) {
  auto system = System_t::Create();
  TestWindow window(64, 16);
  Rig rig;
  ASSERT_EQ(rig.Create(*system, window, GUID_SoftwareDevice), S_OK);
  DeviceContext_t* dc = nullptr;
  // While the DC is held, the surface refuses a second DC and any Lock until ReleaseDC.
  ASSERT_EQ(rig.back->GetDC(&dc), S_OK);
  DeviceContext_t* second = nullptr;
  EXPECT_EQ(rig.back->GetDC(&second), DDERR_DCALREADYCREATED);
  SurfaceDesc_t locked;
  EXPECT_EQ(rig.back->Lock(nullptr, &locked, 0), DDERR_SURFACEBUSY);
  dc->SetTextColor(0xFFFF00);
  dc->SetBkMode(BK_TRANSPARENT);
  ASSERT_EQ(dc->TextOut(0, 0, "Il", -1), S_OK);
  ASSERT_EQ(rig.back->ReleaseDC(dc), S_OK);
  // Every lit pixel of the glyphs is yellow; the background stayed black; "I" has a full-height stem.
  int lit = 0;
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 64; ++x) {
      const uint32_t p = gfxtest::ReadPixel(*rig.back, x, y);
      EXPECT_TRUE(p == 0 || p == 0xFFFF00) << x << "," << y;
      lit += p != 0;
    }
  EXPECT_GT(lit, 10);
  // Rows 0 to 6 at x = 2 form the stem of "I".
  for (int y = 0; y < 7; ++y) EXPECT_EQ(gfxtest::ReadPixel(*rig.back, 2, y), 0xFFFF00u) << y;
  // The point (20, 3) lies past both glyphs and must stay black.
  EXPECT_EQ(gfxtest::ReadPixel(*rig.back, 20, 3), 0u);
  rig.Destroy();
}

TEST(GfxDeviceContext, BitmapsAreCopiedInConvertedAndClipped) {
  auto system = System_t::Create();
  Ref<Display_t> display;
  ASSERT_EQ(CreateDisplay(*system, nullptr, display.Out()), S_OK);
  // A zero-filled 2x2 surface with a 1-bit alpha.
  Ref<Surface_t> staging = Ref<Surface_t>::Adopt(gfxtest::MakeTexture(*display, 2, 2, {0, 0, 0, 0}, Format_e::A1R5G5B5));
  DeviceContext_t* dc = nullptr;
  ASSERT_EQ(staging->GetDC(&dc), S_OK);
  // A 2x2 picture placed one pixel to the left: its right column lands in the surface's left column.
  const uint32_t picture[2 * 3] = {0xFFFF0000, 0x7F00FF00, 0xDEADBEEF, 0x800000FF, 0xFFFFFFFF, 0xDEADBEEF};
  // Column 0 is clipped off at x = -1, so column 1 lands in surface column 0.
  ASSERT_EQ(dc->DrawBitmap(-1, 0, 2, 2, picture, 3), S_OK);
  // A row stride smaller than the width is refused.
  EXPECT_EQ(dc->DrawBitmap(0, 0, 2, 2, picture, 1), E_INVALIDARG);
  ASSERT_EQ(staging->ReleaseDC(dc), S_OK);
  SurfaceDesc_t locked;
  ASSERT_EQ(staging->Lock(nullptr, &locked, 0), S_OK);
  const auto* p = static_cast<const uint8_t*>(locked.surface);
  EXPECT_EQ(ReadArgb(Format_e::A1R5G5B5, p), 0x0000FF00u);  // alpha 0x7F rounds to 0
  // Second row, column 1: full white with alpha.
  EXPECT_EQ(ReadArgb(Format_e::A1R5G5B5, p + locked.pitch), 0xFFFFFFFFu);
  EXPECT_EQ(ReadArgb(Format_e::A1R5G5B5, p + 2), 0u);  // untouched
  staging->Unlock(nullptr);
}
