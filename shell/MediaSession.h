#pragma once
// The program's audio device and media player for one run: made before the window, gone after it.
#include "shell/MediaWindowEvents.h"

#include <memory>

class MediaBackend_t;
class FfmpegMediaBackend_t;

class MediaSession_t
{
public:
    // Opens the default audio output (without one, voices stay silent and keep their pace) and installs
    // the media player that reports to the window.
    MediaSession_t();
    // Closes every media device, then the audio device.
    ~MediaSession_t();
    MediaSession_t(const MediaSession_t&) = delete;
    MediaSession_t& operator=(const MediaSession_t&) = delete;

private:
    MediaWindowEvents_t m_events;
    std::unique_ptr<FfmpegMediaBackend_t> m_pBackend;
    MediaBackend_t* m_pPrevious = nullptr;
};
