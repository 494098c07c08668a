/*
 * Fits a picture into an area with its proportions kept: the binding side takes the area's full
 * length, the other is scaled and rounded to nearest, and the result is centred.
 */
#include "platform/window/PictureFit.h"

#include <cstdint>

WindowRect_t FitPictureRect(int width, int height, int outerWidth, int outerHeight)
{
    if (width <= 0 || height <= 0 || outerWidth <= 0 || outerHeight <= 0)
        return {};
    // Compare the proportions exactly: width / height against outerWidth / outerHeight.
    int fitWidth = outerWidth;
    int fitHeight = outerHeight;
    // Example: 4×3 in 1920×1080 gives 4320 < 5760, so the width is (4320+1)/3 = 1440 and left is
    // 240.
    if (int64_t(width) * outerHeight >= int64_t(height) * outerWidth)
        fitHeight = static_cast<int>((int64_t(height) * outerWidth + width / 2) / width);
    else
        fitWidth = static_cast<int>((int64_t(width) * outerHeight + height / 2) / height);
    const int left = (outerWidth - fitWidth) / 2;
    const int top = (outerHeight - fitHeight) / 2;
    return {left, top, left + fitWidth, top + fitHeight};
}
