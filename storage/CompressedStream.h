// CompressedStream_t: a ".cdf" file seen as its uncompressed content.
//
// A ".cdf" file is a little-endian header (raw size, packed size, 4 bytes each) followed by one
// zlib stream of packed size bytes. Reading inflates the whole file into memory when the stream is
// opened; writing deflates (level 1) into memory and puts the file on disk when it is closed.
// The stream never throws: every operation returns 0, or -1 once the stream is in error, which is
// final. The storage turns -1 into its own error codes.
#pragma once

#include "storage/NativeFile.h"

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <zlib.h>

class CompressedStream_t
{
public:
    // Takes over a file just opened for reading, or just created for writing, at its start.
    CompressedStream_t(NativeFile_t file, bool write);
    ~CompressedStream_t();
    CompressedStream_t(const CompressedStream_t&) = delete;
    CompressedStream_t& operator=(const CompressedStream_t&) = delete;

    int Read(void* buffer, uint32_t count, uint32_t* read);
    // Takes the whole count, or fails when the content would pass 4 GiB - 1 bytes (the header
    // cannot say more) or memory runs out.
    int Write(const void* buffer, uint32_t count, uint32_t* written);
    // Reading: 0 from the start (and any origin but 1 and 2), 1 from the position, 2 from the end,
    // clamped to the content. Writing: nothing moves; the position reported is 0.
    int Seek(int32_t origin, int32_t offset, uint32_t* position);

    // Reading: the content's size (0 for a stream in error). Writing: the bytes taken so far.
    uint32_t GetRawSize() const;
    bool IsInError() const { return m_Error; }

    // Finishes a written stream and writes the file, frees the memory and closes the file. -1
    // when written content did not reach the disk in full or the file's close failed; the
    // stream is finished either way. The destructor closes a stream not closed yet.
    int Close();

private:
    struct FreeDeleter
    {
        void operator()(unsigned char* p) const { std::free(p); }
    };

    void OpenForReading();
    void OpenForWriting();
    bool GrowOutput();

    NativeFile_t m_File;
    z_stream m_Z{};
    bool m_ZLive = false;       // deflate state made and not yet ended
    bool m_Dirty = false;       // something was written
    bool m_Write = false;
    bool m_Closed = false;
    bool m_Error = false;
    std::unique_ptr<unsigned char, FreeDeleter> m_pData;
    uint64_t m_Capacity = 0;    // writing: bytes of m_pData
    uint32_t m_ReadPosition = 0;
    uint32_t m_RawSize = 0;
    uint32_t m_PackedSize = 0;
};
