/*
 * Builds the global list of usable 3D devices. For each display driver, EnumDriversCallback opens
 * the display and its 3D engine, then gathers the driver's name, capabilities and sorted display
 * modes into a template. BuildDeviceInfo turns every device the engine reports into a record in a
 * fixed array, dropping unfit devices and picking a default mode. DeviceEnum_Enumerate resets this
 * shared state and must run before DeviceEnum_SelectDefault, DeviceEnum_GetList or the dialog.
 * Pointers handed out point into the array and see the next Enumerate's changes.
 */
#include "render/DeviceEnum.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

#include "core/ConsoleLog.h"
#include "platform/gfx/Display.h"
#include "platform/gfx/Engine3D.h"
#include "platform/gfx/RefCounted.h"
#include "render/DisplayDrivers.h"

using namespace gfx;

namespace {

// Slots from index g_deviceCount on are scratch space for the device being built.
std::array<DeviceInfo, kMaxDevices> g_deviceList;
uint32_t g_deviceCount = 0;
// This counts every device an engine reported, including dropped ones and those past capacity, so
// an empty list can be told apart from no reports at all.
uint32_t g_devicesReported = 0;
// Set by DeviceEnum_Enumerate and consulted once for each device.
ConfirmDeviceFn g_confirmDevice = nullptr;

// What one driver offers all of its devices: its description, capabilities and display modes.
struct DriverTemplate_t
{
    char deviceName[kMaxDeviceNameLength + 2] = {};
    DisplayCaps_t driverCaps;
    DisplayCaps_t emulationCaps;
    bool hasDriverGuid = false;
    Guid_t driverGuid;
    uint32_t desktopCompatible = 0;
    std::vector<SurfaceDesc_t> modes;
};

void CopyName(char (&dst)[kMaxDeviceNameLength + 2], const std::string& src)
{
    // A longer name is cut to kMaxDeviceNameLength characters, and the terminator goes right after
    // the kept part.
    const size_t n = std::min<size_t>(src.size(), kMaxDeviceNameLength);
    std::memcpy(dst, src.data(), n);
    dst[n] = '\0';
}

bool RendersTo(const DeviceDesc_t& desc, uint32_t bits)
{
    switch (bits) {
    // Only 16, 24 and 32 bits are matched; a mode with any other bit count is never kept.
    case 32: return (desc.renderBitDepth & BD_32) != 0;
    case 24: return (desc.renderBitDepth & BD_24) != 0;
    case 16: return (desc.renderBitDepth & BD_16) != 0;
    default: return false;
    }
}

// Within one scan the last match wins; a later scan overrides an earlier one.
void ScanDefaultMode(DeviceInfo& rec, uint32_t width, uint32_t height, uint32_t bits)
{
    for (uint32_t i = 0; i < rec.modeCount; ++i) {
        const SurfaceDesc_t& m = rec.modeList[i];
        if (m.width == width && m.height == height && m.pixelFormat.bitCount == bits) {
            rec.chosenMode = m;
            rec.chosenModeIndex = i;
        }
    }
}

void BuildDeviceInfo(const std::string& name, const DeviceDesc_t& desc, const DriverTemplate_t& tmpl)
{
    // The counter rises before the capacity check, so a device that does not fit still counts as
    // reported.
    ++g_devicesReported;
    // The list is full: the device is counted as reported and not kept.
    if (g_deviceCount >= kMaxDevices)
        return;
    DeviceInfo& rec = g_deviceList[g_deviceCount];
    rec.Clear();
    // This holds the masked bit itself, so it is nonzero rather than exactly 1 when set.
    rec.hardwareRaster = desc.devCaps & DEVCAPS_HWRASTERIZATION;
    rec.deviceDesc = desc;
    rec.desktopCompatible = tmpl.desktopCompatible;
    rec.driverCaps = tmpl.driverCaps;
    rec.emulationCaps = tmpl.emulationCaps;
    rec.deviceGuid = desc.deviceGuid;
    // The pointer refers to the record's own field; the record sits in the fixed array, so the
    // address holds while the slot stays in use.
    rec.deviceGuidPtr = &rec.deviceGuid;
    if (!tmpl.hasDriverGuid) {
        rec.driverGuidPtr = nullptr;
        // A primary-driver device takes the engine's device name; a device of another driver takes
        // the driver's description.
        CopyName(rec.deviceName, name);
    } else {
        rec.driverGuid = tmpl.driverGuid;
        rec.driverGuidPtr = &rec.driverGuid;
        std::memcpy(rec.deviceName, tmpl.deviceName, sizeof rec.deviceName);
    }

    // Dropped devices leave the slot for the next one.
    const auto drop = [&rec] { rec.Clear(); };
    // Another adapter's software devices would only duplicate the primary driver's.
    if (tmpl.hasDriverGuid && !rec.hardwareRaster)
        return drop();
    if (g_confirmDevice && Failed(g_confirmDevice(rec.driverCaps, rec.deviceDesc)))
        return drop();

    try {
        // After this reserve, the push_back calls below stay within capacity, so an allocation
        // failure can only happen here.
        rec.modeList.reserve(tmpl.modes.size());
    } catch (const std::bad_alloc&) {
        ConsoleWarningF("No memory for the display modes of device \"%s\"; it is left out", rec.deviceName);
        return drop();
    }
    for (const SurfaceDesc_t& m : tmpl.modes) {
        if (!RendersTo(desc, m.pixelFormat.bitCount))
            continue;
        rec.modeList.push_back(m);
        // One left-stereo mode is enough to make the device stereo-capable.
        if (m.caps.caps2 & CAPS2_STEREOSURFACELEFT)
            rec.stereoCompatible = 1;
    }
    rec.modeCount = static_cast<uint32_t>(rec.modeList.size());
    if (rec.modeCount == 0)
        return drop();

    // 800x600x16 is preferred, then the desktop mode, then 640x480x16.
    const SurfaceDesc_t desktop = GetDisplayDrivers().DesktopMode();
    // Example: with 640x480x16, the desktop mode 1024x768x32 and 800x600x16 all present,
    // 800x600x16 wins. Without 800x600x16, the desktop mode wins.
    ScanDefaultMode(rec, 640, 480, 16);
    ScanDefaultMode(rec, desktop.width, desktop.height, desktop.pixelFormat.bitCount);
    ScanDefaultMode(rec, 800, 600, 16);

    // A device starts windowed exactly when it can draw on the desktop.
    rec.runWindowed = rec.desktopCompatible;
    ++g_deviceCount;
}

void EnumDriversCallback(const Guid_t* driverGuid, const std::string& description)
{
    // A null pointer or a null GUID both mean the primary display, which CreateDisplay gets as
    // null.
    const bool primary = !driverGuid || driverGuid->IsNull();
    DisplayDrivers_t& drivers = GetDisplayDrivers();
    Ref<Display_t> display;
    if (Failed(drivers.CreateDisplay(primary ? nullptr : driverGuid, display.Out())) || !display)
        return;
    Ref<Engine3D_t> engine;
    if (Failed(display->QueryEngine3D(engine.Out())) || !engine)
        return;

    DriverTemplate_t tmpl;
    CopyName(tmpl.deviceName, description);
    display->GetCaps(&tmpl.driverCaps, &tmpl.emulationCaps);
    if (!primary) {
        tmpl.hasDriverGuid = true;
        tmpl.driverGuid = *driverGuid;
    }
    // && binds tighter than ?:, so only the primary driver with the windowed-rendering cap gets 1.
    tmpl.desktopCompatible = primary && (tmpl.driverCaps.caps2 & DCAPS2_CANRENDERWINDOWED) ? 1 : 0;
    try {
        // A bad_alloc from push_back that reaches the catch below leaves out the whole driver.
        display->EnumDisplayModes(0, nullptr, [&tmpl](const SurfaceDesc_t& mode) {
            tmpl.modes.push_back(mode);
            return ENUM_CONTINUE;
        });
    } catch (const std::bad_alloc&) {
        ConsoleWarningF("No memory for the display modes of driver \"%s\"; it is left out", tmpl.deviceName);
        return;
    }
    // Modes sort ascending by width, then height, then bit count; a stable sort keeps equal modes
    // in enumeration order. This order becomes each record's modeList order and the indices stored
    // in chosenModeIndex.
    std::stable_sort(tmpl.modes.begin(), tmpl.modes.end(),
                     [](const SurfaceDesc_t& a, const SurfaceDesc_t& b) { return CompareDisplayModes(a, b) < 0; });
    // Every device of this engine is built from the same template; the display and engine
    // references are released on return.
    engine->EnumDevices([&tmpl](const std::string& /*description*/, const std::string& name, const DeviceDesc_t& desc) {
        BuildDeviceInfo(name, desc, tmpl);
        return ENUM_CONTINUE;
    });
}

bool SameNameIgnoringCase(const char* a, const char* b)
{
    for (; *a && *b; ++a, ++b) {
        const unsigned char ca = static_cast<unsigned char>(*a), cb = static_cast<unsigned char>(*b);
        // Only ASCII letters fold; the final test requires both names to end together.
        const auto lower = [](unsigned char c) { return (c >= 'A' && c <= 'Z') ? c + ('a' - 'A') : c; };
        if (lower(ca) != lower(cb))
            return false;
    }
    return *a == *b;
}

// The device VELMORA_DEVICE names, when it qualifies under the flags; null otherwise.
DeviceInfo* ForcedDevice(uint32_t flags)
{
    const char* wanted = std::getenv("VELMORA_DEVICE");
    if (!wanted || !*wanted)
        return nullptr;
    for (uint32_t i = 0; i < g_deviceCount; ++i) {
        DeviceInfo& rec = g_deviceList[i];
        if (!SameNameIgnoringCase(rec.deviceName, wanted))
            continue;
        // The first name match decides; later records with the same name are never checked.
        if (!rec.desktopCompatible) {
            ConsoleWarningF("VELMORA_DEVICE: device \"%s\" cannot draw in a window; the default choice is made", wanted);
            return nullptr;
        }
        // A forced hardware device that failed gives way to the software fall-back.
        if ((flags & SDF_SOFTWARE) && rec.hardwareRaster)
            return nullptr;
        return &rec;
    }
    ConsoleWarningF("VELMORA_DEVICE: no device is named \"%s\"; the default choice is made", wanted);
    return nullptr;
}

} // namespace

