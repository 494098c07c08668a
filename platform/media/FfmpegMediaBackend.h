#pragma once
// The media player over the FFmpeg libraries: ".wav" files as "WaveAudio", sound and video files as
// "MPEGVideo"; "Sequencer" (MIDI) never opens, as on a machine without a synthesizer. The sound plays as a
// streamed voice of the program's audio device.

#include "platform/media/MediaBackend.h"
#include "platform/media/MediaEvents.h"
#include "platform/media/MediaSource.h"

#include <map>
#include <memory>
#include <mutex>
#include <string>

class MediaPlayback_t;

class FfmpegMediaBackend_t final : public MediaBackend_t
{
public:
    explicit FfmpegMediaBackend_t(MediaEvents_t& events, MediaOpener_t opener = OpenMediaFile);
    // Closes every device still open.
    ~FfmpegMediaBackend_t() override;
    FfmpegMediaBackend_t(const FfmpegMediaBackend_t&) = delete;
    FfmpegMediaBackend_t& operator=(const FfmpegMediaBackend_t&) = delete;

    MciDeviceId_t Open(const std::string& file, const std::string& deviceType, bool video) override;
    bool Play(MciDeviceId_t device, MediaWindow_t window) override;
    bool Stop(MciDeviceId_t device) override;
    bool Pause(MciDeviceId_t device) override;
    bool SeekToStart(MciDeviceId_t device) override;
    bool Close(MciDeviceId_t device) override;
    bool GetLength(MciDeviceId_t device, uint32_t& milliseconds) override;
    std::shared_ptr<const VideoFrame_t> TakeVideoFrame(MciDeviceId_t device) override;
    std::string GetLastError() const override;

private:
    // The device's playback, or null for a device that is not open.
    std::shared_ptr<MediaPlayback_t> Find(MciDeviceId_t device);

    MediaEvents_t& m_events;
    const MediaOpener_t m_opener;
    mutable std::mutex m_lock;
    std::map<MciDeviceId_t, std::shared_ptr<MediaPlayback_t>> m_devices;
    std::map<MciDeviceId_t, bool> m_isVideo;
    MciDeviceId_t m_nextId = 1;
    std::string m_lastError;
};
