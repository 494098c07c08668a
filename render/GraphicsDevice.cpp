/*
 * Builds and tears down one rendering target: a display object from the installed driver source,
 * its primary and back buffers, the 3D engine and a device that draws into the back buffer, and an
 * optional Z-buffer. Full screen the buffers form a flip chain; in a window the back buffer is an
 * offscreen surface that is copied into the window. CreateObjects runs these steps in a fixed
 * order because each needs what the one before it made, and it stops at the first failure, which
 * Initialize answers by tearing everything down. Present shows the back buffer, Move keeps the
 * windowed target rectangle current, and DestroyObjects reports references that outlived the
 * release.
 */
#include "render/GraphicsDevice.h"

#include "platform/gfx/Clipper.h"
#include "render/DisplayDrivers.h"

using namespace gfx;

namespace {

// A surface the driver could not make: lack of video memory is passed on as it is, so that the
// message can say so; anything else becomes the device's own code for that surface.
Result_t SurfaceFailure(Result_t r, Result_t ownCode)
{
    return r == DDERR_OUTOFVIDEOMEMORY ? r : ownCode;
}

// Releases what the holder has and answers the count the release left.
template <class T>
uint32_t ReleaseCounted(Ref<T>& holder)
{
    // Detach empties the holder before the release; an empty holder answers 0.
    T* p = holder.Detach();
    return p ? p->Release() : 0;
}

} // namespace

GraphicsDevice::GraphicsDevice() = default;

GraphicsDevice::~GraphicsDevice()
{
    DestroyObjects();
}

Result_t GraphicsDevice::Initialize(IPresentTarget* window, const Guid_t* driverGuid, const Guid_t* deviceGuid,
                                    const SurfaceDesc_t* mode, uint32_t flags)
{
    const bool fullscreen = (flags & GDF_FULLSCREEN) != 0;
    // A driver GUID may be null, which means the primary driver; a mode is required only for full
    // screen.
    if (!window || !deviceGuid || (fullscreen && !mode))
        return E_INVALIDARG;
    m_hwnd = window;
    m_stereo = 0;
    m_fullscreen = fullscreen ? 1 : 0;
    // Stereo needs all three: the flag, full screen, and a mode whose caps2 reports a stereo left
    // surface.
    if ((flags & GDF_STEREO) && fullscreen && (mode->caps.caps2 & CAPS2_STEREOSURFACELEFT))
        m_stereo = 1;
    const Result_t r = CreateObjects(driverGuid, *deviceGuid, mode, flags);
    if (Failed(r)) {
        // Releases whatever the failed step left half built and drops the cooperative level back
        // to normal.
        DestroyObjects();
        return r;
    }
    return S_OK;
}

Result_t GraphicsDevice::CreateObjects(const Guid_t* driverGuid, const Guid_t& deviceGuid, const SurfaceDesc_t* mode,
                                       uint32_t flags)
{
    // HAL devices get a video-memory Z-buffer; every other device kind gets system memory.
    m_zBufferMemory = (deviceGuid == GUID_HalDevice || deviceGuid == GUID_TnLHalDevice) ? CAPS_VIDEOMEMORY
                                                                                        : CAPS_SYSTEMMEMORY;
    Result_t r = CreateDirectDraw(driverGuid, flags);
    if (Failed(r))
        return r;
    // The buffers must exist before CreateDirect3D, because the device is created on the back
    // buffer, and the Z-buffer comes last because it needs the device.
    r = (flags & GDF_FULLSCREEN) ? CreateFullscreenBuffers(*mode) : CreateWindowedBuffers();
    if (Failed(r))
        return r;
    r = CreateDirect3D(deviceGuid);
    if (Failed(r))
        return r;
    if (flags & GDF_ZBUFFER) {
        r = CreateZBuffer(deviceGuid);
        if (Failed(r))
            return r;
    }
    return S_OK;
}

Result_t GraphicsDevice::CreateDirectDraw(const Guid_t* driverGuid, uint32_t flags)
{
    // Going through GetDisplayDrivers lets an installed test source supply the display.
    if (Failed(GetDisplayDrivers().CreateDisplay(driverGuid, m_directDraw.Out())) || !m_directDraw)
        return GDERR_NODIRECTDRAW;
    // Full screen takes exclusive control of the display; a window shares it.
    uint32_t level = m_fullscreen ? (SCL_EXCLUSIVE | SCL_FULLSCREEN | SCL_ALLOWREBOOT) : SCL_NORMAL;
    // Asked for as the original asks for it; the graphics layer never touches the floating-point mode.
    if (!(flags & GDF_KEEPFPU))
        level |= SCL_FPUSETUP;
    m_cooperativeLevel = level;
    if (Failed(m_directDraw->SetCooperativeLevel(m_hwnd, level)))
        return GDERR_COOPERATIVELEVEL;
    // The desktop must have more than 8 bits per pixel, in a window and before any full-screen mode
    // change alike. A desktop mode that cannot be read counts as no display at all.
    SurfaceDesc_t desktop;
    if (Failed(m_directDraw->GetDisplayMode(&desktop)))
        return GDERR_NODIRECTDRAW;
    if (desktop.pixelFormat.bitCount < 9)
        return GDERR_DESKTOPDEPTH;
    return S_OK;
}

