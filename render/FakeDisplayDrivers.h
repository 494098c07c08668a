#pragma once
// The display drivers' test double: graphics systems in place of drivers (a primary one, and
// secondary adapters with GUIDs of their own), a desktop that can run at 8 bits per pixel, and the
// option of keeping every display object made so that a test can look at it after the device
// released it. It installs itself as the drivers in use for its lifetime.
#include <memory>
#include <string>
#include <vector>

#include "platform/gfx/Display.h"
#include "platform/gfx/FakeDriver.h"
#include "platform/gfx/RefCounted.h"
#include "platform/gfx/System.h"
#include "render/DisplayDrivers.h"

class FakeDisplayDrivers_t : public DisplayDrivers_t
{
public:
    // A primary driver whose system has the software device (when asked) and a 1024x768x32 desktop.
    explicit FakeDisplayDrivers_t(bool withSoftwareDevice = true);
    ~FakeDisplayDrivers_t() override;
    FakeDisplayDrivers_t(const FakeDisplayDrivers_t&) = delete;
    FakeDisplayDrivers_t& operator=(const FakeDisplayDrivers_t&) = delete;

    gfx::Result_t Enumerate(const gfx::DriverCallback_t& callback) override;
    gfx::Result_t CreateDisplay(const gfx::Guid_t* driverGuid, gfx::Display_t** out) override;
    gfx::SurfaceDesc_t DesktopMode() const override;
    void SetDesktopSize(uint32_t width, uint32_t height) override;

    // A secondary adapter: a system of its own (no devices, cannot render in a window) offered under
    // the GUID.
    gfx::System_t& AddSecondary(const gfx::Guid_t& guid, const std::string& description);
    // A fake device on a system, reported as a hardware device of the given kind.
    static std::shared_ptr<gfx::FakeDriverFactory_t> AddHardwareDevice(gfx::System_t& system, const gfx::Guid_t& kind,
                                                                       const std::string& name);
    // A fake device on a system, reported as a software device of the given kind.
    static std::shared_ptr<gfx::FakeDriverFactory_t> AddSoftwareDevice(gfx::System_t& system, const gfx::Guid_t& kind,
                                                                       const std::string& name);

    std::shared_ptr<gfx::System_t> primary;
    struct Secondary_t
    {
        gfx::Guid_t guid;
        std::string description;
        std::shared_ptr<gfx::System_t> system;
    };
    std::vector<Secondary_t> secondaries;
    uint32_t desktopBits = 32; // 8: displays report a palette desktop
    bool keepDisplays = false; // keep a reference to every display made
    std::vector<gfx::Ref<gfx::Display_t>> displays;

private:
    DisplayDrivers_t* m_previous = nullptr;
};
