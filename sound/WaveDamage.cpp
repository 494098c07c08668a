#include "sound/WaveDamage.h"

#include "sound/OggDecoder.h"
#include "sound/ParseWaveFile.h"
#include "sound/SoundDescr.h"
#include "sound/SoundError.h"
#include "storage/StorageFile.h"

#include <ogg/ogg.h>

#include <cstring>
#include <memory>

namespace {

std::string WavDamage(const uint8_t* bytes, uint32_t size)
{
    WAVEFORMATEX format{};
    uint32_t dataSize = 0, dataStart = 0;
    const std::unique_ptr<StorageFile_t> memory(StorageFile_t::CreateInMemory(bytes, size, false));
    if (!memory || !ParseWaveFile(memory.get(), &format, &dataSize, &dataStart))
        return "not a readable wave";
    // The RIFF header gives the whole file's length: less present means the file was cut off.
    const uint64_t riff = uint64_t(bytes[4]) | uint64_t(bytes[5]) << 8 | uint64_t(bytes[6]) << 16 | uint64_t(bytes[7]) << 24;
    if (riff + 8 > size)
        return "cut off (" + std::to_string(size) + " of " + std::to_string(riff + 8) + " bytes)";
    return std::string();
}

// Walks the pages: bytes that are no whole page (a page whose checksum fails, bytes between pages), a
// last page cut short, or a last page without the end-of-stream flag.
std::string OggPagesDamage(const uint8_t* bytes, uint32_t size)
{
    ogg_sync_state sync;
    ogg_sync_init(&sync);
    char* buffer = ogg_sync_buffer(&sync, static_cast<long>(size));
    if (!buffer) {
        ogg_sync_clear(&sync);
        return std::string(); // no memory to look with: nothing shown
    }
    std::memcpy(buffer, bytes, size);
    ogg_sync_wrote(&sync, static_cast<long>(size));
    uint64_t whole = 0, skipped = 0;
    bool ended = false;
    ogg_page page;
    for (;;) {
        const long n = ogg_sync_pageseek(&sync, &page);
        if (n == 0)
            break;
        if (n > 0) {
            whole += static_cast<uint64_t>(n);
            ended = ogg_page_eos(&page) != 0;
        } else {
            skipped += static_cast<uint64_t>(-n);
        }
    }
    ogg_sync_clear(&sync);
    if (whole + skipped < size || !ended)
        return "cut off (" + std::to_string(whole + skipped) + " bytes of whole pages, the stream's end missing)";
    if (skipped > 0)
        return std::to_string(skipped) + " bytes are no whole Ogg page";
    return std::string();
}

std::string OggDamage(const uint8_t* bytes, uint32_t size)
{
    try {
        OggDecoder_t decoder;
        decoder.OpenMemory(bytes, size);
    } catch (const errSnd_e&) {
        return "not an Ogg Vorbis wave";
    }
    return OggPagesDamage(bytes, size);
}

} // namespace

std::string WaveDamage(const uint8_t* bytes, uint32_t size, int32_t format)
{
    if (!bytes)
        return std::string();
    if (format == SoundFormatWav)
        return WavDamage(bytes, size);
    if (format == SoundFormatOgg)
        return OggDamage(bytes, size);
    return std::string();
}
