#pragma once

#include <cstdint>

struct pollfd;

// Base of the waitable kernel objects (events and the waitable timer). Each object owns one file
// descriptor from construction to destruction; waits go through poll(), so an object is
// "signalled" while its descriptor is readable.
class Sync_t {
public:
    // Thrown by value when a kernel object cannot be made.
    enum BadName_e { BadName = 0 };

    // The kernel handle: a file descriptor. For an event it is an eventfd, and any thread may set
    // the event by writing a 64-bit count of 1 to it (that is how the audio layer fires
    // notification events from its own thread).
    using Handle_t = int;

    // Results of a wait, as the callers compare them.
    static constexpr unsigned WaitSignalled = 0;
    static constexpr unsigned WaitTimedOut = 258;
    static constexpr unsigned WaitFailed = 0xFFFFFFFFu;
    // A time-out of all ones waits without limit.
    static constexpr unsigned Infinite = 0xFFFFFFFFu;

    Sync_t(const Sync_t&) = delete;
    Sync_t& operator=(const Sync_t&) = delete;

    Handle_t GetHandle() const { return m_hHandle; }

    // Waits until one of the objects is signalled, at most `milliseconds` (Infinite: no limit).
    // `fds` holds one slot per object, filled with the objects' handles. When several are
    // signalled the lowest place wins, and only that object is consumed (an auto-reset timer
    // becomes unsignalled); the others stay as they are. Gives WaitSignalled with the place in
    // `index`, or WaitTimedOut / WaitFailed with `index` untouched.
    static unsigned WaitForAny(pollfd* fds, Sync_t* const* objects, int count, unsigned milliseconds,
                               int* index);

protected:
    // Takes ownership of the descriptor; throws BadName_e when it is not valid.
    Sync_t(Handle_t handle, bool autoReset);
    ~Sync_t();

private:
    // Called when a wait reports this object. An auto-reset object is consumed here; false means
    // another waiter took it first and the wait must go on.
    bool Acquire();

    Handle_t m_hHandle;
    bool m_bAutoReset;
};
