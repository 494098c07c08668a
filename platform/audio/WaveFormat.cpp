/*
 * Converts the 18-byte little-endian wave format block to and from the packed struct one field at
 * a time, so host byte order and alignment never matter. It also builds PCM blocks whose block
 * align and byte rate follow from the channels, rate and bits.
 */
#include "platform/audio/WaveFormat.h"

#include <cstring>

WAVEFORMATEX WaveFormatFromBytes(const uint8_t* bytes, uint32_t count)
{
    // A zeroed copy: a null pointer or a short count leaves the missing fields 0, and no more than
    // 18 bytes are ever read.
    uint8_t b[WAVEFORMATEX_BYTES] = {};
    if (bytes)
        std::memcpy(b, bytes, count < WAVEFORMATEX_BYTES ? count : WAVEFORMATEX_BYTES);
    // The offsets below follow the packed layout: tag 0, channels 2, rate 4, byte rate 8, block
    // align 12, bits 14, extra size 16.
    auto u16 = [&b](int at) { return static_cast<uint16_t>(b[at] | b[at + 1] << 8); };
    auto u32 = [&b](int at) {
        return static_cast<uint32_t>(b[at]) | static_cast<uint32_t>(b[at + 1]) << 8 |
               static_cast<uint32_t>(b[at + 2]) << 16 | static_cast<uint32_t>(b[at + 3]) << 24;
    };
    WAVEFORMATEX f{};
    f.wFormatTag = u16(0);
    f.nChannels = u16(2);
    f.nSamplesPerSec = u32(4);
    f.nAvgBytesPerSec = u32(8);
    f.nBlockAlign = u16(12);
    f.wBitsPerSample = u16(14);
    f.cbSize = u16(16);
    return f;
}

// The destination must hold 18 bytes; every one of them is written.
void WaveFormatToBytes(const WAVEFORMATEX& format, uint8_t* bytes)
{
    auto put16 = [bytes](int at, uint16_t v) {
        bytes[at] = static_cast<uint8_t>(v);
        bytes[at + 1] = static_cast<uint8_t>(v >> 8);
    };
    auto put32 = [bytes](int at, uint32_t v) {
        for (int i = 0; i < 4; ++i)
            bytes[at + i] = static_cast<uint8_t>(v >> (8 * i));
    };
    put16(0, format.wFormatTag);
    put16(2, format.nChannels);
    put32(4, format.nSamplesPerSec);
    put32(8, format.nAvgBytesPerSec);
    put16(12, format.nBlockAlign);
    put16(14, format.wBitsPerSample);
    put16(16, format.cbSize);
}

WAVEFORMATEX PcmWaveFormat(uint16_t channels, uint32_t samplesPerSec, uint16_t bitsPerSample)
{
    WAVEFORMATEX f{};
    f.wFormatTag = WAVE_FORMAT_PCM;
    f.nChannels = channels;
    f.nSamplesPerSec = samplesPerSec;
    f.wBitsPerSample = bitsPerSample;
    // Example: 16 bits and 2 channels give 2 × 2 = 4 bytes per frame, and at 44100 Hz the byte
    // rate is 4 × 44100 = 176400.
    f.nBlockAlign = static_cast<uint16_t>(bitsPerSample / 8 * channels);
    f.nAvgBytesPerSec = f.nBlockAlign * samplesPerSec;
    f.cbSize = 0;
    return f;
}
