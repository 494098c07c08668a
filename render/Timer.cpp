#include "render/Timer.h"

#include "core/TimingService.h"

namespace {

// The times of one clock path: in counter ticks, or in seconds of the millisecond counter.
template <class Time_t>
struct PathTimes_t
{
    Time_t baseTime{};        // the last reset, moved forward by stopped intervals
    Time_t lastElapsedTime{}; // the last elapsed-time query
    Time_t stopTime{};        // the stop; zero while running
};

// The stalls left out of the installed clock's readings, on the path the clocks read: counter ticks,
// or milliseconds of the millisecond counter.
struct Stalls_t
{
    bool skipping = false;
    bool counterPath = false;
    int64_t longestTicks = 0;
    bool read = false;       // a reading was taken since the skipping began
    int64_t lastTicks = 0;   // the last reading given, on the path read
    uint32_t lastMs = 0;
    int64_t skippedTicks = 0; // taken from every reading
    uint32_t skippedMs = 0;
};

struct TimerState_t
{
    TimerClock_t clock;
    bool initialized = false;
    bool usePerformanceCounter = false;
    int64_t ticksPerSecond = 0;
    int64_t originTicks = 0;
    uint32_t originMs = 0;
    PathTimes_t<int64_t> ticks;
    PathTimes_t<double> seconds;
    bool timerStopped = true;
    Stalls_t stalls;
};

TimerState_t& State()
{
    static TimerState_t state;
    return state;
}

// Both paths start counting one unit before the first call, so that no reading is ever zero: a stop
// time of zero means "running".
void Initialize(TimerState_t& s)
{
    s.initialized = true;
    int64_t frequency = 0;
    s.usePerformanceCounter = TimerQueryFrequency(frequency) && frequency > 0;
    if (s.usePerformanceCounter) {
        s.ticksPerSecond = frequency;
        s.originTicks = TimerReadCounter() - 1;
    } else {
        s.originMs = TimerReadMilliseconds() - 1u;
    }
}

// One command on one path. readNow reads the clock; toSeconds turns a time difference into seconds
// (in double precision); advance is a tenth of a second in the path's unit.
template <class Time_t, class Read_t, class Seconds_t>
float RunCommand(PathTimes_t<Time_t>& t, bool& timerStopped, TimerCommand command, Read_t readNow,
                 Seconds_t toSeconds, Time_t advance)
{
    // Every command but these two sees the time frozen at the stop.
    const bool live = t.stopTime == Time_t{} || command == TimerCommand::Start || command == TimerCommand::AbsoluteTime;
    const Time_t now = live ? readNow() : t.stopTime;
    switch (command) {
    case TimerCommand::ElapsedTime: {
        const double elapsed = toSeconds(now - t.lastElapsedTime);
        t.lastElapsedTime = now;
        return static_cast<float>(elapsed);
    }
    case TimerCommand::AppTime: return static_cast<float>(toSeconds(now - t.baseTime));
    case TimerCommand::Reset:
        t.baseTime = t.lastElapsedTime = now;
        t.stopTime = Time_t{};
        timerStopped = false;
        return 0.0f;
    case TimerCommand::Start:
        if (timerStopped)
            t.baseTime += now - t.stopTime;
        t.stopTime = Time_t{};
        t.lastElapsedTime = now;
        timerStopped = false;
        return 0.0f;
    case TimerCommand::Stop:
        if (!timerStopped) {
            t.stopTime = t.lastElapsedTime = now;
            timerStopped = true;
        }
        return 0.0f;
    case TimerCommand::Advance: t.stopTime += advance; return 0.0f;
    case TimerCommand::AbsoluteTime: return static_cast<float>(toSeconds(now));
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
    if (s.usePerformanceCounter) {
        const double frequency = static_cast<double>(s.ticksPerSecond);
        return RunCommand(
            s.ticks, s.timerStopped, command, [&s] { return TimerReadCounter() - s.originTicks; },
            [frequency](int64_t ticks) { return static_cast<double>(ticks) / frequency; }, s.ticksPerSecond / 10);
    }
    // The unsigned difference stays right across the millisecond counter's wrap.
    return RunCommand(
        s.seconds, s.timerStopped, command,
        [&s] { return static_cast<double>(TimerReadMilliseconds() - s.originMs) * 0.001; },
        [](double seconds) { return seconds; }, static_cast<double>(0.1f));
}

void TimerSetClock(TimerClock_t clock)
{
    TimerState_t& s = State();
    s = TimerState_t{};
    s.clock = std::move(clock);
}

bool TimerQueryFrequency(int64_t& ticksPerSecond)
{
    const TimerClock_t& clock = State().clock;
    if (clock.queryFrequency)
        return clock.queryFrequency(ticksPerSecond);
    const TimingService_t& service = TimingService_t::Instance();
    ticksPerSecond = service.GetFrequency();
    return service.HasPerfCounter() && ticksPerSecond > 0;
}

void TimerSkipStalls()
{
    Stalls_t& g = State().stalls;
    if (g.skipping)
        return;
    int64_t frequency = 0;
    g.counterPath = TimerQueryFrequency(frequency) && frequency > 0;
    g.longestTicks = g.counterPath ? frequency * kLongestStepMs / 1000 : 0;
    g.skipping = true;
}

int64_t TimerReadCounter()
{
    TimerState_t& s = State();
    Stalls_t& g = s.stalls;
    int64_t now = (s.clock.readCounter ? s.clock.readCounter() : ReadPerfCounter()) - g.skippedTicks;
    if (!g.skipping || !g.counterPath)
        return now;
    if (g.read && now - g.lastTicks > g.longestTicks) {
        g.skippedTicks += now - g.lastTicks - g.longestTicks;
        now = g.lastTicks + g.longestTicks;
    }
    g.lastTicks = now;
    g.read = true;
    return now;
}

uint32_t TimerReadMilliseconds()
{
    TimerState_t& s = State();
    Stalls_t& g = s.stalls;
    uint32_t now = (s.clock.readMilliseconds ? s.clock.readMilliseconds() : ReadMsCounter()) - g.skippedMs;
    if (!g.skipping || g.counterPath)
        return now;
    // The unsigned difference stays right across the counter's wrap.
    const uint32_t longest = static_cast<uint32_t>(kLongestStepMs);
    if (g.read && now - g.lastMs > longest) {
        g.skippedMs += now - g.lastMs - longest;
        now = g.lastMs + longest;
    }
    g.lastMs = now;
    g.read = true;
    return now;
}
