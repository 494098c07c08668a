#pragma once
// A file of raw bytes, opened by name through the file-name layer: what the bitmap file routines
// (DibFile.h) read and write through. Reads and writes report I/O errors by throwing FileError_e,
// so a caller can abort the file and give up in one place; opening reports why it failed.
#include <cstddef>
#include <cstdint>
#include <string>

struct FileError_e
{
    int error = 0; // errno of the failed call, or 0 for a short write
};

class BinaryFile_t
{
public:
    enum class Mode_e
    {
        Read,   // an existing file, for reading
        Create, // created, or truncated, for writing
    };
    enum class OpenError_e
    {
        None,
        NotFound,
        AccessDenied, // the file (or its folder) may not be opened that way
        Other,
    };

    BinaryFile_t() = default;
    ~BinaryFile_t();
    BinaryFile_t(const BinaryFile_t&) = delete;
    BinaryFile_t& operator=(const BinaryFile_t&) = delete;

    // Opens the file, closing one that was open. False, with the reason in *error (optional), on failure.
    bool Open(const std::string& name, Mode_e mode, OpenError_e* error = nullptr);
    bool IsOpen() const { return m_fd >= 0; }
    // Length of the open file in bytes (0 when none is open). Throws FileError_e when it cannot be read.
    uint64_t GetLength() const;
    // Reads up to count bytes; answers how many arrived (fewer at the end of the file).
    size_t Read(void* buffer, size_t count);
    // Writes all count bytes, or throws FileError_e.
    void Write(const void* buffer, size_t count);
    // Closes the file; throws FileError_e when the system reports that data was lost.
    void Close();
    // Closes the file and ignores every error.
    void Abort();

private:
    int m_fd = -1;
};
