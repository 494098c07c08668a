/*
 * Turns counter differences into seconds for the two concrete sources; the default constructors
 * bind the real counters, the others take any counter.
 */
#include "core/ClockImpl.h"

#include "core/TimingService.h"

PerfCounterClock_t::PerfCounterClock_t()
    : PerfCounterClock_t(ReadPerfCounter, TimingService_t::Instance().GetFrequency())
{
}

PerfCounterClock_t::PerfCounterClock_t(Counter_t counter, std::int64_t frequency)
    : CounterClock_t(std::move(counter)), m_nFrequency(frequency)
{
}

float PerfCounterClock_t::Seconds(std::int64_t start, std::int64_t now) const
{
    // Example: 3,000,000 counts at a frequency of 10,000,000 give 0.3 s.
    return static_cast<float>(now - start) / static_cast<float>(m_nFrequency);
}

MsClock_t::MsClock_t() : MsClock_t(ReadMsCounter) {}

MsClock_t::MsClock_t(Counter_t counter) : CounterClock_t(std::move(counter)) {}

float MsClock_t::Seconds(std::uint32_t start, std::uint32_t now) const
{
    // Example across the wrap: start 4294967000, now 296 gives 592, so 0.592 s.
    return static_cast<float>(static_cast<std::uint32_t>(now - start)) / 1000.0f;
}
