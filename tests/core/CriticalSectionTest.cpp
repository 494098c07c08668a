/*
 * Checks that a critical section lets the thread holding it enter again and keeps a second thread
 * out until the holder has left as many times as it entered.
 */
#include "core/CriticalSection.h"
#include "core/Event.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

constexpr unsigned HangGuardMs = 20000;

TEST(CriticalSectionTest, HolderEntersAgainAndOthersWaitForTheLastLeave)
{
    CriticalSection_t section;
    section.Enter();
    section.Enter(); // the holder enters again without deadlock

    Event_t inside(false);
    std::thread other([&] {
        section.Enter();
        inside.Set();
        section.Leave();
    });
    // Wait gives 258 while the event is still unset, so the other thread is still blocked in
    // Enter.
    EXPECT_EQ(inside.Wait(20), 258u);
    section.Leave();
    EXPECT_EQ(inside.Wait(20), 258u) << "still held once";
    section.Leave();
    EXPECT_EQ(inside.Wait(HangGuardMs), 0u);
    other.join();
}

} // namespace
