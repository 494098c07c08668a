// The desk clock on a hand-driven time source: ticks, nested pauses and restarts.
#include "screens/Timer.h"

#include <gtest/gtest.h>

namespace {

class DeskClock : public ::testing::Test
{
protected:
    void SetUp() override
    {
        clock.SetTimeSource([this] { return now; });
        clock.Restart();
    }
    void TickAt(double t)
    {
        now = t;
        clock.Tick();
    }

    double now = 50.0;
    CTimer clock;
};

TEST_F(DeskClock, TicksStoreTimeAndElapsed)
{
    TickAt(50.5);
    EXPECT_FLOAT_EQ(clock.m_fAppTime, 0.5f);
    EXPECT_FLOAT_EQ(clock.m_fElapsed, 0.5f);
    TickAt(50.75);
    EXPECT_FLOAT_EQ(clock.m_fAppTime, 0.75f);
    EXPECT_FLOAT_EQ(clock.m_fElapsed, 0.25f);
}

TEST_F(DeskClock, OnlyTheOutermostResumeStartsTheClockAgain)
{
    TickAt(51.0);
    clock.Pause(true);
    clock.Pause(true);
    EXPECT_EQ(clock.m_bRunning, 0);
    TickAt(52.0);
    EXPECT_FLOAT_EQ(clock.m_fAppTime, 1.0f);
    EXPECT_FLOAT_EQ(clock.m_fElapsed, 0.0f);
    clock.Pause(false);
    TickAt(53.0);
    EXPECT_FLOAT_EQ(clock.m_fAppTime, 1.0f) << "one resume of two pauses leaves the clock stopped";
    clock.Pause(false);
    EXPECT_EQ(clock.m_bRunning, 1);
    TickAt(53.5);
    // The stopped span does not count.
    EXPECT_FLOAT_EQ(clock.m_fAppTime, 1.5f);
    EXPECT_FLOAT_EQ(clock.m_fElapsed, 0.5f);
}

TEST_F(DeskClock, RestartOfAPausedClockRunsFromZero)
{
    TickAt(51.0);
    clock.Pause(true);
    now = 60.0;
    clock.Restart();
    EXPECT_EQ(clock.m_nPauseDepth, 0);
    EXPECT_EQ(clock.m_bRunning, 1);
    TickAt(60.25);
    EXPECT_FLOAT_EQ(clock.m_fAppTime, 0.25f);
}

} // namespace
