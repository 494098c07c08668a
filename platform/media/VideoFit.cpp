/*
 * Fits a picture into an area with its proportions kept and centres it, using 64-bit products and
 * rounding to the nearest pixel.
 */
#include "platform/media/VideoFit.h"

#include <cstdint>

VideoRect_t FitVideo(int width, int height, int areaWidth, int areaHeight)
{
    if (width <= 0 || height <= 0 || areaWidth <= 0 || areaHeight <= 0)
        return {};
    // Compare the proportions exactly: width / height against areaWidth / areaHeight.
    const int64_t wide = int64_t(width) * areaHeight;
    const int64_t tall = int64_t(height) * areaWidth;
    VideoRect_t rect;
    if (wide >= tall)
    {
        rect.width = areaWidth;
        rect.height = static_cast<int>((int64_t(height) * areaWidth + width / 2) / width);
    }
    else
    {
        rect.height = areaHeight;
        // Example: 640×480 into 1000×500: wide 320000 < tall 480000, so height 500, width
        // (320000+240)/480 = 667, x = 166, y = 0.
        rect.width = static_cast<int>((int64_t(width) * areaHeight + height / 2) / height);
    }
    rect.x = (areaWidth - rect.width) / 2;
    rect.y = (areaHeight - rect.height) / 2;
    return rect;
}
