#pragma once
// Shared doubles of the rendering tests: a window that keeps what is presented to it, and a GUID maker
// for test drivers.
#include <cstdint>
#include <vector>

#include "platform/gfx/Guid.h"
#include "platform/gfx/PresentTarget.h"
#include "render/FakeDisplayDrivers.h"

namespace rendertest {

using TestDrivers = FakeDisplayDrivers_t;

class TestWindow : public gfx::IPresentTarget
{
public:
    explicit TestWindow(int32_t w = 64, int32_t h = 48) : size{w, h} {}
    gfx::Size_t ClientSize() const override { return size; }
    bool HasFocus() const override { return focus; }
    gfx::Result_t Present(const gfx::Frame_t& frame, gfx::PresentMode_e mode) override
    {
        ++presents;
        lastMode = mode;
        width = frame.width;
        height = frame.height;
        pixels.resize(static_cast<size_t>(frame.width) * frame.height);
        for (int32_t y = 0; y < frame.height; ++y)
            for (int32_t x = 0; x < frame.width; ++x)
                pixels[static_cast<size_t>(y) * frame.width + x] =
                    frame.pixels[static_cast<size_t>(y) * frame.pitch + x] & 0xFFFFFF;
        return gfx::S_OK;
    }
    uint32_t At(int32_t x, int32_t y) const { return pixels.at(static_cast<size_t>(y) * width + x); }

    gfx::Size_t size;
    bool focus = true;
    int presents = 0;
    gfx::PresentMode_e lastMode = gfx::PresentMode_e::Fill;
    int32_t width = 0, height = 0;
    std::vector<uint32_t> pixels; // 0x00RRGGBB
};

inline gfx::Guid_t MakeGuid(uint8_t tag)
{
    gfx::Guid_t g;
    g.bytes = {0x54, 0x45, 0x53, 0x54, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, tag};
    return g;
}

} // namespace rendertest
