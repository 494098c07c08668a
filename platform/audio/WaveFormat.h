#pragma once
// The layout of a block of sample data as buffers, decoders and wave files describe it: 18 bytes, packed,
// little-endian, exactly as it lies in a wave file's "fmt " chunk followed by its extra-size word.

#include <cstdint>

#pragma pack(push, 1)
struct WAVEFORMATEX
{
    uint16_t wFormatTag;       // 1: PCM
    uint16_t nChannels;
    uint32_t nSamplesPerSec;
    uint32_t nAvgBytesPerSec;  // nBlockAlign × nSamplesPerSec for PCM
    uint16_t nBlockAlign;      // bytes of one frame: wBitsPerSample / 8 × nChannels for PCM
    uint16_t wBitsPerSample;
    uint16_t cbSize;
};
#pragma pack(pop)
static_assert(sizeof(WAVEFORMATEX) == 18, "a wave format block is 18 bytes");

constexpr uint16_t WAVE_FORMAT_PCM = 1;
constexpr uint16_t WAVE_FORMAT_ADPCM = 2;

// Bytes of the block in a file or a memory block.
constexpr uint32_t WAVEFORMATEX_BYTES = 18;

// Fills the block from up to 18 little-endian bytes, field by field (never by casting the bytes
// onto it): fields the bytes do not reach are 0.
WAVEFORMATEX WaveFormatFromBytes(const uint8_t* bytes, uint32_t count);
// Writes the block as 18 little-endian bytes.
void WaveFormatToBytes(const WAVEFORMATEX& format, uint8_t* bytes);
// A PCM block of that layout: block align and byte rate follow from it, no extra bytes.
WAVEFORMATEX PcmWaveFormat(uint16_t channels, uint32_t samplesPerSec, uint16_t bitsPerSample);
