#pragma once
// The program's one application clock: a single routine taking a command and answering seconds in
// single precision. It can be reset, stopped (time freezes) and started again (the stopped interval
// is cut out), and answers the absolute time, the application time since the last reset, and the
// time since the previous elapsed-time query. It reads the high-resolution counter when the machine
// has one and the millisecond counter otherwise. Absolute time counts from the timer's first call,
// so its values stay small enough for single precision. UI thread only; all callers share it.
#include <cstdint>
#include <functional>

enum class TimerCommand : int
{
    Reset = 0,        // application time starts again at 0 and the timer runs
    Start = 1,        // runs again; a stopped interval is cut out of application time
    Stop = 2,         // time freezes
    Advance = 3,      // the frozen time moves on by a tenth of a second
    AbsoluteTime = 4, // seconds since the timer's first call
    AppTime = 5,      // seconds since the last reset, without stopped intervals
    ElapsedTime = 6,  // seconds since the previous elapsed-time query (or reset, start, stop)
};

// Answers 0.0 for the first four commands, the time asked for by the others, -1.0 for any other value.
float Timer(TimerCommand command);

// Where the timer reads the time. An empty member stands for the machine's own: the counter's
// frequency (false when there is no counter), the counter, and the millisecond counter (wrapping
// at 2^32).
struct TimerClock_t
{
    std::function<bool(int64_t& ticksPerSecond)> queryFrequency;
    std::function<int64_t()> readCounter;
    std::function<uint32_t()> readMilliseconds;
};

// Installs a clock and puts the timer back into its state at program start (stopped, never called).
void TimerSetClock(TimerClock_t clock);

// From this call on, no reading of the installed clock comes more than kLongestStepMs after the one
// before it on the path the clocks read: a longer gap (the process stopped and continued, the machine
// or a debugger held it, a long stall) is time the game did not see, and all of it but that step is
// left out of every later reading, so that every clock of the program moves on by at most one short
// step over it, as over a pause. Readings closer together are not touched. The frame loop calls it
// before each frame's step; a clock installed later reads whole until the next call.
void TimerSkipStalls();
inline constexpr int kLongestStepMs = 250;

// The installed clock's readings (the machine's where a member is empty), less the stalls left out.
// The desks' clocks read the time here too, so that one installed clock drives every clock of the
// program.
bool TimerQueryFrequency(int64_t& ticksPerSecond);
int64_t TimerReadCounter();
uint32_t TimerReadMilliseconds();
