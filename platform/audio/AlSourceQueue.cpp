/*
 * Makes the one source and its buffers, then moves buffers between the free list and the source's
 * queue. Queue takes the last free buffer and records the owner's tag. Clear puts every buffer
 * back on the free list without reporting any tags.
 */
#include "platform/audio/AlSourceQueue.h"

#include <stdexcept>

AlSourceQueue_t::AlSourceQueue_t(std::shared_ptr<AlContext_t> context, size_t buffers)
    : m_context(std::move(context)), m_buffers(buffers)
{
    // Clears any earlier error so the check after alGenSources sees only its own.
    alGetError();
    alGenSources(1, &m_source);
    if (alGetError() != AL_NO_ERROR)
        throw std::runtime_error("no OpenAL source left");
    alGenBuffers(static_cast<ALsizei>(m_buffers.size()), m_buffers.data());
    if (alGetError() != AL_NO_ERROR)
    {
        // The source already exists, so it is freed here: a constructor that throws never reaches
        // the destructor.
        alDeleteSources(1, &m_source);
        throw std::runtime_error("no OpenAL buffers left");
    }
    m_free = m_buffers;
}

AlSourceQueue_t::~AlSourceQueue_t()
{
    if (!Live())
        return;
    alSourceStop(m_source);
    alSourcei(m_source, AL_BUFFER, 0);
    alDeleteSources(1, &m_source);
    alDeleteBuffers(static_cast<ALsizei>(m_buffers.size()), m_buffers.data());
}

bool AlSourceQueue_t::Queue(const void* data, size_t bytes, ALenum format, int rate, size_t tag)
{
    if (m_free.empty())
        return false;
    const ALuint buffer = m_free.back();
    m_free.pop_back();
    alBufferData(buffer, format, data, static_cast<ALsizei>(bytes), rate);
    alSourceQueueBuffers(m_source, 1, &buffer);
    m_queued.push_back(tag);
    return true;
}

void AlSourceQueue_t::Clear()
{
    alSourceStop(m_source);
    alSourcei(m_source, AL_BUFFER, 0);
    m_free = m_buffers;
    m_queued.clear();
}
