#pragma once

#include <cstdint>
#include <functional>

// A time source of a clock: seconds since the last restart, in single precision.
class ClockImpl_t {
public:
    virtual ~ClockImpl_t() = default;
    // Restarts the measurement from now.
    virtual void Reset() = 0;
    // Seconds since the last restart.
    virtual float GetElapsed() = 0;
    // The same value, and the measurement restarts from the very reading it was taken from, so
    // consecutive intervals lose nothing between them.
    virtual float Tick() = 0;
};

// Reads the high-resolution counter. Both the count difference and the frequency are turned into
// floats before the division, which the callers' figures rely on.
class PerfCounterClock_t : public ClockImpl_t {
public:
    using Counter_t = std::function<std::int64_t()>;

    // The real counter at the timing service's frequency.
    PerfCounterClock_t();
    // Any counter at any frequency (tests give their own).
    PerfCounterClock_t(Counter_t counter, std::int64_t frequency);

    void Reset() override;
    float GetElapsed() override;
    float Tick() override;

private:
    float Seconds(std::int64_t now) const;

    Counter_t m_Counter;
    std::int64_t m_nFrequency;
    std::int64_t m_nStart = 0;
};

// Reads a 32-bit millisecond counter. The unsigned difference stays right across the counter's
// wrap, for intervals shorter than 2^32 ms.
class MsClock_t : public ClockImpl_t {
public:
    using Counter_t = std::function<std::uint32_t()>;

    MsClock_t();
    explicit MsClock_t(Counter_t counter);

    void Reset() override;
    float GetElapsed() override;
    float Tick() override;

private:
    float Seconds(std::uint32_t now) const;

    Counter_t m_Counter;
    std::uint32_t m_nStart = 0;
};
