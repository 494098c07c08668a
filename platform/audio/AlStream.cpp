#include "platform/audio/AlStream.h"

#include <algorithm>
#include <stdexcept>

namespace {

AudioFormat_t CheckedFormat(AudioFormat_t format)
{
    if (format.channels != 1 && format.channels != 2)
        throw std::runtime_error("a streamed voice has one or two channels");
    return format;
}

}  // namespace

AlStream_t::AlStream_t(std::shared_ptr<AlContext_t> context, AudioFormat_t format)
    : m_format(CheckedFormat(format)),
      m_alFormat(format.channels == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16),
      m_queue(std::move(context), kParts)
{
    // Music and video sound are not placed in the scene: they play as they are, centred on the listener.
    alSourcei(m_queue.Source(), AL_SOURCE_RELATIVE, AL_TRUE);
    alSource3f(m_queue.Source(), AL_POSITION, 0.0f, 0.0f, 0.0f);
    alSourcef(m_queue.Source(), AL_ROLLOFF_FACTOR, 0.0f);
    m_staging.reserve(kPartFrames * static_cast<size_t>(m_format.channels));
}

AlStream_t::~AlStream_t() = default;

ALint AlStream_t::Reclaim()
{
    return m_queue.Reclaim([this](size_t frames) { m_reclaimedFrames += frames; });
}

void AlStream_t::QueueStaging()
{
    if (m_staging.empty())
        return;
    if (m_queue.Queue(m_staging.data(), m_staging.size() * sizeof(int16_t), m_alFormat, m_format.rate,
                      m_staging.size() / static_cast<size_t>(m_format.channels)))
        m_staging.clear();
}

void AlStream_t::RestartIfStarved(ALint stateBefore)
{
    // A stopped source counts all its buffers as played, so Reclaim emptied the queue before the new parts
    // went in and playing starts with them. A source that ran dry after the state was read is restarted by
    // the next call instead, which only skips parts, never plays one twice.
    if (m_playing && (stateBefore == AL_INITIAL || stateBefore == AL_STOPPED) && !m_queue.Queued().empty())
        alSourcePlay(m_queue.Source());
}

size_t AlStream_t::WritableLocked() const
{
    const size_t room = m_queue.FreeCount() * kPartFrames;
    const size_t staged = m_staging.size() / static_cast<size_t>(m_format.channels);
    return room > staged ? room - staged : 0;
}

size_t AlStream_t::GetWritableFrames()
{
    std::lock_guard guard(m_lock);
    if (!m_queue.Live())
        return kParts * kPartFrames;
    Reclaim();
    return WritableLocked();
}

size_t AlStream_t::Write(const int16_t* samples, size_t frames)
{
    std::lock_guard guard(m_lock);
    if (!m_queue.Live())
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
    if (!m_queue.Live())
        return;
    const ALint state = Reclaim();
    QueueStaging();
    RestartIfStarved(state);
}

void AlStream_t::Play()
{
    std::lock_guard guard(m_lock);
    if (!m_queue.Live())
        return;
    m_playing = true;
    const ALint state = Reclaim();
    if (state != AL_PLAYING && !m_queue.Queued().empty())
        alSourcePlay(m_queue.Source());
}

void AlStream_t::Pause()
{
    std::lock_guard guard(m_lock);
    if (!m_queue.Live())
        return;
    m_playing = false;
    alSourcePause(m_queue.Source());
}

void AlStream_t::Flush()
{
    std::lock_guard guard(m_lock);
    if (!m_queue.Live())
        return;
    m_playing = false;
    m_queue.Clear();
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
    if (!m_queue.Live())
        return m_written;
    Reclaim();
    ALint state = AL_INITIAL;
    alGetSourcei(m_queue.Source(), AL_SOURCE_STATE, &state);
    uint64_t played = m_reclaimedFrames;
    if (state == AL_PLAYING || state == AL_PAUSED)
    {
        ALint offset = 0;
        alGetSourcei(m_queue.Source(), AL_SAMPLE_OFFSET, &offset);
        played += static_cast<uint64_t>(std::max(offset, 0));
    }
    return std::min(played, m_written);
}
