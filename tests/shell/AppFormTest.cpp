// The view's 3D environment over the window layer's double and fake devices: the start-up scenarios
// with their messages, the order of the game's device objects around every creation and release, the
// device made again for either window, the Change device command and the tear-down.
#include "ShellFixture.h"

#include "render/ChangeDeviceDialog.h"

#include <cstdlib>

namespace {

using gfx::Result_t;

// Suffixes that end the start-up messages: kExit when the program gives up and closes, kSoftware
// when it falls back to the software device. For example, a failing hardware device shows "No 3D
// Device" followed by kSoftware, with a warning icon.
const char kExit[] = "\n\nThis program will now exit.";
const char kSoftware[] = "\n\nSwitching to software rasterizer.";

// A message box as the tests compare it: its text and only the icon bits of its flags, so any
// other flag bits never decide equality.
struct Box
{
    std::string text;
    uint32_t icon;
    friend bool operator==(const Box&, const Box&) = default;
};

// Lets gtest print the expected and actual boxes readably when a comparison fails.
std::ostream& operator<<(std::ostream& os, const Box& b)
{
    return os << "[" << b.text << "] icon " << b.icon;
}

class View : public ShellFixture
{
protected:
    // The boxes the window layer showed, in the order they came up, each cut down to text and
    // icon.
    std::vector<Box> Boxes() const
    {
        std::vector<Box> boxes;
        for (const auto& b : layer.messageBoxes)
            boxes.push_back({b.text, b.flags & MB_ICONMASK});
        return boxes;
    }
    // The start-up without the fixture's checks of a successful one.
    void StartAnyway()
    {
        // InitInstance returns true even on the failing start-ups below; a failure is seen only
        // through the boxes, m_bReady and a queued WM_CLOSE.
        ASSERT_TRUE(app->InitInstance());
        ASSERT_NE(form, nullptr);
    }
    // A failed start-up or device change queues a WM_CLOSE rather than closing at once, so the
    // queue is what the tests check.
    bool CloseQueued() const { return !layer.Queued(WM_CLOSE).empty(); }
    // A working hardware device kind besides the fixture's software one, and the fake behind it.
    std::shared_ptr<gfx::FakeDriverFactory_t> AddHardware(const char* name = "Hardware")
    {
        // The returned factory lets a case make this device fail (createResult) before the
        // start-up runs.
        return FakeDisplayDrivers_t::AddHardwareDevice(*drivers.primary, gfx::GUID_HalDevice, name);
    }
};

TEST_F(View, StartsOnTheDefaultDeviceWithTheGamesObjectsOnIt)
{
    // A value other than the default, so the check below shows it was copied into
    // g_MaxBlendStages.
    device->fake->info.desc.maxTextureBlendStages = 2;
    StartAnyway();
    // OneTimeInit comes before any device exists, and InitDeviceObjects only after the device is
    // made.
    EXPECT_EQ(log, (CallLog{"OneTimeInit", "device made", "InitDeviceObjects"}));
    EXPECT_TRUE(layer.messageBoxes.empty());
    EXPECT_EQ(form->m_bReady, 1);
    EXPECT_EQ(form->m_bWindowed, 1);
    ASSERT_NE(form->m_pSelectedDevice, nullptr);
    EXPECT_STREQ(form->m_pSelectedDevice->deviceName, "Fake");
    // A windowed start uses the same device entry for full screen.
    EXPECT_EQ(form->m_pFullscreenDevice, form->m_pSelectedDevice);
    EXPECT_EQ(g_MaxBlendStages, 2u);
    ASSERT_NE(form->m_pGraphicsDevice, nullptr);
    EXPECT_EQ(form->m_pD3DDevice, form->m_pGraphicsDevice->GetDevice());
    EXPECT_EQ(form->lastInitDevice, form->m_pD3DDevice);
    EXPECT_EQ(form->lastInitWindow, kViewWindow);
    EXPECT_FALSE(form->m_pGraphicsDevice->IsFullscreen());
    EXPECT_NE(form->m_pGraphicsDevice->GetZBuffer(), nullptr);
    // The back buffer is the view's client area.
    const WindowRect_t client = layer.GetClientRect(kViewWindow);
    EXPECT_EQ(form->m_pGraphicsDevice->GetWidth(), static_cast<uint32_t>(client.Width()));
    EXPECT_EQ(form->m_pGraphicsDevice->GetHeight(), static_cast<uint32_t>(client.Height()));
    EXPECT_EQ(form->GetRenderWindow(), kViewWindow);
}

TEST_F(View, StartUpScenarios)
{
    struct Case
    {
        const char* name;
        std::function<void()> setUp;
        std::vector<Box> boxes;
        bool ready;
        const char* device; // the selection afterwards (null: none checked)
        CallLog calls;
    };
    const std::string noDevice = "No 3D Device";
    const std::string depth = "This program requires a 16-bit (or higher) display mode\nto run in a window.\n\n"
                              "Please switch your desktop settings accordingly.";
    // Each case changes the fakes before the start-up and states the boxes, readiness, selected
    // device and game calls it expects. When both hardware and software fail, the warning comes
    // first and the error second. The 8-bit desktop shows the depth text twice in the same way.
    const Case cases[] = {
        {"hardware fails: warning, then the software device",
         [this] { AddHardware()->createResult = gfx::E_FAIL; },
         {{noDevice + kSoftware, MB_ICONWARNING}},
         true,
         "Fake",
         {"OneTimeInit", "device made", "InitDeviceObjects"}},
        {"working hardware is taken", [this] { AddHardware(); }, {}, true, "Hardware", {"OneTimeInit", "InitDeviceObjects"}},
        {"software fails: the program closes",
         [this] { device->fake->createResult = gfx::E_FAIL; },
         {{noDevice + kExit, MB_ICONERROR}},
         false,
         nullptr,
         {"OneTimeInit", "DeleteDeviceObjects"}},
        {"hardware and software fail",
         [this] {
             AddHardware()->createResult = gfx::E_FAIL;
             device->fake->createResult = gfx::E_FAIL;
         },
         {{noDevice + kSoftware, MB_ICONWARNING}, {noDevice + kExit, MB_ICONERROR}},
         false,
         nullptr,
         {"OneTimeInit", "DeleteDeviceObjects"}},
        {"8-bit desktop with a hardware device",
         [this] {
             AddHardware();
             drivers.desktopBits = 8;
         },
         {{depth + kSoftware, MB_ICONWARNING}, {depth + kExit, MB_ICONERROR}},
         false,
         nullptr,
         {"OneTimeInit", "DeleteDeviceObjects"}},
        {"no 3D device at all",
         [this] { drivers.primary->ClearDevices(); },
         {{std::string("Enumeration failed. Your system may be in an\nunstable state and need to be rebooted") + kExit,
           MB_ICONERROR}},
         false,
         nullptr,
         {}},
        {"no device with a usable mode",
         [this] { device->fake->info.desc.renderBitDepth = gfx::BD_24; },
         {{std::string("Could not find any compatible devices.\n\nTry enabling the reference rasterizer using\n"
                       "EnableRefRast.reg.") +
               kExit,
           MB_ICONERROR}},
         false,
         nullptr,
         {}},
        {"no device can draw in a window",
         [this] { drivers.primary->driverCaps.caps2 = 0; },
         {{std::string("Could not find any compatible Direct3D\ndevices.") + kExit, MB_ICONERROR}},
         false,
         nullptr,
         {}},
        {"no video memory for the Z-buffer",
         [this] { faults.Fail(gfx::Op_e::CreateZBuffer, gfx::DDERR_OUTOFVIDEOMEMORY); },
         {{std::string("There was insufficient video memory to use the\nhardware device.") + kExit, MB_ICONERROR}},
         false,
         nullptr,
         {"OneTimeInit", "device made", "device released", "DeleteDeviceObjects"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from a fresh fixture: the previous case's devices go with TearDown,
        // every fake the cases change is put back to its working value, and only then does SetUp
        // run. Without this, one case's failure would leak into the next.
        TearDown();
        log.clear();
        layer.messageBoxes.clear();
        layer.frameExists = false;
        drivers.primary->ClearDevices();
        drivers.primary->driverCaps.caps2 = gfx::DCAPS2_CANRENDERWINDOWED;
        drivers.desktopBits = 32;
        faults.Clear();
        form = nullptr;
        SetUp();
        c.setUp();
        StartAnyway();
        EXPECT_EQ(Boxes(), c.boxes);
        EXPECT_EQ(form->m_bReady, c.ready ? 1 : 0);
        EXPECT_EQ(CloseQueued(), !c.ready);
        if (c.device) {
            ASSERT_NE(form->m_pSelectedDevice, nullptr);
            EXPECT_STREQ(form->m_pSelectedDevice->deviceName, c.device);
        }
        if (!c.ready) {
            // After a failure no device is left, and the frame loop draws nothing.
            EXPECT_EQ(form->m_pGraphicsDevice, nullptr);
            EXPECT_EQ(form->m_pD3DDevice, nullptr);
            EXPECT_EQ(drivers.primary->Live().Total(), 0);
        }
        // Only the fixture's software kind logs its devices; after a failure the tear-down tells the game
        // once more that no device objects are wanted.
        EXPECT_EQ(log, c.calls);
    }
}

TEST_F(View, GameObjectsThatCannotBeMadeReleaseTheDevice)
{
    // The view factory is replaced so the form fails its InitDeviceObjects with E_OUTOFMEMORY;
    // form is set here because the factory is where the new view can be seen.
    app->m_CreateView = [this] {
        auto view = std::make_unique<RecordingForm>(log);
        view->initResult = static_cast<int>(gfx::E_OUTOFMEMORY);
        form = view.get();
        return std::unique_ptr<CAppForm>(std::move(view));
    };
    StartAnyway();
    // The tear-down after the failure tells the game once more that no device objects are wanted.
    EXPECT_EQ(log, (CallLog{"OneTimeInit", "device made", "InitDeviceObjects", "DeleteDeviceObjects", "device released",
                            "DeleteDeviceObjects"}));
    // The out-of-memory code gets its own text rather than "No 3D Device".
    EXPECT_EQ(Boxes(), (std::vector<Box>{{std::string("Not enough memory!") + kExit, MB_ICONERROR}}));
    EXPECT_EQ(form->m_pD3DDevice, nullptr);
    EXPECT_TRUE(CloseQueued());
}

TEST_F(View, ResetWithoutAGraphicsDeviceFailsAndTouchesNothing)
{
    Start();
    // After Cleanup3D there is no graphics device, so Reset3D returns E_FAIL without calling the
    // game.
    form->Cleanup3D();
    log.clear();
    EXPECT_EQ(form->Reset3D(), gfx::E_FAIL);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(form->m_pGraphicsDevice, nullptr);
}

TEST_F(View, ResetDeletesTheGamesObjectsBeforeTheReleaseAndMakesThemAfterTheCreation)
{
    Start();
    // The game's objects are deleted while the old device still exists and made again only on the
    // new one.
    ASSERT_EQ(form->Reset3D(), 0);
    EXPECT_EQ(log, (CallLog{"DeleteDeviceObjects", "device released", "device made", "InitDeviceObjects"}));
    EXPECT_NE(form->m_pD3DDevice, nullptr);
    EXPECT_EQ(form->m_pD3DDevice, form->m_pGraphicsDevice->GetDevice());
    EXPECT_EQ(form->lastInitDevice, form->m_pD3DDevice);

    // In full screen the device is made for the popup, in the full-screen device's chosen mode.
    ASSERT_TRUE(layer.CreatePopup());
    // Full screen is entered by setting the popup and m_bWindowed directly; Reset3D then makes the
    // device for the popup.
    form->m_hwndFullscreen = kPopupWindow;
    form->m_bWindowed = 0;
    log.clear();
    ASSERT_EQ(form->Reset3D(), 0);
    EXPECT_EQ(log, (CallLog{"DeleteDeviceObjects", "device released", "device made", "InitDeviceObjects"}));
    EXPECT_EQ(form->lastInitWindow, kPopupWindow);
    EXPECT_EQ(form->GetRenderWindow(), kPopupWindow);
    EXPECT_TRUE(form->m_pGraphicsDevice->IsFullscreen());
    EXPECT_EQ(form->m_pGraphicsDevice->GetWidth(), form->m_pFullscreenDevice->chosenMode.width);
    EXPECT_EQ(form->m_pGraphicsDevice->GetHeight(), form->m_pFullscreenDevice->chosenMode.height);

    // A failed creation leaves no 3D device behind.
    faults.Fail(gfx::Op_e::SetDisplayMode, gfx::E_FAIL);
    log.clear();
    // A failed display mode gives GDERR_BADDISPLAYMODE: the old device is gone and
    // InitDeviceObjects is never called. The graphics device wrapper stays, but it holds no 3D
    // device.
    EXPECT_EQ(form->Reset3D(), GDERR_BADDISPLAYMODE);
    EXPECT_EQ(log, (CallLog{"DeleteDeviceObjects", "device released"}));
    EXPECT_EQ(form->m_pD3DDevice, nullptr);
    EXPECT_NE(form->m_pGraphicsDevice, nullptr);
}

TEST_F(View, CleanupDeletesTheGamesObjectsFirstAndFreesTheDeviceList)
{
    Start();
    DeviceInfo* selected = form->m_pSelectedDevice;
    // A non-empty mode list first, so the zero count afterwards shows that Cleanup3D freed it.
    ASSERT_GT(selected->modeCount, 0u);
    form->Cleanup3D();
    EXPECT_EQ(log, (CallLog{"DeleteDeviceObjects", "device released"}));
    EXPECT_EQ(form->m_pGraphicsDevice, nullptr);
    EXPECT_EQ(form->m_pD3DDevice, nullptr);
    EXPECT_EQ(selected->modeCount, 0u);
    log.clear();
    // A second call finds nothing to release and makes no game calls.
    form->Cleanup3D(); // harmless twice
    EXPECT_TRUE(log.empty());
}

TEST_F(View, ChangeDeviceCommandWithoutADialogMakesTheDeviceAgain)
{
    Start();
    // With no change-device runner set, this command shows no dialog and makes the device again,
    // in the same order as Reset3D.
    layer.SendMessage(kFrameWindow, WM_COMMAND, 40010, 0);
    EXPECT_EQ(log, (CallLog{"DeleteDeviceObjects", "device released", "device made", "InitDeviceObjects"}));
    EXPECT_EQ(form->m_bReady, 1);
    EXPECT_TRUE(layer.messageBoxes.empty());

    // Not ready: nothing happens.
    form->m_bReady = 0;
    log.clear();
    form->OnChangeDevice();
    EXPECT_TRUE(log.empty());
}

TEST_F(View, DeviceOfAnotherAdapterIsUsedForFullScreenAndTheSoftwareDeviceForTheWindow)
{
    // A hardware device on a second adapter. The dialog picks entry 1 for full screen, while the
    // window keeps the software device. g_MaxBlendStages then takes the full-screen device's 4.
    gfx::System_t& second = drivers.AddSecondary(gfx::Guid_t{{9, 9, 9}}, "Second adapter");
    auto hw = FakeDisplayDrivers_t::AddHardwareDevice(second, gfx::GUID_HalDevice, "Adapter device");
    hw->info.desc.maxTextureBlendStages = 4;
    Start();
    DeviceInfo* software = form->m_pSelectedDevice;
    // The runner stands in for the dialog's own loop; it is cleared right after so later tests
    // find no runner.
    SetChangeDeviceRunner([](ChangeDeviceDialog_t& d) {
        d.SelectDevice(1);
        d.PressOk();
    });
    form->OnChangeDevice();
    SetChangeDeviceRunner(nullptr);
    EXPECT_EQ(form->m_bReady, 1);
    ASSERT_NE(form->m_pFullscreenDevice, nullptr);
    EXPECT_STREQ(form->m_pFullscreenDevice->deviceName, "Second adapter");
    EXPECT_EQ(form->m_pSelectedDevice, software);
    EXPECT_EQ(g_MaxBlendStages, 4u);
    EXPECT_FALSE(form->m_pGraphicsDevice->IsFullscreen());
    EXPECT_EQ(log, (CallLog{"DeleteDeviceObjects", "device released", "device made", "InitDeviceObjects"}));
}

TEST_F(View, ChangeDeviceThatCannotBeMadeClosesTheProgram)
{
    Start();
    // A failing device creation during the change leaves the view not ready, with no 3D device, an
    // error box and a queued close.
    faults.Fail(gfx::Op_e::CreateDevice, gfx::E_FAIL);
    form->OnChangeDevice();
    EXPECT_EQ(form->m_bReady, 0);
    EXPECT_EQ(form->m_pD3DDevice, nullptr);
    EXPECT_EQ(Boxes(), (std::vector<Box>{{std::string("No 3D Device") + kExit, MB_ICONERROR}}));
    EXPECT_TRUE(CloseQueued());
    log.clear();
    // OnIdle still returns true, but with the view not ready the frame loop makes no game calls.
    EXPECT_TRUE(app->OnIdle(0));
    EXPECT_TRUE(log.empty()); // nothing drawn
}

TEST_F(View, DeviceNamedInTheEnvironmentIsTheOneStartedWith)
{
    AddHardware();
    // Although a working hardware device is present and would be taken otherwise, the value "fake"
    // picks the device named "Fake". The variable is unset at once so the other tests start on the
    // default choice.
    setenv("VELMORA_DEVICE", "fake", 1);
    StartAnyway();
    unsetenv("VELMORA_DEVICE");
    ASSERT_NE(form->m_pSelectedDevice, nullptr);
    EXPECT_STREQ(form->m_pSelectedDevice->deviceName, "Fake");
    EXPECT_TRUE(layer.messageBoxes.empty());
}

TEST_F(View, DestroyingTheViewReleasesTheDevice)
{
    Start();
    // Destroying the frame deletes the view first, which releases the device before the sound
    // engine stops; no fake device stays alive.
    app->GetMainWnd()->OnNcDestroy();
    EXPECT_EQ(log, (CallLog{"view deleted", "device released", "sound engine stopped"}));
    EXPECT_EQ(drivers.primary->Live().Total(), 0);
}

} // namespace