void DeviceInfo::Clear()
{
    std::memset(deviceName, 0, sizeof deviceName);
    deviceGuidPtr = nullptr;
    deviceDesc = DeviceDesc_t{};
    hardwareRaster = 0;
    driverGuidPtr = nullptr;
    driverCaps = DisplayCaps_t{};
    emulationCaps = DisplayCaps_t{};
    chosenMode = SurfaceDesc_t{};
    runWindowed = 0;
    useStereo = 0;
    deviceGuid = Guid_t{};
    driverGuid = Guid_t{};
    // Swapping with an empty vector frees the capacity as well, which clear() would keep.
    std::vector<SurfaceDesc_t>().swap(modeList);
    modeCount = 0;
    chosenModeIndex = 0;
    desktopCompatible = 0;
    stereoCompatible = 0;
}

int CompareDisplayModes(const SurfaceDesc_t& a, const SurfaceDesc_t& b)
{
    if (a.width != b.width)
        return a.width < b.width ? -1 : 1;
    if (a.height != b.height)
        return a.height < b.height ? -1 : 1;
    if (a.pixelFormat.bitCount != b.pixelFormat.bitCount)
        return a.pixelFormat.bitCount < b.pixelFormat.bitCount ? -1 : 1;
    // Fields other than these three are ignored, so modes differing only elsewhere compare equal.
    return 0;
}

