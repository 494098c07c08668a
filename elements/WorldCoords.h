#pragma once
// Virtual screen pixels (800 x 600, origin top left, y down) to world units (origin at the screen
// centre, y up, three pixels a unit), in single precision and in this order: the integer difference,
// converted to float, multiplied, then divided. 133.33333 is the float nearest 400 / 3.

inline float ScreenToWorldX(int px)
{
    return static_cast<float>(px - 400) * 133.33333f / 400.0f;
}

inline float ScreenToWorldY(int py)
{
    return static_cast<float>(300 - py) * 100.0f / 300.0f;
}
