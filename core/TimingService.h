#pragma once

#include <cstdint>

// The program-wide facts about time keeping: whether the high-resolution counter exists, its
// frequency, and how many clocks exist. While any clock exists the program wants a fine system
// timer; Linux has no such setting, so the service only tells a hook when the first clock
// appears and when the last one goes (the program leaves the hook empty).
class TimingService_t {
public:
    // begin is true when the first clock appears, false when the last one goes.
    using PeriodHook_t = void (*)(bool begin);

    // Made at first use, so a clock that is a static object of any unit finds it ready.
    static TimingService_t& Instance();

    void AddUser();
    void RemoveUser();
    bool HasPerfCounter() const { return m_bHasPerfCounter; }
    // Counts per second of the high-resolution counter.
    std::int64_t GetFrequency() const { return m_nFrequency; }
    int GetUsers() const { return m_nUsers; }

    // Gives the hook that was in place.
    PeriodHook_t SetPeriodHook(PeriodHook_t hook);

private:
    TimingService_t();

    bool m_bHasPerfCounter = false;
    int m_nUsers = 0;
    std::int64_t m_nFrequency = 0;
    PeriodHook_t m_pPeriodHook = nullptr;
};

// The high-resolution counter: nanoseconds of the monotonic clock.
std::int64_t ReadPerfCounter();
// The millisecond counter: milliseconds of the monotonic clock, wrapping at 2^32.
std::uint32_t ReadMsCounter();