Result_t DeviceEnum_Enumerate(ConfirmDeviceFn confirm)
{
    // Every slot is cleared, not only the counted ones, so no earlier record's data survives.
    for (DeviceInfo& rec : g_deviceList)
        rec.Clear();
    g_deviceCount = 0;
    g_devicesReported = 0;
    g_confirmDevice = confirm;
    GetDisplayDrivers().Enumerate([](const Guid_t* guid, const std::string& description, const std::string&) {
        EnumDriversCallback(guid, description);
        return ENUM_CONTINUE;
    });
    // No reports at all takes precedence over none being kept.
    if (g_devicesReported == 0)
        return DEERR_NODEVICESREPORTED;
    if (g_deviceCount == 0)
        return DEERR_NOCOMPATIBLEDEVICES;
    return S_OK;
}

Result_t DeviceEnum_SelectDefault(DeviceInfo** device, uint32_t flags)
{
    if (!device)
        return E_INVALIDARG;
    DeviceInfo* chosen = ForcedDevice(flags);
    if (!chosen) {
        DeviceInfo* tnlHardware = nullptr;
        DeviceInfo* hardware = nullptr;
        DeviceInfo* reference = nullptr;
        DeviceInfo* software = nullptr;
        // Only desktop-capable records qualify, and within each kind the last one in the list
        // wins. The order is T&L hardware, then other hardware (both skipped under SDF_SOFTWARE),
        // then non-reference software, then the reference device.
        for (uint32_t i = 0; i < g_deviceCount; ++i) {
            DeviceInfo& rec = g_deviceList[i];
            if (!rec.desktopCompatible)
                continue;
            if (rec.hardwareRaster)
                (rec.deviceGuid == GUID_TnLHalDevice ? tnlHardware : hardware) = &rec;
            else
                (rec.deviceGuid == GUID_RefDevice ? reference : software) = &rec;
        }
        if (!(flags & SDF_SOFTWARE))
            chosen = tnlHardware ? tnlHardware : hardware;
        if (!chosen)
            chosen = software ? software : reference;
    }
    if (!chosen)
        return DEERR_NODESKTOPDEVICE;
    *device = chosen;
    // The chosen record is always desktop-capable, since both paths check that, so windowed
    // drawing is possible.
    chosen->runWindowed = 1;
    return S_OK;
}

void DeviceEnum_GetList(DeviceInfo** list, uint32_t* count)
{
    // A null output pointer is skipped.
    if (list)
        *list = g_deviceList.data();
    if (count)
        *count = g_deviceCount;
}

void DeviceEnum_Free()
{
    // The mode lists go; their counts with them, so that nothing can read past an empty list.
    for (uint32_t i = 0; i < g_deviceCount; ++i) {
        // The records and g_deviceCount stay; only the mode lists and their counts go, while
        // chosenMode keeps its own copy.
        std::vector<SurfaceDesc_t>().swap(g_deviceList[i].modeList);
        g_deviceList[i].modeCount = 0;
    }
}

uint32_t DeviceEnum_ReportedCount()
{
    // This count includes devices that were dropped or did not fit.
    return g_devicesReported;
}
