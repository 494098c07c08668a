#pragma once
// A stream of settings in memory, written or read in one direction: numbers little-endian, a string as a
// 32-bit length and its bytes. Reading past the end throws CArchiveException, so a damaged archive never
// yields half-read values.

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

class CArchiveException : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

class CArchive
{
public:
    enum Mode_e
    {
        store,
        load,
    };

    // An archive to write into.
    CArchive();
    // An archive that reads the given bytes.
    explicit CArchive(std::vector<uint8_t> bytes);

    bool IsStoring() const { return m_mode == store; }
    bool IsLoading() const { return m_mode == load; }
    // What has been written.
    const std::vector<uint8_t>& GetBytes() const { return m_bytes; }

    CArchive& operator<<(uint8_t value);
    CArchive& operator<<(uint16_t value);
    CArchive& operator<<(int32_t value);
    CArchive& operator<<(uint32_t value);
    CArchive& operator<<(const std::string& value);

    CArchive& operator>>(uint8_t& value);
    CArchive& operator>>(uint16_t& value);
    CArchive& operator>>(int32_t& value);
    CArchive& operator>>(uint32_t& value);
    CArchive& operator>>(std::string& value);

private:
    void Put(uint64_t value, size_t bytes);
    uint64_t Take(size_t bytes);

    Mode_e m_mode;
    std::vector<uint8_t> m_bytes;
    size_t m_read = 0;
};
