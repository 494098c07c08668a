#pragma once
// OggDecoder_t: an Ogg Vorbis wave decoded to signed 16-bit little-endian PCM by libvorbisfile,
// which reads the file through the four storage callbacks below.

#include "sound/SoundDecoder.h"

#include <cstddef>
#include <cstdint>
#include <memory>

struct OggVorbis_File;

class OggDecoder_t : public SoundDecoder_t
{
public:
    OggDecoder_t();
    ~OggDecoder_t() override;

    void Open(StorageFile_t* file) override;
    void OpenMemory(const void* data, uint32_t size) override;
    // Does nothing: a PCM blob is never Ogg.
    void OpenPcmBlob(const void*, uint32_t) override {}
    // Does nothing; the stream is let go when the decoder is deleted.
    void Close() override {}
    // Whole frames only: a request under one frame reads nothing.
    void Read(void* buffer, uint32_t bytes, uint32_t* read) override;
    // 0 when the library cannot tell.
    uint32_t GetSize() override;
    // Whole seconds, times 1000.
    uint32_t GetDurationMs() override;
    void Rewind() override;

    // Frames read into buffer, fewer at the end of the stream. A stream that keeps reporting
    // errors is taken as ended after a few in a row.
    int ReadFrames(int frames, void* buffer);

    // Errors in a row after which ReadFrames takes the stream as ended.
    static constexpr int kMaxErrorsInARow = 8;

private:
    // Lets the library go; it closes the file through the close callback.
    void Clear();

    StorageFile_t* m_pFile = nullptr;
    std::unique_ptr<OggVorbis_File> m_pStream;
    int m_Channels = 0;
    // The memory handle this decoder made for OpenMemory.
    std::unique_ptr<StorageFile_t> m_pOwnHandle;
};

// The library's callbacks, each on the StorageFile_t given as its data source. They never let an
// exception into the library: a failure reads 0 bytes, and seeks and tells give -1.
size_t OggStorageRead(void* destination, size_t size, size_t count, void* source);
// 0 only when the handle reached the position asked for, -1 otherwise.
int OggStorageSeek(void* source, int64_t offset, int whence);
int OggStorageClose(void* source);
long OggStorageTell(void* source);
