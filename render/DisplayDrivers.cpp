/*
 * Routes the rendering code's driver calls. SystemDrivers_t passes each call unchanged to its
 * graphics system, and GetDisplayDrivers returns the installed source if one is set, else a
 * default built from the graphics layer's default system.
 */
#include "render/DisplayDrivers.h"

SystemDrivers_t::SystemDrivers_t(std::shared_ptr<gfx::System_t> system) : m_System(std::move(system)) {}

gfx::Result_t SystemDrivers_t::Enumerate(const gfx::DriverCallback_t& callback)
{
    return gfx::EnumerateDrivers(*m_System, callback);
}

gfx::Result_t SystemDrivers_t::CreateDisplay(const gfx::Guid_t* driverGuid, gfx::Display_t** out)
{
    return gfx::CreateDisplay(*m_System, driverGuid, out);
}

gfx::SurfaceDesc_t SystemDrivers_t::DesktopMode() const
{
    return m_System->DesktopMode();
}

void SystemDrivers_t::SetDesktopSize(uint32_t width, uint32_t height)
{
    m_System->SetDesktopSize(width, height);
}

namespace {

// Not owned; whoever installs a source keeps it alive while it is installed.
DisplayDrivers_t* g_pInstalledDrivers = nullptr;

DisplayDrivers_t& DefaultDrivers()
{
    // Built on the first call that finds nothing installed.
    static SystemDrivers_t drivers(gfx::DefaultSystem());
    return drivers;
}

} // namespace

DisplayDrivers_t& GetDisplayDrivers()
{
    return g_pInstalledDrivers ? *g_pInstalledDrivers : DefaultDrivers();
}

DisplayDrivers_t* SetDisplayDrivers(DisplayDrivers_t* drivers)
{
    DisplayDrivers_t* previous = g_pInstalledDrivers;
    g_pInstalledDrivers = drivers;
    return previous;
}
