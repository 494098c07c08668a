// The graphics device over the graphics layer's software and fake devices: both presentations, every
// failure code with an empty device left behind, the desktop depth check, the Z-format search,
// presenting, lost surfaces and reference counts.
#include <gtest/gtest.h>

#include "RenderTestSupport.h"
#include "platform/gfx/FakeDriver.h"
#include "render/GraphicsDevice.h"

using namespace gfx;
using rendertest::TestDrivers;
using rendertest::TestWindow;

namespace {

// Describes a w by h display mode; 16 bits selects R5G6B5 and any other count X8R8G8B8, so 0 and
// 32 both give a 32-bit format.
SurfaceDesc_t Mode(uint32_t w, uint32_t h, uint32_t bits)
{
    SurfaceDesc_t m;
    m.flags = SD_WIDTH | SD_HEIGHT | SD_PIXELFORMAT;
    m.width = w;
    m.height = h;
    m.pixelFormat = MakeFormat(bits == 16 ? Format_e::R5G6B5 : Format_e::X8R8G8B8);
    return m;
}

class GraphicsDeviceTest : public ::testing::Test
{
protected:
    // The fault hook goes in first so any graphics layer call can be failed on demand; fake holds
    // the fake device's settings and counters, which tests change before Initialize.
    void SetUp() override
    {
        drivers.primary->SetFaultHook(faults.Hook());
        fake = InstallFakeDevice(*drivers.primary);
    }
    void TearDown() override { drivers.primary->SetFaultHook(nullptr); }

    // The device holds nothing, and nothing of the graphics layer is alive but the displays kept.
    void ExpectEmpty(GraphicsDevice& device)
    {
        EXPECT_EQ(device.GetDevice(), nullptr);
        EXPECT_EQ(device.GetDirectDraw(), nullptr);
        EXPECT_EQ(device.GetBackBuffer(), nullptr);
        EXPECT_EQ(device.GetPrimary(), nullptr);
        EXPECT_EQ(device.GetZBuffer(), nullptr);
        EXPECT_EQ(device.GetDirect3D(), nullptr);
        EXPECT_EQ(device.Present(), GDERR_NOTINITIALIZED);
        const LiveCounts_t& live = drivers.primary->Live();
        EXPECT_EQ(live.displays, static_cast<int>(drivers.displays.size()));
        EXPECT_EQ(live.surfaces + live.engines + live.devices + live.clippers, 0);
    }

