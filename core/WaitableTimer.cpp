#include "core/WaitableTimer.h"

#include <sys/timerfd.h>

#include <ctime>

WaitableTimer_t::WaitableTimer_t(bool manualReset, const char* /*name*/)
    : Sync_t(::timerfd_create(CLOCK_MONOTONIC, TFD_CLOEXEC | TFD_NONBLOCK), !manualReset)
{
}

bool WaitableTimer_t::Set(unsigned periodMs)
{
    itimerspec spec{};
    spec.it_interval.tv_sec = static_cast<time_t>(periodMs / 1000);
    spec.it_interval.tv_nsec = static_cast<long>(periodMs % 1000) * 1000000L;
    spec.it_value = spec.it_interval;
    if (periodMs == 0)
        spec.it_value.tv_nsec = 1; // an all-zero value would disarm the timer instead
    // Arming the timer anew also clears the expirations counted so far, so a manual-reset timer
    // becomes unsignalled here.
    return ::timerfd_settime(GetHandle(), 0, &spec, nullptr) == 0;
}
