#pragma once
// Virtual screen pixels (800 x 600, origin top left, y down) to world units (origin at the screen
// centre, y up, three pixels a unit). The integer difference is converted, multiplied and then divided;
// the product is kept wider than a float and the result rounded to float once, which makes the anchor
// (631, 296) land on x = 77 exactly. 133.33333 is the float nearest 400 / 3.

inline float ScreenToWorldX(int px)
{
    return static_cast<float>(static_cast<double>(px - 400) * static_cast<double>(133.33333f) / 400.0);
}

inline float ScreenToWorldY(int py)
{
    return static_cast<float>(static_cast<double>(300 - py) * 100.0 / 300.0);
}
