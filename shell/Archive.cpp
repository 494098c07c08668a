/*
 * Keeps settings as a byte vector that one archive either fills through Put or drains through
 * Take, each number stored lowest byte first. Every typed operator goes through these two, which
 * throw when used in the wrong mode or, on reading, when too few bytes remain.
 */
#include "shell/Archive.h"

CArchive::CArchive() : m_mode(store)
{
}

CArchive::CArchive(std::vector<uint8_t> bytes) : m_mode(load), m_bytes(std::move(bytes))
{
}

// Example: the value 0x0102 with 2 bytes appends 0x02 then 0x01; bits above the byte count are
// dropped.
void CArchive::Put(uint64_t value, size_t bytes)
{
    if (m_mode != store)
        throw CArchiveException("writing to an archive that is being read");
    for (size_t i = 0; i < bytes; ++i)
        m_bytes.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

uint64_t CArchive::Take(size_t bytes)
{
    if (m_mode != load)
        throw CArchiveException("reading from an archive that is being written");
    // Written as size minus position so that a large count cannot overflow a sum; m_read never
    // passes the size, since it only grows after this check.
    if (m_bytes.size() - m_read < bytes)
        throw CArchiveException("the archive ends early");
    uint64_t value = 0;
    for (size_t i = 0; i < bytes; ++i)
        value |= uint64_t(m_bytes[m_read + i]) << (8 * i);
    m_read += bytes;
    return value;
}

CArchive& CArchive::operator<<(uint8_t value)
{
    Put(value, 1);
    return *this;
}

CArchive& CArchive::operator<<(uint16_t value)
{
    Put(value, 2);
    return *this;
}

CArchive& CArchive::operator<<(int32_t value)
{
    // Stored as its unsigned bit pattern, so -1 is written as four 0xFF bytes, and the reader
    // casts it back.
    Put(static_cast<uint32_t>(value), 4);
    return *this;
}

CArchive& CArchive::operator<<(uint32_t value)
{
    Put(value, 4);
    return *this;
}

CArchive& CArchive::operator<<(const std::string& value)
{
    if (value.size() > UINT32_MAX)
        throw CArchiveException("a string too long for the archive");
    // The length goes first, so the reader knows how many bytes follow.
    Put(value.size(), 4);
    m_bytes.insert(m_bytes.end(), value.begin(), value.end());
    return *this;
}

CArchive& CArchive::operator>>(uint8_t& value)
{
    value = static_cast<uint8_t>(Take(1));
    return *this;
}

CArchive& CArchive::operator>>(uint16_t& value)
{
    value = static_cast<uint16_t>(Take(2));
    return *this;
}

CArchive& CArchive::operator>>(int32_t& value)
{
    value = static_cast<int32_t>(static_cast<uint32_t>(Take(4)));
    return *this;
}

CArchive& CArchive::operator>>(uint32_t& value)
{
    value = static_cast<uint32_t>(Take(4));
    return *this;
}

CArchive& CArchive::operator>>(std::string& value)
{
    const uint64_t length = Take(4);
    // The length is checked against what is left before anything is allocated.
    if (m_bytes.size() - m_read < length)
        throw CArchiveException("a string runs past the end of the archive");
    value.assign(m_bytes.begin() + static_cast<ptrdiff_t>(m_read),
                 m_bytes.begin() + static_cast<ptrdiff_t>(m_read + length));
    m_read += static_cast<size_t>(length);
    return *this;
}
