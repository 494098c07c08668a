#pragma once
// A window the graphics device renders into. It presents finished frames (as every target of the
// graphics layer does) and also tells where its client area lies on the screen, which the windowed
// presentation records as the destination of each frame.
#include "platform/gfx/Geometry.h"
#include "platform/gfx/PresentTarget.h"

class RenderWindow_t : public gfx::IPresentTarget
{
public:
    // The client area in screen coordinates: its top-left corner and the client size.
    virtual gfx::Rect_t ClientRectOnScreen() const = 0;
};
