/*
 * Tests WaitableTimer_t through WaitSet_t and through its pollable handle. Set(period) arms a
 * timer that becomes due after each period. A timer built with false is consumed by the wait that
 * reports it, while one built with true stays due until Set is called again. Most tests put an
 * idle event at place 0 and the timer at place 1, so the reported index identifies the timer.
 * AwaitDue polls the handle directly.
 */
#include "core/Event.h"
#include "core/WaitSet.h"
#include "core/WaitableTimer.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>

#include <chrono>
#include <thread>

namespace {

constexpr unsigned HangGuardMs = 20000;
constexpr int Untouched = -7;

// Blocks until the timer is due, without consuming it the way a wait would.
void AwaitDue(const WaitableTimer_t& timer)
{
    pollfd fd{timer.GetHandle(), POLLIN, 0};
    // A result of 1 means the handle became readable; 0 would mean that HangGuardMs ran out first.
    ASSERT_EQ(::poll(&fd, 1, static_cast<int>(HangGuardMs)), 1);
}

TEST(WaitableTimerTest, PeriodicTimerReleasesSuccessiveWaits)
{
    // A name may be passed, and nothing below depends on it.
    WaitableTimer_t timer(false, "ignored name");
    Event_t idle(false);
    WaitSet_t set;
    set.Add(idle);
    set.Add(timer);
    // This arms a 20 ms period; each of the five waits returns at a following tick with the
    // timer's place 1.
    ASSERT_TRUE(timer.Set(20));
    for (int tick = 0; tick < 5; ++tick) {
        int index = Untouched;
        ASSERT_EQ(set.Wait(false, HangGuardMs, &index), 0) << "tick " << tick;
        EXPECT_EQ(index, 1);
    }
}

TEST(WaitableTimerTest, NotDueJustAfterSet)
{
    WaitableTimer_t autoReset(false);
    WaitableTimer_t manualReset(true);
    WaitSet_t set;
    set.Add(autoReset);
    set.Add(manualReset);
    int index = Untouched;
    EXPECT_EQ(set.Wait(false, 0, &index), 258) << "never set";
    ASSERT_TRUE(autoReset.Set(600000));
    ASSERT_TRUE(manualReset.Set(600000));
    // With a period of 600000 ms, neither timer is due right after Set, whatever its reset mode.
    EXPECT_EQ(set.Wait(false, 0, &index), 258);
    EXPECT_EQ(index, Untouched);
}

TEST(WaitableTimerTest, LowerReadyEntryIsReportedFirstAndTheTimerStaysPending)
{
    Event_t event(false);
    WaitableTimer_t timer(false);
    WaitSet_t set;
    set.Add(event);
    set.Add(timer);
    ASSERT_TRUE(timer.Set(20));
    // The tick is due before the event is set, so both entries are ready at once.
    AwaitDue(timer);
    event.Set();

    int index = Untouched;
    ASSERT_EQ(set.Wait(false, HangGuardMs, &index), 0);
    // With both entries ready, the lower place 0 wins, and reporting the event does not consume
    // the timer.
    EXPECT_EQ(index, 0);
    ASSERT_EQ(set.Wait(false, 0, &index), 0);
    EXPECT_EQ(index, 0);

    // The tick that was due all along is still there once the event is out of the way.
    event.Reset();
    index = Untouched;
    ASSERT_EQ(set.Wait(false, 0, &index), 0);
    EXPECT_EQ(index, 1);
}

TEST(WaitableTimerTest, TicksMissedWhileBusyAreReportedOnce)
{
    using namespace std::chrono;
    // Sleeping for five periods lets about five ticks pass; they are reported as one, so a second
    // wait right away times out.
    constexpr unsigned PeriodMs = 100;
    Event_t idle(false);
    WaitableTimer_t timer(false);
    WaitSet_t set;
    set.Add(idle);
    set.Add(timer);

    // The second wait must come before the next period is due for the check to say anything;
    // on a machine so loaded that it did not, the round is run again.
    bool checked = false;
    for (int round = 0; round < 5 && !checked; ++round) {
        ASSERT_TRUE(timer.Set(PeriodMs));
        std::this_thread::sleep_for(milliseconds(5 * PeriodMs)); // busy for several periods
        int index = Untouched;
        ASSERT_EQ(set.Wait(false, HangGuardMs, &index), 0);
        ASSERT_EQ(index, 1);
        const auto reported = steady_clock::now();
        index = Untouched;
        const int again = set.Wait(false, 0, &index);
        if (steady_clock::now() - reported >= milliseconds(PeriodMs))
            continue;
        EXPECT_EQ(again, 258);
        EXPECT_EQ(index, Untouched);
        checked = true;
    }
    EXPECT_TRUE(checked) << "no round was quick enough to check";
}

TEST(WaitableTimerTest, ManualResetTimerStaysSignalledUntilSetAgain)
{
    WaitableTimer_t timer(true);
    WaitSet_t set;
    set.Add(timer);
    ASSERT_TRUE(timer.Set(10));
    int index = Untouched;
    ASSERT_EQ(set.Wait(false, HangGuardMs, &index), 0);
    EXPECT_EQ(index, 0);
    // The manual-reset timer keeps being reported by repeated waits.
    EXPECT_EQ(set.Wait(false, 0, &index), 0);
    EXPECT_EQ(set.Wait(false, 0, &index), 0);

    // Setting the timer again with a long period clears its due state.
    ASSERT_TRUE(timer.Set(600000));
    index = Untouched;
    EXPECT_EQ(set.Wait(false, 0, &index), 258);
    EXPECT_EQ(index, Untouched);
}

TEST(WaitableTimerTest, ZeroPeriodIsDueAtOnceAndOnlyOnce)
{
    WaitableTimer_t timer(false);
    WaitSet_t set;
    set.Add(timer);
    // A period of 0 makes the timer due at once; the 50 ms wait that follows times out, so it does
    // not repeat.
    ASSERT_TRUE(timer.Set(0));
    int index = Untouched;
    ASSERT_EQ(set.Wait(false, HangGuardMs, &index), 0);
    EXPECT_EQ(set.Wait(false, 50, &index), 258);
}

TEST(WaitableTimerTest, DestructionClosesTheHandle)
{
    int handle = -1;
    {
        WaitableTimer_t timer(false);
        handle = timer.GetHandle();
        ASSERT_TRUE(timer.Set(20));
    }
    // fcntl fails with -1 on a descriptor that is no longer open.
    EXPECT_EQ(::fcntl(handle, F_GETFD), -1);
}

} // namespace
