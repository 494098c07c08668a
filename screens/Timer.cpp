/*
 * Runs a desk's clock. The first Command chooses the source, either the counter (int64 ticks) or
 * the millisecond counter (double seconds), and every command then goes to the matching path. Each
 * path keeps a base point, a last-query point and a stop point; a stop point of 0 means the clock
 * is running, so every reading is counted from one unit before the first one and is never 0. Tick
 * reads the application time and then the elapsed time once per frame. Pause keeps a nesting
 * depth, and only the outermost pause or resume stops or starts the clock.
 */
#include "screens/Timer.h"

#include "render/Timer.h"

#include <cmath>

namespace {

enum : int
{
    kReset = 0,
    kStart = 1,
    kStop = 2,
    kAdvance = 3,
    kAbsoluteTime = 4,
    kAppTime = 5,
    kElapsedTime = 6,
};

// An injected source gives seconds, which are turned into nanosecond ticks, so its frequency is
// 1e9.
constexpr int64_t kSourceTicksPerSecond = 1'000'000'000;

} // namespace

CTimer::CTimer() = default;

CTimer::~CTimer() = default;

void CTimer::SetTimeSource(std::function<double()> seconds)
{
    m_Seconds = std::move(seconds);
    // The source is chosen again on the next command, this time with the new seconds function.
    m_bInitialised = 0;
}

void CTimer::ChooseSource()
{
    m_bInitialised = 1;
    int64_t frequency = 0;
    if (m_Seconds) {
        m_bCounterAvailable = 1;
        frequency = kSourceTicksPerSecond;
    } else {
        // A zero frequency would divide by zero: such a counter counts as none.
        m_bCounterAvailable = TimerQueryFrequency(frequency) && frequency > 0;
    }
    if (m_bCounterAvailable) {
        m_nCounterFrequency = frequency;
        // The origin is one tick below the first reading; for example, a source at 2.5 s gives the
        // count 2 500 000 000 and the origin 2 499 999 999, so the first reading is 1.
        m_nOriginCount = (m_Seconds ? std::llround(m_Seconds() * 1e9) : TimerReadCounter()) - 1;
    } else {
        m_nOriginMs = TimerReadMilliseconds() - 1u;
    }
}

int64_t CTimer::ReadCount() const
{
    const int64_t count = m_Seconds ? std::llround(m_Seconds() * 1e9) : TimerReadCounter();
    return count - m_nOriginCount;
}

// The unsigned difference stays right across the millisecond counter's wrap.
double CTimer::ReadSeconds() const
{
    return static_cast<double>(TimerReadMilliseconds() - m_nOriginMs) * 0.001;
}

float CTimer::Command(int command)
{
    if (!m_bInitialised)
        ChooseSource();
    return m_bCounterAvailable ? CounterCommand(command) : MillisecondCommand(command);
}

float CTimer::CounterCommand(int command)
{
    // While the clock is stopped, every command except start and absolute time reads the frozen
    // stop point, so application time and elapsed time stand still.
    const bool live = m_nStopCount == 0 || command == kStart || command == kAbsoluteTime;
    const int64_t now = live ? ReadCount() : m_nStopCount;
    const double frequency = static_cast<double>(m_nCounterFrequency);
    switch (command) {
    case kReset:
        m_nBaseCount = m_nLastQueryCount = now;
        m_nStopCount = 0;
        m_bStopped = 0;
        return 0.0f;
    case kStart:
        if (m_bStopped)
            m_nBaseCount += now - m_nStopCount;
        m_nStopCount = 0;
        m_nLastQueryCount = now;
        m_bStopped = 0;
        return 0.0f;
    case kStop:
        if (!m_bStopped) {
            m_nStopCount = m_nLastQueryCount;
            m_bStopped = 1;
        }
        return 0.0f;
    // This moves the frozen point a tenth of a second forward, so the next elapsed-time query
    // reports 0.1 s and application time grows by the same amount.
    case kAdvance: m_nStopCount += m_nCounterFrequency / 10; return 0.0f;
    case kAbsoluteTime: return static_cast<float>(static_cast<double>(now) / frequency);
    case kAppTime: return static_cast<float>(static_cast<double>(now - m_nBaseCount) / frequency);
    case kElapsedTime: {
        // A reading behind the last point (the stop point moved back by a reset, say) keeps the point.
        const double elapsed = static_cast<double>(now - m_nLastQueryCount) / frequency;
        if (elapsed < 0.0)
            return 0.0f;
        m_nLastQueryCount = now;
        return static_cast<float>(elapsed);
    }
    default: return -1.0f;
    }
}

float CTimer::MillisecondCommand(int command)
{
    const bool live = m_dStopSeconds == 0.0 || command == kStart || command == kAbsoluteTime;
    const double now = live ? ReadSeconds() : m_dStopSeconds;
    switch (command) {
    case kReset:
        m_dBaseSeconds = m_dLastQuerySeconds = now;
        m_dStopSeconds = 0.0;
        m_bStopped = 0;
        return 0.0f;
    case kStart:
        if (m_bStopped)
            m_dBaseSeconds += now - m_dStopSeconds;
        m_dStopSeconds = 0.0;
        m_dLastQuerySeconds = now;
        m_bStopped = 0;
        return 0.0f;
    case kStop:
        if (!m_bStopped) {
            m_dStopSeconds = m_dLastQuerySeconds;
            m_bStopped = 1;
        }
        return 0.0f;
    // The single-precision tenth, widened.
    case kAdvance: m_dStopSeconds += static_cast<double>(0.1f); return 0.0f;
    case kAbsoluteTime: return static_cast<float>(now);
    case kAppTime: return static_cast<float>(now - m_dBaseSeconds);
    case kElapsedTime: {
        // Unlike the counter path, a negative difference here is returned as it is.
        const double elapsed = now - m_dLastQuerySeconds;
        m_dLastQuerySeconds = now;
        return static_cast<float>(elapsed);
    }
    default: return -1.0f;
    }
}

void CTimer::Tick()
{
    // Application time is read first, because the elapsed-time query moves the last-query point.
    m_fAppTime = Command(kAppTime);
    m_fElapsed = Command(kElapsedTime);
}

void CTimer::Pause(bool pause)
{
    m_nPauseDepth += pause ? 1 : -1;
    if (pause && m_nPauseDepth == 1) {
        Command(kStop);
        m_bRunning = 0;
    }
    // Only the resume that brings the depth back to 0 starts the clock again.
    if (m_nPauseDepth == 0) {
        Command(kStart);
        m_bRunning = 1;
    }
}

void CTimer::Reset()
{
    Command(kReset);
}

void CTimer::Restart()
{
    // Starting first clears the stop point, so the reset reads the live clock; a stopped clock
    // would otherwise reset to its old stop point and then jump by the stopped span once it ran.
    Command(kStart);
    Command(kReset);
    m_bRunning = 1;
    m_nPauseDepth = 0;
}

void CTimer::ClearPause()
{
    // m_bRunning drops to 0 here, but the clock itself keeps its running or stopped state.
    m_bRunning = 0;
    m_nPauseDepth = 0;
}
