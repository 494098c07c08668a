#pragma once
// A streamed voice on the OpenAL context: one source whose buffers are queued in order as they fill and
// taken back once played.

#include "platform/audio/AlSourceQueue.h"
#include "platform/audio/AudioStream.h"

#include <AL/al.h>

#include <memory>
#include <mutex>
#include <vector>

class AlStream_t final : public AudioStream_t
{
public:
    static constexpr size_t kParts = 8;
    static constexpr size_t kPartFrames = 1024;

    // Throws std::runtime_error when the source or its buffers cannot be made.
    AlStream_t(std::shared_ptr<AlContext_t> context, AudioFormat_t format);
    ~AlStream_t() override;
    AlStream_t(const AlStream_t&) = delete;
    AlStream_t& operator=(const AlStream_t&) = delete;

    AudioFormat_t GetFormat() const override { return m_format; }
    size_t GetWritableFrames() override;
    size_t Write(const int16_t* samples, size_t frames) override;
    void Finish() override;
    void Play() override;
    void Pause() override;
    void Flush() override;
    uint64_t GetWrittenFrames() override;
    uint64_t GetPlayedFrames() override;

private:
    // Takes back the buffers the source has played; returns the source state seen before.
    ALint Reclaim();
    void QueueStaging();
    // A source that ran dry stops by itself; it starts again once new parts are queued.
    void RestartIfStarved(ALint stateBefore);
    size_t WritableLocked() const;

    const AudioFormat_t m_format;
    const ALenum m_alFormat;
    std::mutex m_lock;
    AlSourceQueue_t m_queue;             // each queued buffer tagged with its frames
    std::vector<int16_t> m_staging;      // the part being filled
    uint64_t m_written = 0;
    uint64_t m_reclaimedFrames = 0;      // frames of the buffers taken back
    bool m_playing = false;
};
