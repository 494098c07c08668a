#include "platform/window/Letterbox.h"

WindowRect_t LetterboxRect(int outerWidth, int outerHeight)
{
    if (outerWidth <= 0 || outerHeight <= 0)
        return {};
    int width = outerWidth;
    int height = outerHeight;
    // Compare in 64 bits: 4·h against 3·w decides which side limits the picture.
    if (static_cast<long long>(outerWidth) * 3 > static_cast<long long>(outerHeight) * 4)
        width = static_cast<int>(static_cast<long long>(outerHeight) * 4 / 3);
    else
        height = static_cast<int>(static_cast<long long>(outerWidth) * 3 / 4);
    const int left = (outerWidth - width) / 2;
    const int top = (outerHeight - height) / 2;
    return {left, top, left + width, top + height};
}

WindowPoint_t PicturePoint(const WindowRect_t& box, WindowPoint_t windowPoint)
{
    return {windowPoint.x - box.left, windowPoint.y - box.top};
}

bool OnPicture(const WindowRect_t& box, WindowPoint_t picturePoint)
{
    return picturePoint.x >= 0 && picturePoint.y >= 0 && picturePoint.x < box.Width() && picturePoint.y < box.Height();
}
