#include "platform/audio/AlStream.h"

#include <algorithm>
#include <stdexcept>

AlStream_t::AlStream_t(std::shared_ptr<AlContext_t> context, AudioFormat_t format)
    : m_context(std::move(context)),
      m_format(format),
      m_alFormat(format.channels == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16)
{
    if (format.channels != 1 && format.channels != 2)
        throw std::runtime_error("a streamed voice has one or two channels");
    alGetError();
    alGenSources(1, &m_source);
    if (alGetError() != AL_NO_ERROR)
        throw std::runtime_error("no OpenAL source for a streamed voice");
    alGenBuffers(static_cast<ALsizei>(kParts), m_buffers.data());
    if (alGetError() != AL_NO_ERROR)
    {
        alDeleteSources(1, &m_source);
        throw std::runtime_error("no OpenAL buffers for a streamed voice");
    }
    // Music and video sound are not placed in the scene: they play as they are, centred on the listener.
    alSourcei(m_source, AL_SOURCE_RELATIVE, AL_TRUE);
    alSource3f(m_source, AL_POSITION, 0.0f, 0.0f, 0.0f);
    alSourcef(m_source, AL_ROLLOFF_FACTOR, 0.0f);
    m_free.assign(m_buffers.begin(), m_buffers.end());
    m_staging.reserve(kPartFrames * static_cast<size_t>(m_format.channels));
}

bool AlStream_t::Live() const
{
    return alcGetCurrentContext() == m_context->context;
}

AlStream_t::~AlStream_t()
{
    // After the program's device was closed or replaced, destroying the old context frees these.
    if (!Live())
        return;
    alSourceStop(m_source);
    alSourcei(m_source, AL_BUFFER, 0);
    alDeleteSources(1, &m_source);
    alDeleteBuffers(static_cast<ALsizei>(kParts), m_buffers.data());
}

ALint AlStream_t::Reclaim()
{
    ALint state = AL_INITIAL;
    alGetSourcei(m_source, AL_SOURCE_STATE, &state);
    ALint processed = 0;
    alGetSourcei(m_source, AL_BUFFERS_PROCESSED, &processed);
    for (; processed > 0 && !m_queuedFrames.empty(); --processed)
    {
        ALuint buffer = 0;
        alSourceUnqueueBuffers(m_source, 1, &buffer);
        m_free.push_back(buffer);
        m_reclaimedFrames += m_queuedFrames.front();
        m_queuedFrames.pop_front();
    }
    return state;
}

void AlStream_t::QueueStaging()
{
    if (m_staging.empty() || m_free.empty())
        return;
    const ALuint buffer = m_free.back();
    m_free.pop_back();
    alBufferData(buffer, m_alFormat, m_staging.data(), static_cast<ALsizei>(m_staging.size() * sizeof(int16_t)),
                 m_format.rate);
    alSourceQueueBuffers(m_source, 1, &buffer);
    m_queuedFrames.push_back(m_staging.size() / static_cast<size_t>(m_format.channels));
    m_staging.clear();
}

void AlStream_t::RestartIfStarved(ALint stateBefore)
{
    // A stopped source counts all its buffers as played, so Reclaim emptied the queue before the new parts
    // went in and playing starts with them. A source that ran dry after the state was read is restarted by
    // the next call instead, which only skips parts, never plays one twice.
    if (m_playing && (stateBefore == AL_INITIAL || stateBefore == AL_STOPPED) && !m_queuedFrames.empty())
        alSourcePlay(m_source);
}

size_t AlStream_t::WritableLocked() const
{
    const size_t room = m_free.size() * kPartFrames;
    const size_t staged = m_staging.size() / static_cast<size_t>(m_format.channels);
    return room > staged ? room - staged : 0;
}

size_t AlStream_t::GetWritableFrames()
{
    std::lock_guard guard(m_lock);
    if (!Live())
        return kParts * kPartFrames;
    Reclaim();
    return WritableLocked();
}

size_t AlStream_t::Write(const int16_t* samples, size_t frames)
{
    std::lock_guard guard(m_lock);
    if (!Live())
    {
        // A voice whose device has gone takes everything and plays it at once, so no player waits on it.
        m_written += frames;
        return frames;
    }
    const ALint state = Reclaim();
    const size_t channels = static_cast<size_t>(m_format.channels);
    size_t taken = 0;
    while (taken < frames && WritableLocked() > 0)
    {
        const size_t staged = m_staging.size() / channels;
        const size_t n = std::min(frames - taken, kPartFrames - staged);
        m_staging.insert(m_staging.end(), samples + taken * channels, samples + (taken + n) * channels);
        taken += n;
        if (m_staging.size() / channels == kPartFrames)
            QueueStaging();
    }
    m_written += taken;
    RestartIfStarved(state);
    return taken;
}

void AlStream_t::Finish()
{
    std::lock_guard guard(m_lock);
    if (!Live())
        return;
    const ALint state = Reclaim();
    QueueStaging();
    RestartIfStarved(state);
}

void AlStream_t::Play()
{
    std::lock_guard guard(m_lock);
    if (!Live())
        return;
    m_playing = true;
    const ALint state = Reclaim();
    if (state != AL_PLAYING && !m_queuedFrames.empty())
        alSourcePlay(m_source);
}

void AlStream_t::Pause()
{
    std::lock_guard guard(m_lock);
    if (!Live())
        return;
    m_playing = false;
    alSourcePause(m_source);
}

void AlStream_t::Flush()
{
    std::lock_guard guard(m_lock);
    if (!Live())
        return;
    m_playing = false;
    alSourceStop(m_source);
    alSourcei(m_source, AL_BUFFER, 0);
    m_free.assign(m_buffers.begin(), m_buffers.end());
    m_queuedFrames.clear();
    m_staging.clear();
    m_written = 0;
    m_reclaimedFrames = 0;
}

uint64_t AlStream_t::GetWrittenFrames()
{
    std::lock_guard guard(m_lock);
    return m_written;
}

uint64_t AlStream_t::GetPlayedFrames()
{
    std::lock_guard guard(m_lock);
    if (!Live())
        return m_written;
    Reclaim();
    ALint state = AL_INITIAL;
    alGetSourcei(m_source, AL_SOURCE_STATE, &state);
    uint64_t played = m_reclaimedFrames;
    if (state == AL_PLAYING || state == AL_PAUSED)
    {
        ALint offset = 0;
        alGetSourcei(m_source, AL_SAMPLE_OFFSET, &offset);
        played += static_cast<uint64_t>(std::max(offset, 0));
    }
    return std::min(played, m_written);
}
