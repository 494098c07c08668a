/*
 * Wraps a native file as a zlib stream behind an 8-byte little-endian header: raw size, then
 * packed size. For reading, construction inflates the whole file into memory, and Read and Seek
 * serve that copy. For writing, each Write deflates into a memory buffer that grows in steps, and
 * Close finishes the stream and writes header and data together. Any error latches m_Error, after
 * which Read, Write and Seek return -1.
 */
#include "storage/CompressedStream.h"

#include <algorithm>
#include <cstring>

namespace {

// The compressed output grows in steps of this many bytes.
constexpr uint32_t kOutputStep = 5000000;

// Deflate needs at least two bits for a copy of 258 bytes, so no stream expands by more than
// 1032 to 1; a header that claims more cannot be honest.
constexpr uint64_t kMaxExpansion = 1032;

// Builds the value byte by byte, so the header is little-endian whatever the host.
uint32_t LoadLittle32(const unsigned char* p)
{
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

void StoreLittle32(unsigned char* p, uint32_t v)
{
    p[0] = static_cast<unsigned char>(v);
    p[1] = static_cast<unsigned char>(v >> 8);
    p[2] = static_cast<unsigned char>(v >> 16);
    p[3] = static_cast<unsigned char>(v >> 24);
}

} // namespace

CompressedStream_t::CompressedStream_t(NativeFile_t file, bool write) : m_File(std::move(file)), m_Write(write)
{
    if (write)
        OpenForWriting();
    else
        OpenForReading();
}

CompressedStream_t::~CompressedStream_t()
{
    Close();
}

void CompressedStream_t::OpenForReading()
{
    if (!m_File.IsOpen()) {
        m_Error = true;
        return;
    }
    unsigned char header[8];
    uint32_t got = 0;
    if (!m_File.Read(header, 8, got)) {
        m_Error = true;
        return;
    }
    // An empty file is what closing a stream that was never written leaves: empty content.
    if (got == 0)
        return;
    if (got < 4) {
        m_Error = true;
        return;
    }
    m_RawSize = LoadLittle32(header);
    if (got < 8) {
        m_Error = true;
        return;
    }
    m_PackedSize = LoadLittle32(header + 4);

    uint64_t fileSize = 0;
    // Both sizes are checked before allocating: the packed size must fit after the header, and raw
    // 1,000,000 with packed 10 fails because 10 * 1032 = 10320.
    if (!m_File.Size(fileSize) || m_PackedSize > fileSize - std::min<uint64_t>(fileSize, 8) ||
        m_RawSize > uint64_t(m_PackedSize) * kMaxExpansion) {
        m_Error = true;
        return;
    }

    // At least one byte, because malloc(0) may return null, and that would read as a failed
    // allocation for empty content.
    m_pData.reset(static_cast<unsigned char*>(std::malloc(std::max<uint32_t>(m_RawSize, 1))));
    std::unique_ptr<unsigned char, FreeDeleter> packed(
        static_cast<unsigned char*>(std::malloc(std::max<uint32_t>(m_PackedSize, 1))));
    if (!m_pData || !packed) {
        m_Error = true;
        return;
    }
    if (!m_File.Read(packed.get(), m_PackedSize, got) || got != m_PackedSize) {
        m_Error = true;
        return;
    }

    z_stream z{};
    if (inflateInit(&z) != Z_OK) {
        m_Error = true;
        return;
    }
    z.next_in = packed.get();
    z.avail_in = m_PackedSize;
    z.next_out = m_pData.get();
    z.avail_out = m_RawSize;
    int result = inflate(&z, Z_FINISH);
    // Anything short of exactly the raw size, such as a stream ending early or output left
    // unfilled, is an error, after which Read refuses.
    bool whole = result == Z_STREAM_END && z.total_out == m_RawSize;
    inflateEnd(&z);
    if (!whole)
        m_Error = true;
}

void CompressedStream_t::OpenForWriting()
{
    m_pData.reset(static_cast<unsigned char*>(std::malloc(kOutputStep)));
    if (!m_pData || deflateInit(&m_Z, 1) != Z_OK) {
        m_Error = true;
        return;
    }
    m_ZLive = true;
    m_Capacity = kOutputStep;
    m_Z.next_out = m_pData.get();
    m_Z.avail_out = kOutputStep;
}

bool CompressedStream_t::GrowOutput()
{
    // realloc may move the block, so the write pointer is rebuilt from its offset; the old pointer
    // is released because realloc has already taken it over.
    size_t used = static_cast<size_t>(m_Z.next_out - m_pData.get());
    uint64_t capacity = m_Capacity + kOutputStep;
    auto* grown = static_cast<unsigned char*>(std::realloc(m_pData.get(), capacity));
    if (!grown)
        return false;
    (void)m_pData.release();
    m_pData.reset(grown);
    m_Capacity = capacity;
    m_Z.next_out = grown + used;
    m_Z.avail_out = kOutputStep;
    return true;
}

int CompressedStream_t::Read(void* buffer, uint32_t count, uint32_t* read)
{
    if (m_Error || m_Closed)
        return -1;
    // The count is clamped to what remains: raw size 100, position 90 and count 50 copy 10.
    uint32_t n = m_Write ? 0 : std::min(m_RawSize - m_ReadPosition, count);
    if (n)
        std::memcpy(buffer, m_pData.get() + m_ReadPosition, n);
    m_ReadPosition += n;
    if (read)
        *read = n;
    return 0;
}

int CompressedStream_t::Write(const void* buffer, uint32_t count, uint32_t* written)
{
    if (m_Error || m_Closed || !m_Write)
        return -1;
    // The header keeps the content's size in 32 bits.
    if (m_Z.total_in + uint64_t(count) > UINT32_MAX)
        return -1;
    m_Dirty = true;
    m_Z.next_in = static_cast<Bytef*>(const_cast<void*>(buffer));
    m_Z.avail_in = count;
    for (;;) {
        if (deflate(&m_Z, Z_NO_FLUSH) == Z_STREAM_ERROR) {
            m_Error = true;
            return -1;
        }
        // Output left over means deflate has used up the input; a full output buffer grows by one
        // step and deflate runs again.
        if (m_Z.avail_out != 0)
            break;
        if (!GrowOutput()) {
            m_Error = true;
            return -1;
        }
    }
    // With room left over, deflate has taken every input byte.
    if (m_Z.avail_in != 0) {
        m_Error = true;
        return -1;
    }
    if (written)
        *written = count;
    return 0;
}

int CompressedStream_t::Seek(int32_t origin, int32_t offset, uint32_t* position)
{
    if (m_Error || m_Closed)
        return -1;
    if (m_Write) {
        if (position)
            *position = 0;
        return 0;
    }
    // Origin 1 is relative to the current position, 2 to the end, anything else to the start; a
    // target of -5 lands on 0, and one past the end lands on the raw size.
    int64_t target = origin == 1 ? int64_t(m_ReadPosition) + offset
                   : origin == 2 ? int64_t(m_RawSize) + offset
                                 : int64_t(offset);
    m_ReadPosition = static_cast<uint32_t>(std::clamp<int64_t>(target, 0, m_RawSize));
    if (position)
        *position = m_ReadPosition;
    return 0;
}

uint32_t CompressedStream_t::GetRawSize() const
{
    if (m_Write)
        return m_ZLive ? static_cast<uint32_t>(m_Z.total_in) : 0;
    return m_Error ? 0 : m_RawSize;
}

int CompressedStream_t::Close()
{
    if (m_Closed)
        return 0;
    m_Closed = true;
    bool lost = false;
    if (m_Write && m_Dirty && !m_Error) {
        int result;
        // Short of the end, Z_FINISH must have filled the output; each time the buffer grows
        // before deflate is called again, and anything else latches an error.
        while ((result = deflate(&m_Z, Z_FINISH)) != Z_STREAM_END) {
            if (result == Z_STREAM_ERROR || m_Z.avail_out != 0 || !GrowOutput()) {
                m_Error = true;
                break;
            }
        }
        if (!m_Error && m_Z.total_out > UINT32_MAX)
            m_Error = true;
        if (!m_Error) {
            unsigned char header[8];
            StoreLittle32(header, static_cast<uint32_t>(m_Z.total_in));
            StoreLittle32(header + 4, static_cast<uint32_t>(m_Z.total_out));
            uint32_t done = 0;
            uint32_t packed = static_cast<uint32_t>(m_Z.total_out);
            if (!m_File.Write(header, 8, done) || !m_File.Write(m_pData.get(), packed, done))
                m_Error = true;
        }
    }
    // Only written data that could not be finished or saved counts as lost; a stream never written
    // closes with an empty file, which reading takes as empty content.
    if (m_Write && m_Dirty && m_Error)
        lost = true;
    if (m_ZLive) {
        deflateEnd(&m_Z);
        m_ZLive = false;
    }
    m_pData.reset();
    // A failed file close counts as a loss only when writing.
    if (!m_File.Close() && m_Write)
        lost = true;
    return lost ? -1 : 0;
}
