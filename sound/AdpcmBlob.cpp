/*
 * Decodes an MS-ADPCM wave held in memory into a PCM blob. AdpcmPcmLength first checks the
 * header's channel and frame counts against the file size, so nothing is allocated for a size the
 * file cannot back. DecodeAdpcmToPcmBlob then reads 16-bit samples through libsndfile over an
 * in-memory storage handle into the space after the 22-byte header. The header records only the
 * bytes actually decoded.
 */
#include "sound/AdpcmBlob.h"

#include "sound/PcmBlob.h"
#include "sound/SfStorageIo.h"
#include "storage/StorageFile.h"

#include <new>

bool AdpcmPcmLength(int64_t channels, int64_t frames, uint32_t fileBytes, uint32_t* length)
{
    *length = 0;
    // Up to 255 channels fit the header's 16-bit channel field.
    if (channels < 1 || channels > 255 || frames < 0)
        return false;
    const uint64_t limit = uint64_t(fileBytes) * 4;
    // Computed in 64 bits, and only once frames alone is known not to overflow it.
    if (uint64_t(frames) > limit)
        return false;
    // Example: with fileBytes 1000 the limit is 4000, so 2 channels of 1500 frames ask for 6000
    // bytes and are refused.
    const uint64_t bytes = uint64_t(channels) * uint64_t(frames) * 2;
    if (bytes > limit || bytes > UINT32_MAX - PCM_BLOB_HEADER_BYTES)
        return false;
    *length = static_cast<uint32_t>(bytes);
    return true;
}

std::unique_ptr<uint8_t[]> DecodeAdpcmToPcmBlob(const uint8_t* data, uint32_t size, uint32_t* blobSize)
{
    *blobSize = 0;
    std::unique_ptr<StorageFile_t> handle(StorageFile_t::CreateInMemory(data, size, false));
    SF_VIRTUAL_IO io = SfStorageIo();
    SF_INFO info{};
    SNDFILE* sf = sf_open_virtual(&io, SFM_READ, &info, handle.get());
    if (!sf) {
        SfStorageClose(handle.get());
        return nullptr;
    }
    std::unique_ptr<uint8_t[]> blob;
    uint32_t length = 0;
    if (AdpcmPcmLength(info.channels, info.frames, size, &length)) {
        // With nothrow, a failed allocation leaves blob null, so the result is null and *blobSize
        // stays 0.
        blob.reset(new (std::nothrow) uint8_t[PCM_BLOB_HEADER_BYTES + uint64_t(length)]);
        if (blob) {
            auto* samples = reinterpret_cast<short*>(blob.get() + PCM_BLOB_HEADER_BYTES);
            // length / 2 is the number of 16-bit samples over all channels, which is the item
            // count sf_read_short takes.
            const sf_count_t got = sf_read_short(sf, samples, length / 2);
            // Only the samples actually decoded count.
            const uint32_t bytes = got > 0 ? static_cast<uint32_t>(got) * 2 : 0;
            WritePcmBlobHeader(blob.get(), static_cast<uint16_t>(info.channels),
                               static_cast<uint32_t>(info.samplerate), bytes);
            *blobSize = PCM_BLOB_HEADER_BYTES + bytes;
        }
    }
    sf_close(sf);
    // The handle is closed only after sf_close, because the library reads through it until then.
    SfStorageClose(handle.get());
    return blob;
}
