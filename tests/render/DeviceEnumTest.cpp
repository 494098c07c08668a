// Device enumeration and the default choice over test drivers: the records kept, the failure codes,
// the default full-screen mode, the order of preference, secondary adapters, the list's limit, names,
// and the device forced by VELMORA_DEVICE.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "RenderTestSupport.h"
#include "platform/gfx/FakeDriver.h"
#include "platform/gfx/SoftwareDriver.h"
#include "render/DeviceEnum.h"

using namespace gfx;
using rendertest::MakeGuid;
using rendertest::TestDrivers;

namespace {

// Confirm callback that refuses every device, so devices are reported but none is kept.
Result_t RefuseEverything(const DisplayCaps_t&, const DeviceDesc_t&)
{
    return E_FAIL;
}

// Confirm callback that keeps every device the driver reports.
Result_t AcceptEverything(const DisplayCaps_t&, const DeviceDesc_t&)
{
    return S_OK;
}

// Identifies a mode by width, height and bit count alone, so comparisons ignore the rest of the
// surface description.
struct ModeKey
{
    uint32_t w, h, bits;
    friend bool operator==(const ModeKey&, const ModeKey&) = default;
};

ModeKey KeyOf(const SurfaceDesc_t& m)
{
    return ModeKey{m.width, m.height, m.pixelFormat.bitCount};
}

// Lets gtest print a ModeKey as width x height x bits in failure messages.
std::ostream& operator<<(std::ostream& os, const ModeKey& k)
{
    return os << k.w << "x" << k.h << "x" << k.bits;
}

// Returns null past the end of the kept list rather than reading beyond it.
DeviceInfo* Record(uint32_t index)
{
    DeviceInfo* list = nullptr;
    uint32_t count = 0;
    DeviceEnum_GetList(&list, &count);
    return index < count ? &list[index] : nullptr;
}

// GetList takes a null list pointer and stores only the count.
uint32_t Count()
{
    uint32_t count = 0;
    DeviceEnum_GetList(nullptr, &count);
    return count;
}

std::shared_ptr<FakeDriverFactory_t> AddSoftwareDevice(System_t& system, const Guid_t& kind, const std::string& name)
{
    return TestDrivers::AddSoftwareDevice(system, kind, name);
}

// Each test gets fresh drivers whose primary holds the software device; TearDown clears the forced
// device name so it cannot reach a later test, and frees the list.
class DeviceEnumTest : public ::testing::Test
{
protected:
    void TearDown() override
    {
        unsetenv("VELMORA_DEVICE");
        DeviceEnum_Free();
    }
    TestDrivers drivers;
};

TEST_F(DeviceEnumTest, SoftwareDeviceOfThePrimaryDriverIsKeptWithItsModesAndChosenDefault)
{
    // With only the software device, AcceptEverything keeps it, and the reported and kept counts
    // both come to one.
    ASSERT_EQ(DeviceEnum_Enumerate(AcceptEverything), S_OK);
    ASSERT_EQ(Count(), 1u);
    EXPECT_EQ(DeviceEnum_ReportedCount(), 1u);
    DeviceInfo& rec = *Record(0);
    EXPECT_STREQ(rec.deviceName, "Software");
    EXPECT_EQ(rec.deviceGuid, GUID_SoftwareDevice);
    // A primary device's record points at its own device GUID and has no driver GUID; a secondary
    // adapter's record points at its driverGuid instead.
    EXPECT_EQ(rec.deviceGuidPtr, &rec.deviceGuid);
    EXPECT_EQ(rec.driverGuidPtr, nullptr);
    EXPECT_EQ(rec.hardwareRaster, 0u);
    EXPECT_EQ(rec.desktopCompatible, 1u);
    EXPECT_EQ(rec.runWindowed, 1u);
    EXPECT_EQ(rec.useStereo, 0u);
    EXPECT_EQ(rec.stereoCompatible, 0u);
    EXPECT_EQ(rec.driverCaps.caps2, DCAPS2_CANRENDERWINDOWED);
    EXPECT_EQ(rec.deviceDesc.maxTextureBlendStages, 3u);
    // The modes are sorted by size, then depth; 800 x 600 x 16 is the third, hence the chosen
    // index 2.
    const std::vector<ModeKey> expected{{640, 480, 16}, {640, 480, 32}, {800, 600, 16},
                                        {800, 600, 32}, {1024, 768, 16}, {1024, 768, 32}};
    ASSERT_EQ(rec.modeCount, expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(KeyOf(rec.modeList[i]), expected[i]) << i;
    EXPECT_EQ(rec.chosenModeIndex, 2u);
    EXPECT_EQ(KeyOf(rec.chosenMode), (ModeKey{800, 600, 16}));

    DeviceInfo* chosen = nullptr;
    ASSERT_EQ(DeviceEnum_SelectDefault(&chosen, 0), S_OK);
    EXPECT_EQ(chosen, &rec);
}

TEST_F(DeviceEnumTest, FailureCodes)
{
    // No device at all.
    drivers.primary->ClearDevices();
    // No device reported gives its own code, distinct from devices that were reported and all
    // dropped.
    EXPECT_EQ(DeviceEnum_Enumerate(nullptr), DEERR_NODEVICESREPORTED);
    EXPECT_EQ(DeviceEnum_ReportedCount(), 0u);

    // Devices reported, none kept: refused by the confirm callback, or without a usable mode.
    drivers.primary->AddDevice(MakeSoftwareDriverFactory());
    EXPECT_EQ(DeviceEnum_Enumerate(RefuseEverything), DEERR_NOCOMPATIBLEDEVICES);
    EXPECT_EQ(DeviceEnum_ReportedCount(), 1u);
    EXPECT_EQ(Count(), 0u);
    drivers.primary->ClearDevices();
    // A device that renders only at 24 bits has no mode in the list, so it is dropped even with a
    // null callback.
    auto only24 = AddSoftwareDevice(*drivers.primary, GUID_FakeDevice, "24 bits only");
    only24->info.desc.renderBitDepth = BD_24;
    EXPECT_EQ(DeviceEnum_Enumerate(nullptr), DEERR_NOCOMPATIBLEDEVICES);

    // Kept, but the driver cannot draw in a window: nothing for the default choice.
    drivers.primary->ClearDevices();
    drivers.primary->AddDevice(MakeSoftwareDriverFactory());
    // Without the windowed rendering capability the record is kept but is neither desktop
    // compatible nor windowed.
    drivers.primary->driverCaps.caps2 = 0;
    ASSERT_EQ(DeviceEnum_Enumerate(nullptr), S_OK);
    EXPECT_EQ(Record(0)->desktopCompatible, 0u);
    EXPECT_EQ(Record(0)->runWindowed, 0u);
    // A non-null address that is no record and is never dereferenced, so the test can tell that a
    // failed choice leaves the output as it was.
    DeviceInfo* untouched = reinterpret_cast<DeviceInfo*>(&drivers);
    DeviceInfo* chosen = untouched;
    EXPECT_EQ(DeviceEnum_SelectDefault(&chosen, 0), DEERR_NODESKTOPDEVICE);
    EXPECT_EQ(chosen, untouched);
    // A null output is an argument error, not a missing-device error.
    EXPECT_EQ(DeviceEnum_SelectDefault(nullptr, 0), E_INVALIDARG);
}

TEST_F(DeviceEnumTest, DefaultFullScreenModePrefers800x600x16ThenTheDesktopThen640x480x16)
{
    struct Case
    {
        uint32_t renderDepths;
        uint32_t desktopW, desktopH, desktopBits;
        ModeKey chosen;
        uint32_t index;
    };
    // First case: 800 x 600 x 16 exists and wins. Second: with no 16-bit mode the desktop's 1024 x
    // 768 x 32 is taken, third after 640 and 800 at 32 bits. Third: with a 1280 x 1024 desktop
    // that size is listed too, fourth at 32 bits. Fourth: only 16 bits, so 800 x 600 x 16 is the
    // second mode. Last: nothing matches and the chosen mode stays zero at index 0.
    const Case cases[] = {
        {BD_16 | BD_32, 1024, 768, 32, {800, 600, 16}, 2},
        {BD_32, 1024, 768, 32, {1024, 768, 32}, 2},
        {BD_32, 1280, 1024, 32, {1280, 1024, 32}, 3},
        {BD_16, 1280, 1024, 32, {800, 600, 16}, 1},
        // The desktop at a depth no mode has, and no 16-bit mode: nothing matches.
        {BD_32, 1024, 768, 8, {0, 0, 0}, 0},
    };
    for (const Case& c : cases) {
        drivers.primary->ClearDevices();
        auto dev = AddSoftwareDevice(*drivers.primary, GUID_FakeDevice, "Fake");
        dev->info.desc.renderBitDepth = c.renderDepths;
        drivers.primary->SetDesktopSize(c.desktopW, c.desktopH);
        drivers.desktopBits = c.desktopBits;
        ASSERT_EQ(DeviceEnum_Enumerate(nullptr), S_OK);
        const DeviceInfo& rec = *Record(0);
        EXPECT_EQ(KeyOf(rec.chosenMode), c.chosen) << "desktop " << c.desktopW << "x" << c.desktopH;
        EXPECT_EQ(rec.chosenModeIndex, c.index) << "desktop " << c.desktopW << "x" << c.desktopH;
        // Every listed mode is at a depth the device renders, and the list is strictly ascending
        // by CompareDisplayModes.
        for (uint32_t i = 0; i < rec.modeCount; ++i) {
            const uint32_t bits = rec.modeList[i].pixelFormat.bitCount;
            EXPECT_TRUE((bits == 16 && (c.renderDepths & BD_16)) || (bits == 32 && (c.renderDepths & BD_32)));
            if (i > 0) {
                EXPECT_LT(CompareDisplayModes(rec.modeList[i - 1], rec.modeList[i]), 0);
            }
        }
    }
}

TEST_F(DeviceEnumTest, SelectionPrefersHardwareTransformThenHardwareThenSoftwareThenReference)
{
    struct Case
    {
        const char* name;
        std::vector<std::pair<Guid_t, bool>> devices; // kind, hardware
        int chosen;                                   // index into devices; -1: none qualifies
        int chosenSoftware;                           // the same with SDF_SOFTWARE
    };
    // Kinds rank hardware transform, hardware, software, then reference; with SDF_SOFTWARE the
    // hardware kinds are passed over, and in the fourth case the fake device, added last, is taken
    // over the earlier software device.
    const Case cases[] = {
        {"all four", {{GUID_RefDevice, false}, {GUID_SoftwareDevice, false}, {GUID_HalDevice, true}, {GUID_TnLHalDevice, true}}, 3, 1},
        {"hardware over software", {{GUID_HalDevice, true}, {GUID_SoftwareDevice, false}}, 0, 1},
        {"reference last", {{GUID_RefDevice, false}, {GUID_HalDevice, true}}, 1, 0},
        {"last of a kind wins", {{GUID_HalDevice, true}, {GUID_SoftwareDevice, false}, {GUID_HalDevice, true}, {GUID_FakeDevice, false}}, 2, 3},
        {"hardware only", {{GUID_HalDevice, true}}, 0, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        drivers.primary->ClearDevices();
        int n = 0;
        for (const auto& [kind, hardware] : c.devices) {
            const std::string name = "Device " + std::to_string(n++);
            if (hardware)
                TestDrivers::AddHardwareDevice(*drivers.primary, kind, name);
            else
                AddSoftwareDevice(*drivers.primary, kind, name);
        }
        ASSERT_EQ(DeviceEnum_Enumerate(nullptr), S_OK);
        ASSERT_EQ(Count(), c.devices.size());
        // The first record's raster flag follows whether it was added as hardware.
        EXPECT_EQ(Record(0)->hardwareRaster, c.devices[0].second ? DEVCAPS_HWRASTERIZATION : 0u);
        for (uint32_t flags : {0u, SDF_SOFTWARE}) {
            const int expected = flags ? c.chosenSoftware : c.chosen;
            DeviceInfo* chosen = nullptr;
            // Clearing every record's windowed flag lets the check below show that the choice
            // itself sets it on the chosen record.
            for (uint32_t i = 0; i < Count(); ++i)
                Record(i)->runWindowed = 0;
            const Result_t r = DeviceEnum_SelectDefault(&chosen, flags);
            if (expected < 0) {
                EXPECT_EQ(r, DEERR_NODESKTOPDEVICE);
                EXPECT_EQ(chosen, nullptr);
            } else {
                ASSERT_EQ(r, S_OK);
                EXPECT_EQ(chosen, Record(static_cast<uint32_t>(expected))) << "flags " << flags;
                EXPECT_EQ(chosen->runWindowed, 1u);
            }
        }
    }
}

TEST_F(DeviceEnumTest, SecondaryAdapterKeepsOnlyItsHardwareDevicesUnderItsDescription)
{
    const Guid_t adapter = MakeGuid(7);
    // The description is longer than a record name holds.
    System_t& second = drivers.AddSecondary(adapter, "Second adapter with a rather long description text");
    AddSoftwareDevice(second, GUID_SoftwareDevice, "Its software device");
    TestDrivers::AddHardwareDevice(second, GUID_HalDevice, "Its hardware device");
    ASSERT_EQ(DeviceEnum_Enumerate(nullptr), S_OK);
    // All three devices are reported, but the secondary's software device is dropped, leaving the
    // primary's software device and the secondary's hardware one.
    EXPECT_EQ(DeviceEnum_ReportedCount(), 3u);
    ASSERT_EQ(Count(), 2u);
    const DeviceInfo& hw = *Record(1);
    // The hardware device is named after its adapter's description cut to 38 characters, not after
    // its own name.
    EXPECT_STREQ(hw.deviceName, std::string("Second adapter with a rather long description text").substr(0, 38).c_str());
    EXPECT_EQ(std::strlen(hw.deviceName), 38u);
    EXPECT_EQ(hw.deviceGuid, GUID_HalDevice);
    EXPECT_EQ(hw.driverGuidPtr, &hw.driverGuid);
    EXPECT_EQ(hw.driverGuid, adapter);
    // A secondary adapter's device cannot run in a window, so the default choice passes it over
    // even though hardware outranks software.
    EXPECT_EQ(hw.desktopCompatible, 0u);
    EXPECT_EQ(hw.runWindowed, 0u);
    EXPECT_NE(hw.hardwareRaster, 0u);
    // The default choice never takes another adapter's device.
    DeviceInfo* chosen = nullptr;
    ASSERT_EQ(DeviceEnum_SelectDefault(&chosen, 0), S_OK);
    EXPECT_EQ(chosen, Record(0));
}

TEST_F(DeviceEnumTest, PrimaryDeviceNamesAreCutAt38Characters)
{
    // Primary device names are cut to the same 38 characters as adapter descriptions.
    drivers.primary->ClearDevices();
    const std::string longName(50, 'n');
    AddSoftwareDevice(*drivers.primary, GUID_FakeDevice, longName);
    ASSERT_EQ(DeviceEnum_Enumerate(nullptr), S_OK);
    EXPECT_EQ(std::string(Record(0)->deviceName), longName.substr(0, 38));
}

TEST_F(DeviceEnumTest, MoreDevicesThanTheListHoldsAreCountedButNotKept)
{
    drivers.primary->ClearDevices();
    for (int i = 0; i < 25; ++i)
        AddSoftwareDevice(*drivers.primary, GUID_FakeDevice, "Fake " + std::to_string(i));
    // All 25 devices are reported, but the list keeps only kMaxDevices of them, the first ones in
    // report order.
    ASSERT_EQ(DeviceEnum_Enumerate(nullptr), S_OK);
    EXPECT_EQ(DeviceEnum_ReportedCount(), 25u);
    ASSERT_EQ(Count(), kMaxDevices);
    EXPECT_STREQ(Record(19)->deviceName, "Fake 19");
    DeviceInfo* chosen = nullptr;
    ASSERT_EQ(DeviceEnum_SelectDefault(&chosen, 0), S_OK);
    // Among equal software devices the last one kept is chosen.
    EXPECT_EQ(chosen, Record(19));
}

TEST_F(DeviceEnumTest, ListAccessAndRelease)
{
    ASSERT_EQ(DeviceEnum_Enumerate(nullptr), S_OK);
    // With both pointers null, GetList stores nothing and does not fail.
    DeviceEnum_GetList(nullptr, nullptr); // nothing to store
    DeviceInfo* list = nullptr;
    DeviceEnum_GetList(&list, nullptr);
    EXPECT_EQ(list, Record(0));
    // Freeing twice is harmless; the records and their names survive, and only the modes are
    // released.
    DeviceEnum_Free();
    DeviceEnum_Free();
    EXPECT_EQ(Count(), 1u);
    EXPECT_STREQ(Record(0)->deviceName, "Software");
    EXPECT_TRUE(Record(0)->modeList.empty());
    EXPECT_EQ(Record(0)->modeCount, 0u);
}

TEST_F(DeviceEnumTest, DeviceNamedInTheEnvironmentIsTakenWhenItQualifies)
{
    // A hardware device outranks the primary's software device for the default choice.
    TestDrivers::AddHardwareDevice(*drivers.primary, GUID_HalDevice, "Hardware");
    ASSERT_EQ(DeviceEnum_Enumerate(nullptr), S_OK);
    DeviceInfo* chosen = nullptr;
    ASSERT_EQ(DeviceEnum_SelectDefault(&chosen, 0), S_OK);
    EXPECT_STREQ(chosen->deviceName, "Hardware");

    setenv("VELMORA_DEVICE", "software", 1); // names compare without regard to case
    // The forced name wins over the higher ranked hardware device.
    ASSERT_EQ(DeviceEnum_SelectDefault(&chosen, 0), S_OK);
    EXPECT_STREQ(chosen->deviceName, "Software");

    // A forced hardware device gives way to the software fall-back.
    setenv("VELMORA_DEVICE", "Hardware", 1);
    ASSERT_EQ(DeviceEnum_SelectDefault(&chosen, 0), S_OK);
    EXPECT_STREQ(chosen->deviceName, "Hardware");
    ASSERT_EQ(DeviceEnum_SelectDefault(&chosen, SDF_SOFTWARE), S_OK);
    EXPECT_STREQ(chosen->deviceName, "Software");

    // A name no device has leaves the default choice.
    setenv("VELMORA_DEVICE", "No such device", 1);
    ASSERT_EQ(DeviceEnum_SelectDefault(&chosen, 0), S_OK);
    EXPECT_STREQ(chosen->deviceName, "Hardware");
}

} // namespace
