#pragma once
// One OpenAL source with a fixed set of buffers queued on it in order: a buffer is filled and queued, and
// taken back once the source has played it. Each queued buffer carries a tag of its owner's choosing (a
// frame count, a part number), handed back in queue order as the buffers are taken back. Not locked: the
// owner serialises its calls. Every call is a no-op once the context is no longer current.

#include "platform/audio/AlContext.h"

#include <AL/al.h>

#include <deque>
#include <memory>
#include <vector>

class AlSourceQueue_t
{
public:
    // Throws std::runtime_error when the source or its buffers cannot be made.
    AlSourceQueue_t(std::shared_ptr<AlContext_t> context, size_t buffers);
    ~AlSourceQueue_t();
    AlSourceQueue_t(const AlSourceQueue_t&) = delete;
    AlSourceQueue_t& operator=(const AlSourceQueue_t&) = delete;

    // Whether the context is still the current one; after the program's device was closed or replaced,
    // destroying the old context frees the source and its buffers.
    bool Live() const { return m_context->IsCurrent(); }
    ALuint Source() const { return m_source; }
    size_t FreeCount() const { return m_free.size(); }
    const std::deque<size_t>& Queued() const { return m_queued; }

    // Fills a free buffer and queues it; false when none is free.
    bool Queue(const void* data, size_t bytes, ALenum format, int rate, size_t tag);
    // Takes back the buffers the source has played, oldest first, calling done(tag) for each; gives the
    // source's state as it was before.
    template <typename Done>
    ALint Reclaim(Done&& done)
    {
        ALint state = AL_INITIAL;
        alGetSourcei(m_source, AL_SOURCE_STATE, &state);
        ALint processed = 0;
        alGetSourcei(m_source, AL_BUFFERS_PROCESSED, &processed);
        for (; processed > 0 && !m_queued.empty(); --processed)
        {
            ALuint buffer = 0;
            alSourceUnqueueBuffers(m_source, 1, &buffer);
            m_free.push_back(buffer);
            const size_t tag = m_queued.front();
            m_queued.pop_front();
            done(tag);
        }
        return state;
    }
    // Stops the source and takes every buffer back without reporting them.
    void Clear();

private:
    const std::shared_ptr<AlContext_t> m_context;
    ALuint m_source = 0;
    std::vector<ALuint> m_buffers;
    std::vector<ALuint> m_free;
    std::deque<size_t> m_queued;
};
