#include "core/Event.h"
#include "core/NotifyEvent.h"
#include "core/WaitableTimer.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <unistd.h>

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

} // namespace
