#pragma once
// The graphics layer in one include, and how the rendering code uses it.
//
// Objects (all reference counted: Create/Query calls hand out one reference, AddRef/Release answer
// the count after the change, Ref<T> holds one for RAII code):
//   System_t      the display drivers and 3D device kinds (DefaultSystem(): the software rasterizer)
//   Display_t     a display driver: cooperative level, modes, surfaces, clippers      (Display.h)
//   Surface_t     pixels in memory in their own format: lock, blit, flip, attachments  (Surface.h)
//   Clipper_t     ties the primary surface to the window a windowed present fills      (Clipper.h)
//   Engine3D_t    device kinds, their Z formats, device creation                        (Engine3D.h)
//   Device_t      the 3D device: states, state blocks, scenes, clears and draws        (Device.h)
//   DeviceContext_t  status text and 32-bit pictures drawn into a surface             (DeviceContext.h)
// Windows are IPresentTarget objects (PresentTarget.h), implemented by the window layer.
//
// Enumeration at start-up:
//   EnumerateDrivers(system, cb)          -> one primary driver, null GUID
//   CreateDisplay(system, guid, &display)    display->GetCaps (DCAPS2_CANRENDERWINDOWED)
//   display->EnumDisplayModes(0, nullptr, cb)  640x480, 800x600, 1024x768 at 16/32 bits + desktop
//   display->QueryEngine3D(&engine)          engine->EnumDevices(cb): GUID_SoftwareDevice, ...
//   system.DesktopMode()                     the desktop's width, height and depth (32)
//
// A windowed device:
//   display->SetCooperativeLevel(window, SCL_NORMAL)
//   CreateSurface({SD_CAPS, CAPS_PRIMARYSURFACE}, &primary); CreateClipper; clipper->SetHWnd(0, window);
//   primary->SetClipper(clipper); clipper->Release()
//   CreateSurface({SD_CAPS|SD_WIDTH|SD_HEIGHT, client size, CAPS_OFFSCREENPLAIN|CAPS_3DDEVICE}, &back)
//   engine->EnumZBufferFormats(guid, cb) for the back buffer's depth; CreateSurface({... CAPS_ZBUFFER,
//   that format}, &z); back->AddAttachedSurface(z)
//   engine->CreateDevice(guid, back, &device); device->SetViewport({0, 0, w, h, 0, 1})
//   each frame: draw, then primary->Blt(&screenRect, back, nullptr, BLT_WAIT, nullptr)
// Full screen (emulated: a mode-sized back buffer letterboxed in the window):
//   SetCooperativeLevel(window, SCL_EXCLUSIVE|SCL_FULLSCREEN); SetDisplayMode(w, h, bits, 0, 0)
//   CreateSurface({SD_CAPS|SD_BACKBUFFERCOUNT, 1, CAPS_PRIMARYSURFACE|CAPS_FLIP|CAPS_COMPLEX|
//   CAPS_3DDEVICE}, &primary); primary->GetAttachedSurface({CAPS_BACKBUFFER}, &back); back->AddRef()
//   each frame: display->TestCooperativeLevel() (fails while the window has lost the focus), draw,
//   primary->Flip(nullptr, FLIP_WAIT); on DDERR_SURFACELOST display->RestoreAllSurfaces()
// Tear-down releases the device first, then the surfaces, the engine and the display; the device's
// and the display's Release then answer 0 when nothing else holds them.
//
// Textures: device->EnumTextureFormats offers A8R8G8B8, X8R8G8B8, R5G6B5, A1R5G5B5, A4R4G4B4; a
// texture is CreateSurface({... CAPS_TEXTURE|CAPS_SYSTEMMEMORY, format}); fill it by Lock/Unlock or by
// a stretching Blt from a staging surface. device->GetRenderTarget(&rt); rt->GetDirectDraw(&dd)
// reaches the display that made the device's target.
//
// Status text on the back buffer: back->GetDC(&dc); dc->SetTextColor(0xFFFF00); dc->SetBkMode(
// BK_TRANSPARENT); dc->TextOut(0, 0, text, -1); back->ReleaseDC(dc).

#include "platform/gfx/Caps.h"
#include "platform/gfx/Clipper.h"
#include "platform/gfx/Device.h"
#include "platform/gfx/DeviceContext.h"
#include "platform/gfx/DeviceTypes.h"
#include "platform/gfx/Display.h"
#include "platform/gfx/Engine3D.h"
#include "platform/gfx/Geometry.h"
#include "platform/gfx/Guid.h"
#include "platform/gfx/PixelFormat.h"
#include "platform/gfx/PresentTarget.h"
#include "platform/gfx/RefCounted.h"
#include "platform/gfx/Result.h"
#include "platform/gfx/States.h"
#include "platform/gfx/Surface.h"
#include "platform/gfx/SurfaceDesc.h"
#include "platform/gfx/System.h"
