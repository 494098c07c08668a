#pragma once

#include <cstdint>
#include <functional>
#include <utility>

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

// A source that reads a counter of type Count_t; the derived source turns a count difference
// into seconds.
template <typename Count_t>
class CounterClock_t : public ClockImpl_t {
public:
    using Counter_t = std::function<Count_t()>;

    void Reset() override { m_nStart = m_Counter(); }
    float GetElapsed() override { return Seconds(m_nStart, m_Counter()); }
    float Tick() override
    {
        const Count_t now = m_Counter();
        const float seconds = Seconds(m_nStart, now);
        m_nStart = now;
        return seconds;
    }

protected:
    explicit CounterClock_t(Counter_t counter) : m_Counter(std::move(counter)), m_nStart(m_Counter()) {}

    virtual float Seconds(Count_t start, Count_t now) const = 0;

private:
    Counter_t m_Counter;
    Count_t m_nStart;
};

// Reads the high-resolution counter. Both the count difference and the frequency are turned into
// floats before the division, which the callers' figures rely on.
class PerfCounterClock_t : public CounterClock_t<std::int64_t> {
public:
    // The real counter at the timing service's frequency.
    PerfCounterClock_t();
    // Any counter at any frequency (tests give their own).
    PerfCounterClock_t(Counter_t counter, std::int64_t frequency);

private:
    float Seconds(std::int64_t start, std::int64_t now) const override;

    std::int64_t m_nFrequency;
};

// Reads a 32-bit millisecond counter. The unsigned difference stays right across the counter's
// wrap, for intervals shorter than 2^32 ms.
class MsClock_t : public CounterClock_t<std::uint32_t> {
public:
    MsClock_t();
    explicit MsClock_t(Counter_t counter);

private:
    float Seconds(std::uint32_t start, std::uint32_t now) const override;
};
