/*
 * Opens the audio output and installs an FFmpeg media backend for as long as the session lives.
 */
#include "shell/MediaSession.h"

#include "platform/audio/AudioDevice.h"
#include "platform/media/FfmpegMediaBackend.h"
#include "shell/ShellLog.h"

MediaSession_t::MediaSession_t()
{
    if (!AudioDevice_t::Get().OpenOutput())
        ShellLogWarning("No audio device: the program plays without sound");
    m_pBackend = std::make_unique<FfmpegMediaBackend_t>(m_events);
    m_pPrevious = SetMediaBackend(m_pBackend.get());
}

MediaSession_t::~MediaSession_t()
{
    // The previous backend goes back in before the reset below, so the installed backend never
    // points at a destroyed one.
    SetMediaBackend(m_pPrevious);
    m_pBackend.reset();
    AudioDevice_t::Get().Close();
}
