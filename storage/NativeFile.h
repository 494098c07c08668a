// One open file of the POSIX file system, as a storage uses it.
//
// Reads and writes go on over short counts and interrupted calls until the whole count is done,
// the file ends or the system reports an error. A directory is never opened as a file, and no
// open waits for a pipe's other end.
#pragma once

#include <cstdint>
#include <string>

class NativeFile_t
{
public:
    NativeFile_t() = default;
    ~NativeFile_t();
    NativeFile_t(NativeFile_t&& other) noexcept;
    NativeFile_t& operator=(NativeFile_t&& other) noexcept;
    NativeFile_t(const NativeFile_t&) = delete;
    NativeFile_t& operator=(const NativeFile_t&) = delete;

    // An existing file for reading: not a directory, pipe or socket.
    static NativeFile_t OpenRead(const std::string& path);
    // Creates or empties the file for writing. When that is refused and a file is there, its
    // owner-write bit (the read-only mark) is set and the open is tried once more.
    static NativeFile_t OpenWrite(const std::string& path);

    bool IsOpen() const { return m_Fd >= 0; }

    // Up to `count` bytes; `done` is what arrived, also when the read fails.
    bool Read(void* buffer, uint32_t count, uint32_t& done);
    // All `count` bytes; `done` is what was written, also when the write fails.
    bool Write(const void* buffer, uint32_t count, uint32_t& done);
    // Origin 1 from the current position, 2 from the end, any other from the start. A target
    // before the start or beyond 32 bits fails and leaves the position where it was.
    bool Seek(int32_t origin, int32_t offset, uint32_t& position);
    bool Size(uint64_t& size) const;
    // Closes the file; false when the system reports that the close failed (for a written file,
    // data may be lost). A file that is not open closes successfully.
    bool Close();

private:
    explicit NativeFile_t(int fd) : m_Fd(fd) {}
    int m_Fd = -1;
};
