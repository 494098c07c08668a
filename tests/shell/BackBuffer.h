#pragma once
// The picture a graphics device drew last, as the window should show it.
#include "platform/gfx/PixelFormat.h"
#include "render/GraphicsDevice.h"

#include <cstdint>
#include <vector>

// The back buffer's pixels as 0x00RRGGBB, row by row; empty when it cannot be read.
inline std::vector<uint32_t> BackBuffer(GraphicsDevice& device, int& width, int& height)
{
    gfx::Surface_t* back = device.GetBackBuffer();
    gfx::SurfaceDesc_t desc;
    std::vector<uint32_t> pixels;
    if (!back || gfx::Failed(back->Lock(nullptr, &desc, 0)))
        return pixels;
    width = static_cast<int>(desc.width);
    height = static_cast<int>(desc.height);
    pixels.resize(static_cast<size_t>(desc.width) * desc.height);
    for (uint32_t y = 0; y < desc.height; ++y) {
        const uint8_t* row = static_cast<const uint8_t*>(desc.surface) + static_cast<size_t>(y) * desc.pitch;
        for (uint32_t x = 0; x < desc.width; ++x)
            pixels[static_cast<size_t>(y) * desc.width + x] = gfx::ReadArgb(back->Format(), row + 4 * x) & 0xFFFFFF;
    }
    back->Unlock(nullptr);
    return pixels;
}
