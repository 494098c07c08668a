#pragma once
// A stereo ping-pong echo. With `circular` the echoes of the end sound again at the start, as they
// would when the piece is played round and round.

#include "tools/mediagen/StereoBuffer.h"

namespace mediagen {

void ApplyEcho(StereoBuffer_t& buffer, double delaySeconds, float feedback, float mix, bool circular);

} // namespace mediagen
