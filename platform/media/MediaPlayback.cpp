/*
 * Drives one open media device from a worker thread started in the constructor. Run sleeps on
 * m_wake until Play sets m_playing, then calls Pump about every kPumpPeriod until playback halts
 * or m_quit is set. Pump moves decoded sound into the voice, decodes more when the voice or the
 * picture queue needs it, hands due pictures over through m_events and detects the end. The public
 * calls and the thread share all state under m_lock. Each Play leaves one notification pending,
 * sent later as superseded, aborted, failed or successful, whichever comes first.
 */
#include "platform/media/MediaPlayback.h"

#include <algorithm>

namespace {

// How often a playing device looks after its voice and its pictures.
constexpr auto kPumpPeriod = std::chrono::milliseconds(5);
// Decoded sound held back while the voice is full, in frames; pictures decoded ahead of time.
constexpr size_t kAudioAhead = 8192;
constexpr size_t kVideoAhead = 3;
// Packets decoded per round at most, so commands are not kept waiting.
constexpr int kDecodesPerPump = 8;

}  // namespace

// m_lengthMs is declared before m_decoder, so its initializer runs first and reads the length
// while decoder still owns the object; reordering those members would read through a moved-from
// pointer.
MediaPlayback_t::MediaPlayback_t(MciDeviceId_t id, std::unique_ptr<MediaDecoder_t> decoder, Reopen_t reopen,
                                 std::unique_ptr<AudioStream_t> stream, MediaEvents_t& events)
    : m_id(id),
      m_reopen(std::move(reopen)),
      m_stream(std::move(stream)),
      m_events(events),
      m_lengthMs(decoder->GetLengthMs()),
      m_decoder(std::move(decoder))
{
    m_thread = std::thread([this] { Run(); });
}

MediaPlayback_t::~MediaPlayback_t()
{
    {
        std::lock_guard guard(m_lock);
        AbortNotify();
        Halt();
        // Set under the lock so Run cannot miss it between its check and its wait; the notify
        // follows once the lock is released.
        m_quit = true;
    }
    m_wake.notify_all();
    // Joined before any member is destroyed, so the thread never touches a freed decoder or
    // stream.
    m_thread.join();
}

void MediaPlayback_t::Notify(uint32_t code)
{
    // The flag is cleared before posting, so one Play yields at most one notification.
    if (!m_notifyPending)
        return;
    m_notifyPending = false;
    m_events.PostNotify(m_notifyWindow, code, m_id);
}

void MediaPlayback_t::AbortNotify()
{
    Notify(MCI_NOTIFY_ABORTED);
}

double MediaPlayback_t::Clock() const
{
    // Example: 2 s played, a pause, then 0.5 s since m_clockStart gives 2.5.
    auto elapsed = m_clockBase;
    if (m_playing)
        elapsed += std::chrono::steady_clock::now() - m_clockStart;
    return std::chrono::duration<double>(elapsed).count();
}

void MediaPlayback_t::Halt()
{
    if (!m_playing)
        return;
    m_clockBase += std::chrono::steady_clock::now() - m_clockStart;
    m_playing = false;
    if (m_stream)
        m_stream->Pause();
}

bool MediaPlayback_t::Play(MediaWindow_t window)
{
    std::lock_guard guard(m_lock);
    if (m_failed || !m_decoder)
        return false;
    // A notification still pending from an earlier Play goes to its window as superseded; a Play
    // while already playing keeps the clock running.
    Notify(MCI_NOTIFY_SUPERSEDED);
    m_notifyPending = true;
    m_notifyWindow = window;
    if (!m_playing)
    {
        m_playing = true;
        m_clockStart = std::chrono::steady_clock::now();
        if (m_stream)
            m_stream->Play();
    }
    m_wake.notify_all();
    return true;
}

void MediaPlayback_t::Stop()
{
    std::lock_guard guard(m_lock);
    AbortNotify();
    Halt();
}

bool MediaPlayback_t::SeekToStart()
{
    std::lock_guard guard(m_lock);
    AbortNotify();
    Halt();
    if (m_stream)
        m_stream->Flush();
    m_audio.clear();
    m_audioTaken = 0;
    m_video.clear();
    m_videoEnd = 0.0;
    m_clockBase = {};
    m_decodeDone = false;
    m_voiceFinished = false;
    // The file is opened afresh rather than seeked; on failure m_decoder is null and m_failed
    // makes Play refuse.
    m_decoder = m_reopen();
    m_failed = !m_decoder;
    return !m_failed;
}

