#pragma once
// The identity of a live sound, opaque to callers: a serial number given to its buffer when the buffer is
// made and never given again in the run, so a handle kept after its sound was deleted names no sound at all
// (rather than a newer one). 0 is no sound.

#include <cstdint>

using SoundHandle_t = uint64_t;

constexpr SoundHandle_t kNoSound = 0;
