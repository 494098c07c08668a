/*
 * Simulates playback with no audio device. The played-frame count is an anchor frame count plus
 * the frames the format's rate covers since an anchor time, and it is capped at the frames
 * written. Every public method takes m_lock before reading the clock through PlayedAt. Play,
 * Pause, Flush and a starved Write move the anchor, so the queue that GetWritableFrames and Write
 * see drains as the clock advances.
 */
#include "platform/audio/NullAudioStream.h"

#include <algorithm>

NullAudioStream_t::NullAudioStream_t(AudioFormat_t format, AudioClock_t clock)
    : m_format(format), m_clock(std::move(clock))
{
}

AudioClock_t NullAudioStream_t::SteadyClock()
{
    return [] {
        return std::chrono::duration_cast<std::chrono::nanoseconds>(
            std::chrono::steady_clock::now().time_since_epoch());
    };
}

uint64_t NullAudioStream_t::PlayedAt(std::chrono::nanoseconds now) const
{
    if (!m_playing)
        return m_anchorFrames;
    // A clock that runs backwards counts as no time passed. Example at 44100 Hz: 500000000 ns
    // elapsed gives 500000000 × 44100 / 1000000000 = 22050 frames.
    const int64_t elapsed = std::max<int64_t>(0, (now - m_anchorTime).count());
    const uint64_t advanced = static_cast<uint64_t>(elapsed) * static_cast<uint64_t>(m_format.rate) / 1'000'000'000u;
    // Playback never runs ahead of the data written; once everything queued has played, the count
    // stalls at m_written.
    return std::min(m_written, m_anchorFrames + advanced);
}

size_t NullAudioStream_t::GetWritableFrames()
{
    std::lock_guard guard(m_lock);
    const uint64_t pending = m_written - PlayedAt(m_clock());
    // Room left in the queue is kCapacityFrames less the frames written but not yet played, and 0
    // when the queue is full.
    return pending >= kCapacityFrames ? 0 : static_cast<size_t>(kCapacityFrames - pending);
}

size_t NullAudioStream_t::Write(const int16_t*, size_t frames)
{
    std::lock_guard guard(m_lock);
    const auto now = m_clock();
    const uint64_t played = PlayedAt(now);
    const uint64_t pending = m_written - played;
    const size_t taken = pending >= kCapacityFrames ? 0 : std::min<size_t>(frames, kCapacityFrames - pending);
    if (taken == 0)
        return 0;
    // A starved voice starts the new data now, not in the past.
    if (played == m_written)
    {
        m_anchorFrames = played;
        m_anchorTime = now;
    }
    m_written += taken;
    return taken;
}

void NullAudioStream_t::Play()
{
    std::lock_guard guard(m_lock);
    if (m_playing)
        return;
    // Only the time restarts: the frames played so far stay in m_anchorFrames, frozen since Pause,
    // or 0 after Flush.
    m_anchorTime = m_clock();
    m_playing = true;
}

void NullAudioStream_t::Pause()
{
    std::lock_guard guard(m_lock);
    // Freezes the count where the clock puts it, so the next Play resumes from there instead of
    // jumping ahead.
    m_anchorFrames = PlayedAt(m_clock());
    m_playing = false;
}

void NullAudioStream_t::Flush()
{
    std::lock_guard guard(m_lock);
    m_playing = false;
    // The anchor time is left as it is: while not playing, PlayedAt returns m_anchorFrames without
    // reading it, and Play sets it again.
    m_written = 0;
    m_anchorFrames = 0;
}

uint64_t NullAudioStream_t::GetWrittenFrames()
{
    std::lock_guard guard(m_lock);
    return m_written;
}

uint64_t NullAudioStream_t::GetPlayedFrames()
{
    std::lock_guard guard(m_lock);
    return PlayedAt(m_clock());
}
