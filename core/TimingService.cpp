/*
 * A single service counts the clocks and calls the hook only when the count moves between 0 and 1.
 */
#include "core/TimingService.h"

#include <ctime>

namespace {

constexpr std::int64_t NanosecondsPerSecond = 1000000000;

} // namespace

TimingService_t& TimingService_t::Instance()
{
    static TimingService_t service;
    return service;
}

TimingService_t::TimingService_t()
{
    timespec probe{};
    // When the monotonic clock cannot be read, the frequency stays 0.
    m_bHasPerfCounter = ::clock_gettime(CLOCK_MONOTONIC, &probe) == 0;
    m_nFrequency = m_bHasPerfCounter ? NanosecondsPerSecond : 0;
}

void TimingService_t::AddUser()
{
    // The hook runs only when the count goes from 0 to 1.
    if (++m_nUsers == 1 && m_pPeriodHook)
        m_pPeriodHook(true);
}

void TimingService_t::RemoveUser()
{
    if (--m_nUsers == 0 && m_pPeriodHook)
        m_pPeriodHook(false);
}

TimingService_t::PeriodHook_t TimingService_t::SetPeriodHook(PeriodHook_t hook)
{
    PeriodHook_t previous = m_pPeriodHook;
    m_pPeriodHook = hook;
    return previous;
}

std::int64_t ReadPerfCounter()
{
    timespec now{};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<std::int64_t>(now.tv_sec) * NanosecondsPerSecond + now.tv_nsec;
}

std::uint32_t ReadMsCounter()
{
    // The value is cut to 32 bits after the division, so it wraps about every 49.7 days.
    return static_cast<std::uint32_t>(ReadPerfCounter() / 1000000);
}