Result_t GraphicsDevice::CreateFullscreenBuffers(const SurfaceDesc_t& mode)
{
    m_screenRect = Rect_t{0, 0, static_cast<int32_t>(mode.width), static_cast<int32_t>(mode.height)};
    m_width = mode.width;
    m_height = mode.height;
    const uint32_t bits = mode.pixelFormat.bitCount;
    // Only 320x200 at 8 bits asks for the standard VGA mode.
    const uint32_t vga = (m_width == 320 && m_height == 200 && bits == 8) ? SDM_STANDARDVGAMODE : 0;
    if (Failed(m_directDraw->SetDisplayMode(m_width, m_height, bits, mode.refreshRate, vga)))
        return GDERR_BADDISPLAYMODE;

    SurfaceDesc_t desc;
    desc.flags = SD_CAPS | SD_BACKBUFFERCOUNT;
    desc.backBufferCount = 1;
    // A complex flipping primary with one attached back buffer.
    desc.caps.caps = CAPS_PRIMARYSURFACE | CAPS_FLIP | CAPS_COMPLEX | CAPS_3DDEVICE;
    if (m_stereo) {
        desc.caps.caps |= CAPS_VIDEOMEMORY;
        desc.caps.caps2 |= CAPS2_STEREOSURFACELEFT;
    }
    if (Result_t r = m_directDraw->CreateSurface(desc, m_primary.Out()); Failed(r))
        return SurfaceFailure(r, GDERR_NOPRIMARY);

    Surface_t* back = nullptr;
    if (Failed(m_primary->GetAttachedSurface(SurfaceCaps_t{CAPS_BACKBUFFER, 0}, &back)) || !back)
        return GDERR_NOBACKBUFFER;
    m_backBuffer = back; // a reference of its own
    if (m_stereo) {
        Surface_t* left = nullptr;
        if (Failed(m_backBuffer->GetAttachedSurface(SurfaceCaps_t{0, CAPS2_STEREOSURFACELEFT}, &left)) || !left)
            return GDERR_NOBACKBUFFER;
        m_stereoLeftBuffer = left;
    }
    return S_OK;
}

Result_t GraphicsDevice::CreateWindowedBuffers()
{
    // Negative client sizes clamp to 0.
    const Size_t client = m_hwnd->ClientSize();
    m_width = static_cast<uint32_t>(client.width > 0 ? client.width : 0);
    m_height = static_cast<uint32_t>(client.height > 0 ? client.height : 0);
    m_screenRect = Rect_t{0, 0, static_cast<int32_t>(m_width), static_cast<int32_t>(m_height)};

    SurfaceDesc_t desc;
    desc.flags = SD_CAPS;
    desc.caps.caps = CAPS_PRIMARYSURFACE;
    if (Result_t r = m_directDraw->CreateSurface(desc, m_primary.Out()); Failed(r))
        return SurfaceFailure(r, GDERR_NOPRIMARY);

    Ref<Clipper_t> clipper;
    if (Failed(m_directDraw->CreateClipper(0, clipper.Out())) || !clipper)
        return GDERR_NOCLIPPER;
    clipper->SetHWnd(0, m_hwnd);
    m_primary->SetClipper(clipper.Get()); // the primary keeps the clipper; ours goes with the holder

    // A zero-sized client area (no window content) gives no back buffer: the layer refuses it.
    SurfaceDesc_t backDesc;
    backDesc.flags = SD_CAPS | SD_WIDTH | SD_HEIGHT;
    backDesc.width = m_width;
    backDesc.height = m_height;
    backDesc.caps.caps = CAPS_OFFSCREENPLAIN | CAPS_3DDEVICE;
    if (Result_t r = m_directDraw->CreateSurface(backDesc, m_backBuffer.Out()); Failed(r))
        return SurfaceFailure(r, GDERR_NOBACKBUFFER);
    return S_OK;
}

Result_t GraphicsDevice::CreateDirect3D(const Guid_t& deviceGuid)
{
    if (Failed(m_directDraw->QueryEngine3D(m_direct3D.Out())) || !m_direct3D)
        return GDERR_NODIRECT3D;
    if (Failed(m_direct3D->CreateDevice(deviceGuid, m_backBuffer.Get(), m_device.Out())) || !m_device)
        return GDERR_NO3DDEVICE;
    // The viewport covers the whole back buffer, with depth from 0 to 1.
    const Viewport_t viewport{0, 0, m_width, m_height, 0.0f, 1.0f};
    if (Failed(m_device->SetViewport(viewport)))
        return GDERR_NOVIEWPORT;
    return S_OK;
}

