#include "sound/ParseWaveFile.h"

#include "sound/SoundError.h"
#include "storage/StorageFile.h"

#include <climits>
#include <cstring>

namespace {

// Reads exactly `count` bytes or throws ParseFileErr.
void ReadExactly(StorageFile_t* file, uint8_t* bytes, uint32_t count)
{
    uint32_t got = 0;
    file->Read(bytes, count, &got);
    if (got != count)
        throw errSnd_e(ParseFileErr);
}

uint32_t ReadU32(StorageFile_t* file)
{
    uint8_t b[4];
    ReadExactly(file, b, 4);
    return uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24;
}

// Moves forwards from `from` to `to` (both within the file) in relative steps that fit a 32-bit
// signed offset, checking that the handle got there.
void SkipForward(StorageFile_t* file, uint64_t from, uint64_t to)
{
    while (from < to) {
        uint64_t step = to - from;
        if (step > INT32_MAX)
            step = INT32_MAX;
        uint32_t at = 0;
        file->Seek(1, static_cast<int32_t>(step), &at);
        from += step;
        if (at != from)
            throw errSnd_e(ParseFileErr);
    }
}

bool Walk(StorageFile_t* file, WAVEFORMATEX* format, uint32_t* dataSize, uint32_t* dataStart)
{
    const uint64_t fileSize = file->GetSize();
    uint64_t pos = file->Tell();

    uint8_t id[4];
    ReadExactly(file, id, 4);
    if (std::memcmp(id, "RIFF", 4) != 0)
        throw errSnd_e(ParseFileErr);
    ReadU32(file); // the RIFF size is not trusted: the walk follows the chunks and the file's size
    ReadExactly(file, id, 4);
    if (std::memcmp(id, "WAVE", 4) != 0)
        throw errSnd_e(ParseFileErr);
    pos += 12;

    bool formatSeen = false;
    for (;;) {
        uint32_t got = 0;
        file->Read(id, 4, &got);
        if (got != 4)
            break;
        const uint32_t size = ReadU32(file);
        pos += 8;
        // Chunks are padded to even sizes; computed in 64 bits so that no size wraps backwards.
        const uint64_t end = pos + ((uint64_t(size) + 1) & ~uint64_t(1));

        if (std::memcmp(id, "fmt ", 4) == 0 && !formatSeen) {
            if (size < 14)
                throw errSnd_e(ParseFileErr);
            // At most the record's 18 bytes; the fields a short chunk lacks stay 0.
            uint8_t bytes[WAVEFORMATEX_BYTES];
            const uint32_t n = size < WAVEFORMATEX_BYTES ? size : WAVEFORMATEX_BYTES;
            ReadExactly(file, bytes, n);
            pos += n;
            *format = WaveFormatFromBytes(bytes, n);
            formatSeen = true;
            if (format->wFormatTag == WAVE_FORMAT_PCM)
                format->cbSize = 18;
            if (*dataSize != 0)
                return true;
            if (size <= WAVEFORMATEX_BYTES)
                continue; // the pad byte of a short odd chunk is not skipped
        } else if (std::memcmp(id, "data", 4) == 0 && *dataSize == 0) {
            *dataStart = static_cast<uint32_t>(pos);
            // A truncated file holds fewer bytes than its chunk claims: keep only those.
            const uint64_t present = fileSize > pos ? fileSize - pos : 0;
            *dataSize = static_cast<uint32_t>(size < present ? size : present);
            if (formatSeen)
                return true;
        }
        if (end > fileSize)
            break; // a chunk reaching past the end of the file ends the walk
        SkipForward(file, pos, end);
        pos = end;
    }
    return false;
}

} // namespace

bool ParseWaveFile(StorageFile_t* file, WAVEFORMATEX* format, uint32_t* dataSize, uint32_t* dataStart)
{
    if (!file || !format || !dataSize || !dataStart)
        return false;
    *dataSize = 0;
    *format = WAVEFORMATEX{};
    try {
        return Walk(file, format, dataSize, dataStart);
    } catch (...) {
        // A short read, a wrong id, a storage failure: the file is not a wave we can read.
        return false;
    }
}
