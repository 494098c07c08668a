// Waves synthesised and encoded on the spot: a tone as 16-bit PCM, written as a canonical PCM WAV
// file, encoded as Ogg Vorbis (libvorbisenc) or as MS-ADPCM WAV (libsndfile). The sound tests, the
// benchmarks, the fuzz seeds and the game's sound effects (tools/soundgen) are made of them; the game
// itself never links this library.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace wavegen {

// Interleaved samples of a tone (one frequency per channel) of `frames` frames.
std::vector<int16_t> Tone(uint32_t frames, int channels, int rate);

// A 44-byte-header PCM WAV file of the samples.
std::string MakePcmWav(const std::vector<int16_t>& samples, int channels, int rate);
// An Ogg Vorbis file of the tone.
std::string MakeOgg(uint32_t frames, int channels, int rate);
// An MS-ADPCM WAV file of the tone, as libsndfile writes it.
std::string MakeAdpcmWav(uint32_t frames, int channels, int rate);
// The same encoders for any interleaved samples (the game's own sound effects are made with them).
std::string EncodeOgg(const std::vector<int16_t>& samples, int channels, int rate, float quality = 0.3f);
std::string EncodeAdpcmWav(const std::vector<int16_t>& samples, int channels, int rate);
// The frame count libsndfile reads from a file in memory (whole blocks for MS-ADPCM); -1 when it
// cannot open it.
int64_t SfFrames(const std::string& bytes);

} // namespace wavegen
