#pragma once
// Two channels of float samples, nominally within -1..1.

#include <cstddef>
#include <vector>

namespace mediagen {

struct StereoBuffer_t {
    int sampleRate = 44100;
    std::vector<float> left;
    std::vector<float> right;

    StereoBuffer_t() = default;
    StereoBuffer_t(int rate, std::size_t frames) : sampleRate(rate), left(frames, 0.0f), right(frames, 0.0f) {}

    std::size_t Frames() const { return left.size(); }
    double Seconds() const { return static_cast<double>(left.size()) / sampleRate; }
};

// Scales the buffer so that its peak is at `peak`, with a gentle saturation above 0.7 of it first,
// so that a few loud moments do not make the rest quiet.
void Master(StereoBuffer_t& buffer, float peak);

} // namespace mediagen
