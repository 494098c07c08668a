#pragma once
// Device enumeration and the default choice. At start-up every display driver is asked for its 3D
// devices; every device that can draw in at least one usable display mode becomes a DeviceInfo
// record in one program-wide list of at most 20 records: its name, identifiers, capabilities, the
// full-screen modes it renders in, the mode chosen for full screen and whether it runs in a window.
// DeviceEnum_SelectDefault then picks the device the program starts with: the best hardware device
// that can draw on the desktop, else a software one. The environment variable VELMORA_DEVICE names a
// device to take instead (for tests, and for a machine whose hardware driver misbehaves).
// UI thread only.
#include <cstdint>
#include <vector>

#include "platform/gfx/Caps.h"
#include "platform/gfx/Guid.h"
#include "platform/gfx/Result.h"
#include "platform/gfx/SurfaceDesc.h"

// Failure codes of the enumeration.
inline constexpr gfx::Result_t DEERR_NODEVICESREPORTED = gfx::Code(0x81000002); // no driver reported a 3D device
inline constexpr gfx::Result_t DEERR_NOCOMPATIBLEDEVICES = gfx::Code(0x81000003); // reported, but none kept
inline constexpr gfx::Result_t DEERR_NODESKTOPDEVICE = gfx::Code(0x81000004);   // the default choice found none

// DeviceEnum_SelectDefault flags: consider software devices only.
inline constexpr uint32_t SDF_SOFTWARE = 1;

inline constexpr uint32_t kMaxDevices = 20;
inline constexpr uint32_t kMaxDeviceNameLength = 38;

// One kept 3D device. Records live in the program-wide list and never move; the view keeps pointers
// into it. The two identifier pointers point at the record's own copies.
struct DeviceInfo
{
    DeviceInfo() = default;
    DeviceInfo(const DeviceInfo&) = delete;
    DeviceInfo& operator=(const DeviceInfo&) = delete;

    // Back to the all-zero record.
    void Clear();

    // At most 38 characters: the device's own name on the primary display driver, the driver's
    // description on any other.
    char deviceName[kMaxDeviceNameLength + 2] = {};
    const gfx::Guid_t* deviceGuidPtr = nullptr; // &deviceGuid
    gfx::DeviceDesc_t deviceDesc;
    uint32_t hardwareRaster = 0;                // DEVCAPS_HWRASTERIZATION of deviceDesc.devCaps
    const gfx::Guid_t* driverGuidPtr = nullptr; // &driverGuid, or null for the primary display driver
    gfx::DisplayCaps_t driverCaps;
    gfx::DisplayCaps_t emulationCaps;
    gfx::SurfaceDesc_t chosenMode;              // the full-screen mode: modeList[chosenModeIndex]
    uint32_t runWindowed = 0;
    uint32_t useStereo = 0;
    gfx::Guid_t deviceGuid;
    gfx::Guid_t driverGuid;
    std::vector<gfx::SurfaceDesc_t> modeList;   // usable display modes, sorted
    uint32_t modeCount = 0;                     // entries of modeList
    uint32_t chosenModeIndex = 0;
    uint32_t desktopCompatible = 0;             // primary display driver that can render in a window
    uint32_t stereoCompatible = 0;              // a mode of modeList reports stereo
};

// The confirm callback: a failure result drops the device.
using ConfirmDeviceFn = gfx::Result_t (*)(const gfx::DisplayCaps_t& driverCaps, const gfx::DeviceDesc_t& deviceDesc);

// Fills the list from every driver of the display drivers in use (the list is emptied first).
// S_OK; DEERR_NODEVICESREPORTED when no driver reported a 3D device; DEERR_NOCOMPATIBLEDEVICES when
// devices were reported but none was kept.
gfx::Result_t DeviceEnum_Enumerate(ConfirmDeviceFn confirm);
// Picks the default device into *device and sets it to run in a window. E_INVALIDARG for a null
// destination; DEERR_NODESKTOPDEVICE (destination unchanged) when no device qualifies.
gfx::Result_t DeviceEnum_SelectDefault(DeviceInfo** device, uint32_t flags);
// The list's first record and the number of kept records; either destination may be null.
void DeviceEnum_GetList(DeviceInfo** list, uint32_t* count);
// Releases every kept record's modes; the records and the count stay. Harmless twice.
void DeviceEnum_Free();

// Devices reported by all drivers, kept or not.
uint32_t DeviceEnum_ReportedCount();
// Ascending by width, then height, then bits per pixel: -1, 1 or 0.
int CompareDisplayModes(const gfx::SurfaceDesc_t& a, const gfx::SurfaceDesc_t& b);
