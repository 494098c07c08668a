// The application timer on both of its clock paths, with clocks the test moves by hand.
#include <gtest/gtest.h>

#include <cstdint>

#include "render/Timer.h"

namespace {

enum class Path
{
    Counter,
    Milliseconds,
};

class TimerTest : public ::testing::TestWithParam<Path>
{
protected:
    void SetUp() override
    {
        TimerClock_t clock;
        const bool counter = GetParam() == Path::Counter;
        clock.queryFrequency = [counter](int64_t& f) {
            f = counter ? kFrequency : 0;
            return counter;
        };
        clock.readCounter = [this] { return m_ticks; };
        clock.readMilliseconds = [this] { return m_ms; };
        TimerSetClock(std::move(clock));
    }
    void TearDown() override { TimerSetClock({}); }

    // Moves both clocks on by whole milliseconds.
    void Wait(uint32_t ms)
    {
        m_ticks += int64_t{ms} * (kFrequency / 1000);
        m_ms += ms;
    }

    static constexpr int64_t kFrequency = 3'579'000; // an odd counter frequency, in whole ticks per millisecond
    static constexpr float kTolerance = 2e-6f;
    int64_t m_ticks = 987'654'321'000;
    uint32_t m_ms = 4'294'960'000u; // the millisecond counter wraps during the test
};

float T(TimerCommand c)
{
    return Timer(c);
}

TEST_P(TimerTest, BeforeAnyStartApplicationTimeIsAbsoluteTimeFromTheFirstCall)
{
    const float first = T(TimerCommand::AbsoluteTime);
    EXPECT_LT(first, 0.002f); // absolute time starts at the first call
    Wait(2500);
    EXPECT_NEAR(T(TimerCommand::AppTime), T(TimerCommand::AbsoluteTime), kTolerance);
    EXPECT_NEAR(T(TimerCommand::AbsoluteTime) - first, 2.5f, 1e-5f);
}

TEST_P(TimerTest, StartElapsedAndApplicationTime)
{
    Wait(1000);
    EXPECT_EQ(T(TimerCommand::Start), 0.0f);
    EXPECT_NEAR(T(TimerCommand::AppTime), 0.0f, kTolerance);
    Wait(250);
    EXPECT_NEAR(T(TimerCommand::ElapsedTime), 0.25f, 1e-5f);
    EXPECT_NEAR(T(TimerCommand::ElapsedTime), 0.0f, kTolerance); // twice in a row
    Wait(750);
    EXPECT_NEAR(T(TimerCommand::AppTime), 1.0f, 1e-5f);
    EXPECT_NEAR(T(TimerCommand::ElapsedTime), 0.75f, 1e-5f);
}

TEST_P(TimerTest, StopAndStartCutThePauseOut)
{
    T(TimerCommand::Start);
    Wait(2000);
    T(TimerCommand::Stop);
    const float atStop = T(TimerCommand::AppTime);
    EXPECT_NEAR(atStop, 2.0f, 1e-5f);
    Wait(1000);
    EXPECT_EQ(T(TimerCommand::AppTime), atStop);          // frozen
    EXPECT_NEAR(T(TimerCommand::ElapsedTime), 0.0f, kTolerance);
    EXPECT_GT(T(TimerCommand::AbsoluteTime), 2.9f);       // absolute time runs on
    T(TimerCommand::Stop);                                 // a second stop keeps the first stop time
    Wait(500);
    T(TimerCommand::Start);
    EXPECT_NEAR(T(TimerCommand::AppTime), atStop, 1e-5f);
    EXPECT_NEAR(T(TimerCommand::ElapsedTime), 0.0f, kTolerance);
    Wait(100);
    EXPECT_NEAR(T(TimerCommand::AppTime), atStop + 0.1f, 1e-5f);
}

TEST_P(TimerTest, ThreeAdvancesWhileStoppedAddThreeTenths)
{
    T(TimerCommand::Start);
    Wait(1000);
    T(TimerCommand::Stop);
    const float atStop = T(TimerCommand::AppTime);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(T(TimerCommand::Advance), 0.0f);
    Wait(5000);
    EXPECT_NEAR(T(TimerCommand::AppTime) - atStop, 0.3f, 1e-5f);
}

TEST_P(TimerTest, AdvanceOnARunningTimerFixesTheReadingsUntilTheNextStart)
{
    T(TimerCommand::Start);
    Wait(1000);
    T(TimerCommand::Advance);
    const float fixed = T(TimerCommand::AppTime); // the stop time was 0: now a tenth of a second
    Wait(1000);
    EXPECT_EQ(T(TimerCommand::AppTime), fixed);
    T(TimerCommand::Start); // not stopped: the base stays, readings run live again
    EXPECT_NEAR(T(TimerCommand::AppTime), 2.0f, 1e-5f);
}

TEST_P(TimerTest, ResetWhileStoppedCountsFromTheFrozenTime)
{
    T(TimerCommand::Start);
    Wait(3000);
    T(TimerCommand::Stop);
    Wait(1000);
    T(TimerCommand::Reset);
    EXPECT_NEAR(T(TimerCommand::AppTime), 1.0f, 1e-5f);
    Wait(500);
    EXPECT_NEAR(T(TimerCommand::AppTime), 1.5f, 1e-5f);
    T(TimerCommand::Reset); // while running: from now
    EXPECT_NEAR(T(TimerCommand::AppTime), 0.0f, kTolerance);
}

TEST_P(TimerTest, UnknownCommandsAnswerMinusOneAndChangeNothing)
{
    T(TimerCommand::Start);
    Wait(1000);
    T(TimerCommand::Stop);
    const float atStop = T(TimerCommand::AppTime);
    for (int command : {7, -1, 100}) {
        EXPECT_EQ(Timer(static_cast<TimerCommand>(command)), -1.0f) << command;
        Wait(300);
    }
    EXPECT_EQ(T(TimerCommand::AppTime), atStop); // still stopped, nothing moved
}

TEST_P(TimerTest, AGapLongerThanAStepIsLeftOutOfEveryLaterReadingOnceStallsAreSkipped)
{
    // Before stalls are skipped nothing is left out.
    T(TimerCommand::Start);
    Wait(5000);
    TimerSkipStalls();
    EXPECT_NEAR(T(TimerCommand::AppTime), 5.0f, 1e-5f);
    T(TimerCommand::ElapsedTime);
    // Gaps up to a step long keep every moment: 20 ms, then exactly the step.
    for (uint32_t ms : {20u, static_cast<uint32_t>(kLongestStepMs)}) {
        Wait(ms);
        TimerSkipStalls(); // once per frame, as the frame loop does
        EXPECT_NEAR(T(TimerCommand::ElapsedTime), static_cast<float>(ms) / 1000.0f, 1e-5f) << ms;
    }
    const float appBefore = T(TimerCommand::AppTime);
    const float absoluteBefore = T(TimerCommand::AbsoluteTime);
    EXPECT_NEAR(appBefore, 5.27f, 1e-5f);
    // Half a minute stopped: one step of it is seen, by the first reading and by every later one.
    Wait(30000);
    const float step = static_cast<float>(kLongestStepMs) / 1000.0f;
    EXPECT_NEAR(T(TimerCommand::ElapsedTime), step, 1e-5f);
    EXPECT_NEAR(T(TimerCommand::AppTime) - appBefore, step, 1e-5f);
    EXPECT_NEAR(T(TimerCommand::AbsoluteTime) - absoluteBefore, step, 1e-5f);
    Wait(20);
    EXPECT_NEAR(T(TimerCommand::AppTime) - appBefore, step + 0.02f, 1e-5f);
    EXPECT_NEAR(T(TimerCommand::ElapsedTime), 0.02f, 1e-5f);
    // A pause across a stall cuts it out as ever: the stopped clock moves on by nothing.
    T(TimerCommand::Stop);
    const float atStop = T(TimerCommand::AppTime);
    Wait(60000);
    T(TimerCommand::Start);
    EXPECT_NEAR(T(TimerCommand::AppTime), atStop, 1e-5f);
    // A clock installed again reads whole.
    SetUp();
    EXPECT_EQ(TimerReadCounter(), m_ticks);
    EXPECT_EQ(TimerReadMilliseconds(), m_ms);
}

INSTANTIATE_TEST_SUITE_P(BothClocks, TimerTest, ::testing::Values(Path::Counter, Path::Milliseconds),
                         [](const ::testing::TestParamInfo<Path>& info) {
                             return info.param == Path::Counter ? std::string("Counter") : std::string("Milliseconds");
                         });

TEST(TimerRealClockTest, MachineClockRunsForward)
{
    TimerSetClock({});
    const float a = Timer(TimerCommand::AbsoluteTime);
    const float b = Timer(TimerCommand::AbsoluteTime);
    EXPECT_GE(a, 0.0f);
    EXPECT_GE(b, a);
    EXPECT_LT(b, 10.0f);
}

} // namespace
