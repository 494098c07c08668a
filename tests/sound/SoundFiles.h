// Waves made on the spot for the sound tests and benchmarks: a sine tone as 16-bit PCM, encoded
// as Ogg Vorbis (libvorbisenc), as MS-ADPCM WAV (libsndfile) or written byte by byte as a
// RIFF/WAVE file whose chunks a test lays out itself.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace sndtest {

// Interleaved samples of a tone (one frequency per channel) of `frames` frames.
std::vector<int16_t> Tone(uint32_t frames, int channels, int rate);

// An Ogg Vorbis file of the tone.
std::string MakeOgg(uint32_t frames, int channels, int rate);
// An MS-ADPCM WAV file of the tone, as libsndfile writes it.
std::string MakeAdpcmWav(uint32_t frames, int channels, int rate);
// The frame count libsndfile reads from a file in memory (whole blocks for MS-ADPCM); -1 when it
// cannot open it.
int64_t SfFrames(const std::string& bytes);

std::string U16(uint16_t v);
std::string U32(uint32_t v);
// A chunk: id, size (the byte count unless one is claimed), bytes, and a pad byte for odd sizes
// unless told not to.
std::string Chunk(const std::string& id, const std::string& bytes, int64_t claimedSize = -1, bool pad = true);
// An 18-byte (or shorter or longer) "fmt " body.
std::string FmtBody(uint16_t tag, uint16_t channels, uint32_t rate, uint16_t bits, size_t bytes = 16);
// "RIFF", the size (the right one unless claimed), "WAVE", then the chunks as given.
std::string Riff(const std::string& chunks, int64_t claimedSize = -1);
// A canonical 16-bit PCM WAV file of the samples.
std::string PcmWav(const std::vector<int16_t>& samples, int channels, int rate);
// The samples as little-endian bytes.
std::string SampleBytes(const std::vector<int16_t>& samples);

} // namespace sndtest
