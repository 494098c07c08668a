#pragma once
// 128-bit identifiers of drivers and 3D devices.
#include <array>
#include <cstdint>

namespace gfx {

struct Guid_t {
  std::array<uint8_t, 16> bytes{};
  friend bool operator==(const Guid_t&, const Guid_t&) = default;
  bool IsNull() const {
    for (uint8_t b : bytes) if (b) return false;
    return true;
  }
};

// Identifiers of the 3D device kinds. A device's identifier tells the rendering code how to place
// its surfaces: the two hardware kinds get managed textures and a Z-buffer in video memory, every
// other kind (our software rasterizer among them) system memory.
inline constexpr Guid_t GUID_HalDevice{{0x56, 0x65, 0x6c, 0x6d, 0x67, 0x66, 0x78, 0x01, 0x48, 0x41, 0x4c, 0, 0, 0, 0, 1}};
inline constexpr Guid_t GUID_TnLHalDevice{{0x56, 0x65, 0x6c, 0x6d, 0x67, 0x66, 0x78, 0x01, 0x54, 0x4e, 0x4c, 0, 0, 0, 0, 2}};
inline constexpr Guid_t GUID_RefDevice{{0x56, 0x65, 0x6c, 0x6d, 0x67, 0x66, 0x78, 0x01, 0x52, 0x45, 0x46, 0, 0, 0, 0, 3}};
// Our software rasterizer: an ordinary software device, not the reference one.
inline constexpr Guid_t GUID_SoftwareDevice{{0x56, 0x65, 0x6c, 0x6d, 0x67, 0x66, 0x78, 0x01, 0x53, 0x57, 0x52, 0, 0, 0, 0, 4}};
// The configurable fake device used by tests.
inline constexpr Guid_t GUID_FakeDevice{{0x56, 0x65, 0x6c, 0x6d, 0x67, 0x66, 0x78, 0x01, 0x46, 0x41, 0x4b, 0, 0, 0, 0, 5}};

}  // namespace gfx
