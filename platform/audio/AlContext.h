#pragma once
// An open OpenAL device with its context, made current for the whole process. Every voice on it keeps it
// alive, so the program's device can be closed while voices still exist.

#include <AL/alc.h>

struct AlContext_t
{
    AlContext_t(ALCdevice* device, ALCcontext* context);
    ~AlContext_t();
    AlContext_t(const AlContext_t&) = delete;
    AlContext_t& operator=(const AlContext_t&) = delete;

    // Whether this is still the program's current context: a voice whose device was closed or replaced
    // makes no more AL calls.
    bool IsCurrent() const { return alcGetCurrentContext() == context; }

    ALCdevice* const device;
    ALCcontext* const context;
};