std::shared_ptr<const VideoFrame_t> MediaPlayback_t::TakeVideoFrame()
{
    std::lock_guard guard(m_lock);
    // Clearing the flag lets the next due picture post a new event; pictures due before this call
    // only replace m_shown.
    m_shownPosted = false;
    return m_shown;
}

void MediaPlayback_t::Run()
{
    std::unique_lock lock(m_lock);
    while (!m_quit)
    {
        if (!m_playing)
        {
            m_wake.wait(lock, [this] { return m_quit || m_playing; });
            continue;
        }
        Pump();
        // wait_for releases m_lock between rounds so commands get in; Play's notify_all cuts the
        // wait short.
        m_wake.wait_for(lock, kPumpPeriod);
    }
}

void MediaPlayback_t::Pump()
{
    const size_t channels = m_stream ? static_cast<size_t>(m_stream->GetFormat().channels) : 1;
    auto feedVoice = [&] {
        if (!m_stream)
        {
            m_audio.clear();
            return;
        }
        while (m_audioTaken < m_audio.size())
        {
            // m_audio holds interleaved samples and m_audioTaken counts samples. Example: 2
            // channels, 4000 samples, 1000 taken gives 1500 frames; if Write takes 600,
            // m_audioTaken becomes 2200.
            const size_t frames = (m_audio.size() - m_audioTaken) / channels;
            const size_t taken = m_stream->Write(m_audio.data() + m_audioTaken, frames);
            // Zero frames taken means the voice is full; the rest waits for the next round.
            if (taken == 0)
                break;
            m_audioTaken += taken * channels;
        }
        if (m_audioTaken == m_audio.size())
        {
            m_audio.clear();
            m_audioTaken = 0;
        }
    };

    feedVoice();
    for (int round = 0; round < kDecodesPerPump && !m_decodeDone; ++round)
    {
        const size_t heldFrames = (m_audio.size() - m_audioTaken) / channels;
        const bool voiceWants = m_stream && heldFrames == 0 && m_stream->GetWritableFrames() > 0;
        // Pictures keep decoding only while fewer than kAudioAhead frames of sound wait, so a full
        // voice bounds the sound that piles up.
        const bool picturesWanted = m_decoder->HasVideo() && m_video.size() < kVideoAhead && heldFrames < kAudioAhead;
        if (!voiceWants && !picturesWanted)
            break;
        const auto step = m_decoder->Decode(m_audio, m_video);
        if (step == MediaDecoder_t::Step_e::Error)
        {
            m_failed = true;
            Halt();
            Notify(MCI_NOTIFY_FAILURE);
            return;
        }
        if (step == MediaDecoder_t::Step_e::End)
            m_decodeDone = true;
        feedVoice();
    }
    if (m_stream && m_decodeDone && m_audio.empty() && !m_voiceFinished)
    {
        m_stream->Finish();
        m_voiceFinished = true;
    }

    // The newest picture that is due is shown; older ones that were late are skipped.
    const double now = Clock();
    std::shared_ptr<VideoFrame_t> due;
    while (!m_video.empty() && m_video.front()->time <= now)
    {
        due = std::move(m_video.front());
        m_video.pop_front();
        m_videoEnd = std::max(m_videoEnd, due->time + due->duration);
    }
    if (due)
    {
        m_shown = std::move(due);
        // One event per TakeVideoFrame call; newer pictures replace m_shown without posting again.
        if (!m_shownPosted)
        {
            m_shownPosted = true;
            m_events.PostVideoFrame(m_id);
        }
    }

    // With no voice the sound counts as done; otherwise the voice must have played every frame
    // written to it.
    const bool soundDone = !m_stream || (m_voiceFinished && m_stream->GetPlayedFrames() >= m_stream->GetWrittenFrames());
    const bool picturesDone = m_video.empty() && now >= m_videoEnd;
    if (m_decodeDone && soundDone && picturesDone)
    {
        // Played to the end: the position stays there, so playing again ends at once.
        Halt();
        Notify(MCI_NOTIFY_SUCCESSFUL);
    }
}
