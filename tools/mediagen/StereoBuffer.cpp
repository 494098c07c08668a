/*
 * Normalises a stereo buffer for output. Master divides by the peak over both channels so the
 * loudest sample is 1, bends everything above 0.7 with a tanh shoulder, then measures again and
 * scales so the new peak sits exactly at the requested level.
 */
#include "tools/mediagen/StereoBuffer.h"

#include <algorithm>
#include <cmath>

namespace mediagen {

namespace {

float PeakOf(const StereoBuffer_t& buffer)
{
    float peak = 0.0f;
    for (std::size_t i = 0; i < buffer.Frames(); ++i)
        peak = std::max({peak, std::fabs(buffer.left[i]), std::fabs(buffer.right[i])});
    return peak;
}

float SoftKnee(float x)
{
    // Linear up to 0.7, then a tanh shoulder that never exceeds 1.
    const float knee = 0.7f;
    const float a = std::fabs(x);
    if (a <= knee)
        return x;
    const float over = (a - knee) / (1.0f - knee);
    const float shaped = knee + (1.0f - knee) * std::tanh(over);
    return x < 0 ? -shaped : shaped;
}

} // namespace

void Master(StereoBuffer_t& buffer, float peak)
{
    float p = PeakOf(buffer);
    // A silent or empty buffer returns unchanged. This also keeps both divisions by the peak away
    // from zero.
    if (p <= 0.0f)
        return;
    for (std::size_t i = 0; i < buffer.Frames(); ++i) {
        buffer.left[i] = SoftKnee(buffer.left[i] / p);
        buffer.right[i] = SoftKnee(buffer.right[i] / p);
    }
    p = PeakOf(buffer);
    const float gain = peak / p;
    for (std::size_t i = 0; i < buffer.Frames(); ++i) {
        buffer.left[i] *= gain;
        buffer.right[i] *= gain;
    }
}

} // namespace mediagen
