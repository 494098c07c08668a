#pragma once
// The OpenGL driver: the hardware device of the primary display driver (GUID_HalDevice, hardware
// rasterization, named "OpenGL"), offered when the window's GL context can be made
// (GlOffer.h says when).
//
// It draws with the combiner shader (GlCombinerProgram.h) into a framebuffer object the size of the
// render target (RGBA8 colour, 24-bit depth) and follows the software rasterizer's conventions, so
// that both drivers give the same pictures: row-vector matrices, depth 0..1 mapped onto the
// viewport's range, pixel centres at integer coordinates, counter-clockwise triangles culled by
// default, less-or-equal depth, wrapped addressing, one texture level. Textures are decoded on the
// CPU exactly as the software driver decodes them and uploaded again whenever their pixels change.
//
// The front-end keeps every surface's pixels in memory; the render target and its Z surface are
// read back from GL when the CPU is about to touch them (Lock, GetDC, a blit from them) and written
// back to GL before the next GL operation once the CPU has changed them (Unlock, ReleaseDC, a blit
// onto them). Presenting blits the target into the window's drawable, turned right side up and
// scaled with its aspect kept (black bars), then swaps.
#include <memory>
#include <string>

#include "platform/gfx/DeviceDriver.h"

namespace gfx {

class GlContext_t;

DeviceDriverInfo_t GlDeviceInfo(const std::string& rendererName);

class GlDriverFactory_t : public IDeviceDriverFactory {
 public:
  explicit GlDriverFactory_t(std::shared_ptr<GlContext_t> context);
  const DeviceDriverInfo_t& Info() const override { return m_info; }
  // E_FAIL once the context is closed or cannot be made current.
  Result_t CreateDriver(std::unique_ptr<IDeviceDriver>* out) override;

  const std::shared_ptr<GlContext_t>& Context() const { return m_context; }
  // For tests: the next creations (times of them) fail with code, as a GL driver that cannot set
  // itself up would.
  void FailCreation(Result_t code, int times = 1) {
    m_failCode = code;
    m_failTimes = times;
  }

 private:
  std::shared_ptr<GlContext_t> m_context;
  DeviceDriverInfo_t m_info;
  Result_t m_failCode = S_OK;
  int m_failTimes = 0;
};

}  // namespace gfx
