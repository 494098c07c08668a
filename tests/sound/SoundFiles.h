// Waves for the sound tests: the generated ones of tools/wavegen, and RIFF/WAVE files written byte
// by byte, whose chunks a test lays out itself.
#pragma once

#include "tools/wavegen/WaveGen.h"

#include <cstdint>
#include <string>
#include <vector>

namespace sndtest {

using wavegen::MakeAdpcmWav;
using wavegen::MakeOgg;
using wavegen::SfFrames;
using wavegen::Tone;
inline std::string PcmWav(const std::vector<int16_t>& samples, int channels, int rate)
{
    return wavegen::MakePcmWav(samples, channels, rate);
}

std::string U16(uint16_t v);
std::string U32(uint32_t v);
// A chunk: id, size (the byte count unless one is claimed), bytes, and a pad byte for odd sizes
// unless told not to.
std::string Chunk(const std::string& id, const std::string& bytes, int64_t claimedSize = -1, bool pad = true);
// An 18-byte (or shorter or longer) "fmt " body.
std::string FmtBody(uint16_t tag, uint16_t channels, uint32_t rate, uint16_t bits, size_t bytes = 16);
// "RIFF", the size (the right one unless claimed), "WAVE", then the chunks as given.
std::string Riff(const std::string& chunks, int64_t claimedSize = -1);
// The samples as little-endian bytes.
std::string SampleBytes(const std::vector<int16_t>& samples);

} // namespace sndtest
