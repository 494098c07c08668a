#pragma once
// The graphics system: the one primary display driver, the 3D device kinds registered behind it,
// the desktop mode, and the counts of live objects. Display objects are created from here.
//
// Entry points shaped after what the rendering code calls at start-up:
//   EnumerateDrivers(system, callback)  - the display drivers (only the primary one, null GUID);
//   CreateDisplay(system, guid, &display) - a display object for a driver (null: the primary).
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/gfx/Caps.h"
#include "platform/gfx/DeviceDriver.h"
#include "platform/gfx/Guid.h"
#include "platform/gfx/Result.h"
#include "platform/gfx/SurfaceDesc.h"

namespace gfx {

class Display_t;

// Answers of enumeration callbacks.
enum EnumResult_e : uint32_t { ENUM_CANCEL = 0, ENUM_CONTINUE = 1 };

// Operations whose failure a test can inject (see System_t::SetFaultHook).
enum class Op_e {
  CreateDisplay,
  QueryEngine3D,
  SetCooperativeLevel,
  GetDisplayMode,
  SetDisplayMode,
  CreatePrimarySurface,
  CreateSurface,  // any other surface
  CreateZBuffer,
  CreateClipper,
  GetAttachedSurface,
  AddAttachedSurface,
  Lock,
  Blt,
  Flip,
  GetDC,
  CreateDevice,
  SetViewport,
  SetRenderTarget,
  BeginScene,
  EndScene,
  DrawPrimitive,
  Clear,
};

struct LiveCounts_t {
  int displays = 0;
  int engines = 0;
  int surfaces = 0;
  int clippers = 0;
  int devices = 0;
  int Total() const { return displays + engines + surfaces + clippers + devices; }
};

class System_t : public std::enable_shared_from_this<System_t> {
 public:
  // A system with the software rasterizer registered (withSoftwareDevice), desktop 1024x768x32.
  static std::shared_ptr<System_t> Create(bool withSoftwareDevice = true);

  // The desktop mode (always 32-bit XRGB). The shell sets it from the window layer's screen size.
  void SetDesktopSize(uint32_t width, uint32_t height);
  SurfaceDesc_t DesktopMode() const;
  // Display modes of the primary driver: 640x480, 800x600, 1024x768 at 16 and 32 bits plus the
  // desktop mode, sorted by width, height and depth. Full-screen modes are emulated.
  std::vector<SurfaceDesc_t> DisplayModes() const;

  // 3D device kinds, in enumeration order.
  void AddDevice(std::shared_ptr<IDeviceDriverFactory> factory);
  void RemoveDevice(const Guid_t& guid);
  void ClearDevices();
  const std::vector<std::shared_ptr<IDeviceDriverFactory>>& Devices() const { return m_devices; }
  IDeviceDriverFactory* FindDevice(const Guid_t& guid) const;

  // The primary driver's description, name and capabilities (tests may change them).
  std::string driverDescription = "Primary Display Driver";
  std::string driverName = "display";
  DisplayCaps_t driverCaps{0, DCAPS2_CANRENDERWINDOWED, 0};

  // Fault injection for tests: the hook is asked before each listed operation; a failure code it
  // answers is returned by the operation, which then changes nothing.
  using FaultHook_t = std::function<Result_t(Op_e)>;
  void SetFaultHook(FaultHook_t hook) { m_faultHook = std::move(hook); }
  Result_t Fault(Op_e op) const { return m_faultHook ? m_faultHook(op) : S_OK; }

  LiveCounts_t& Live() { return m_live; }
  const LiveCounts_t& Live() const { return m_live; }

 private:
  System_t() = default;
  uint32_t m_desktopWidth = 1024, m_desktopHeight = 768;
  std::vector<std::shared_ptr<IDeviceDriverFactory>> m_devices;
  FaultHook_t m_faultHook;
  LiveCounts_t m_live;
};

// The program's system (created on first use with the software device).
const std::shared_ptr<System_t>& DefaultSystem();

using DriverCallback_t = std::function<EnumResult_e(const Guid_t* guid, const std::string& description,
                                                    const std::string& name)>;
// Offers every display driver: here only the primary one, whose GUID is null.
Result_t EnumerateDrivers(System_t& system, const DriverCallback_t& callback);
// Creates a display object for the driver (null or all-zero GUID: the primary driver).
// DDERR_NOTFOUND (as E_FAIL family) for an unknown driver; E_INVALIDARG for a null destination.
Result_t CreateDisplay(System_t& system, const Guid_t* driverGuid, Display_t** out);

}  // namespace gfx
