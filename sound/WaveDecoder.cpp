#include "sound/WaveDecoder.h"

#include "sound/ParseWaveFile.h"
#include "sound/PcmBlob.h"
#include "sound/SoundError.h"
#include "storage/StorageFile.h"

#include <climits>

WaveDecoder_t::WaveDecoder_t() = default;

WaveDecoder_t::~WaveDecoder_t()
{
    try {
        Close();
    } catch (...) {
        // A storage that fails to close its file cannot be helped here.
    }
}

void WaveDecoder_t::Open(StorageFile_t* file)
{
    Close();
    uint32_t dataSize = 0, dataStart = 0;
    if (!ParseWaveFile(file, &format, &dataSize, &dataStart)) {
        // The decoder owns the file: a failed open closes it.
        m_pFile = file;
        Close();
        throw errSnd_e(BadFileFormatErr);
    }
    m_pFile = file;
    m_DataSize = dataSize;
    m_DataStart = dataStart;
    m_Position = dataStart;
}

void WaveDecoder_t::OpenMemory(const void* data, uint32_t size)
{
    Close();
    // Open closes the decoder first, so the handle waits in a local until the open is done; a
    // failed open has closed it and the local deletes it.
    std::unique_ptr<StorageFile_t> handle(StorageFile_t::CreateInMemory(data, size, false));
    Open(handle.get());
    m_pOwnHandle = std::move(handle);
}

void WaveDecoder_t::OpenPcmBlob(const void* blob, uint32_t size)
{
    Close();
    m_pOwnHandle.reset(StorageFile_t::CreateInMemory(blob, size, false));
    m_pFile = m_pOwnHandle.get();
    m_DataStart = m_Position = PCM_BLOB_HEADER_BYTES;
    if (!blob || size < PCM_BLOB_HEADER_BYTES) {
        format = WAVEFORMATEX{};
        m_DataSize = 0;
        return;
    }
    const auto* bytes = static_cast<const uint8_t*>(blob);
    format = WaveFormatFromBytes(bytes, WAVEFORMATEX_BYTES);
    const uint8_t* n = bytes + WAVEFORMATEX_BYTES;
    const uint32_t length = uint32_t(n[0]) | uint32_t(n[1]) << 8 | uint32_t(n[2]) << 16 | uint32_t(n[3]) << 24;
    const uint32_t present = size - PCM_BLOB_HEADER_BYTES;
    m_DataSize = length < present ? length : present;
}

void WaveDecoder_t::Close()
{
    StorageFile_t* file = m_pFile;
    m_pFile = nullptr;
    if (file) {
        // A storage's handle is gone after its Close; a memory handle stays for its maker.
        file->Close();
    }
    m_pOwnHandle.reset();
}

void WaveDecoder_t::Read(void* buffer, uint32_t bytes, uint32_t* read)
{
    if (!m_pFile)
        throw errSnd_e(BadInitErr);
    if (read)
        *read = 0;
    const uint64_t done = uint64_t(m_Position) - m_DataStart;
    const uint64_t left = done < m_DataSize ? m_DataSize - done : 0;
    if (bytes > left)
        bytes = static_cast<uint32_t>(left);
    uint32_t n = 0;
    m_pFile->Read(buffer, bytes, &n);
    if (read)
        *read = n;
    m_Position += n;
}

uint32_t WaveDecoder_t::GetDurationMs()
{
    if (format.nAvgBytesPerSec == 0)
        return 0;
    return static_cast<uint32_t>(uint64_t(m_DataSize) * 1000 / format.nAvgBytesPerSec);
}

void WaveDecoder_t::Rewind()
{
    if (m_DataStart == 0)
        return;
    if (!m_pFile)
        throw errSnd_e(BadInitErr);
    // Offsets are signed 32-bit: a start beyond 2 GiB is reached in two steps.
    const uint32_t first = m_DataStart > INT32_MAX ? uint32_t(INT32_MAX) : m_DataStart;
    m_pFile->Seek(0, static_cast<int32_t>(first), nullptr);
    if (m_DataStart > first)
        m_pFile->Seek(1, static_cast<int32_t>(m_DataStart - first), nullptr);
    m_Position = m_DataStart;
}
