#pragma once
// The intro's sound track, timed to the title animation: a soft chord, a note for every gem that
// lands (each column has its own pitch), a chime for the run of three, a rising run while the gems
// fly, and a full chord when the title appears, fading to silence by the end.

#include "tools/mediagen/StereoBuffer.h"

namespace mediagen {

StereoBuffer_t ComposeIntroSound(int sampleRate);

} // namespace mediagen
