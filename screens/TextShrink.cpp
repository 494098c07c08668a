#include "screens/TextShrink.h"

#include <algorithm>
#include <cmath>

namespace {

// A factor that small draws nothing anyone could read; it also ends the loop for a line that does not
// fit at any width (a limit left of the start).
constexpr int kMaxSteps = 100000;
constexpr int kMaxMeasures = 64;

} // namespace

int ShrinkLineToFit(float& lineFactor, float& lastingFactor, float start, float limit,
                    const MeasureLineEnd_t& measureEnd)
{
    int steps = 0;
    std::optional<float> end = measureEnd(lineFactor);
    for (int measures = 1; end && *end > limit && measures < kMaxMeasures && steps < kMaxSteps; ++measures) {
        // The first step is measured, to see that the end moves with the factor at all. Then the steps
        // that surely still leave the line too wide are taken without measuring; the last few are
        // measured one by one, so the first factor that fits is the one kept.
        int jump = 1;
        const double width = static_cast<double>(*end) - start;
        const double room = static_cast<double>(limit) - start;
        if (measures > 1 && room > 0.0 && width > room) {
            const double needed = std::log(room / width) / std::log(static_cast<double>(kTextShrinkStep));
            if (needed > 3.0)
                jump = static_cast<int>(std::min(needed - 2.0, static_cast<double>(kMaxSteps - steps)));
        }
        for (int i = 0; i < jump; ++i) {
            lineFactor *= kTextShrinkStep;
            lastingFactor *= kTextShrinkStep;
        }
        steps += jump;
        const std::optional<float> next = measureEnd(lineFactor);
        if (next && *next >= *end)
            return steps; // the end does not move with the factor: no step would ever fit it
        end = next;
    }
    return steps;
}
