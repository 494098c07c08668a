#pragma once
// A window of the window layer as the graphics layer presents into it: its client size, its focus, and
// the finished frames it shows.
#include "platform/gfx/PresentTarget.h"
#include "platform/window/WindowLayer.h"

class WindowPresentTarget_t : public gfx::IPresentTarget
{
public:
    // The window is found through GetWindowLayer() at each call, so a test's layer serves as well.
    explicit WindowPresentTarget_t(WindowHandle_t window) : m_Window(window) {}

    gfx::Size_t ClientSize() const override;
    gfx::Size_t DrawableSize() const override;
    bool HasFocus() const override;
    // Both modes show the frame scaled into the window with its 4:3 picture kept and black bars around.
    // DDERR_SURFACELOST while the window does not exist.
    gfx::Result_t Present(const gfx::Frame_t& frame, gfx::PresentMode_e mode) override;

    WindowHandle_t Window() const { return m_Window; }

private:
    WindowHandle_t m_Window;
};
