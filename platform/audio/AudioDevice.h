#pragma once
// The program's one audio device and context, opened at start-up. Every voice of the program is a source on
// this context: the media player's streamed voice, and the sound engine's buffers. Without a device the
// voices it makes are null streams paced by the clock.
//
// Voices that must react to what the mixer has played (the sound engine's buffers: their notifications,
// their queued parts) are polled: every 5 ms by a small thread while an output device is open, and at the
// end of every RenderLoopback, so that a test mixing N frames sees exactly what they played.

#include "platform/audio/AlContext.h"
#include "platform/audio/AudioStream.h"

#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

// Something the device polls. Poll must not block and must not call back into the device.
class AudioPollable_t
{
public:
    virtual void Poll() = 0;

protected:
    ~AudioPollable_t() = default;
};

class AudioDevice_t
{
public:
    enum class Kind_e
    {
        None,       // no device: voices are silent and paced by the clock
        Output,     // the system's default output device
        Loopback,   // mixed only when asked, into memory (tests)
    };

    // The program's device.
    static AudioDevice_t& Get();

    // Opens the default output device (closing any other first); false and Kind_e::None when there is none.
    bool OpenOutput();
    // Opens a loopback device that mixes 16-bit stereo at the given rate only when RenderLoopback asks.
    bool OpenLoopback(int rate);
    // Back to Kind_e::None. Voices made before keep their context until they are destroyed.
    void Close();

    Kind_e GetKind() const;
    // The format the device mixes in, which is what its voices are fed; 44100 Hz stereo without a device.
    AudioFormat_t GetFormat() const;
    // A new streamed voice in GetFormat(): a source on the context, or a null stream without a device.
    std::unique_ptr<AudioStream_t> CreateStream();
    // Mixes the next frames of a loopback device into out (frames × 2 samples); false for other kinds.
    bool RenderLoopback(int16_t* out, size_t frames);
    // The open context, for further sources on it; null without a device.
    std::shared_ptr<AlContext_t> GetContext() const;

    // Enters or removes a polled voice. Once RemovePollable returns, its Poll is not running and will not
    // run again. Taken before any lock of the voice itself, never while holding one.
    void AddPollable(AudioPollable_t* pollable);
    void RemovePollable(AudioPollable_t* pollable);
    // Polls every voice once (the poll thread and RenderLoopback call it).
    void PollAll();

private:
    AudioDevice_t() = default;
    ~AudioDevice_t();
    bool Adopt(ALCdevice* device, const int* attributes, Kind_e kind);
    void StartPolling();
    void StopPolling();

    mutable std::mutex m_lock;
    std::shared_ptr<AlContext_t> m_context;
    Kind_e m_kind = Kind_e::None;
    AudioFormat_t m_format;
    void* m_render = nullptr;   // alcRenderSamplesSOFT of a loopback device

    std::mutex m_pollLock;      // the polled voices, held for a whole poll
    std::vector<AudioPollable_t*> m_pollables;
    std::mutex m_threadLock;    // the poll thread's stop request
    std::condition_variable m_stopPolling;
    bool m_pollStop = false;
    std::thread m_poller;
};
