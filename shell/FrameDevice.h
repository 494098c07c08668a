#pragma once
// What one frame of the loop needs of the graphics device: the full-screen test, presentation, the
// restore of lost surfaces, a device context on the back buffer for status text, and the validation of
// the texture-stage setup. The graphics device implements these; tests give the loop fakes of them.
#include <cstdint>

// A device context on the back buffer.
class CStatusDC
{
public:
    virtual ~CStatusDC() = default;
    virtual void SetTextColor(uint8_t red, uint8_t green, uint8_t blue) = 0;
    virtual void SetTransparentBackground() = 0;
    // Draws length characters of text with its top-left corner at pixel (x, y), without clipping.
    virtual void TextOut(int x, int y, const char* text, int length) = 0;
};

// The graphics device as the frame loop sees it. Results are result codes: 0 success, negative failure.
class CFrameDevice
{
public:
    virtual ~CFrameDevice() = default;
    // The full-screen state of the device (negative: the exclusive mode or the display mode was lost).
    virtual int32_t TestCooperativeLevel() = 0;
    virtual int32_t Present() = 0;
    virtual int32_t RestoreSurfaces() = 0;
    // A device context on the back buffer, or null; every one obtained is released.
    virtual CStatusDC* GetBackBufferDC() = 0;
    virtual void ReleaseBackBufferDC(CStatusDC* dc) = 0;
};

// The Direct3D device of the graphics device, as the frame loop sees it.
class CFrameD3DDevice
{
public:
    virtual ~CFrameD3DDevice() = default;
    // Whether the current texture-stage setup draws in one pass (0) or why not; passes receives the number
    // of passes.
    virtual int32_t ValidateDevice(uint32_t* passes) = 0;
};
