#include "core/Event.h"
#include "core/NotifyEvent.h"
#include "core/WaitableTimer.h"

#include <gtest/gtest.h>

#include <pthread.h>
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace {

// While it lives, the process can open no further file descriptor.
class NoFreeDescriptors_t {
public:
    NoFreeDescriptors_t()
    {
        ::getrlimit(RLIMIT_NOFILE, &m_Saved);
        const int lowestFree = ::dup(0);
        ::close(lowestFree);
        rlimit tight = m_Saved;
        tight.rlim_cur = static_cast<rlim_t>(lowestFree);
        m_bActive = lowestFree >= 0 && ::setrlimit(RLIMIT_NOFILE, &tight) == 0;
    }
    ~NoFreeDescriptors_t() { ::setrlimit(RLIMIT_NOFILE, &m_Saved); }
    bool Active() const { return m_bActive; }

private:
    rlimit m_Saved{};
    bool m_bActive = false;
};

template <typename Make>
void ExpectBadName(Make make)
{
    try {
        make();
        ADD_FAILURE() << "no exception";
    } catch (Sync_t::BadName_e e) {
        EXPECT_EQ(static_cast<int>(e), 0);
    }
}

TEST(SyncTest, ObjectThatCannotBeMadeThrowsBadName)
{
    NoFreeDescriptors_t limit;
    ASSERT_TRUE(limit.Active());
    ExpectBadName([] { Event_t event(false); });
    ExpectBadName([] { NotifyEvent_t event; });
    ExpectBadName([] { WaitableTimer_t timer(false); });
}

void NoteSignal(int) {}

// Signals interrupt poll() with EINTR when their handler is installed without SA_RESTART; a wait
// must go on with the time that remains and give its normal result.
TEST(SyncTest, SignalsDoNotEndAWait)
{
    struct sigaction action{};
    struct sigaction saved{};
    action.sa_handler = NoteSignal;
    sigemptyset(&action.sa_mask);
    ASSERT_EQ(::sigaction(SIGUSR1, &action, &saved), 0);

    Event_t event(false);
    Event_t timedOut(false);
    std::atomic<unsigned> timedResult{1};
    std::atomic<unsigned> result{1};
    std::thread waiter([&] {
        timedResult = event.Wait(200);
        timedOut.Set();
        result = event.Wait(Sync_t::Infinite);
    });
    // Interrupt the timed wait until it is over, then the unlimited one for a while.
    while (timedOut.Wait(5) != 0)
        ::pthread_kill(waiter.native_handle(), SIGUSR1);
    for (int i = 0; i < 20; ++i) {
        ::pthread_kill(waiter.native_handle(), SIGUSR1);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    event.Set();
    waiter.join();
    ::sigaction(SIGUSR1, &saved, nullptr);
    EXPECT_EQ(timedResult, 258u);
    EXPECT_EQ(result, 0u);
}

} // namespace
