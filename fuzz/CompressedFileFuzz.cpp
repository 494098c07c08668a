// Compressed ".cdf" files read through a storage: any bytes read as content of the size the header gives,
// or fail with the storage's error, and every seek stays inside the content.
#include "fuzz/FuzzTarget.h"

#include <filesystem>

#include <zlib.h>

#include "storage/Storage.h"
#include "storage/StorageError.h"
#include "storage/StorageFile.h"
#include "storage/StorageManager.h"

namespace {

// Builds a .cdf file: the raw size and the packed size, each as 4 little-endian bytes, then the
// zlib stream compressed at level 1.
std::string Cdf(const std::string& raw)
{
    // compressBound leaves room for the worst case; the string is cut to the real size after
    // compression.
    uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
    std::string packed(packedSize, '\0');
    compress2(reinterpret_cast<Bytef*>(packed.data()), &packedSize, reinterpret_cast<const Bytef*>(raw.data()),
              static_cast<uLong>(raw.size()), 1);
    packed.resize(packedSize);
    std::string file;
    for (uint32_t v : {static_cast<uint32_t>(raw.size()), static_cast<uint32_t>(packed.size())})
        for (int i = 0; i < 4; ++i)
            file.push_back(static_cast<char>(v >> (8 * i)));
    return file + packed;
}

std::vector<std::string> Seeds()
{
    // The last seed keeps only the 8-byte header and 2 bytes of the stream.
    return {Cdf("0123456789"), Cdf(std::string(3000, 'a') + "tail"), Cdf(""), Cdf("x").substr(0, 10)};
}

int Run(const uint8_t* data, size_t size)
{
    // The folder is made once per process; each input overwrites the same file before the storage
    // is opened.
    static const std::string folder = FuzzScratchFolder() + "cdf";
    static const bool made = [] {
        std::filesystem::create_directories(folder);
        return true;
    }();
    (void)made;
    FuzzWriteFile(folder + "/fuzz.cdf", data, size);
    Storage_t* storage = OpenStorage(folder.c_str(), false);
    FUZZ_CHECK(storage != nullptr);
    StorageFile_t* file = nullptr;
    try {
        file = storage->OpenFile("fuzz.cdf", 0);
        const uint32_t length = storage->Size(&file);
        uint32_t total = 0;
        char buffer[4096];
        // Reads until a read returns nothing; the bytes read must add up to the size the storage
        // reported.
        for (;;) {
            uint32_t got = 0;
            storage->ReadFile(&file, buffer, sizeof buffer, &got);
            FUZZ_CHECK(got <= sizeof buffer);
            total += got;
            if (got == 0)
                break;
        }
        FUZZ_CHECK(total == length);
        // Offsets before the start, at it, inside, at the end and at the input's own size, under
        // each of the three origins; wherever a seek lands must be within the content.
        const int32_t offsets[] = {-1, 0, 3, static_cast<int32_t>(length), static_cast<int32_t>(size)};
        for (int32_t origin = 0; origin < 3; ++origin) {
            for (int32_t offset : offsets) {
                uint32_t at = 0;
                storage->Seek(&file, origin, offset, &at);
                FUZZ_CHECK(at <= length);
            }
        }
    } catch (const errStg_e&) {
    }
    // The file is closed even after an error, and a failing close is ignored too.
    if (file) {
        try {
            storage->CloseFile(&file);
        } catch (const errStg_e&) {
        }
    }
    storage->Release();
    return 0;
}

} // namespace

VELMORA_FUZZ_TARGET(CompressedFileFuzz, Run, Seeds)
