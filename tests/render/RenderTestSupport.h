#pragma once
// Shared doubles of the rendering tests: the graphics layer tests' window that keeps what is presented
// to it, the display drivers' double, and a GUID maker for test drivers.
#include <cstdint>

#include "platform/gfx/Guid.h"
#include "render/FakeDisplayDrivers.h"
#include "tests/platform/gfx/GfxTestSupport.h"

namespace rendertest {

using TestDrivers = FakeDisplayDrivers_t;

using TestWindow = gfxtest::TestWindow;

inline gfx::Guid_t MakeGuid(uint8_t tag)
{
    gfx::Guid_t g;
    g.bytes = {0x54, 0x45, 0x53, 0x54, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, tag};
    return g;
}

} // namespace rendertest
