#pragma once
// The bytes of a media file as the decoder reads them. The player opens its files through a MediaOpener_t,
// so tests can hand it sources that fail on purpose.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class MediaSource_t
{
public:
    virtual ~MediaSource_t() = default;
    // Reads up to size bytes; returns the bytes read, 0 at the end, negative on a read error.
    virtual int Read(uint8_t* buffer, int size) = 0;
    // Moves to offset from SEEK_SET, SEEK_CUR or SEEK_END; returns the new position, negative on failure.
    virtual int64_t Seek(int64_t offset, int whence) = 0;
    // The size in bytes, negative when unknown.
    virtual int64_t GetSize() = 0;
};

// Opens a file by its name; null when it cannot be opened.
using MediaOpener_t = std::function<std::unique_ptr<MediaSource_t>(const std::string& name)>;

// Opens a data file by a name written the Windows way ('\' between folders, any letter case).
std::unique_ptr<MediaSource_t> OpenMediaFile(const std::string& name);
