#pragma once
// Where the rendering code finds its display drivers: the list of drivers, a display object for
// each, and the desktop mode the default full-screen mode is compared with. The program uses the
// graphics layer's own system, which has one primary driver; tests install a source with their
// own drivers (a fake device, secondary adapters, an odd desktop).
#include <cstdint>
#include <memory>
#include <string>

#include "platform/gfx/Display.h"
#include "platform/gfx/Guid.h"
#include "platform/gfx/Result.h"
#include "platform/gfx/SurfaceDesc.h"
#include "platform/gfx/System.h"

class DisplayDrivers_t
{
public:
    virtual ~DisplayDrivers_t() = default;
    // Offers every driver: the primary display driver with a null GUID, any other with its own.
    virtual gfx::Result_t Enumerate(const gfx::DriverCallback_t& callback) = 0;
    // A display object for a driver (null GUID: the primary one); the caller owns its reference.
    virtual gfx::Result_t CreateDisplay(const gfx::Guid_t* driverGuid, gfx::Display_t** out) = 0;
    // The mode of the screen as the desktop runs it (width, height, bits per pixel).
    virtual gfx::SurfaceDesc_t DesktopMode() const = 0;
    // The screen's size as the window layer reports it.
    virtual void SetDesktopSize(uint32_t width, uint32_t height) = 0;
};

// The drivers of one graphics system: its primary driver only.
class SystemDrivers_t : public DisplayDrivers_t
{
public:
    explicit SystemDrivers_t(std::shared_ptr<gfx::System_t> system);
    gfx::Result_t Enumerate(const gfx::DriverCallback_t& callback) override;
    gfx::Result_t CreateDisplay(const gfx::Guid_t* driverGuid, gfx::Display_t** out) override;
    gfx::SurfaceDesc_t DesktopMode() const override;
    void SetDesktopSize(uint32_t width, uint32_t height) override;
    gfx::System_t& System() const { return *m_System; }

private:
    std::shared_ptr<gfx::System_t> m_System;
};

// The source the enumeration and the graphics device use. Until SetDisplayDrivers installs another,
// the drivers of the graphics layer's default system.
DisplayDrivers_t& GetDisplayDrivers();
// Installs a source (tests install theirs) and returns the previous one; null restores the default.
DisplayDrivers_t* SetDisplayDrivers(DisplayDrivers_t* drivers);
