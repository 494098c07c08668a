#include "sound/OggDecoder.h"

#include "sound/SoundError.h"
#include "storage/StorageFile.h"

#define OV_EXCLUDE_STATIC_CALLBACKS
#include <vorbis/vorbisfile.h>

#include <cerrno>
#include <climits>
#include <cmath>

size_t OggStorageRead(void* destination, size_t size, size_t count, void* source)
{
    if (!source || size == 0 || count == 0)
        return 0;
    try {
        auto* file = static_cast<StorageFile_t*>(source);
        // One read of at most what a 32-bit count holds; the library asks again for the rest.
        const size_t want = count > SIZE_MAX / size ? SIZE_MAX : size * count;
        const uint32_t bytes = want > 0x40000000u ? 0x40000000u : static_cast<uint32_t>(want);
        uint32_t got = 0;
        file->Read(destination, bytes, &got);
        return got / size;
    } catch (...) {
        // The library tells a read error from the end of the file by errno.
        errno = EIO;
        return 0;
    }
}

int OggStorageSeek(void* source, int64_t offset, int whence)
{
    if (!source || whence < 0 || whence > 2 || offset < INT32_MIN || offset > INT32_MAX)
        return -1;
    try {
        auto* file = static_cast<StorageFile_t*>(source);
        int64_t base = 0;
        if (whence == 1)
            base = file->Tell();
        else if (whence == 2)
            base = file->GetSize();
        const int64_t target = base + offset;
        if (target < 0 || target > int64_t(UINT32_MAX))
            return -1;
        uint32_t at = 0;
        file->Seek(whence, static_cast<int32_t>(offset), &at);
        // A memory handle asked to go past its end lands on 0: that is not where the library
        // wanted to be.
        return int64_t(at) == target ? 0 : -1;
    } catch (...) {
        return -1;
    }
}

int OggStorageClose(void* source)
{
    if (!source)
        return 0;
    try {
        static_cast<StorageFile_t*>(source)->Close();
        return 0;
    } catch (...) {
        return EOF;
    }
}

long OggStorageTell(void* source)
{
    if (!source)
        return -1;
    try {
        return static_cast<long>(static_cast<StorageFile_t*>(source)->Tell());
    } catch (...) {
        return -1;
    }
}

OggDecoder_t::OggDecoder_t() : m_pStream(std::make_unique<OggVorbis_File>()) {}

OggDecoder_t::~OggDecoder_t()
{
    Clear();
}

void OggDecoder_t::Clear()
{
    if (m_pFile) {
        ov_clear(m_pStream.get());
        m_pFile = nullptr;
    }
    m_pOwnHandle.reset();
}

void OggDecoder_t::Open(StorageFile_t* file)
{
    Clear();
    m_Channels = 0;
    if (!file)
        throw errSnd_e(BadFileFormatErr);
    const ov_callbacks callbacks = {OggStorageRead, OggStorageSeek, OggStorageClose, OggStorageTell};
    if (ov_open_callbacks(file, m_pStream.get(), nullptr, 0, callbacks) != 0) {
        // The library let go of the file without closing it; the decoder owns it, so it does.
        OggStorageClose(file);
        throw errSnd_e(BadFileFormatErr);
    }
    m_pFile = file;
    vorbis_info* info = ov_info(m_pStream.get(), -1);
    if (!info || info->channels < 1 || info->channels > 255 || info->rate < 1) {
        Clear();
        throw errSnd_e(BadFileFormatErr);
    }
    m_Channels = info->channels;
    const uint32_t rate = static_cast<uint32_t>(info->rate);
    format.wFormatTag = WAVE_FORMAT_PCM;
    format.nChannels = static_cast<uint16_t>(m_Channels);
    format.nSamplesPerSec = rate;
    format.nAvgBytesPerSec = rate * 2 * static_cast<uint32_t>(m_Channels);
    format.nBlockAlign = static_cast<uint16_t>(m_Channels * 2);
    format.wBitsPerSample = 16;
    format.cbSize = 18;
}

void OggDecoder_t::OpenMemory(const void* data, uint32_t size)
{
    Clear();
    // Open clears the decoder first, so the handle waits in a local until the open is done; a
    // failed open has closed it and the local deletes it.
    std::unique_ptr<StorageFile_t> handle(StorageFile_t::CreateInMemory(data, size, false));
    Open(handle.get());
    m_pOwnHandle = std::move(handle);
}

void OggDecoder_t::Read(void* buffer, uint32_t bytes, uint32_t* read)
{
    int frames = 0;
    if (m_Channels > 0) {
        const uint32_t wanted = bytes / (uint32_t(m_Channels) * 2);
        frames = ReadFrames(wanted > INT_MAX ? INT_MAX : static_cast<int>(wanted), buffer);
    }
    if (read)
        *read = static_cast<uint32_t>(m_Channels * 2 * frames);
}

int OggDecoder_t::ReadFrames(int frames, void* buffer)
{
    if (!m_pFile || m_Channels < 1)
        return 0;
    const int frameSize = m_Channels * 2;
    auto* place = static_cast<char*>(buffer);
    int total = 0;
    int errors = 0;
    while (frames >= 1) {
        // ov_read takes an int count; ask for at most what fits, in whole frames.
        const int maxFrames = INT_MAX / frameSize;
        const int ask = (frames < maxFrames ? frames : maxFrames) * frameSize;
        int section = 0;
        const long n = ov_read(m_pStream.get(), place, ask, 0, 2, 1, &section);
        if (n < 0) {
            // A hole or a bad link: read on, but a stream that keeps failing has ended.
            if (++errors >= kMaxErrorsInARow)
                break;
            continue;
        }
        errors = 0;
        if (n == 0)
            break;
        const int k = static_cast<int>(n) / frameSize;
        place += static_cast<ptrdiff_t>(k) * frameSize;
        frames -= k;
        total += k;
    }
    return total;
}

uint32_t OggDecoder_t::GetSize()
{
    if (!m_pFile)
        return 0;
    const ogg_int64_t frames = ov_pcm_total(m_pStream.get(), -1);
    if (frames <= 0)
        return 0; // an error code, not a length
    return static_cast<uint32_t>(static_cast<uint64_t>(frames) * uint64_t(m_Channels) * 2);
}

uint32_t OggDecoder_t::GetDurationMs()
{
    if (!m_pFile)
        return 0;
    const double seconds = ov_time_total(m_pStream.get(), -1);
    if (!(seconds > 0))
        return 0;
    const double whole = std::floor(seconds);
    return whole * 1000 >= double(UINT32_MAX) ? UINT32_MAX : static_cast<uint32_t>(whole) * 1000u;
}

void OggDecoder_t::Rewind()
{
    if (m_pFile)
        ov_pcm_seek(m_pStream.get(), 0);
}
