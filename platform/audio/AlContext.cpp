/*
 * Owns one OpenAL device and context; destroying it unbinds a current context, destroys it and
 * closes the device.
 */
#include "platform/audio/AlContext.h"

AlContext_t::AlContext_t(ALCdevice* device_, ALCcontext* context_) : device(device_), context(context_)
{
}

AlContext_t::~AlContext_t()
{
    if (alcGetCurrentContext() == context)
        alcMakeContextCurrent(nullptr);
    alcDestroyContext(context);
    alcCloseDevice(device);
}
