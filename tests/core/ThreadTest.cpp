#include "core/Event.h"
#include "core/Thread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

namespace {

constexpr unsigned HangGuardMs = 20000;

// What a test thread does: note that it ran, say so, then wait until it may end.
struct Work_t {
    std::atomic<int> runs{0};
    Event_t started{false};
    Event_t mayEnd{true};
    Event_t ended{false};

    static unsigned Run(void* argument)
    {
        auto* work = static_cast<Work_t*>(argument);
        ++work->runs;
        work->started.Set();
        work->mayEnd.Wait(Sync_t::Infinite);
        work->ended.Set();
        return 0;
    }
};

TEST(ThreadTest, SuspendedThreadRunsOnlyAfterResume)
{
    Work_t work;
    Thread_t thread(&Work_t::Run, &work, true);
    // Give a faulty gate the chance to let the thread through.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(work.started.Wait(0), 258u);
    EXPECT_EQ(work.runs, 0);

    EXPECT_EQ(thread.Resume(), 1u);
    ASSERT_EQ(work.ended.Wait(HangGuardMs), 0u);
    EXPECT_EQ(work.runs, 1);
    EXPECT_EQ(thread.Resume(), 0u);
}

TEST(ThreadTest, UnsuspendedThreadRunsAtOnce)
{
    Work_t work;
    Thread_t thread(&Work_t::Run, &work, false);
    ASSERT_EQ(work.ended.Wait(HangGuardMs), 0u);
    EXPECT_EQ(thread.Resume(), 0u);
}

TEST(ThreadTest, ThreadNeverResumedIsReleasedWithoutRunning)
{
    Work_t work;
    { Thread_t thread(&Work_t::Run, &work, true); }
    // The destructor joined the thread, so it can no longer run the function.
    EXPECT_EQ(work.runs, 0);
    EXPECT_EQ(work.started.Wait(0), 258u);
}

TEST(ThreadTest, FinishedThreadIsJoined)
{
    Work_t work;
    auto thread = std::make_unique<Thread_t>(&Work_t::Run, &work, false);
    ASSERT_EQ(work.ended.Wait(HangGuardMs), 0u);
    thread.reset();
    EXPECT_EQ(work.runs, 1);
}

TEST(ThreadTest, RunningThreadOutlivesItsWrapper)
{
    Work_t work;
    work.mayEnd.Reset();
    {
        Thread_t thread(&Work_t::Run, &work, false);
        ASSERT_EQ(work.started.Wait(HangGuardMs), 0u);
    }
    // The wrapper is gone and neither waited for the thread nor ended it.
    EXPECT_EQ(work.ended.Wait(0), 258u);
    work.mayEnd.Set();
    EXPECT_EQ(work.ended.Wait(HangGuardMs), 0u);
}

} // namespace
