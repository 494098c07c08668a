#pragma once
// Walks the chunks of a RIFF/WAVE file for its format and its data.

#include "platform/audio/WaveFormat.h"

#include <cstdint>

class StorageFile_t;

// True when the file is a RIFF/WAVE file with a "fmt " chunk (at least 14 bytes) and a data chunk,
// in either order; then `format` holds the format (cbSize 18 for PCM), `dataSize` the data bytes
// present (a chunk claiming more than the file holds is cut to what is there) and `dataStart`
// the file offset of the first data byte. When the data chunk comes after the format the file is
// left at its first byte. Every failure, a storage error included, gives false: nothing is thrown.
// The walk only moves forwards and ends at a chunk that reaches past the end of the file.
bool ParseWaveFile(StorageFile_t* file, WAVEFORMATEX* format, uint32_t* dataSize, uint32_t* dataStart);
