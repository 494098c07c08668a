/*
 * Adapts a StorageFile_t to libsndfile's virtual I/O for reading. SfStorageIo fills the record
 * with these functions, and the library passes the handle to each of them as its user data. Every
 * storage exception becomes -1 or a short read, and writes report 0 bytes. The caller closes the
 * handle with SfStorageClose after sf_close.
 */
#include "sound/SfStorageIo.h"

#include "storage/StorageFile.h"

#include <cstdint>

namespace {

// The library asks for bytes, so one-byte items make the item count the byte count.
sf_count_t ReadBytes(void* destination, sf_count_t count, void* source)
{
    return SfStorageRead(destination, 1, count, source);
}

sf_count_t WriteNothing(const void*, sf_count_t, void*)
{
    return 0;
}

} // namespace

sf_count_t SfStorageLength(void* source)
{
    if (!source)
        return -1;
    try {
        return static_cast<StorageFile_t*>(source)->GetSize();
    } catch (...) {
        return -1;
    }
}

sf_count_t SfStorageSeek(sf_count_t offset, int whence, void* source)
{
    // The handle seeks with a 32-bit signed offset, so anything wider is refused instead of being
    // cut.
    if (!source || offset < INT32_MIN || offset > INT32_MAX)
        return -1;
    if (whence < 0 || whence > 2)
        whence = 0;
    try {
        uint32_t at = 0;
        static_cast<StorageFile_t*>(source)->Seek(whence, static_cast<int32_t>(offset), &at);
        // The position the handle reports is given back as it is, whether or not it is the one
        // asked for.
        return at;
    } catch (...) {
        return -1;
    }
}

sf_count_t SfStorageRead(void* destination, sf_count_t itemSize, sf_count_t itemCount, void* source)
{
    // The product check keeps itemSize * itemCount from overflowing the signed 64-bit count.
    if (!source || itemSize <= 0 || itemCount <= 0 || itemSize > INT64_MAX / itemCount)
        return 0;
    const sf_count_t bytes = itemSize * itemCount;
    auto* place = static_cast<unsigned char*>(destination);
    sf_count_t done = 0;
    try {
        auto* file = static_cast<StorageFile_t*>(source);
        while (done < bytes) {
            const sf_count_t left = bytes - done;
            const uint32_t piece = left > 0x40000000 ? 0x40000000u : static_cast<uint32_t>(left);
            uint32_t got = 0;
            file->Read(place + done, piece, &got);
            // A read of zero bytes means the end of the file; without this stop the loop would
            // never end.
            if (got == 0)
                break;
            done += got;
        }
    } catch (...) {
        // What was read before the failure stays read.
    }
    // Example: 10 bytes read as 4-byte items give 2 items.
    return done / itemSize;
}

sf_count_t SfStorageTell(void* source)
{
    if (!source)
        return -1;
    try {
        return static_cast<StorageFile_t*>(source)->Tell();
    } catch (...) {
        return -1;
    }
}

void SfStorageClose(StorageFile_t* file)
{
    if (file)
        file->Close();
}

SF_VIRTUAL_IO SfStorageIo()
{
    SF_VIRTUAL_IO io{};
    io.get_filelen = SfStorageLength;
    io.seek = SfStorageSeek;
    io.read = ReadBytes;
    io.write = WriteNothing;
    io.tell = SfStorageTell;
    return io;
}
