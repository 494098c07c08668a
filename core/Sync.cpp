#include "core/Sync.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdint>

Sync_t::Sync_t(Handle_t handle, bool autoReset) : m_hHandle(handle), m_bAutoReset(autoReset)
{
    if (handle < 0)
        throw BadName;
}

Sync_t::~Sync_t()
{
    ::close(m_hHandle);
}

bool Sync_t::Acquire()
{
    if (!m_bAutoReset)
        return true;
    // Reading the count makes the object unsignalled; however many periods went by since the
    // last read, they count as one.
    std::uint64_t count = 0;
    for (;;) {
        if (::read(m_hHandle, &count, sizeof count) == static_cast<ssize_t>(sizeof count))
            return true;
        if (errno != EINTR)
            return false;
    }
}

unsigned Sync_t::WaitForAny(pollfd* fds, Sync_t* const* objects, int count, unsigned milliseconds,
                            int* index)
{
    using Clock = std::chrono::steady_clock;
    if (count <= 0)
        return WaitFailed;
    const bool forever = milliseconds == Infinite;
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(milliseconds);

    for (;;) {
        int slice = -1;
        if (!forever) {
            // Round the remaining time up, so the wait never ends before its deadline; poll()
            // takes an int, so a long wait goes in slices.
            const auto left = deadline - Clock::now();
            const auto ms = std::chrono::ceil<std::chrono::milliseconds>(left).count();
            slice = static_cast<int>(std::clamp<std::int64_t>(ms, 0, INT_MAX));
        }
        for (int i = 0; i < count; ++i) {
            fds[i].fd = objects[i]->m_hHandle;
            fds[i].events = POLLIN;
            fds[i].revents = 0;
        }
        const int ready = ::poll(fds, static_cast<nfds_t>(count), slice);
        if (ready < 0) {
            if (errno == EINTR)
                continue;
            return WaitFailed;
        }
        if (ready == 0) {
            if (!forever && Clock::now() >= deadline)
                return WaitTimedOut;
            continue;
        }
        for (int i = 0; i < count; ++i) {
            if (fds[i].revents == 0)
                continue;
            if (fds[i].revents & (POLLNVAL | POLLERR))
                return WaitFailed;
            if (!objects[i]->Acquire())
                break; // taken by another waiter: wait again for what remains
            if (index)
                *index = i;
            return WaitSignalled;
        }
        if (!forever && Clock::now() >= deadline)
            return WaitTimedOut;
    }
}
