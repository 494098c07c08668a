#pragma once
// The shrink of a text page whose line runs past the page's right edge: the line's horizontal factor and
// the page's lasting factor are multiplied by 0.999 together, step by step, until the line fits. The
// lasting factor is what keeps later lines and frames narrower.
#include <functional>
#include <optional>

inline constexpr float kTextShrinkStep = 0.999f;

// Where the line ends (viewport x) when drawn with the given horizontal factor; nothing when the font
// cannot tell.
using MeasureLineEnd_t = std::function<std::optional<float>(float lineFactor)>;

// Shrinks both factors until measureEnd(lineFactor) lies at or left of limit. The line starts at start
// (left of limit). The factors come out as the same float values as one 0.999 step per measurement
// would give, but the line is measured only a few times: the end moves in proportion to the factor, so
// most steps are taken without measuring. Stops as it is when the font cannot measure or when a step
// brings the end no nearer. Returns the number of 0.999 steps taken.
int ShrinkLineToFit(float& lineFactor, float& lastingFactor, float start, float limit,
                    const MeasureLineEnd_t& measureEnd);
