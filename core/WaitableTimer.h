#pragma once

#include "core/Sync.h"

// A periodic timer to wait on. Auto-reset: a wait that reports the timer makes it unsignalled
// again, and periods that went by while nobody waited count as one. Manual-reset: once due it
// stays signalled until the next Set.
class WaitableTimer_t : public Sync_t {
public:
    // The name is accepted and ignored. Throws Sync_t::BadName_e when the timer cannot be made.
    explicit WaitableTimer_t(bool manualReset, const char* name = nullptr);

    // Due one period from now, then every period. A period of 0 makes it due at once, once.
    bool Set(unsigned periodMs);
};
