/*
 * Shifts window points by the box's top-left corner, then tests them against the box's size,
 * excluding the right and bottom edges.
 */
#include "platform/window/Letterbox.h"

WindowPoint_t PicturePoint(const WindowRect_t& box, WindowPoint_t windowPoint)
{
    return {windowPoint.x - box.left, windowPoint.y - box.top};
}

bool OnPicture(const WindowRect_t& box, WindowPoint_t picturePoint)
{
    return picturePoint.x >= 0 && picturePoint.y >= 0 && picturePoint.x < box.Width() && picturePoint.y < box.Height();
}
