#pragma once
// The 3D engine interface of a display: the device kinds, their Z formats, and device creation.
// Obtained with Display_t::QueryEngine3D; holds a reference to its display.
#include <functional>
#include <string>

#include "platform/gfx/Caps.h"
#include "platform/gfx/Guid.h"
#include "platform/gfx/PixelFormat.h"
#include "platform/gfx/RefCounted.h"
#include "platform/gfx/Result.h"
#include "platform/gfx/System.h"

namespace gfx {

class Device_t;
class Display_t;
class Surface_t;

using DeviceCallback_t =
    std::function<EnumResult_e(const std::string& description, const std::string& name, const DeviceDesc_t& desc)>;
using PixelFormatCallback_t = std::function<EnumResult_e(const PixelFormat_t& format)>;

class Engine3D_t : public RefCounted_t {
 public:
  explicit Engine3D_t(Display_t* display);

  // Every registered device kind, in registration order (the software rasterizer first).
  Result_t EnumDevices(const DeviceCallback_t& callback) const;
  // The Z formats of a device kind (16, 24-in-32 and 32 bits for the software rasterizer).
  // DDERR_NOTFOUND for an unknown device.
  Result_t EnumZBufferFormats(const Guid_t& device, const PixelFormatCallback_t& callback) const;
  // A device of the given kind rendering into renderTarget (a 3DDEVICE surface of a 16- or 32-bit
  // RGB format; its attached Z surface, if any, is the device's depth buffer). The device holds
  // a reference to the render target. DDERR_NOTFOUND for an unknown kind.
  Result_t CreateDevice(const Guid_t& device, Surface_t* renderTarget, Device_t** out);

  Display_t* Display() const { return m_display; }

 protected:
  ~Engine3D_t() override;

 private:
  Display_t* m_display;  // referenced
};

}  // namespace gfx
