#include "render/Timer.h"

#include "core/TimingService.h"

namespace {

struct TimerState_t
{
    TimerClock_t clock;
    bool initialized = false;
    bool usePerformanceCounter = false;
    int64_t ticksPerSecond = 0;
    // Counter path, in ticks since the first call.
    int64_t originTicks = 0;
    int64_t baseTime = 0;
    int64_t lastElapsedTime = 0;
    int64_t stopTime = 0;
    // Millisecond path, in seconds since the first call.
    uint32_t originMs = 0;
    double baseTimeSec = 0.0;
    double lastElapsedTimeSec = 0.0;
    double stopTimeSec = 0.0;
    bool timerStopped = true;
};

TimerState_t& State()
{
    static TimerState_t state;
    return state;
}

bool QueryFrequency(TimerState_t& s, int64_t& frequency)
{
    if (s.clock.queryFrequency)
        return s.clock.queryFrequency(frequency);
    const TimingService_t& service = TimingService_t::Instance();
    frequency = service.GetFrequency();
    return service.HasPerfCounter() && frequency > 0;
}

int64_t ReadCounter(TimerState_t& s)
{
    return s.clock.readCounter ? s.clock.readCounter() : ReadPerfCounter();
}

uint32_t ReadMilliseconds(TimerState_t& s)
{
    return s.clock.readMilliseconds ? s.clock.readMilliseconds() : ReadMsCounter();
}

// Both paths start counting one unit before the first call, so that no reading is ever zero: a stop
// time of zero means "running".
void Initialize(TimerState_t& s)
{
    s.initialized = true;
    int64_t frequency = 0;
    s.usePerformanceCounter = QueryFrequency(s, frequency) && frequency > 0;
    if (s.usePerformanceCounter) {
        s.ticksPerSecond = frequency;
        s.originTicks = ReadCounter(s) - 1;
    } else {
        s.originMs = ReadMilliseconds(s) - 1u;
    }
}

float CounterTimer(TimerState_t& s, TimerCommand command)
{
    const bool live = s.stopTime == 0 || command == TimerCommand::Start || command == TimerCommand::AbsoluteTime;
    const int64_t now = live ? ReadCounter(s) - s.originTicks : s.stopTime;
    const double frequency = static_cast<double>(s.ticksPerSecond);
    switch (command) {
    case TimerCommand::ElapsedTime: {
        const double elapsed = static_cast<double>(now - s.lastElapsedTime) / frequency;
        s.lastElapsedTime = now;
        return static_cast<float>(elapsed);
    }
    case TimerCommand::AppTime: return static_cast<float>(static_cast<double>(now - s.baseTime) / frequency);
    case TimerCommand::Reset:
        s.baseTime = s.lastElapsedTime = now;
        s.stopTime = 0;
        s.timerStopped = false;
        return 0.0f;
    case TimerCommand::Start:
        if (s.timerStopped)
            s.baseTime += now - s.stopTime;
        s.stopTime = 0;
        s.lastElapsedTime = now;
        s.timerStopped = false;
        return 0.0f;
    case TimerCommand::Stop:
        if (!s.timerStopped) {
            s.stopTime = s.lastElapsedTime = now;
            s.timerStopped = true;
        }
        return 0.0f;
    case TimerCommand::Advance: s.stopTime += s.ticksPerSecond / 10; return 0.0f;
    case TimerCommand::AbsoluteTime: return static_cast<float>(static_cast<double>(now) / frequency);
    }
    return -1.0f;
}

float MillisecondTimer(TimerState_t& s, TimerCommand command)
{
    const bool live = s.stopTimeSec == 0.0 || command == TimerCommand::Start || command == TimerCommand::AbsoluteTime;
    // The unsigned difference stays right across the counter's wrap.
    const double now = live ? static_cast<double>(ReadMilliseconds(s) - s.originMs) * 0.001 : s.stopTimeSec;
    switch (command) {
    case TimerCommand::ElapsedTime: {
        const double elapsed = now - s.lastElapsedTimeSec;
        s.lastElapsedTimeSec = now;
        return static_cast<float>(elapsed);
    }
    case TimerCommand::AppTime: return static_cast<float>(now - s.baseTimeSec);
    case TimerCommand::Reset:
        s.baseTimeSec = s.lastElapsedTimeSec = now;
        s.stopTimeSec = 0.0;
        s.timerStopped = false;
        return 0.0f;
    case TimerCommand::Start:
        if (s.timerStopped)
            s.baseTimeSec += now - s.stopTimeSec;
        s.stopTimeSec = 0.0;
        s.lastElapsedTimeSec = now;
        s.timerStopped = false;
        return 0.0f;
    case TimerCommand::Stop:
        if (!s.timerStopped) {
            s.stopTimeSec = s.lastElapsedTimeSec = now;
            s.timerStopped = true;
        }
        return 0.0f;
    case TimerCommand::Advance: s.stopTimeSec += static_cast<double>(0.1f); return 0.0f;
    case TimerCommand::AbsoluteTime: return static_cast<float>(now);
    }
    return -1.0f;
}

bool IsKnown(TimerCommand command)
{
    const int value = static_cast<int>(command);
    return value >= static_cast<int>(TimerCommand::Reset) && value <= static_cast<int>(TimerCommand::ElapsedTime);
}

} // namespace

float Timer(TimerCommand command)
{
    TimerState_t& s = State();
    if (!s.initialized)
        Initialize(s);
    if (!IsKnown(command))
        return -1.0f;
    return s.usePerformanceCounter ? CounterTimer(s, command) : MillisecondTimer(s, command);
}

void TimerSetClock(TimerClock_t clock)
{
    TimerState_t& s = State();
    s = TimerState_t{};
    s.clock = std::move(clock);
}
