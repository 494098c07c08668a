#include "screens/Timer.h"

#include <chrono>

namespace {

double SteadySeconds()
{
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

} // namespace

CTimer::CTimer() : m_Source(SteadySeconds) {}

CTimer::~CTimer() = default;

void CTimer::SetTimeSource(TimeSource_t source)
{
    m_Source = source ? std::move(source) : TimeSource_t(SteadySeconds);
}

// A stopped clock reads as standing at its stop point (0 means not stopped).
double CTimer::Now() const
{
    return m_dStop == 0.0 ? m_Source() : m_dStop;
}

void CTimer::Start()
{
    const double now = m_Source();
    if (m_bStopped)
        m_dBase += now - m_dStop;
    m_dStop = 0.0;
    m_dLastQuery = now;
    m_bStopped = false;
}

// The clock stands still at the moment of its last query.
void CTimer::Stop()
{
    if (m_bStopped)
        return;
    m_dStop = m_dLastQuery;
    m_bStopped = true;
}

void CTimer::Reset()
{
    const double now = Now();
    m_dBase = now;
    m_dLastQuery = now;
    m_dStop = 0.0;
    m_bStopped = false;
}

double CTimer::AppTime() const
{
    return Now() - m_dBase;
}

double CTimer::ElapsedTime()
{
    const double now = Now();
    const double elapsed = now - m_dLastQuery;
    if (elapsed < 0.0)
        return 0.0;
    m_dLastQuery = now;
    return elapsed;
}

void CTimer::Tick()
{
    m_fAppTime = static_cast<float>(AppTime());
    m_fElapsed = static_cast<float>(ElapsedTime());
}

void CTimer::Pause(bool pause)
{
    m_nPauseDepth += pause ? 1 : -1;
    if (pause && m_nPauseDepth == 1) {
        Stop();
        m_bRunning = 0;
    }
    if (m_nPauseDepth == 0) {
        Start();
        m_bRunning = 1;
    }
}

void CTimer::Restart()
{
    Start();
    Reset();
    m_bRunning = 1;
    m_nPauseDepth = 0;
}

void CTimer::ClearPause()
{
    m_bRunning = 0;
    m_nPauseDepth = 0;
}
