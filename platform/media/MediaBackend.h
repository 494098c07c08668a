#pragma once
// The media player's devices as the MCI-shaped player of the shell drives them: a file opened as a device of
// a type, played with a notification at its end, stopped, paused, sought to its start and closed.

#include "platform/media/MciNotify.h"
#include "platform/media/VideoFrame.h"

#include <memory>
#include <string>

// Device type names.
inline constexpr const char* kMciWaveAudio = "WaveAudio";
inline constexpr const char* kMciSequencer = "Sequencer";
inline constexpr const char* kMciMpegVideo = "MPEGVideo";

class MediaBackend_t
{
public:
    virtual ~MediaBackend_t() = default;

    // Opens a file as a device of the type; with video its pictures are shown in the program's window.
    // 0 when the file cannot be played as that type.
    virtual MciDeviceId_t Open(const std::string& file, const std::string& deviceType, bool video) = 0;
    // Plays from the current position; when it ends, window is notified. A notification still pending
    // from an earlier play is superseded.
    virtual bool Play(MciDeviceId_t device, MediaWindow_t window) = 0;
    // Stop and Pause halt playing and keep the position; SeekToStart halts and goes back to the start.
    // Each aborts a pending notification.
    virtual bool Stop(MciDeviceId_t device) = 0;
    virtual bool Pause(MciDeviceId_t device) = 0;
    virtual bool SeekToStart(MciDeviceId_t device) = 0;
    // Closes the device, aborting a pending notification.
    virtual bool Close(MciDeviceId_t device) = 0;
    // The playing time in milliseconds.
    virtual bool GetLength(MciDeviceId_t device, uint32_t& milliseconds) = 0;
    // The newest picture of a video device, null when there is none new.
    virtual std::shared_ptr<const VideoFrame_t> TakeVideoFrame(MciDeviceId_t device) = 0;
    // Why the last Open failed.
    virtual std::string GetLastError() const = 0;
};

// The media player the program uses. Until SetMediaBackend installs one, the FFmpeg player is made on first
// use, reporting nowhere.
MediaBackend_t& GetMediaBackend();
// Installs a player (the program's, with its window's reports; tests install their double) and returns the
// previous one; null goes back to the default.
MediaBackend_t* SetMediaBackend(MediaBackend_t* backend);
