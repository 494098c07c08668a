#include "core/ClockImpl.h"

#include "core/TimingService.h"

#include <utility>

PerfCounterClock_t::PerfCounterClock_t()
    : PerfCounterClock_t(ReadPerfCounter, TimingService_t::Instance().GetFrequency())
{
}

PerfCounterClock_t::PerfCounterClock_t(Counter_t counter, std::int64_t frequency)
    : m_Counter(std::move(counter)), m_nFrequency(frequency)
{
    Reset();
}

float PerfCounterClock_t::Seconds(std::int64_t now) const
{
    return static_cast<float>(now - m_nStart) / static_cast<float>(m_nFrequency);
}

void PerfCounterClock_t::Reset()
{
    m_nStart = m_Counter();
}

float PerfCounterClock_t::GetElapsed()
{
    return Seconds(m_Counter());
}

float PerfCounterClock_t::Tick()
{
    const std::int64_t now = m_Counter();
    const float seconds = Seconds(now);
    m_nStart = now;
    return seconds;
}

MsClock_t::MsClock_t() : MsClock_t(ReadMsCounter) {}

MsClock_t::MsClock_t(Counter_t counter) : m_Counter(std::move(counter))
{
    Reset();
}

float MsClock_t::Seconds(std::uint32_t now) const
{
    return static_cast<float>(static_cast<std::uint32_t>(now - m_nStart)) / 1000.0f;
}

void MsClock_t::Reset()
{
    m_nStart = m_Counter();
}

float MsClock_t::GetElapsed()
{
    return Seconds(m_Counter());
}

float MsClock_t::Tick()
{
    const std::uint32_t now = m_Counter();
    const float seconds = Seconds(now);
    m_nStart = now;
    return seconds;
}
