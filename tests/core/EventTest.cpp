#include "core/Event.h"
#include "core/NotifyEvent.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <thread>

namespace {

// Long enough never to end a wait that is meant to return; it only keeps a fault from hanging.
constexpr unsigned HangGuardMs = 20000;

TEST(EventTest, WaitGivesSignalledOrTimedOut)
{
    Event_t unset(false);
    Event_t set(true, "ignored name");
    EXPECT_EQ(unset.Wait(0), 258u);
    EXPECT_EQ(set.Wait(0), 0u);
    EXPECT_EQ(set.Wait(HangGuardMs), 0u);
}

TEST(EventTest, StaysSignalledUntilReset)
{
    Event_t event(false);
    ASSERT_TRUE(event.Set());
    ASSERT_TRUE(event.Set()); // setting twice is still one signalled state
    EXPECT_EQ(event.Wait(0), 0u);
    EXPECT_EQ(event.Wait(0), 0u);
    ASSERT_TRUE(event.Reset());
    EXPECT_EQ(event.Wait(0), 258u);
    ASSERT_TRUE(event.Reset()); // resetting an unsignalled event succeeds
    EXPECT_EQ(event.Wait(0), 258u);
}

TEST(EventTest, SetFromAnotherThreadWakesABlockedWait)
{
    Event_t go(false);
    Event_t waiting(false);
    unsigned result = 1;
    std::thread waiter([&] {
        waiting.Set();
        result = go.Wait(Sync_t::Infinite);
    });
    ASSERT_EQ(waiting.Wait(HangGuardMs), 0u);
    go.Set();
    waiter.join();
    EXPECT_EQ(result, 0u);
}

TEST(EventTest, WritingToTheHandleSetsTheEvent)
{
    // The audio layer fires notification events through their handles alone.
    NotifyEvent_t event;
    EXPECT_EQ(event.Wait(0), 258u);
    std::thread other([handle = event.GetHandle()] {
        const std::uint64_t one = 1;
        ASSERT_EQ(::write(handle, &one, sizeof one), static_cast<ssize_t>(sizeof one));
    });
    other.join();
    EXPECT_EQ(event.Wait(HangGuardMs), 0u);
    event.Reset();
    EXPECT_EQ(event.Wait(0), 258u);
}

TEST(EventTest, NotifyEventKeepsItsOwner)
{
    int buffer = 0;
    NotifyEvent_t event;
    EXPECT_EQ(event.GetOwner(), nullptr);
    event.SetOwner(&buffer);
    EXPECT_EQ(event.GetOwner(), &buffer);
}

TEST(EventTest, DestructionClosesTheHandle)
{
    int handle = -1;
    {
        Event_t event(false);
        handle = event.GetHandle();
        ASSERT_NE(::fcntl(handle, F_GETFD), -1);
    }
    EXPECT_EQ(::fcntl(handle, F_GETFD), -1);
}

} // namespace
