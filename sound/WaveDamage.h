#pragma once
// What shows a wave file of the sound folder damaged, from its bytes as read: for a WAV (PCM or
// MS-ADPCM) a RIFF layout that does not parse, or fewer bytes than its RIFF header gives; for an Ogg
// Vorbis wave a stream that does not open, a page that does not check out, or a stream that stops before
// its last page (the one flagged as the end) is whole.

#include <cstdint>
#include <string>

// Empty when the bytes show nothing wrong, else what is wrong, for a "damaged: <what>" line. format is a
// SoundFormat_e; SoundFormatNone is never damaged.
std::string WaveDamage(const uint8_t* bytes, uint32_t size, int32_t format);
