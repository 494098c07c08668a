// The desk clock on an injected application-timer clock, with the high-resolution counter and
// without it (millisecond counter, started close to its wrap).
#include "screens/Timer.h"

#include "render/Timer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

enum class Op
{
    Command, // expect: the command's result
    Pause,   // expect: the pause depth afterwards
    Resume,
    ClearPause,
    Restart,
};

struct Step
{
    double at; // the source's time in seconds when the step runs
    Op op;
    int command;
    double expect;
    bool fromOrigin = false; // the value counts from the clock's origin, one unit before its first reading
};

enum class Modes
{
    Both,
    CounterOnly,
    MillisecondsOnly,
};

struct Case
{
    const char* name;
    Modes modes;
    std::vector<Step> steps;
};

constexpr int kReset = 0, kStart = 1, kStop = 2, kAdvance = 3, kAbsolute = 4, kApp = 5, kElapsed = 6;

Step Cmd(double at, int command, double expect, bool fromOrigin = false)
{
    return {at, Op::Command, command, expect, fromOrigin};
}
Step Do(double at, Op op, int depth = 0)
{
    return {at, op, 0, static_cast<double>(depth)};
}

const std::vector<Case> kCases = {
    {"a new clock's application time is its absolute time",
     Modes::Both,
     {Cmd(10, kAbsolute, 0, true), Cmd(12, kApp, 2, true), Cmd(12, kAbsolute, 2, true)}},
    {"stop freezes at the last elapsed query; start cuts the stopped span out",
     Modes::Both,
     {Do(10, Op::Restart), Cmd(11, kElapsed, 1), Cmd(11.5, kStop, 0), Cmd(13, kApp, 1), Cmd(13, kElapsed, 0),
      Cmd(14, kStart, 0), Cmd(14, kApp, 1), Cmd(14.5, kElapsed, 0.5), Cmd(14.5, kApp, 1.5)}},
    {"stop on a stopped clock changes nothing; start on a running one moves only the query point",
     Modes::Both,
     {Do(10, Op::Restart), Cmd(11, kElapsed, 1), Cmd(11, kStop, 0), Cmd(12.5, kStop, 0), Cmd(13, kStart, 0),
      Cmd(13, kApp, 1), Cmd(14, kStart, 0), Cmd(14, kApp, 2), Cmd(14.5, kElapsed, 0.5)}},
    {"reset on a stopped clock counts from the stop point",
     Modes::Both,
     {Do(10, Op::Restart), Cmd(11, kElapsed, 1), Cmd(11, kStop, 0), Cmd(15, kReset, 0), Cmd(15, kApp, 4)}},
    {"restart on a stopped clock counts from zero",
     Modes::Both,
     {Do(10, Op::Restart), Cmd(11, kElapsed, 1), Cmd(11, kStop, 0), Do(15, Op::Restart), Cmd(15, kApp, 0),
      Cmd(16, kApp, 1)}},
    {"a stopped clock reports no elapsed time until advanced by a tenth",
     Modes::Both,
     {Do(10, Op::Restart), Cmd(11, kElapsed, 1), Cmd(11, kStop, 0), Cmd(12, kElapsed, 0), Cmd(12, kAdvance, 0),
      Cmd(12, kElapsed, 0.1), Cmd(13, kElapsed, 0), Cmd(13, kApp, 1.1)}},
    {"a negative elapsed reading is 0 and keeps the point",
     Modes::CounterOnly,
     {Do(10, Op::Restart), Cmd(11, kElapsed, 1), Cmd(10.5, kElapsed, 0), Cmd(11.25, kElapsed, 0.25)}},
    {"the millisecond counter reports a negative elapsed reading and moves the point",
     Modes::MillisecondsOnly,
     {Do(10, Op::Restart), Cmd(11, kElapsed, 1), Cmd(10.5, kElapsed, -0.5), Cmd(11.25, kElapsed, 0.75)}},
    {"two pauses need two resumes",
     Modes::Both,
     {Do(10, Op::Restart), Cmd(11, kElapsed, 1), Do(11, Op::Pause, 1), Do(11.5, Op::Pause, 2),
      Do(12, Op::Resume, 1), Cmd(13, kApp, 1), Do(14, Op::Resume, 0), Cmd(15, kApp, 2)}},
    {"a resume without a pause goes to depth -1; the next pause starts the clock instead of stopping it",
     Modes::Both,
     {Do(10, Op::Restart), Do(11, Op::Resume, -1), Cmd(11, kElapsed, 1), Do(12, Op::Pause, 0),
      Cmd(12.5, kElapsed, 0.5), Cmd(12.5, kApp, 2.5)}},
    {"clearing the pause leaves a paused clock stopped until the next outermost resume",
     Modes::Both,
     {Do(10, Op::Restart), Cmd(11, kElapsed, 1), Do(11, Op::Pause, 1), Do(12, Op::ClearPause, 0), Cmd(13, kApp, 1),
      Do(13, Op::Pause, 1), Do(14, Op::Resume, 0), Cmd(15, kApp, 2)}},
    {"a restart of a paused clock runs from zero with no pause pending",
     Modes::Both,
     {Do(10, Op::Restart), Do(11, Op::Pause, 1), Do(11, Op::Pause, 2), Do(20, Op::Restart), Cmd(20.25, kApp, 0.25),
      Do(21, Op::Pause, 1)}},
    {"an unknown command answers -1 and changes nothing",
     Modes::Both,
     {Do(10, Op::Restart), Cmd(11, 7, -1), Cmd(11, -1, -1), Cmd(12, kApp, 2), Cmd(12, kElapsed, 2)}},
};

