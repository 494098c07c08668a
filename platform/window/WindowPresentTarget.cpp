/*
 * Adapts one window of the window layer to the graphics layer's present target: sizes and focus
 * are read from the layer at each call, and Present checks the window and the frame before handing
 * the pixels to the layer.
 */
#include "platform/window/WindowPresentTarget.h"

#include "platform/gfx/Result.h"

gfx::Size_t WindowPresentTarget_t::ClientSize() const
{
    const WindowRect_t client = GetWindowLayer().GetClientRect(m_Window);
    return {client.Width(), client.Height()};
}

// The frame's client area is the whole window, bars and all.
gfx::Size_t WindowPresentTarget_t::DrawableSize() const
{
    const WindowRect_t window = GetWindowLayer().GetClientRect(kFrameWindow);
    return {window.Width(), window.Height()};
}

bool WindowPresentTarget_t::HasFocus() const
{
    return GetWindowLayer().GetFocus() != kNoWindow;
}

gfx::Result_t WindowPresentTarget_t::Present(const gfx::Frame_t& frame, gfx::PresentMode_e mode)
{
    (void)mode;
    WindowLayer_t& layer = GetWindowLayer();
    if (!layer.IsWindow(m_Window))
        return gfx::DDERR_SURFACELOST;
    // A frame with no pixels, no area, or rows shorter than its width is refused before the layer
    // sees it.
    if (!frame.pixels || frame.width <= 0 || frame.height <= 0 || frame.pitch < frame.width)
        return gfx::E_INVALIDARG;
    layer.PresentFrame(frame.pixels, frame.width, frame.height, frame.pitch * 4);
    return gfx::S_OK;
}
