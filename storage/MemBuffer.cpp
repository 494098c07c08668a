/*
 * Reads a block of memory like a file. The constructor either points at the caller's bytes or
 * copies them into a power-of-two sized block it owns, and Read and Seek move a single position
 * that stays within the size.
 */
#include "storage/MemBuffer.h"

#include "storage/StorageError.h"

#include <algorithm>
#include <cstring>
#include <new>

uint64_t NextPowerOfTwo(uint64_t n)
{
    uint64_t value = 1;
    // Doubles from 1 until n is reached: 5 goes 1, 2, 4, 8. For n up to 2^32, the 64-bit value
    // cannot overflow.
    while (value < n)
        value <<= 1;
    return value;
}

MemBuffer_t::MemBuffer_t(const void* data, uint32_t size, bool copy)
{
    if (copy) {
        m_Capacity = NextPowerOfTwo(size);
        m_pOwn.reset(new (std::nothrow) unsigned char[m_Capacity]);
        if (!m_pOwn)
            throw errStg_e("", "", StgErrMem, StgMode_e::none);
        if (data && size)
            std::memcpy(m_pOwn.get(), data, size);
        else
            std::memset(m_pOwn.get(), 0, size);
        m_pData = m_pOwn.get();
        m_Size = size;
    } else {
        m_pData = static_cast<const unsigned char*>(data);
        m_Size = data ? size : 0;
    }
    m_Position = 0;
    m_Valid = true;
}

void MemBuffer_t::Read(void* buffer, uint32_t count, uint32_t* read)
{
    if (!m_Valid)
        return;
    // Seek keeps the position within the size, so this subtraction cannot wrap.
    uint32_t n = std::min(m_Size - m_Position, count);
    if (n)
        std::memcpy(buffer, m_pData + m_Position, n);
    m_Position += n;
    if (read)
        *read = n;
}

void MemBuffer_t::Seek(int32_t origin, int32_t offset, uint32_t* position)
{
    if (!m_Valid)
        return;
    // Computed in 64 bits so a 32-bit position plus an offset cannot wrap. With size 100 and
    // origin 2, offset -10 gives 90, while offset 1 gives 101, which falls back to 0.
    int64_t target;
    switch (origin) {
    case 0: target = offset; break;
    case 1: target = int64_t(m_Position) + offset; break;
    case 2: target = int64_t(m_Size) + offset; break;
    default: target = m_Position; break;
    }
    m_Position = (target < 0 || target > int64_t(m_Size)) ? 0 : static_cast<uint32_t>(target);
    if (position)
        *position = m_Position;
}
