#pragma once
// One open device of the media player: its decoder, its voice on the audio device and the thread that
// keeps both going while it plays. Every operation is safe from any thread; notifications and pictures
// are reported through MediaEvents_t.

#include "platform/audio/AudioStream.h"
#include "platform/media/MediaDecoder.h"
#include "platform/media/MediaEvents.h"

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

class MediaPlayback_t
{
public:
    // Opens the file again from its start; null when that fails.
    using Reopen_t = std::function<std::unique_ptr<MediaDecoder_t>()>;

    // stream is null when the file has no sound.
    MediaPlayback_t(MciDeviceId_t id, std::unique_ptr<MediaDecoder_t> decoder, Reopen_t reopen,
                    std::unique_ptr<AudioStream_t> stream, MediaEvents_t& events);
    // Aborts a pending notification and ends the thread.
    ~MediaPlayback_t();
    MediaPlayback_t(const MediaPlayback_t&) = delete;
    MediaPlayback_t& operator=(const MediaPlayback_t&) = delete;

    uint32_t GetLengthMs() const { return m_lengthMs; }
    // False when the device can no longer play (its file failed); it then sends nothing.
    bool Play(MediaWindow_t window);
    void Stop();
    void Pause() { Stop(); }
    // False when the file cannot be opened again; the device then fails to play.
    bool SeekToStart();
    std::shared_ptr<const VideoFrame_t> TakeVideoFrame();

private:
    void Run();
    // One round of work while playing: feeds the voice, decodes, shows due pictures, detects the end.
    void Pump();
    void Halt();
    void Notify(uint32_t code);
    void AbortNotify();
    double Clock() const;

    const MciDeviceId_t m_id;
    const Reopen_t m_reopen;
    const std::unique_ptr<AudioStream_t> m_stream;
    MediaEvents_t& m_events;
    const uint32_t m_lengthMs;

    std::mutex m_lock;
    std::condition_variable m_wake;
    bool m_quit = false;
    std::unique_ptr<MediaDecoder_t> m_decoder;
    bool m_playing = false;
    bool m_failed = false;
    bool m_decodeDone = false;     // the decoder has delivered everything
    bool m_voiceFinished = false;  // and the voice has been told so
    bool m_notifyPending = false;
    MediaWindow_t m_notifyWindow = 0;

    std::vector<int16_t> m_audio;  // decoded sound not yet taken by the voice
    size_t m_audioTaken = 0;       // samples of m_audio already written
    std::deque<std::shared_ptr<VideoFrame_t>> m_video;
    std::shared_ptr<const VideoFrame_t> m_shown;
    bool m_shownPosted = false;
    double m_videoEnd = 0.0;

    // The playing time: m_clockBase plus the time since m_clockStart while playing.
    std::chrono::steady_clock::duration m_clockBase{};
    std::chrono::steady_clock::time_point m_clockStart;

    std::thread m_thread;
};
