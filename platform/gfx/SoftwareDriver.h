#pragma once
// The software rasterizer as a 3D device kind: an ordinary software device (GUID_SoftwareDevice),
// rendering into 16- and 32-bit targets, Z formats of 16, 24 and 32 bits (all stored with 24-bit
// precision), textures up to 2048 texels without power-of-two or square rules, three blend stages.
#include <cstdint>
#include <memory>

#include "platform/gfx/DeviceDriver.h"

namespace gfx {

DeviceDriverInfo_t SoftwareDeviceInfo();
// renderThreads: the threads each device draws on (0: RenderThreadCount(), read when a device is made).
std::shared_ptr<IDeviceDriverFactory> MakeSoftwareDriverFactory(uint32_t renderThreads = 0);

}  // namespace gfx
