#pragma once
// Shared pieces of the texture tests: picture files synthesised byte by byte, a scratch folder and a
// clean texture list per test, and devices (the fake one with configurable caps and formats, or the
// software rasterizer) built the way the rendering code builds them.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/gfx/FakeDriver.h"
#include "platform/gfx/System.h"
#include "tests/platform/gfx/GfxTestSupport.h"

namespace texturetest {

using Bytes = std::vector<uint8_t>;

void WriteFile(const std::string& path, const Bytes& bytes);

// A Targa file: header, identification field, then the pixel bytes as given.
struct TargaSpec
{
    uint8_t imageType = 2;
    uint8_t colorMapType = 0;
    uint16_t width = 2;
    uint16_t height = 2;
    uint8_t depth = 32;
    uint8_t descriptor = 0x20; // top row first
    std::string id;
    Bytes data;
};
Bytes BuildTarga(const TargaSpec& spec);
// Appends one pixel 0xRRGGBBAA as blue, green, red and, with four bytes, alpha.
void PutPixel(Bytes& out, uint32_t rgba, int bytes);
// An uncompressed 32-bit top-down Targa of the given pixels (0xRRGGBBAA, top row first).
Bytes Targa32(uint16_t width, uint16_t height, const std::vector<uint32_t>& rgba);

// An 8-bit bitmap file with a colour table (0x00RRGGBB) and one index per pixel, top row first.
Bytes Bitmap8(int32_t width, int32_t height, const std::vector<uint32_t>& palette, const std::vector<uint8_t>& indices);
// A 24-bit bitmap file of 0x00RRGGBB pixels, top row first.
Bytes Bitmap24(int32_t width, int32_t height, const std::vector<uint32_t>& rgb);

// Each test gets an empty texture list, the built-in stage settings, no sample folder, and a
// scratch folder of its own.
class TextureTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;
    // A path in the scratch folder.
    std::string Path(const std::string& name) const;
    // Writes a file into the scratch folder and answers its path.
    std::string Put(const std::string& name, const Bytes& bytes) const;

    std::string m_dir;
};

// A windowed device of the fake kind (caps and formats set through `fake` before Create) or of the
// software rasterizer.
struct DeviceRig
{
    std::shared_ptr<gfx::System_t> system = gfx::System_t::Create();
    std::shared_ptr<gfx::FakeDriverFactory_t> fake = gfx::InstallFakeDevice(*system);
    gfxtest::TestWindow window{64, 48};
    gfxtest::Rig rig;

    void Create(const gfx::Guid_t& device = gfx::GUID_FakeDevice);
    gfx::Device_t* Device() const { return rig.device; }
    ~DeviceRig();
};

// The surface's texels as 0xAARRGGBB, row by row.
std::vector<uint32_t> ReadTexels(gfx::Surface_t& surface);

} // namespace texturetest
