#include "tools/mediagen/Echo.h"

#include <cmath>
#include <vector>

namespace mediagen {

void ApplyEcho(StereoBuffer_t& buffer, double delaySeconds, float feedback, float mix, bool circular)
{
    const std::size_t frames = buffer.Frames();
    const auto delay = static_cast<std::size_t>(std::lround(delaySeconds * buffer.sampleRate));
    if (frames == 0 || delay == 0)
        return;
    std::vector<float> lineL(delay, 0.0f), lineR(delay, 0.0f);
    std::size_t head = 0;
    const std::vector<float> dryL = buffer.left;
    const std::vector<float> dryR = buffer.right;

    // Circular: run twice to reach the steady state the looping player hears, keep the last pass.
    const int passes = circular ? 3 : 1;
    for (int pass = 0; pass < passes; ++pass) {
        const bool keep = pass == passes - 1;
        for (std::size_t i = 0; i < frames; ++i) {
            const float echoL = lineL[head];
            const float echoR = lineR[head];
            // Ping-pong: the left input echoes on the right first and the other way round.
            lineL[head] = dryR[i] * 0.5f + echoR * feedback;
            lineR[head] = dryL[i] * 0.5f + echoL * feedback;
            head = (head + 1) % delay;
            if (keep) {
                buffer.left[i] = dryL[i] + echoL * mix;
                buffer.right[i] = dryR[i] + echoR * mix;
            }
        }
    }
}

} // namespace mediagen
