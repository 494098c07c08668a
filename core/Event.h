#pragma once

#include "core/Sync.h"

// A manual-reset event: once set it stays signalled, for every waiter, until Reset.
class Event_t : public Sync_t {
public:
    // The name is accepted for the callers' sake and ignored: every event of the program is
    // private to it. Throws Sync_t::BadName_e when the event cannot be made.
    explicit Event_t(bool initiallySignalled, const char* name = nullptr);

    // Gives WaitSignalled, WaitTimedOut or WaitFailed.
    unsigned Wait(unsigned milliseconds);
    bool Set();
    bool Reset();
};
