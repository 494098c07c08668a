#pragma once
// The driver interface behind the 3D device front-end. The front-end keeps every state, every
// surface's pixels in memory (in the surface's own format) and checks arguments; a driver turns
// draw calls into pixels. Drivers: the software rasterizer (the deterministic reference), the fake
// driver for tests, and drivers that render elsewhere (OpenGL) and therefore use the hooks below:
//  - Surface_t::ContentVersion changes whenever the CPU pixels change (Unlock, Blt, ReleaseDC,
//    Flip), so a driver re-uploads a texture when the version it uploaded is stale;
//  - SyncToCpu is called before the CPU touches pixels of a surface the driver renders into
//    (Lock, GetDC, Blt reading it, a present that reads it);
//  - Present may present the back buffer itself; answering false leaves it to the front-end,
//    which reads the CPU pixels and hands them to the window.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/gfx/Caps.h"
#include "platform/gfx/DrawState.h"
#include "platform/gfx/Geometry.h"
#include "platform/gfx/PixelFormat.h"
#include "platform/gfx/PresentTarget.h"
#include "platform/gfx/Result.h"
#include "platform/gfx/States.h"

namespace gfx {

class Surface_t;

// What enumeration reports of a device kind.
struct DeviceDriverInfo_t {
  std::string description;
  std::string name;
  DeviceDesc_t desc;
  std::vector<PixelFormat_t> textureFormats;  // in the order EnumTextureFormats offers them
  std::vector<PixelFormat_t> zBufferFormats;  // in the order EnumZBufferFormats offers them
};

class IDeviceDriver {
 public:
  virtual ~IDeviceDriver() = default;
  virtual Result_t BeginScene() { return S_OK; }
  virtual Result_t EndScene() { return S_OK; }
  // rects: already clipped to the viewport and the target, never empty.
  virtual Result_t Clear(const DrawState_t& state, const Rect_t* rects, uint32_t count, uint32_t flags,
                         Color_t color, float z) = 0;
  // vertices: count vertices of layout fvf (checked by the front-end: a position, optional
  // diffuse/specular/normal, up to eight 2D texture sets), type a triangle type.
  virtual Result_t Draw(const DrawState_t& state, PrimitiveType_e type, uint32_t fvf, const void* vertices,
                        uint32_t count) = 0;
  // Whether the current stage setup draws in one pass (S_OK, passes = 1) or the failure code.
  virtual Result_t Validate(const DrawState_t& state, uint32_t* passes) = 0;
  virtual void SyncToCpu(Surface_t& /*surface*/) {}
  virtual bool Present(Surface_t& /*backBuffer*/, IPresentTarget& /*target*/, PresentMode_e /*mode*/) {
    return false;
  }
};

// One registered device kind: its description and a way to make device instances.
class IDeviceDriverFactory {
 public:
  virtual ~IDeviceDriverFactory() = default;
  virtual const DeviceDriverInfo_t& Info() const = 0;
  virtual Result_t CreateDriver(std::unique_ptr<IDeviceDriver>* out) = 0;
};

}  // namespace gfx
