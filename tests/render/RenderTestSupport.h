#pragma once
// Shared doubles of the rendering tests: a window that keeps what is presented to it, and display
// drivers made of graphics systems (a primary one, and secondary adapters with GUIDs of their own)
// whose desktop can run at 8 bits per pixel, with the option of keeping every display object made so
// that a test can look at it after the device released it.
#include <memory>
#include <string>
#include <vector>

#include "platform/gfx/Display.h"
#include "platform/gfx/FakeDriver.h"
#include "platform/gfx/RefCounted.h"
#include "platform/gfx/System.h"
#include "render/DisplayDrivers.h"
#include "render/RenderWindow.h"

namespace rendertest {

class TestWindow : public RenderWindow_t
{
public:
    explicit TestWindow(int32_t w = 64, int32_t h = 48, int32_t x = 100, int32_t y = 50) : size{w, h}, origin{x, y} {}
    gfx::Size_t ClientSize() const override { return size; }
    gfx::Rect_t ClientRectOnScreen() const override
    {
        return gfx::Rect_t{origin.width, origin.height, origin.width + size.width, origin.height + size.height};
    }
    bool HasFocus() const override { return focus; }
    gfx::Result_t Present(const gfx::Frame_t& frame, gfx::PresentMode_e mode) override;
    uint32_t At(int32_t x, int32_t y) const { return pixels.at(static_cast<size_t>(y) * width + x); }

    gfx::Size_t size;
    gfx::Size_t origin; // top-left corner of the client area on the screen
    bool focus = true;
    int presents = 0;
    gfx::PresentMode_e lastMode = gfx::PresentMode_e::Fill;
    int32_t width = 0, height = 0;
    std::vector<uint32_t> pixels; // 0x00RRGGBB
};

class TestDrivers : public DisplayDrivers_t
{
public:
    // A primary driver whose system has the software device (when asked) and a 1024x768x32 desktop.
    explicit TestDrivers(bool withSoftwareDevice = true);
    ~TestDrivers() override;

    gfx::Result_t Enumerate(const gfx::DriverCallback_t& callback) override;
    gfx::Result_t CreateDisplay(const gfx::Guid_t* driverGuid, gfx::Display_t** out) override;
    gfx::SurfaceDesc_t DesktopMode() const override;

    // A secondary adapter: a system of its own (no devices registered) offered under the GUID.
    gfx::System_t& AddSecondary(const gfx::Guid_t& guid, const std::string& description);
    // A fake device on a system, reported as a hardware device of the given kind.
    static std::shared_ptr<gfx::FakeDriverFactory_t> AddHardwareDevice(gfx::System_t& system, const gfx::Guid_t& kind,
                                                                       const std::string& name);

    std::shared_ptr<gfx::System_t> primary;
    struct Secondary_t
    {
        gfx::Guid_t guid;
        std::string description;
        std::shared_ptr<gfx::System_t> system;
    };
    std::vector<Secondary_t> secondaries;
    uint32_t desktopBits = 32;   // 8: displays report a palette desktop
    bool keepDisplays = false;   // keep a reference to every display made
    std::vector<gfx::Ref<gfx::Display_t>> displays;

private:
    DisplayDrivers_t* m_previous = nullptr;
};

// A GUID for test drivers and devices.
gfx::Guid_t MakeGuid(uint8_t tag);

} // namespace rendertest
