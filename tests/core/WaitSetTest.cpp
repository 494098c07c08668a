/*
 * Tests WaitSet_t, an ordered list of waitable objects. Its Wait returns 0 and stores the place of
 * the lowest signalled entry, returns 258 on time-out and returns -1 on failure. Add appends an
 * entry and refuses one beyond 63, and Clear empties the list so it can be refilled in a new
 * order. GetObject maps a reported place back to the object that was added there. A blocked wait
 * also ends when another thread sets one of the events.
 */
#include "core/Event.h"
#include "core/WaitSet.h"

#include <gtest/gtest.h>

#include <memory>
#include <thread>
#include <vector>

namespace {

// The bound for waits that are expected to succeed, so that a broken wait fails the test instead
// of hanging it.
constexpr unsigned HangGuardMs = 20000;
// This is no valid index, so any write to the index shows up.
constexpr int Untouched = -7;

// Each event lives in its own allocation, so its address stays fixed while the set refers to it.
std::vector<std::unique_ptr<Event_t>> MakeEvents(int count)
{
    std::vector<std::unique_ptr<Event_t>> events;
    for (int i = 0; i < count; ++i)
        events.push_back(std::make_unique<Event_t>(false));
    return events;
}

TEST(WaitSetTest, HoldsSixtyThreeEntriesAndRefusesTheNext)
{
    auto events = MakeEvents(64);
    WaitSet_t set;
    for (int i = 0; i < 63; ++i)
        ASSERT_TRUE(set.Add(*events[i])) << "entry " << i;
    // The 64th Add fails, and the count stays at 63.
    EXPECT_FALSE(set.Add(*events[63]));
    EXPECT_EQ(set.GetCount(), 63);
    EXPECT_EQ(&set.GetObject(62), events[62].get());

    // The refused event is not waited on; the last accepted one is.
    int index = Untouched;
    events[63]->Set();
    // Only the refused event is set, so the wait times out with 258.
    EXPECT_EQ(set.Wait(false, 0, &index), 258);
    events[62]->Set();
    EXPECT_EQ(set.Wait(false, HangGuardMs, &index), 0);
    EXPECT_EQ(index, 62);
}

TEST(WaitSetTest, ReportsTheLowestSignalledPlace)
{
    struct Case {
        std::vector<int> signalled;
        int reported;
    };
    const Case cases[] = {
        {{2}, 2},
        {{0}, 0},
        {{1, 2}, 1},
        {{2, 0}, 0},
        {{0, 1, 2}, 0},
    };
    for (const Case& c : cases) {
        auto events = MakeEvents(3);
        WaitSet_t set;
        for (auto& e : events)
            ASSERT_TRUE(set.Add(*e));
        for (int i : c.signalled)
            events[i]->Set();
        int index = Untouched;
        EXPECT_EQ(set.Wait(false, HangGuardMs, &index), 0);
        EXPECT_EQ(index, c.reported);
        // Events are manual-reset: the same answer again, and nothing was consumed.
        EXPECT_EQ(set.Wait(false, 0, &index), 0);
        EXPECT_EQ(index, c.reported);
    }
}

TEST(WaitSetTest, TimeOutAndFailureLeaveTheIndexUntouched)
{
    auto events = MakeEvents(2);
    WaitSet_t set;
    int index = Untouched;
    EXPECT_EQ(set.Wait(false, 0, &index), -1) << "empty set";
    EXPECT_EQ(set.Wait(false, Sync_t::Infinite, &index), -1) << "empty set never blocks";
    EXPECT_EQ(index, Untouched);

    set.Add(*events[0]);
    set.Add(*events[1]);
    EXPECT_EQ(set.Wait(false, 0, &index), 258);
    EXPECT_EQ(set.Wait(false, 1, &index), 258);
    EXPECT_EQ(index, Untouched);

    // Waiting for every entry at once is not supported.
    events[0]->Set();
    events[1]->Set();
    EXPECT_EQ(set.Wait(true, 0, &index), -1);
    EXPECT_EQ(index, Untouched);

    // The index may be left out.
    EXPECT_EQ(set.Wait(false, 0, nullptr), 0);
}

TEST(WaitSetTest, ClearedSetIsRefilledInTheNewOrder)
{
    auto events = MakeEvents(3);
    WaitSet_t set;
    set.Add(*events[0]);
    set.Add(*events[1]);
    // Clear drops every entry, so the next Add takes place 0 again.
    set.Clear();
    EXPECT_EQ(set.GetCount(), 0);
    set.Add(*events[2]);
    set.Add(*events[0]);
    events[0]->Set();
    events[1]->Set(); // no longer in the set
    int index = Untouched;
    EXPECT_EQ(set.Wait(false, HangGuardMs, &index), 0);
    // events[0] was added second after Clear, so its place is now 1; events[1] is set but is no
    // longer waited on.
    EXPECT_EQ(index, 1);
    EXPECT_EQ(&set.GetObject(index), events[0].get());
}

TEST(WaitSetTest, SetFromAnotherThreadEndsABlockedWait)
{
    auto events = MakeEvents(3);
    WaitSet_t set;
    for (auto& e : events)
        set.Add(*e);
    Event_t waiting(false);
    int index = Untouched;
    int result = 1;
    std::thread waiter([&] {
        // This is set before Wait is entered, so events[1] may be set before the waiter blocks;
        // the result is the same either way.
        waiting.Set();
        result = set.Wait(false, Sync_t::Infinite, &index);
    });
    ASSERT_EQ(waiting.Wait(HangGuardMs), 0u);
    events[1]->Set();
    // join orders the waiter's writes before these reads, so plain ints are enough.
    waiter.join();
    EXPECT_EQ(result, 0);
    EXPECT_EQ(index, 1);
}

} // namespace
