/*
 * Test doubles for the rendering tests. A window copies each presented frame into its own tightly
 * packed pixel buffer. A display-driver double installs itself for its lifetime, lists one primary
 * system and any added secondaries, and builds displays on whichever one a GUID selects,
 * optionally reporting an 8-bit desktop.
 */
#include "RenderTestSupport.h"

namespace rendertest {

gfx::Result_t TestWindow::Present(const gfx::Frame_t& frame, gfx::PresentMode_e mode)
{
    ++presents;
    lastMode = mode;
    width = frame.width;
    height = frame.height;
    // Resizes to width times height so rows are packed, even when the frame's pitch is wider than
    // its width.
    pixels.resize(static_cast<size_t>(frame.width) * frame.height);
    for (int32_t y = 0; y < frame.height; ++y)
        for (int32_t x = 0; x < frame.width; ++x)
            pixels[static_cast<size_t>(y) * frame.width + x] =
                frame.pixels[static_cast<size_t>(y) * frame.pitch + x] & 0xFFFFFF;
    return gfx::S_OK;
}

TestDrivers::TestDrivers(bool withSoftwareDevice) : primary(gfx::System_t::Create(withSoftwareDevice))
{
    // Stays the installed drivers until destruction, which puts the remembered ones back.
    m_previous = SetDisplayDrivers(this);
}

TestDrivers::~TestDrivers()
{
    // Releases the kept displays before the previous drivers are reinstated and before the member
    // systems are destroyed.
    displays.clear();
    SetDisplayDrivers(m_previous);
}

gfx::Result_t TestDrivers::Enumerate(const gfx::DriverCallback_t& callback)
{
    // The primary is listed first and always with a null GUID.
    callback(nullptr, primary->driverDescription, primary->driverName);
    for (const Secondary_t& s : secondaries)
        callback(&s.guid, s.description, "secondary");
    return gfx::S_OK;
}

gfx::Result_t TestDrivers::CreateDisplay(const gfx::Guid_t* driverGuid, gfx::Display_t** out)
{
    gfx::System_t* system = nullptr;
    // A null pointer and a null GUID both mean the primary. No break, so with duplicate GUIDs the
    // last matching secondary is used.
    if (!driverGuid || driverGuid->IsNull()) {
        system = primary.get();
    } else {
        for (const Secondary_t& s : secondaries)
            if (s.guid == *driverGuid)
                system = s.system.get();
    }
    if (!system)
        return gfx::DDERR_NOTFOUND;
    const gfx::Result_t r = gfx::CreateDisplay(*system, nullptr, out);
    if (gfx::Failed(r))
        return r;
    // Overrides the created display's pixel format so it looks like an 8-bit palette-indexed
    // desktop.
    if (desktopBits == 8) {
        gfx::PixelFormat_t& pf = (*out)->Shared()->mode.pixelFormat;
        pf = gfx::PixelFormat_t{gfx::PF_RGB | gfx::PF_PALETTEINDEXED8, 0, 8, 0, 0, 0, 0};
    }
    if (keepDisplays)
        displays.emplace_back(*out);
    return r;
}

gfx::SurfaceDesc_t TestDrivers::DesktopMode() const
{
    gfx::SurfaceDesc_t mode = primary->DesktopMode();
    // Keeps the primary's mode but reports desktopBits as its depth.
    mode.pixelFormat.bitCount = desktopBits;
    return mode;
}

gfx::System_t& TestDrivers::AddSecondary(const gfx::Guid_t& guid, const std::string& description)
{
    // The system sits behind a pointer, so the returned reference stays valid when later additions
    // grow the vector.
    secondaries.push_back(Secondary_t{guid, description, gfx::System_t::Create(false)});
    secondaries.back().system->driverCaps.caps2 = 0;
    return *secondaries.back().system;
}

std::shared_ptr<gfx::FakeDriverFactory_t> TestDrivers::AddHardwareDevice(gfx::System_t& system, const gfx::Guid_t& kind,
                                                                         const std::string& name)
{
    auto fake = gfx::InstallFakeDevice(system);
    fake->info.desc.deviceGuid = kind;
    // Adds the hardware rasterization capability to whatever caps the fake device already had.
    fake->info.desc.devCaps |= gfx::DEVCAPS_HWRASTERIZATION;
    fake->info.name = name;
    fake->info.description = name + " description";
    return fake;
}

gfx::Guid_t MakeGuid(uint8_t tag)
{
    gfx::Guid_t g;
    // Only the last byte varies, so distinct tags give distinct GUIDs.
    g.bytes = {0x54, 0x45, 0x53, 0x54, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, tag};
    return g;
}

} // namespace rendertest