Result_t GraphicsDevice::CreateZBuffer(const Guid_t& deviceGuid)
{
    DeviceDesc_t caps;
    m_device->GetCaps(&caps);
    // A device that removes hidden surfaces without a Z-buffer gets none, and the step succeeds
    // with m_zBuffer left empty.
    if (caps.triCaps.rasterCaps & RASTERCAPS_ZBUFFERLESSHSR)
        return S_OK;

    SurfaceDesc_t desc;
    // Starts from the back buffer's description, so the Z-buffer takes its width and height.
    m_backBuffer->GetSurfaceDesc(&desc);
    desc.flags = SD_CAPS | SD_WIDTH | SD_HEIGHT | SD_PIXELFORMAT;
    desc.caps.caps = CAPS_ZBUFFER | m_zBufferMemory;
    // The first Z format of the back buffer's depth, else the first of 16 bits.
    bool found = false;
    // Takes the first enumerated format of exactly the given bit count. For example, with a 32-bit
    // back buffer and Z formats of 16 and 24 bits, the first search finds nothing and the second
    // picks the 16-bit one.
    const auto search = [&](uint32_t depth) {
        m_direct3D->EnumZBufferFormats(deviceGuid, [&](const PixelFormat_t& format) {
            if (format.bitCount != depth)
                return ENUM_CONTINUE;
            desc.pixelFormat = format;
            found = true;
            return ENUM_CANCEL;
        });
    };
    search(desc.pixelFormat.bitCount);
    if (!found)
        search(16);
    if (!found)
        return GDERR_NOZBUFFER;

    if (Result_t r = m_directDraw->CreateSurface(desc, m_zBuffer.Out()); Failed(r))
        return SurfaceFailure(r, GDERR_NOZBUFFER);
    if (Failed(m_backBuffer->AddAttachedSurface(m_zBuffer.Get())))
        return GDERR_NOZBUFFER;
    // In stereo the left buffer shares the same Z-buffer.
    if (m_stereo && Failed(m_stereoLeftBuffer->AddAttachedSurface(m_zBuffer.Get())))
        return GDERR_NOZBUFFER;
    // The device takes up the attached Z-buffer when it is given its render target again.
    if (Failed(m_device->SetRenderTarget(m_backBuffer.Get(), 0)))
        return GDERR_NOZBUFFER;
    return S_OK;
}

Result_t GraphicsDevice::DestroyObjects()
{
    if (m_directDraw) {
        // The display leaves exclusive mode before its references are released.
        m_cooperativeLevel = SCL_NORMAL;
        m_directDraw->SetCooperativeLevel(m_hwnd, SCL_NORMAL);
    }
    // The device is released first, then the surfaces and the engine, and the display last; only
    // the device's and the display's remaining counts are checked.
    const uint32_t deviceRefs = ReleaseCounted(m_device);
    m_backBuffer.Reset();
    m_stereoLeftBuffer.Reset();
    m_zBuffer.Reset();
    m_primary.Reset();
    m_direct3D.Reset();
    const uint32_t displayRefs = ReleaseCounted(m_directDraw);
    return (deviceRefs != 0 || displayRefs != 0) ? GDERR_NONZEROREFCOUNT : S_OK;
}

Result_t GraphicsDevice::Present()
{
    if (!m_primary)
        return GDERR_NOTINITIALIZED;
    // In a window, the whole back buffer is copied to m_screenRect on the primary, whose clipper
    // keeps the copy inside the window.
    if (!m_fullscreen)
        return m_primary->Blt(&m_screenRect, m_backBuffer.Get(), nullptr, BLT_WAIT, nullptr);
    // Full screen, the chain flips, and in stereo both eyes flip together.
    return m_primary->Flip(nullptr, m_stereo ? (FLIP_WAIT | FLIP_STEREO) : FLIP_WAIT);
}

Result_t GraphicsDevice::RestoreAllSurfaces()
{
    // The result of restoring is not checked; this always answers S_OK.
    if (m_directDraw)
        m_directDraw->RestoreAllSurfaces();
    return S_OK;
}

void GraphicsDevice::Move(int32_t x, int32_t y)
{
    if (m_fullscreen == 1)
        return;
    // Until Move is first called, the windowed rectangle starts at 0,0; Move(100, 50) on a 640x480
    // device gives 100,50 to 740,530.
    m_screenRect = Rect_t{x, y, x + static_cast<int32_t>(m_width), y + static_cast<int32_t>(m_height)};
}
