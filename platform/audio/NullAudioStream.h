#pragma once
// The streamed voice of a program without an audio device: nothing is heard, but the data is consumed at
// the pace of the clock, so the player still reaches the end of a file and loops it.

#include "platform/audio/AudioStream.h"

#include <chrono>
#include <functional>
#include <mutex>

// The time source of a null stream; tests drive their own.
using AudioClock_t = std::function<std::chrono::nanoseconds()>;

class NullAudioStream_t final : public AudioStream_t
{
public:
    // Holds as much as the device's streamed source does.
    static constexpr size_t kCapacityFrames = 8 * 1024;

    explicit NullAudioStream_t(AudioFormat_t format, AudioClock_t clock = SteadyClock());

    AudioFormat_t GetFormat() const override { return m_format; }
    size_t GetWritableFrames() override;
    size_t Write(const int16_t* samples, size_t frames) override;
    void Finish() override {}
    void Play() override;
    void Pause() override;
    void Flush() override;
    uint64_t GetWrittenFrames() override;
    uint64_t GetPlayedFrames() override;

    static AudioClock_t SteadyClock();

private:
    uint64_t PlayedAt(std::chrono::nanoseconds now) const;

    const AudioFormat_t m_format;
    const AudioClock_t m_clock;
    std::mutex m_lock;
    bool m_playing = false;
    uint64_t m_written = 0;
    // While playing, the frames played grow from m_anchorFrames at the rate since m_anchorTime.
    uint64_t m_anchorFrames = 0;
    std::chrono::nanoseconds m_anchorTime{0};
};
