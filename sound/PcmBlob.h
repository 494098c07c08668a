#pragma once
// The PCM blob: decoded samples kept in memory with their format, made when an MS-ADPCM wave is
// loaded and read by WaveDecoder_t. Little-endian: the 18-byte format record (PCM, 16 bits,
// cbSize 18), the data length as 32 bits, then the interleaved signed 16-bit samples.

#include "platform/audio/WaveFormat.h"

#include <cstdint>

inline constexpr uint32_t PCM_BLOB_HEADER_BYTES = 22;

// Writes the 22-byte header for 16-bit samples of that many channels and rate.
void WritePcmBlobHeader(uint8_t* blob, uint16_t channels, uint32_t rate, uint32_t dataBytes);
