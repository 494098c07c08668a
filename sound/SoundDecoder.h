#pragma once
// SoundDecoder_t: turns a wave (a file, a block of memory, or a PCM blob made at load time) into
// the samples a sound buffer copies, described by `format`.
//
// Ownership: a decoder owns the file given to Open from then on, whether the open succeeds or not
// (a failed open closes it), and closes it when it is closed or deleted. A memory handle that the
// decoder makes itself (OpenMemory, OpenPcmBlob) is closed and deleted by it; the block under it
// is the caller's and must outlive the decoder.

#include "platform/audio/WaveFormat.h"

#include <cstdint>

class StorageFile_t;

class SoundDecoder_t
{
public:
    SoundDecoder_t() = default;
    virtual ~SoundDecoder_t() = default;
    SoundDecoder_t(const SoundDecoder_t&) = delete;
    SoundDecoder_t& operator=(const SoundDecoder_t&) = delete;

    // Opens a wave file; throws errSnd_e BadFileFormatErr when it cannot be decoded.
    virtual void Open(StorageFile_t* file) = 0;
    // Opens a wave held in memory, read in place.
    virtual void OpenMemory(const void* data, uint32_t size) = 0;
    // Opens a PCM blob (see PcmBlob.h), read in place.
    virtual void OpenPcmBlob(const void* blob, uint32_t size) = 0;
    virtual void Close() = 0;
    // Up to `bytes` bytes of samples; *read (when given) gets the count delivered, 0 at the end.
    virtual void Read(void* buffer, uint32_t bytes, uint32_t* read) = 0;
    // Bytes of samples in the whole sound.
    virtual uint32_t GetSize() = 0;
    virtual uint32_t GetDurationMs() = 0;
    // The next read starts at the first sample.
    virtual void Rewind() = 0;

    // Filled by the open; a sound buffer is made with it.
    WAVEFORMATEX format{};
};