// Milliseconds from the wrap of the counter to source time 0: the wrap falls at 11.5 s.
constexpr uint32_t kMsAtZero = 0u - 11500u;

class DeskClock : public ::testing::TestWithParam<bool>
{
protected:
    bool Counter() const { return GetParam(); }

    void SetUp() override
    {
        const bool counter = Counter();
        TimerSetClock({[counter](int64_t& frequency) {
                           frequency = 1'000'000'000;
                           return counter;
                       },
                       [this] { return std::llround(now * 1e9); },
                       [this] { return kMsAtZero + static_cast<uint32_t>(std::llround(now * 1000.0)); }});
    }
    void TearDown() override { TimerSetClock({}); }

    // One unit of the source: a nanosecond or a millisecond.
    double Unit() const { return Counter() ? 1e-9 : 1e-3; }

    double now = 0.0;
};

TEST_P(DeskClock, CommandsPausesAndRestarts)
{
    for (const Case& c : kCases) {
        if (c.modes == (Counter() ? Modes::MillisecondsOnly : Modes::CounterOnly))
            continue;
        CTimer clock;
        for (size_t i = 0; i < c.steps.size(); ++i) {
            const Step& s = c.steps[i];
            SCOPED_TRACE(std::string(c.name) + ", step " + std::to_string(i));
            now = s.at;
            switch (s.op) {
            case Op::Command: {
                const double expect = s.expect + (s.fromOrigin ? Unit() : 0.0);
                EXPECT_NEAR(clock.Command(s.command), expect, 1e-5);
                continue;
            }
            case Op::Pause: clock.Pause(true); break;
            case Op::Resume: clock.Pause(false); break;
            case Op::ClearPause: clock.ClearPause(); break;
            case Op::Restart:
                clock.Restart();
                EXPECT_EQ(clock.m_bRunning, 1);
                break;
            }
            EXPECT_EQ(clock.m_nPauseDepth, static_cast<int>(s.expect));
        }
    }
}

// The tenth a stopped clock moves on is the counter's frequency / 10 in ticks, and the
// single-precision tenth widened to double on the millisecond counter.
TEST_P(DeskClock, AdvanceMovesTheStopPointByATenth)
{
    CTimer clock;
    now = 10;
    clock.Restart();
    now = 11;
    clock.Tick();
    clock.Command(kStop);
    const int64_t stopCount = clock.m_nStopCount;
    const double stopSeconds = clock.m_dStopSeconds;
    clock.Command(kAdvance);
    if (Counter())
        EXPECT_EQ(clock.m_nStopCount - stopCount, 100'000'000);
    else
        EXPECT_EQ(clock.m_dStopSeconds, stopSeconds + 0.10000000149011612);
}

// A tick stores the application time first, then the elapsed time, so a stopped clock ticks to the
// time it stood at and 0.
TEST_P(DeskClock, TickStoresApplicationTimeThenElapsed)
{
    CTimer clock;
    now = 10;
    clock.Restart();
    now = 10.5;
    clock.Tick();
    EXPECT_NEAR(clock.m_fAppTime, 0.5f, 1e-6);
    EXPECT_NEAR(clock.m_fElapsed, 0.5f, 1e-6);
    clock.Pause(true);
    now = 12;
    clock.Tick();
    EXPECT_NEAR(clock.m_fAppTime, 0.5f, 1e-6);
    EXPECT_EQ(clock.m_fElapsed, 0.0f);
}

INSTANTIATE_TEST_SUITE_P(Sources, DeskClock, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "Counter" : "Milliseconds"; });

// Each clock chooses its source and origin on its own first command; none reads 0 there, so a
// stop at the first reading still counts as a stop.
TEST(DeskClockSource, AStopAtTheFirstReadingIsAStop)
{
    int64_t counter = 5'000'000'000;
    TimerSetClock({[](int64_t& frequency) {
                       frequency = 1'000'000'000;
                       return true;
                   },
                   [&counter] { return counter; }, nullptr});
    CTimer clock;
    clock.Restart();
    clock.Command(kStop);
    EXPECT_NE(clock.m_nStopCount, 0);
    counter += 2'000'000'000;
    EXPECT_EQ(clock.Command(kApp), 0.0f) << "the clock stands at its stop point";
    TimerSetClock({});
}

} // namespace