    TestDrivers drivers;
    FaultPlan_t faults;
    std::shared_ptr<FakeDriverFactory_t> fake;
    TestWindow window;
};

TEST_F(GraphicsDeviceTest, WindowedDeviceRendersIntoAClientSizedBackBufferCopiedOntoTheWindow)
{
    GraphicsDevice device;
    // With no mode and no GDF_FULLSCREEN the device is windowed and takes the test window's 64 by
    // 48 client area as its size.
    ASSERT_EQ(device.Initialize(&window, nullptr, &GUID_SoftwareDevice, nullptr, GDF_ZBUFFER), S_OK);
    EXPECT_FALSE(device.IsFullscreen());
    EXPECT_EQ(device.GetWidth(), 64u);
    EXPECT_EQ(device.GetHeight(), 48u);
    EXPECT_EQ(device.GetScreenRect(), (Rect_t{0, 0, 64, 48}));
    EXPECT_EQ(device.GetCooperativeLevel(), SCL_NORMAL | SCL_FPUSETUP);
    ASSERT_NE(device.GetDevice(), nullptr);
    Viewport_t vp;
    device.GetDevice()->GetViewport(&vp);
    EXPECT_EQ(vp, (Viewport_t{0, 0, 64, 48, 0.0f, 1.0f}));

    // A software device keeps its Z-buffer in system memory, in the back buffer's depth (32 bits).
    ASSERT_NE(device.GetZBuffer(), nullptr);
    EXPECT_EQ(device.GetZBufferMemory(), CAPS_SYSTEMMEMORY);
    EXPECT_TRUE(device.GetZBuffer()->Caps() & CAPS_SYSTEMMEMORY);
    EXPECT_EQ(device.GetZBuffer()->Format(), Format_e::Z24);
    EXPECT_EQ(device.GetDevice()->State().zBuffer, device.GetZBuffer());

    // The clear colour 0xFF203040 reaches the window as 0x203040, without its alpha byte; both
    // corners are checked so the whole client area was filled.
    ASSERT_EQ(device.GetDevice()->Clear(0, nullptr, CLEAR_TARGET, 0xFF203040, 1.0f, 0), S_OK);
    ASSERT_EQ(device.Present(), S_OK);
    EXPECT_EQ(window.presents, 1);
    EXPECT_EQ(window.lastMode, PresentMode_e::Fill);
    EXPECT_EQ(window.width, 64);
    EXPECT_EQ(window.At(0, 0), 0x203040u);
    EXPECT_EQ(window.At(63, 47), 0x203040u);

    // Moving a windowed device shifts its screen rectangle and keeps the size: 10 + 64 = 74, 20 +
    // 48 = 68.
    device.Move(10, 20);
    EXPECT_EQ(device.GetScreenRect(), (Rect_t{10, 20, 74, 68}));

    EXPECT_EQ(device.DestroyObjects(), S_OK);
    ExpectEmpty(device);
    EXPECT_EQ(device.DestroyObjects(), S_OK); // a second release has nothing to do
}

TEST_F(GraphicsDeviceTest, FullScreenDeviceSetsTheModeFlipsAndGivesTheDesktopBack)
{
    // keepDisplays keeps each created display reachable through drivers.displays after the device
    // lets go, so the mode can be read after release.
    drivers.keepDisplays = true;
    const SurfaceDesc_t mode = Mode(640, 480, 16);
    GraphicsDevice device;
    ASSERT_EQ(device.Initialize(&window, nullptr, &GUID_SoftwareDevice, &mode, GDF_FULLSCREEN | GDF_ZBUFFER), S_OK);
    EXPECT_TRUE(device.IsFullscreen());
    EXPECT_EQ(device.GetScreenRect(), (Rect_t{0, 0, 640, 480}));
    EXPECT_EQ(device.GetCooperativeLevel(), SCL_EXCLUSIVE | SCL_FULLSCREEN | SCL_ALLOWREBOOT | SCL_FPUSETUP);
    Display_t& display = *drivers.displays.at(0);
    EXPECT_EQ(display.Shared()->mode.width, 640u);
    // A 16-bit mode gives an R5G6B5 back buffer and a Z16 depth buffer, matching its depth.
    EXPECT_EQ(device.GetBackBuffer()->Format(), Format_e::R5G6B5);
    EXPECT_EQ(device.GetZBuffer()->Format(), Format_e::Z16);

    device.GetDevice()->Clear(0, nullptr, CLEAR_TARGET, 0xFFFF0000, 1.0f, 0);
    ASSERT_EQ(device.Present(), S_OK);
    EXPECT_EQ(window.lastMode, PresentMode_e::Letterbox);
    EXPECT_EQ(window.At(5, 5), 0xFF0000u);

    device.Move(30, 40); // full screen does not move
    EXPECT_EQ(device.GetScreenRect(), (Rect_t{0, 0, 640, 480}));

    // The view's copy of the display keeps it alive: the release reports the reference left.
    EXPECT_EQ(device.DestroyObjects(), GDERR_NONZEROREFCOUNT);
    // Even with a reference left, release restores the normal cooperative level and the 1024-wide
    // desktop mode.
    EXPECT_EQ(display.Shared()->cooperativeFlags, SCL_NORMAL);
    EXPECT_EQ(display.Shared()->mode.width, 1024u);
}

TEST_F(GraphicsDeviceTest, KeepFpuLeavesTheFloatingPointFlagOutOfTheCooperativeLevel)
{
    GraphicsDevice device;
    ASSERT_EQ(device.Initialize(&window, nullptr, &GUID_SoftwareDevice, nullptr, GDF_KEEPFPU), S_OK);
    // GDF_KEEPFPU drops SCL_FPUSETUP, leaving only SCL_NORMAL for a windowed device.
    EXPECT_EQ(device.GetCooperativeLevel(), SCL_NORMAL);
    EXPECT_EQ(device.GetZBuffer(), nullptr); // no GDF_ZBUFFER
}

TEST_F(GraphicsDeviceTest, InvalidArgumentsChangeNothing)
{
    GraphicsDevice device;
    const SurfaceDesc_t mode = Mode(640, 480, 16);
    // A null window, a null device GUID, and full screen with no mode each return E_INVALIDARG
    // before any display is created, and the window is not recorded.
    EXPECT_EQ(device.Initialize(nullptr, nullptr, &GUID_SoftwareDevice, nullptr, 0), E_INVALIDARG);
    EXPECT_EQ(device.Initialize(&window, nullptr, nullptr, &mode, 0), E_INVALIDARG);
    EXPECT_EQ(device.Initialize(&window, nullptr, &GUID_SoftwareDevice, nullptr, GDF_FULLSCREEN), E_INVALIDARG);
    EXPECT_EQ(device.GetWindow(), nullptr);
    EXPECT_EQ(faults.Calls(Op_e::CreateDisplay), 0);
    ExpectEmpty(device);
}

// One injected failure: the graphics layer operation to fail, the code it returns, the
// presentation tried, and the code Initialize must give. Most injected E_FAIL codes become a GDERR
// code; DDERR_OUTOFVIDEOMEMORY comes back unchanged.
struct FailureCase
{
    const char* name;
    Op_e op;
    Result_t injected;
    bool fullscreen;
    Result_t expected;
};

class GraphicsDeviceFailureTest : public GraphicsDeviceTest, public ::testing::WithParamInterface<FailureCase>
{
};

TEST_P(GraphicsDeviceFailureTest, FailureLeavesTheDeviceEmptyAtTheNormalCooperativeLevel)
{
    const FailureCase& c = GetParam();
    drivers.keepDisplays = true;
    faults.Fail(c.op, c.injected);
    const SurfaceDesc_t mode = Mode(800, 600, 16);
    GraphicsDevice device;
    const uint32_t flags = GDF_ZBUFFER | (c.fullscreen ? GDF_FULLSCREEN : 0);
    EXPECT_EQ(device.Initialize(&window, nullptr, &GUID_FakeDevice, &mode, flags), c.expected);
    ExpectEmpty(device);
    // Unlike an argument error, a failed creation still records the window.
    EXPECT_EQ(device.GetWindow(), &window);
    // A failed CreateDisplay leaves no display to check; otherwise the first display must have
    // left exclusive mode and be back at the 1024-wide desktop.
    if (!drivers.displays.empty()) {
        const DisplayShared_t& shared = *drivers.displays.at(0)->Shared();
        EXPECT_FALSE(shared.Exclusive());
        EXPECT_EQ(shared.mode.width, 1024u); // the desktop mode again
    }
    // Every driver the fake factory made has been released.
    EXPECT_EQ(fake->liveDrivers, 0);
}

// Each case's name becomes its generated test name; CreatePrimarySurface is failed in both
// presentations.
INSTANTIATE_TEST_SUITE_P(
    Codes, GraphicsDeviceFailureTest,
    ::testing::Values(FailureCase{"NoDisplay", Op_e::CreateDisplay, E_FAIL, false, GDERR_NODIRECTDRAW},
                      FailureCase{"CooperativeLevel", Op_e::SetCooperativeLevel, E_FAIL, true, GDERR_COOPERATIVELEVEL},
                      FailureCase{"DesktopModeUnreadable", Op_e::GetDisplayMode, E_FAIL, false, GDERR_NODIRECTDRAW},
                      FailureCase{"DisplayMode", Op_e::SetDisplayMode, E_FAIL, true, GDERR_BADDISPLAYMODE},
                      FailureCase{"PrimaryWindowed", Op_e::CreatePrimarySurface, E_FAIL, false, GDERR_NOPRIMARY},
                      FailureCase{"PrimaryFullScreen", Op_e::CreatePrimarySurface, E_FAIL, true, GDERR_NOPRIMARY},
                      FailureCase{"PrimaryVideoMemory", Op_e::CreatePrimarySurface, DDERR_OUTOFVIDEOMEMORY, true,
                                  DDERR_OUTOFVIDEOMEMORY},
                      FailureCase{"ChainBackBuffer", Op_e::GetAttachedSurface, E_FAIL, true, GDERR_NOBACKBUFFER},
                      FailureCase{"Clipper", Op_e::CreateClipper, E_FAIL, false, GDERR_NOCLIPPER},
                      FailureCase{"WindowedBackBuffer", Op_e::CreateSurface, E_FAIL, false, GDERR_NOBACKBUFFER},
                      FailureCase{"WindowedBackBufferVideoMemory", Op_e::CreateSurface, DDERR_OUTOFVIDEOMEMORY, false,
                                  DDERR_OUTOFVIDEOMEMORY},
                      FailureCase{"Engine3D", Op_e::QueryEngine3D, E_FAIL, false, GDERR_NODIRECT3D},
                      FailureCase{"Device", Op_e::CreateDevice, E_FAIL, false, GDERR_NO3DDEVICE},
                      FailureCase{"Viewport", Op_e::SetViewport, E_FAIL, true, GDERR_NOVIEWPORT},
                      FailureCase{"ZBufferSurface", Op_e::CreateZBuffer, E_FAIL, false, GDERR_NOZBUFFER},
                      FailureCase{"ZBufferVideoMemory", Op_e::CreateZBuffer, DDERR_OUTOFVIDEOMEMORY, false,
                                  DDERR_OUTOFVIDEOMEMORY},
                      FailureCase{"ZBufferAttach", Op_e::AddAttachedSurface, E_FAIL, true, GDERR_NOZBUFFER},
                      FailureCase{"ZBufferTarget", Op_e::SetRenderTarget, E_FAIL, false, GDERR_NOZBUFFER}),
    [](const ::testing::TestParamInfo<FailureCase>& info) { return std::string(info.param.name); });

TEST_F(GraphicsDeviceTest, DriverThatCannotMakeTheDeviceFailsCreation)
{
    // A fake driver that cannot make the device gives GDERR_NO3DDEVICE, the same code as a failed
    // CreateDevice call.
    fake->createResult = E_FAIL;
    GraphicsDevice device;
    EXPECT_EQ(device.Initialize(&window, nullptr, &GUID_FakeDevice, nullptr, GDF_ZBUFFER), GDERR_NO3DDEVICE);
    ExpectEmpty(device);
}

TEST_F(GraphicsDeviceTest, EightBitDesktopFailsBothPresentationsBeforeAnyModeChange)
{
    // An 8-bit desktop refuses both presentations with GDERR_DESKTOPDEPTH; the full-screen attempt
    // stops before SetDisplayMode is called, so the kept display still has the 1024-wide desktop
    // mode.
    drivers.desktopBits = 8;
    drivers.keepDisplays = true;
    const SurfaceDesc_t mode = Mode(640, 480, 16);
    GraphicsDevice device;
    EXPECT_EQ(device.Initialize(&window, nullptr, &GUID_SoftwareDevice, nullptr, GDF_ZBUFFER), GDERR_DESKTOPDEPTH);
    ExpectEmpty(device);
    EXPECT_EQ(device.Initialize(&window, nullptr, &GUID_SoftwareDevice, &mode, GDF_FULLSCREEN | GDF_ZBUFFER),
              GDERR_DESKTOPDEPTH);
    ExpectEmpty(device);
    EXPECT_EQ(faults.Calls(Op_e::SetDisplayMode), 0);
    EXPECT_EQ(drivers.displays.at(1)->Shared()->mode.width, 1024u);
}

TEST_F(GraphicsDeviceTest, ZFormatIsTheBackBufferDepthThenSixteenBits)
{
    struct Case
    {
        std::vector<Format_e> offered;
        uint32_t modeBits; // 0: windowed on the 32-bit desktop
        Format_e chosen;   // Unknown: creation fails
    };
    // As the cases trace: on a 32-bit back buffer the first offered 24- or 32-bit format wins (Z24
    // in the first case, Z32 in the second), else Z16; a 16-bit back buffer takes only Z16; no
    // match gives GDERR_NOZBUFFER and an emptied device.
    const Case cases[] = {
        {{Format_e::Z16, Format_e::Z24, Format_e::Z32}, 0, Format_e::Z24},
        {{Format_e::Z32, Format_e::Z24}, 0, Format_e::Z32},
        {{Format_e::Z16}, 0, Format_e::Z16},
        {{Format_e::Z24, Format_e::Z16}, 16, Format_e::Z16},
        {{Format_e::Z24, Format_e::Z32}, 16, Format_e::Unknown},
        {{}, 0, Format_e::Unknown},
    };
    for (const Case& c : cases) {
        // The offered list is replaced and a fresh device built each round, so cases do not see
        // each other's formats.
        fake->info.zBufferFormats.clear();
        for (Format_e f : c.offered)
            fake->info.zBufferFormats.push_back(MakeFormat(f));
        const SurfaceDesc_t mode = Mode(640, 480, c.modeBits);
        GraphicsDevice device;
        const uint32_t flags = GDF_ZBUFFER | (c.modeBits ? GDF_FULLSCREEN : 0);
        const Result_t r = device.Initialize(&window, nullptr, &GUID_FakeDevice, &mode, flags);
        SCOPED_TRACE(testing::Message() << "offered " << c.offered.size() << " formats, mode bits " << c.modeBits);
        if (c.chosen == Format_e::Unknown) {
            EXPECT_EQ(r, GDERR_NOZBUFFER);
            ExpectEmpty(device);
        } else {
            ASSERT_EQ(r, S_OK);
            EXPECT_EQ(device.GetZBuffer()->Format(), c.chosen);
        }
    }
}

TEST_F(GraphicsDeviceTest, DeviceWithoutNeedOfAZBufferGetsNone)
{
    // With RASTERCAPS_ZBUFFERLESSHSR set, the device gets no Z-buffer even with GDF_ZBUFFER and no
    // formats offered, and creation still succeeds.
    fake->info.desc.triCaps.rasterCaps |= RASTERCAPS_ZBUFFERLESSHSR;
    fake->info.zBufferFormats.clear();
    GraphicsDevice device;
    ASSERT_EQ(device.Initialize(&window, nullptr, &GUID_FakeDevice, nullptr, GDF_ZBUFFER), S_OK);
    EXPECT_EQ(device.GetZBuffer(), nullptr);
}

TEST_F(GraphicsDeviceTest, HardwareDevicesKeepTheirZBufferInVideoMemory)
{
    // Both hardware device kinds, each added to the primary driver, place the Z-buffer in video
    // memory, unlike the software device's system memory.
    for (const Guid_t& kind : {GUID_HalDevice, GUID_TnLHalDevice}) {
        auto hal = TestDrivers::AddHardwareDevice(*drivers.primary, kind, "Hardware");
        GraphicsDevice device;
        ASSERT_EQ(device.Initialize(&window, nullptr, &kind, nullptr, GDF_ZBUFFER), S_OK);
        EXPECT_EQ(device.GetZBufferMemory(), CAPS_VIDEOMEMORY);
        EXPECT_TRUE(device.GetZBuffer()->Caps() & CAPS_VIDEOMEMORY);
    }
}

TEST_F(GraphicsDeviceTest, StereoIsHonouredOnlyInFullScreenWithAStereoMode)
{
    // Stereo needs GDF_STEREO, full screen and a mode with CAPS2_STEREOSURFACELEFT; windowed, or
    // without that cap, IsStereo stays false.
    GraphicsDevice windowed;
    SurfaceDesc_t stereoMode = Mode(640, 480, 16);
    stereoMode.caps.caps2 = CAPS2_STEREOSURFACELEFT;
    ASSERT_EQ(windowed.Initialize(&window, nullptr, &GUID_SoftwareDevice, &stereoMode, GDF_STEREO), S_OK);
    EXPECT_FALSE(windowed.IsStereo());
    windowed.DestroyObjects();

    GraphicsDevice plain;
    const SurfaceDesc_t mode = Mode(640, 480, 16);
    ASSERT_EQ(plain.Initialize(&window, nullptr, &GUID_SoftwareDevice, &mode, GDF_FULLSCREEN | GDF_STEREO), S_OK);
    EXPECT_FALSE(plain.IsStereo());
    plain.DestroyObjects();

    // The layer builds no stereo chains, so a stereo mode finds no left buffer.
    GraphicsDevice stereo;
    EXPECT_EQ(stereo.Initialize(&window, nullptr, &GUID_SoftwareDevice, &stereoMode, GDF_FULLSCREEN | GDF_STEREO),
              GDERR_NOBACKBUFFER);
    // The stereo flag stays set after the failed creation even though everything else is released.
    EXPECT_TRUE(stereo.IsStereo());
    ExpectEmpty(stereo);
}

TEST_F(GraphicsDeviceTest, ZeroSizedClientAreaGetsNoBackBuffer)
{
    // A 0 by 0 client area cannot hold a back buffer, so creation fails with GDERR_NOBACKBUFFER.
    window.size = Size_t{0, 0};
    GraphicsDevice device;
    EXPECT_EQ(device.Initialize(&window, nullptr, &GUID_SoftwareDevice, nullptr, GDF_ZBUFFER), GDERR_NOBACKBUFFER);
    ExpectEmpty(device);
}

TEST_F(GraphicsDeviceTest, ReferenceHeldElsewhereIsReportedAtRelease)
{
    GraphicsDevice device;
    ASSERT_EQ(device.Initialize(&window, nullptr, &GUID_SoftwareDevice, nullptr, GDF_ZBUFFER), S_OK);
    Device_t* d = device.GetDevice();
    // The extra reference makes release report GDERR_NONZEROREFCOUNT, yet the device still drops
    // its pointer; once the test releases its own, nothing of the graphics layer is alive.
    d->AddRef();
    EXPECT_EQ(device.DestroyObjects(), GDERR_NONZEROREFCOUNT);
    EXPECT_EQ(device.GetDevice(), nullptr);
    d->Release();
    EXPECT_EQ(drivers.primary->Live().Total(), 0);
}

TEST_F(GraphicsDeviceTest, LostSurfacesAreReportedByPresentAndRestored)
{
    const SurfaceDesc_t mode = Mode(640, 480, 32);
    GraphicsDevice device;
    ASSERT_EQ(device.Initialize(&window, nullptr, &GUID_SoftwareDevice, &mode, GDF_FULLSCREEN | GDF_ZBUFFER), S_OK);
    // Losing focus in full screen loses the surfaces; getting focus back does not restore them, so
    // Present keeps failing until RestoreAllSurfaces.
    window.focus = false;
    EXPECT_EQ(device.Present(), DDERR_SURFACELOST);
    window.focus = true;
    EXPECT_EQ(device.Present(), DDERR_SURFACELOST);
    EXPECT_EQ(device.RestoreAllSurfaces(), S_OK);
    EXPECT_EQ(device.Present(), S_OK);
}

TEST_F(GraphicsDeviceTest, FailedPresentIsPassedOn)
{
    GraphicsDevice device;
    ASSERT_EQ(device.Initialize(&window, nullptr, &GUID_SoftwareDevice, nullptr, GDF_ZBUFFER), S_OK);
    // The windowed Present goes through Blt and passes its error back unchanged; the next Present
    // succeeds, so the fault struck only one call.
    faults.Fail(Op_e::Blt, DDERR_SURFACEBUSY);
    EXPECT_EQ(device.Present(), DDERR_SURFACEBUSY);
    EXPECT_EQ(device.Present(), S_OK);
}

} // namespace
