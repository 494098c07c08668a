// Waves loaded into a description: bytes whose byte 20 is 2 go through libsndfile's MS-ADPCM decoding
// into a PCM blob no larger than four PCM bytes per byte of the file; any other bytes stay as read.
#include "fuzz/FuzzTarget.h"

#include <cstring>
#include <memory>

#include "sound/PcmBlob.h"
#include "sound/SoundDescr.h"
#include "sound/WaveDecoder.h"
#include "storage/StorageFile.h"
#include "tools/wavegen/WaveGen.h"

namespace {

std::vector<std::string> Seeds()
{
    const std::string stereo = wavegen::MakeAdpcmWav(3000, 2, 22050);
    return {wavegen::MakeAdpcmWav(1500, 1, 11025), stereo, stereo.substr(0, stereo.size() / 2)};
}

int Run(const uint8_t* data, size_t size)
{
    std::unique_ptr<StorageFile_t> file(StorageFile_t::CreateInMemory(data, static_cast<uint32_t>(size), false));
    SoundDescr_t descr;
    descr.LoadData(file.get());
    const bool adpcm = size >= 21 && data[20] == 2;
    FUZZ_CHECK(descr.IsDecoded() == adpcm);
    if (!adpcm) {
        FUZZ_CHECK(descr.GetDataSize() == size);
        FUZZ_CHECK(size == 0 || std::memcmp(descr.GetData(), data, size) == 0);
        return 0;
    }
    if (!descr.GetData())
        return 0;
    FUZZ_CHECK(descr.GetDataSize() >= PCM_BLOB_HEADER_BYTES);
    FUZZ_CHECK(descr.GetDataSize() - PCM_BLOB_HEADER_BYTES <= uint64_t(size) * 4);
    WaveDecoder_t blob;
    blob.OpenPcmBlob(descr.GetData(), descr.GetDataSize());
    FUZZ_CHECK(blob.GetSize() == descr.GetDataSize() - PCM_BLOB_HEADER_BYTES);
    FUZZ_CHECK(blob.format.wFormatTag == 1 && blob.format.wBitsPerSample == 16);
    return 0;
}

} // namespace

VELMORA_FUZZ_TARGET(AdpcmLoadFuzz, Run, Seeds)
