#pragma once
// A small deterministic noise source (xorshift), so every build makes the same bytes.

#include <cstdint>

namespace mediagen {

class Noise_t {
public:
    explicit Noise_t(std::uint32_t seed) : m_state(seed ? seed : 0x9E3779B9u) {}
    // The next value, in -1..1.
    float Next()
    {
        m_state ^= m_state << 13;
        m_state ^= m_state >> 17;
        m_state ^= m_state << 5;
        return static_cast<float>(m_state) / 2147483648.0f - 1.0f;
    }

private:
    std::uint32_t m_state;
};

} // namespace mediagen
