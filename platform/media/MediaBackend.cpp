/*
 * GetMediaBackend returns the player installed through an atomic pointer, else a default FFmpeg
 * player built on first use; its events are declared first, so they outlive it.
 */
#include "platform/media/MediaBackend.h"

#include "platform/media/FfmpegMediaBackend.h"

#include <atomic>

namespace {

std::atomic<MediaBackend_t*> g_installed{nullptr};

MediaBackend_t& DefaultBackend()
{
    static NoMediaEvents_t events;
    static FfmpegMediaBackend_t backend(events);
    return backend;
}

}  // namespace

MediaBackend_t& GetMediaBackend()
{
    MediaBackend_t* installed = g_installed.load();
    return installed != nullptr ? *installed : DefaultBackend();
}

MediaBackend_t* SetMediaBackend(MediaBackend_t* backend)
{
    return g_installed.exchange(backend);
}
