#include "render/FakeDisplayDrivers.h"

FakeDisplayDrivers_t::FakeDisplayDrivers_t(bool withSoftwareDevice) : primary(gfx::System_t::Create(withSoftwareDevice))
{
    m_previous = SetDisplayDrivers(this);
}

FakeDisplayDrivers_t::~FakeDisplayDrivers_t()
{
    // The kept display references are dropped while this object is still the installed source.
    displays.clear();
    SetDisplayDrivers(m_previous);
}

gfx::Result_t FakeDisplayDrivers_t::Enumerate(const gfx::DriverCallback_t& callback)
{
    // The primary comes first with a null GUID, then each secondary in the order it was added,
    // each with the name "secondary".
    callback(nullptr, primary->driverDescription, primary->driverName);
    for (const Secondary_t& s : secondaries)
        callback(&s.guid, s.description, "secondary");
    return gfx::S_OK;
}

gfx::Result_t FakeDisplayDrivers_t::CreateDisplay(const gfx::Guid_t* driverGuid, gfx::Display_t** out)
{
    gfx::System_t* system = nullptr;
    if (!driverGuid || driverGuid->IsNull()) {
        system = primary.get();
    } else {
        // There is no break, so with duplicate GUIDs the last added secondary wins; an unknown
        // GUID leaves system null.
        for (const Secondary_t& s : secondaries)
            if (s.guid == *driverGuid)
                system = s.system.get();
    }
    if (!system)
        return gfx::DDERR_NOTFOUND;
    // Each system is asked for its own primary display, whichever driver was named.
    const gfx::Result_t r = gfx::CreateDisplay(*system, nullptr, out);
    if (gfx::Failed(r))
        return r;
    if (desktopBits == 8) {
        // Rewrites the mode the display object shares, so it reports an 8-bit palette format.
        gfx::PixelFormat_t& pf = (*out)->Shared()->mode.pixelFormat;
        pf = gfx::PixelFormat_t{gfx::PF_RGB | gfx::PF_PALETTEINDEXED8, 0, 8, 0, 0, 0, 0};
    }
    if (keepDisplays)
        displays.emplace_back(*out);
    return r;
}

gfx::SurfaceDesc_t FakeDisplayDrivers_t::DesktopMode() const
{
    gfx::SurfaceDesc_t mode = primary->DesktopMode();
    mode.pixelFormat.bitCount = desktopBits;
    return mode;
}

void FakeDisplayDrivers_t::SetDesktopSize(uint32_t width, uint32_t height)
{
    primary->SetDesktopSize(width, height);
}

gfx::System_t& FakeDisplayDrivers_t::AddSecondary(const gfx::Guid_t& guid, const std::string& description)
{
    secondaries.push_back(Secondary_t{guid, description, gfx::System_t::Create(false)});
    // Clears the new driver's caps2 flags. The system lives behind its shared pointer, so the
    // returned reference stays valid when later additions grow the vector.
    secondaries.back().system->driverCaps.caps2 = 0;
    return *secondaries.back().system;
}

std::shared_ptr<gfx::FakeDriverFactory_t> FakeDisplayDrivers_t::AddHardwareDevice(gfx::System_t& system,
                                                                                  const gfx::Guid_t& kind,
                                                                                  const std::string& name)
{
    auto fake = AddSoftwareDevice(system, kind, name);
    // Same as a software device, with only the hardware rasterization flag added.
    fake->info.desc.devCaps |= gfx::DEVCAPS_HWRASTERIZATION;
    return fake;
}

std::shared_ptr<gfx::FakeDriverFactory_t> FakeDisplayDrivers_t::AddSoftwareDevice(gfx::System_t& system,
                                                                                  const gfx::Guid_t& kind,
                                                                                  const std::string& name)
{
    auto fake = gfx::InstallFakeDevice(system);
    fake->info.desc.deviceGuid = kind;
    fake->info.name = name;
    fake->info.description = name + " description";
    return fake;
}
