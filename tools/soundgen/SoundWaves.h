// The game's sound effects: one short original wave per sound description, synthesised here. Each
// wave has a file name (without extension), the file type it is written as, and its channel count:
// the waves of positioned sounds are mono, since only a mono source is placed in 3D.
#pragma once

#include "tools/mediagen/StereoBuffer.h"

#include <string>
#include <vector>

namespace soundgen {

// Every wave is made at this rate, the rate the game's sound output mixes at.
constexpr int kRate = 22050;

enum class WaveFile_e {
    Ogg,       // Ogg Vorbis
    PcmWav,    // 16-bit PCM WAV
    AdpcmWav,  // MS-ADPCM WAV
};

struct SoundWave_t {
    const char* name;
    WaveFile_e file;
    int channels;
    mediagen::StereoBuffer_t (*render)();
};

const std::vector<SoundWave_t>& SoundWaves();

// The file name of a wave: its name with ".ogg" or ".wav".
std::string WaveFileName(const SoundWave_t& wave);
// The wave rendered, mastered and encoded as its file type.
std::string MakeWaveFile(const SoundWave_t& wave);

} // namespace soundgen
