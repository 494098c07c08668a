#pragma once
// Decodes a whole MS-ADPCM WAV file held in memory into a PCM blob (PcmBlob.h), through
// libsndfile reading a memory handle over the bytes.

#include <cstdint>
#include <memory>

// The bytes of 16-bit samples a header's channel and frame counts ask for, in *length; false when
// they cannot be right for a file of fileBytes bytes: MS-ADPCM packs at least four bits a sample,
// so no honest file holds more than four PCM bytes per byte (a blob must also stay under 4 GiB).
bool AdpcmPcmLength(int64_t channels, int64_t frames, uint32_t fileBytes, uint32_t* length);

// The blob, or null when libsndfile cannot open the bytes or the header asks for more samples
// than MS-ADPCM can hold in a file of this size (over four PCM bytes per file byte). The blob
// holds only the samples actually decoded; *blobSize gets its size (0 with null).
std::unique_ptr<uint8_t[]> DecodeAdpcmToPcmBlob(const uint8_t* data, uint32_t size, uint32_t* blobSize);
