#include "platform/window/EndSignals.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <vector>

namespace {

void Ignore(int) {}

// Each signal that ends a session reaches the watcher's receiver (on its thread) instead of ending the
// process; once the watcher is gone the handlers are what they were.
TEST(EndSignals, EachSignalThatEndsASessionReachesTheReceiverAndTheOldHandlersComeBack)
{
    struct sigaction before{};
    before.sa_handler = Ignore;
    sigemptyset(&before.sa_mask);
    struct sigaction saved[std::size(EndSignals_t::kSignals)]{};
    for (size_t i = 0; i < std::size(EndSignals_t::kSignals); ++i)
        ASSERT_EQ(::sigaction(EndSignals_t::kSignals[i], &before, &saved[i]), 0);

    std::mutex lock;
    std::condition_variable arrived;
    std::vector<int> received;
    {
        EndSignals_t watcher([&](int signal) {
            const std::lock_guard<std::mutex> hold(lock);
            received.push_back(signal);
            arrived.notify_all();
        });
        ASSERT_TRUE(watcher.IsWatching());
        for (const int signal : {SIGHUP, SIGTERM, SIGINT}) {
            ASSERT_EQ(::raise(signal), 0);
            std::unique_lock<std::mutex> hold(lock);
            // A guard against a hang, not a measure of speed.
            ASSERT_TRUE(arrived.wait_for(hold, std::chrono::seconds(30), [&] { return !received.empty(); }))
                << EndSignalName(signal);
            EXPECT_EQ(received, std::vector<int>{signal});
            received.clear();
        }
    }
    for (size_t i = 0; i < std::size(EndSignals_t::kSignals); ++i) {
        struct sigaction now{};
        ASSERT_EQ(::sigaction(EndSignals_t::kSignals[i], &saved[i], &now), 0);
        EXPECT_EQ(now.sa_handler, Ignore) << EndSignalName(EndSignals_t::kSignals[i]);
    }
}

} // namespace
