/*
 * Implements the 3D engine interface. Each engine holds a reference to its display, counts itself
 * in the system's live counters, and looks device kinds up by guid in the system's registry before
 * creating drivers through their factories.
 */
#include "platform/gfx/Engine3D.h"

#include "platform/gfx/Device.h"
#include "platform/gfx/Display.h"
#include "platform/gfx/Surface.h"

namespace gfx {

Engine3D_t::Engine3D_t(Display_t* display) : m_display(display) {
  // Paired with the Release in the destructor, so the display and its system stay alive while the
  // engine exists.
  m_display->AddRef();
  ++m_display->System().Live().engines;
}

Engine3D_t::~Engine3D_t() {
  // Decremented before Release, because Release may destroy the display, after which System()
  // cannot be reached.
  --m_display->System().Live().engines;
  m_display->Release();
}

Result_t Engine3D_t::EnumDevices(const DeviceCallback_t& callback) const {
  if (!callback) return E_INVALIDARG;
  // A copy: a callback may register or drop device kinds.
  const auto devices = m_display->System().Devices();
  for (const auto& d : devices) {
    const DeviceDriverInfo_t& info = d->Info();
    if (callback(info.description, info.name, info.desc) == ENUM_CANCEL) break;
  }
  return S_OK;
}

Result_t Engine3D_t::EnumZBufferFormats(const Guid_t& device, const PixelFormatCallback_t& callback) const {
  if (!callback) return E_INVALIDARG;
  IDeviceDriverFactory* factory = m_display->System().FindDevice(device);
  if (!factory) return DDERR_NOTFOUND;
  // A copy, so a callback that edits the factory's list does not disturb the loop.
  const auto formats = factory->Info().zBufferFormats;
  for (const PixelFormat_t& f : formats)
    if (callback(f) == ENUM_CANCEL) break;
  return S_OK;
}

Result_t Engine3D_t::CreateDevice(const Guid_t& device, Surface_t* renderTarget, Device_t** out) {
  if (!out) return E_INVALIDARG;
  *out = nullptr;
  // out is already null here, so every failure path leaves it null.
  if (!renderTarget) return E_INVALIDARG;
  System_t& system = m_display->System();
  if (Result_t r = system.Fault(Op_e::CreateDevice); Failed(r)) return r;
  IDeviceDriverFactory* factory = system.FindDevice(device);
  if (!factory) return DDERR_NOTFOUND;
  // The render target is checked before any driver is made, so a bad target creates no driver
  // instance.
  if (Result_t r = Device_t::CheckRenderTarget(renderTarget); Failed(r)) return r;
  std::unique_ptr<IDeviceDriver> driver;
  if (Result_t r = factory->CreateDriver(&driver); Failed(r)) return r;
  // A factory that reports success but gives no driver is turned into E_FAIL.
  if (!driver) return E_FAIL;
  *out = new Device_t(m_display->Shared()->system, factory->Info(), std::move(driver), renderTarget);
  return S_OK;
}

}  // namespace gfx
