#pragma once
// WaveDecoder_t: the samples of a RIFF/WAVE file's data chunk, passed on as stored in the format
// its "fmt " chunk declares, or those of a PCM blob.

#include "sound/SoundDecoder.h"

#include <memory>

class WaveDecoder_t : public SoundDecoder_t
{
public:
    WaveDecoder_t();
    ~WaveDecoder_t() override;

    void Open(StorageFile_t* file) override;
    void OpenMemory(const void* data, uint32_t size) override;
    // A blob under 22 bytes is empty; a data length beyond the blob is cut to the bytes present.
    void OpenPcmBlob(const void* blob, uint32_t size) override;
    void Close() override;
    // Never reads past the data chunk's end. Throws BadInitErr when not open.
    void Read(void* buffer, uint32_t bytes, uint32_t* read) override;
    uint32_t GetSize() override { return m_DataSize; }
    uint32_t GetDurationMs() override;
    // Throws BadInitErr when opened and closed since.
    void Rewind() override;

private:
    uint32_t m_DataSize = 0;
    uint32_t m_Position = 0;
    uint32_t m_DataStart = 0;
    StorageFile_t* m_pFile = nullptr;
    // The memory handle this decoder made; m_pFile points at it while open.
    std::unique_ptr<StorageFile_t> m_pOwnHandle;
};
