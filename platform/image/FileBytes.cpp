/*
 * Reads the file in 64 KiB chunks into a local vector and hands it over only when the whole read
 * succeeded.
 */
#include "platform/image/FileBytes.h"

#include <cstdio>
#include <new>

#include "platform/fs/ResolvePath.h"

bool ImageReadFile(const std::string& name, std::vector<uint8_t>& out)
{
    FILE* f = FsOpenFile(name, "rb");
    if (!f)
        return false;
    std::vector<uint8_t> bytes;
    uint8_t chunk[65536];
    size_t got = 0;
    bool tooLong = false;
    while ((got = std::fread(chunk, 1, sizeof chunk, f)) > 0) {
        // Checked before appending, so the vector never exceeds the limit.
        if (bytes.size() + got > kMaxImageFileBytes) {
            tooLong = true;
            break;
        }
        try {
            bytes.insert(bytes.end(), chunk, chunk + got);
        } catch (const std::bad_alloc&) {
            // Running out of memory fails the read the same way as an overlong file.
            tooLong = true;
            break;
        }
    }
    // ferror tells a read error from the end of the file, which also ends the loop.
    const bool failed = tooLong || std::ferror(f) != 0;
    std::fclose(f);
    if (failed)
        return false;
    out = std::move(bytes);
    return true;
}
