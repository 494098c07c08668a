// Checks shared by the decoder tests.
#pragma once

#include "platform/audio/WaveFormat.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

class SoundDecoder_t;

namespace sndtest {

// Everything the decoder delivers from where it stands, read in pieces of that size.
std::string ReadToEnd(SoundDecoder_t& d, uint32_t piece = 4096);

// The format of 16-bit PCM of that many channels and rate, as the decoders and the PCM blob give it
// (cbSize 18).
WAVEFORMATEX Pcm16Format(uint16_t channels, uint32_t rate);
// Every field equal, naming the first that differs.
::testing::AssertionResult SameFormat(const WAVEFORMATEX& actual, const WAVEFORMATEX& expected);

} // namespace sndtest
