#pragma once

#include "core/ClockImpl.h"

#include <memory>

// The engine's stopwatch. It reads laps: each GetElapsed gives the seconds since the previous one
// (or since Reset or construction), and the laps add up to the whole time.
class Clock_t {
public:
    // Uses the high-resolution counter when the machine has one, else the millisecond counter.
    Clock_t();
    // Uses the given source (tests give one they drive).
    explicit Clock_t(std::unique_ptr<ClockImpl_t> source);
    virtual ~Clock_t();
    Clock_t(const Clock_t&) = delete;
    Clock_t& operator=(const Clock_t&) = delete;

    void Reset();
    float GetElapsed();

private:
    std::unique_ptr<ClockImpl_t> m_pSource;
};
