/*
 * Builds the graphics system and its entry points. Create optionally registers the software
 * rasterizer, the desktop size feeds DesktopMode and DisplayModes, and device factories are looked
 * up by the GUID in their Info. CreateDisplay hands the display the system through
 * shared_from_this, so the system must already be owned by a shared_ptr, as Create ensures.
 */
#include "platform/gfx/System.h"

#include <algorithm>

#include "platform/gfx/Display.h"
#include "platform/gfx/SoftwareDriver.h"

namespace gfx {

std::shared_ptr<System_t> System_t::Create(bool withSoftwareDevice) {
  std::shared_ptr<System_t> s(new System_t());
  if (withSoftwareDevice) s->AddDevice(MakeSoftwareDriverFactory());
  return s;
}

void System_t::SetDesktopSize(uint32_t width, uint32_t height) {
  // A zero dimension is ignored, so the desktop mode keeps its previous size.
  if (width == 0 || height == 0) return;
  m_desktopWidth = width;
  m_desktopHeight = height;
}

static SurfaceDesc_t ModeDesc(uint32_t w, uint32_t h, uint32_t bits) {
  SurfaceDesc_t d;
  d.flags = SD_WIDTH | SD_HEIGHT | SD_PITCH | SD_PIXELFORMAT | SD_REFRESHRATE;
  d.width = w;
  d.height = h;
  d.pixelFormat = MakeFormat(bits == 16 ? Format_e::R5G6B5 : Format_e::X8R8G8B8);
  // Rows are packed with no padding: 800 wide at 16 bits gives 800 * 2 = 1600 bytes. The refresh
  // rate stays 0, the default rate, though its flag is set.
  d.pitch = static_cast<int32_t>(w * (bits / 8));
  return d;
}

SurfaceDesc_t System_t::DesktopMode() const { return ModeDesc(m_desktopWidth, m_desktopHeight, 32); }

std::vector<SurfaceDesc_t> System_t::DisplayModes() const {
  std::vector<SurfaceDesc_t> modes;
  const uint32_t sizes[3][2] = {{640, 480}, {800, 600}, {1024, 768}};
  bool desktopListed = false;
  for (const auto& s : sizes) {
    for (uint32_t bits : {16u, 32u}) {
      modes.push_back(ModeDesc(s[0], s[1], bits));
      // Only a 32-bit match counts, since the desktop mode is always 32-bit. With the default
      // 1024x768 desktop, the list keeps its six entries.
      if (s[0] == m_desktopWidth && s[1] == m_desktopHeight && bits == 32) desktopListed = true;
    }
  }
  if (!desktopListed) modes.push_back(DesktopMode());
  // The sort places an appended desktop mode by size: 1280x1024 ends up last.
  std::sort(modes.begin(), modes.end(), [](const SurfaceDesc_t& a, const SurfaceDesc_t& b) {
    if (a.width != b.width) return a.width < b.width;
    if (a.height != b.height) return a.height < b.height;
    return a.pixelFormat.bitCount < b.pixelFormat.bitCount;
  });
  return modes;
}

void System_t::AddDevice(std::shared_ptr<IDeviceDriverFactory> factory) {
  if (factory) m_devices.push_back(std::move(factory));
}

void System_t::RemoveDevice(const Guid_t& guid) {
  // Removes every factory with that GUID. FindDevice returns only the first one in registration
  // order.
  std::erase_if(m_devices, [&guid](const auto& d) { return d->Info().desc.deviceGuid == guid; });
}

void System_t::ClearDevices() { m_devices.clear(); }

IDeviceDriverFactory* System_t::FindDevice(const Guid_t& guid) const {
  for (const auto& d : m_devices)
    if (d->Info().desc.deviceGuid == guid) return d.get();
  return nullptr;
}

const std::shared_ptr<System_t>& DefaultSystem() {
  static const std::shared_ptr<System_t> system = System_t::Create(true);
  return system;
}

Result_t EnumerateDrivers(System_t& system, const DriverCallback_t& callback) {
  if (!callback) return E_INVALIDARG;
  // The callback's answer is ignored because there is only the one driver to offer.
  callback(nullptr, system.driverDescription, system.driverName);
  return S_OK;
}

Result_t CreateDisplay(System_t& system, const Guid_t* driverGuid, Display_t** out) {
  if (!out) return E_INVALIDARG;
  *out = nullptr;
  // *out is already null on this and every later failure. Any GUID for which IsNull fails is
  // refused before the fault hook is asked.
  if (driverGuid && !driverGuid->IsNull()) return DDERR_NOTFOUND;
  if (Result_t r = system.Fault(Op_e::CreateDisplay); Failed(r)) return r;
  *out = new Display_t(system.shared_from_this());
  return S_OK;
}

}  // namespace gfx
