#include "platform/window/EndSignals.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <vector>

namespace {

void Ignore(int) {}

// Replaces the handlers of the end signals with Ignore for the test's length, and puts back the test
// program's own at the end.
class EndSignals : public ::testing::Test
{
protected:
    void SetUp() override
    {
        struct sigaction before{};
        before.sa_handler = Ignore;
        sigemptyset(&before.sa_mask);
        for (size_t i = 0; i < std::size(EndSignals_t::kSignals); ++i)
            ASSERT_EQ(::sigaction(EndSignals_t::kSignals[i], &before, &m_Saved[i]), 0);
    }
    void TearDown() override
    {
        for (size_t i = 0; i < std::size(EndSignals_t::kSignals); ++i)
            ::sigaction(EndSignals_t::kSignals[i], &m_Saved[i], nullptr);
    }
    // Each signal's handler now.
    static std::vector<void (*)(int)> Handlers()
    {
        std::vector<void (*)(int)> handlers;
        for (const int signal : EndSignals_t::kSignals) {
            struct sigaction now{};
            ::sigaction(signal, nullptr, &now);
            handlers.push_back(now.sa_handler);
        }
        return handlers;
    }

private:
    struct sigaction m_Saved[std::size(EndSignals_t::kSignals)]{};
};

// Each signal that ends a session reaches the watcher's receiver (on its thread) instead of ending the
// process. Once one has come the program is ending: after the watcher is gone every end signal stays
// absorbed (a second one at a logout, Ctrl+C twice), never back at its default action that would kill
// the ending program. A watcher that saw none leaves the handlers as they were.
TEST_F(EndSignals, EachReachesTheReceiverAndAfterOneTheRestAreAbsorbedToTheEnd)
{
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
    EXPECT_EQ(Handlers(), std::vector<void (*)(int)>(std::size(EndSignals_t::kSignals), SIG_IGN));
    // Raised now, each is absorbed: the test goes on.
    for (const int signal : EndSignals_t::kSignals)
        ASSERT_EQ(::raise(signal), 0);

    // A session that ends otherwise gives the handlers back.
    {
        EndSignals_t watcher([](int) {});
        ASSERT_TRUE(watcher.IsWatching());
    }
    EXPECT_EQ(Handlers(), std::vector<void (*)(int)>(std::size(EndSignals_t::kSignals), SIG_IGN));
    struct sigaction ignore{};
    ignore.sa_handler = Ignore;
    sigemptyset(&ignore.sa_mask);
    for (const int signal : EndSignals_t::kSignals)
        ::sigaction(signal, &ignore, nullptr);
    {
        EndSignals_t watcher([](int) {});
        ASSERT_TRUE(watcher.IsWatching());
    }
    EXPECT_EQ(Handlers(), std::vector<void (*)(int)>(std::size(EndSignals_t::kSignals), &Ignore));
}

} // namespace
