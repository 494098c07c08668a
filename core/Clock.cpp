/*
 * Builds the engine stopwatch on a time source picked once at construction, and counts each clock
 * as a timing-service user for its lifetime.
 */
#include "core/Clock.h"

#include "core/TimingService.h"

#include <cassert>
#include <utility>

namespace {

std::unique_ptr<ClockImpl_t> BestSource()
{
    if (TimingService_t::Instance().HasPerfCounter())
        return std::make_unique<PerfCounterClock_t>();
    return std::make_unique<MsClock_t>();
}

} // namespace

Clock_t::Clock_t() : Clock_t(BestSource()) {}

Clock_t::Clock_t(std::unique_ptr<ClockImpl_t> source) : m_pSource(std::move(source))
{
    assert(m_pSource);
    TimingService_t::Instance().AddUser();
    m_pSource->Reset();
}

Clock_t::~Clock_t()
{
    // The source goes before this clock stops counting as a user.
    m_pSource.reset();
    TimingService_t::Instance().RemoveUser();
}

void Clock_t::Reset()
{
    m_pSource->Reset();
}

float Clock_t::GetElapsed()
{
    // Tick restarts from the reading it used, so consecutive laps add up.
    return m_pSource->Tick();
}
