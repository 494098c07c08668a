#include "core/Event.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>

// The eventfd's count is non-zero exactly while the event is signalled.
Event_t::Event_t(bool initiallySignalled, const char* /*name*/)
    : Sync_t(::eventfd(initiallySignalled ? 1 : 0, EFD_CLOEXEC | EFD_NONBLOCK), false)
{
}

unsigned Event_t::Wait(unsigned milliseconds)
{
    pollfd fd{};
    Sync_t* self = this;
    return WaitForAny(&fd, &self, 1, milliseconds, nullptr);
}

bool Event_t::Set()
{
    const std::uint64_t one = 1;
    for (;;) {
        if (::write(GetHandle(), &one, sizeof one) == static_cast<ssize_t>(sizeof one))
            return true;
        if (errno == EAGAIN)
            return true; // the count is at its limit: signalled all the same
        if (errno != EINTR)
            return false;
    }
}

bool Event_t::Reset()
{
    std::uint64_t count = 0;
    for (;;) {
        if (::read(GetHandle(), &count, sizeof count) == static_cast<ssize_t>(sizeof count))
            return true;
        if (errno == EAGAIN)
            return true; // already unsignalled
        if (errno != EINTR)
            return false;
    }
}
