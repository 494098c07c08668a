// MemBuffer_t: a read-only block of memory read like a file, with a position.
#pragma once

#include <cstdint>
#include <memory>

// The smallest power of two not below n, at least 1 (0 and 1 give 1, 5 gives 8). Counted in 64
// bits so that every 32-bit size has an answer (up to 2^32).
uint64_t NextPowerOfTwo(uint64_t n);

class MemBuffer_t
{
public:
    // With `copy` false the caller's block is read in place and must outlive the buffer. With it
    // true the buffer holds its own copy in NextPowerOfTwo(size) bytes; a copy that cannot be
    // allocated throws errStg_e code 19. A null block reads as zero bytes (in place: as empty).
    MemBuffer_t(const void* data, uint32_t size, bool copy);
    MemBuffer_t(const MemBuffer_t&) = delete;
    MemBuffer_t& operator=(const MemBuffer_t&) = delete;

    // Up to `count` bytes from the position on; fewer near the end, 0 at the end.
    void Read(void* buffer, uint32_t count, uint32_t* read);
    // Origin 0 from the start, 1 from the position, 2 from the end, any other stays. A target
    // before the start or beyond the size goes to 0; the size itself is allowed.
    void Seek(int32_t origin, int32_t offset, uint32_t* position);

    bool IsValid() const { return m_Valid; }
    uint32_t GetSize() const { return m_Size; }
    // Bytes held for an own copy; 0 when the caller's block is used in place.
    uint64_t GetCapacity() const { return m_Capacity; }

private:
    const unsigned char* m_pData = nullptr;
    uint32_t m_Position = 0;
    uint32_t m_Size = 0;
    uint64_t m_Capacity = 0;
    std::unique_ptr<unsigned char[]> m_pOwn;
    bool m_Valid = false;
};
