#pragma once
// The graphics device: everything needed to draw one window in 3D. It owns the display object, the
// primary surface, the back buffer the 3D device renders into, an optional Z-buffer, the 3D engine
// interface and the 3D device, and builds them for one of two presentations:
//  - full screen: exclusive cooperative level, a display mode of its own, a flipping chain of the
//    primary surface and one back buffer (optionally a stereo chain);
//  - windowed: the shared desktop, a primary surface clipped to the window, and an off-screen back
//    buffer the size of the client area, copied onto the window at every present.
// A window is what the graphics layer presents into. The window layer places each picture in the
// window itself, so the screen rectangle of a windowed device is book-keeping: the client area at
// the origin when the device is made, moved by Move.
// Every failure is reported as a result code (see below); the device shows no message itself. An
// initialisation that fails leaves nothing created. UI thread only.
#include <cstdint>

#include "platform/gfx/Device.h"
#include "platform/gfx/Display.h"
#include "platform/gfx/Engine3D.h"
#include "platform/gfx/PresentTarget.h"
#include "platform/gfx/Guid.h"
#include "platform/gfx/RefCounted.h"
#include "platform/gfx/Result.h"
#include "platform/gfx/Surface.h"
#include "platform/gfx/SurfaceDesc.h"

// Flags of GraphicsDevice::Initialize.
inline constexpr uint32_t GDF_FULLSCREEN = 1; // full-screen presentation; without it, windowed
inline constexpr uint32_t GDF_STEREO = 2;     // stereo chain: only in full screen with a stereo mode
inline constexpr uint32_t GDF_ZBUFFER = 4;    // create a Z-buffer
inline constexpr uint32_t GDF_KEEPFPU = 8;    // leave the floating-point state alone (it always is)

// Failure codes of the graphics device.
inline constexpr gfx::Result_t GDERR_NODIRECTDRAW = gfx::Code(0x82000001);   // no display object (or no desktop mode)
inline constexpr gfx::Result_t GDERR_COOPERATIVELEVEL = gfx::Code(0x82000002);
inline constexpr gfx::Result_t GDERR_NODIRECT3D = gfx::Code(0x82000003);     // no 3D engine interface
inline constexpr gfx::Result_t GDERR_NO3DDEVICE = gfx::Code(0x82000004);
inline constexpr gfx::Result_t GDERR_NOZBUFFER = gfx::Code(0x82000005);      // no format, surface, attachment or target
inline constexpr gfx::Result_t GDERR_NOVIEWPORT = gfx::Code(0x82000007);
inline constexpr gfx::Result_t GDERR_NOPRIMARY = gfx::Code(0x82000008);
inline constexpr gfx::Result_t GDERR_NOCLIPPER = gfx::Code(0x82000009);
inline constexpr gfx::Result_t GDERR_BADDISPLAYMODE = gfx::Code(0x8200000A);
inline constexpr gfx::Result_t GDERR_NOBACKBUFFER = gfx::Code(0x8200000B);
inline constexpr gfx::Result_t GDERR_NONZEROREFCOUNT = gfx::Code(0x8200000C);
inline constexpr gfx::Result_t GDERR_DESKTOPDEPTH = gfx::Code(0x8200000E);   // desktop of 8 bits per pixel or fewer
inline constexpr gfx::Result_t GDERR_NOTINITIALIZED = gfx::Code(0x8200000F); // present without a primary surface

class GraphicsDevice
{
public:
    GraphicsDevice();
    ~GraphicsDevice();
    GraphicsDevice(const GraphicsDevice&) = delete;
    GraphicsDevice& operator=(const GraphicsDevice&) = delete;

    // Builds the device for the window. driverGuid null: the primary display driver; deviceGuid is
    // required, and so is mode in full screen (else E_INVALIDARG, nothing changed). Only called on an
    // empty device: re-initialisation is DestroyObjects followed by Initialize.
    gfx::Result_t Initialize(gfx::IPresentTarget* window, const gfx::Guid_t* driverGuid, const gfx::Guid_t* deviceGuid,
                             const gfx::SurfaceDesc_t* mode, uint32_t flags);
    // Returns the window to the normal cooperative level and releases everything. S_OK, or
    // GDERR_NONZEROREFCOUNT when someone else still holds the 3D device or the display object.
    gfx::Result_t DestroyObjects();
    // Shows the back buffer: a copy onto the window, or a flip in full screen. GDERR_NOTINITIALIZED
    // without a primary surface, else the result of the copy or flip (DDERR_SURFACELOST among them).
    gfx::Result_t Present();
    // Restores every surface of the display object after a present reported them lost; always S_OK.
    gfx::Result_t RestoreAllSurfaces();
    // The client area's top-left corner moved to (x, y) on the screen; full screen ignores it.
    void Move(int32_t x, int32_t y);

    // No reference is added to what these answer.
    gfx::Device_t* GetDevice() const { return m_device.Get(); }
    gfx::Display_t* GetDirectDraw() const { return m_directDraw.Get(); }
    gfx::Surface_t* GetBackBuffer() const { return m_backBuffer.Get(); }

    gfx::IPresentTarget* GetWindow() const { return m_hwnd; }
    bool IsFullscreen() const { return m_fullscreen != 0; }
    bool IsStereo() const { return m_stereo != 0; }
    uint32_t GetWidth() const { return m_width; }
    uint32_t GetHeight() const { return m_height; }
    const gfx::Rect_t& GetScreenRect() const { return m_screenRect; }
    gfx::Surface_t* GetPrimary() const { return m_primary.Get(); }
    gfx::Surface_t* GetZBuffer() const { return m_zBuffer.Get(); }
    gfx::Engine3D_t* GetDirect3D() const { return m_direct3D.Get(); }
    // CAPS_VIDEOMEMORY for a hardware device's Z-buffer, CAPS_SYSTEMMEMORY for any other.
    uint32_t GetZBufferMemory() const { return m_zBufferMemory; }
    // The cooperative level the display was last asked for (0 before any).
    uint32_t GetCooperativeLevel() const { return m_cooperativeLevel; }

private:
    gfx::Result_t CreateObjects(const gfx::Guid_t* driverGuid, const gfx::Guid_t& deviceGuid,
                                const gfx::SurfaceDesc_t* mode, uint32_t flags);
    gfx::Result_t CreateDirectDraw(const gfx::Guid_t* driverGuid, uint32_t flags);
    gfx::Result_t CreateFullscreenBuffers(const gfx::SurfaceDesc_t& mode);
    gfx::Result_t CreateWindowedBuffers();
    gfx::Result_t CreateDirect3D(const gfx::Guid_t& deviceGuid);
    gfx::Result_t CreateZBuffer(const gfx::Guid_t& deviceGuid);

    gfx::IPresentTarget* m_hwnd = nullptr;
    uint32_t m_fullscreen = 0;
    uint32_t m_stereo = 0;
    uint32_t m_width = 0;
    uint32_t m_height = 0;
    gfx::Rect_t m_screenRect;
    gfx::Ref<gfx::Display_t> m_directDraw;
    gfx::Ref<gfx::Engine3D_t> m_direct3D;
    gfx::Ref<gfx::Device_t> m_device;
    gfx::Ref<gfx::Surface_t> m_primary;
    gfx::Ref<gfx::Surface_t> m_backBuffer;
    gfx::Ref<gfx::Surface_t> m_stereoLeftBuffer;
    gfx::Ref<gfx::Surface_t> m_zBuffer;
    uint32_t m_zBufferMemory = 0;
    uint32_t m_cooperativeLevel = 0;
};
