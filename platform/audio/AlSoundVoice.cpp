/*
 * Plays one secondary buffer from its own byte copy, m_memory, on one AL source owned by an
 * AlSourceQueue_t. A static voice holds the whole memory in one AL buffer, uploaded again after
 * each Unlock. A streamed voice splits the memory at m_partEnds, which SetNotificationPositions
 * builds, queues a few parts ahead and signals each position's event as its part is reclaimed.
 * Public methods take m_lock and call the *Locked helpers, which expect it held; Poll and the
 * status, position and stop calls run ServiceLocked to refill the queue and notice the end.
 */
#include "platform/audio/AlSoundVoice.h"

#include <AL/alext.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <stdexcept>

namespace {

bool Finite(const D3DVECTOR& v)
{
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// Writes an 8-byte count of one to the descriptor held in hEventNotify.
void Signal(int descriptor)
{
    // The event's owner waits on it; a full count is signalled all the same, so the result does not matter.
    const uint64_t one = 1;
    [[maybe_unused]] const ssize_t written = ::write(descriptor, &one, sizeof one);
}

// Defaults: full 360-degree cones so no cone attenuation, minimum distance 1, maximum distance
// 1e9, normal mode, and position, velocity and cone outside volume at zero.
DS3DBUFFER Default3D()
{
    DS3DBUFFER p{};
    p.dwSize = sizeof(DS3DBUFFER);
    p.dwInsideConeAngle = 360;
    p.dwOutsideConeAngle = 360;
    p.vConeOrientation = {0.0f, 0.0f, 1.0f};
    p.flMinDistance = 1.0f;
    p.flMaxDistance = 1000000000.0f;
    p.dwMode = DS3DMODE_NORMAL;
    return p;
}

// The same kind of checks as the listener's: finite vectors, cone angles up to 360, cone outside
// volume within the volume range, positive finite distances and a mode no higher than
// DS3DMODE_DISABLE.
bool Valid3D(const DS3DBUFFER& p)
{
    return p.dwSize == sizeof(DS3DBUFFER) && Finite(p.vPosition) && Finite(p.vVelocity) &&
           Finite(p.vConeOrientation) && p.dwInsideConeAngle <= 360 && p.dwOutsideConeAngle <= 360 &&
           p.lConeOutsideVolume >= DSBVOLUME_MIN && p.lConeOutsideVolume <= DSBVOLUME_MAX &&
           std::isfinite(p.flMinDistance) && std::isfinite(p.flMaxDistance) && p.flMinDistance > 0.0f &&
           p.flMaxDistance > 0.0f && p.dwMode <= DS3DMODE_DISABLE;
}

}  // namespace

// Fails with DSERR_NODRIVER once the context is not current; only std::runtime_error from the
// constructor becomes DSERR_OUTOFMEMORY, and other exceptions pass on.
std::shared_ptr<AlSoundVoice_t> AlSoundVoice_t::Make(std::shared_ptr<AlDsShared_t> shared,
                                                     const DsBufferDesc_t& desc, DsResult_t& result)
{
    if (!shared->context->IsCurrent())
    {
        result = DSERR_NODRIVER;
        return nullptr;
    }
    std::shared_ptr<AlSoundVoice_t> voice;
    try
    {
        voice.reset(new AlSoundVoice_t(shared, desc));
    }
    catch (const std::runtime_error&)
    {
        result = DSERR_OUTOFMEMORY;
        return nullptr;
    }
    {
        // Registered under the shared lock with the voice's lock taken inside it, as
        // ListenerChanged does, and given the stored rolloff so a 3D voice made after
        // SetRolloffFactor already follows it.
        std::lock_guard guard(shared->lock);
        shared->voices.push_back(voice.get());
        std::lock_guard voiceGuard(voice->m_lock);
        voice->Apply3DLocked(shared->listener.flRolloffFactor);
    }
    // Added for polling only once fully built and after both locks are dropped.
    AudioDevice_t::Get().AddPollable(voice.get());
    result = DS_OK;
    return voice;
}

// The memory starts as silence: 0x80 for unsigned 8-bit samples, 0 for 16-bit.
AlSoundVoice_t::AlSoundVoice_t(std::shared_ptr<AlDsShared_t> shared, const DsBufferDesc_t& desc)
    : m_shared(std::move(shared)), m_flags(desc.dwFlags), m_format(*desc.lpwfxFormat),
      m_memory(desc.dwBufferBytes, m_format.wBitsPerSample == 8 ? uint8_t{0x80} : uint8_t{0}),
      m_3d(Default3D())
{
    // One channel gives a mono format and any other count a stereo one.
    m_alFormat = m_format.nChannels == 1 ? (m_format.wBitsPerSample == 8 ? AL_FORMAT_MONO8 : AL_FORMAT_MONO16)
                                         : (m_format.wBitsPerSample == 8 ? AL_FORMAT_STEREO8 : AL_FORMAT_STEREO16);
    m_queue = std::make_unique<AlSourceQueue_t>(m_shared->context, kAhead);
    // Clears any earlier AL error so the check below sees only the one from alGenBuffers.
    alGetError();
    alGenBuffers(1, &m_static);
    if (alGetError() != AL_NO_ERROR)
        throw std::runtime_error("no OpenAL buffer left");
    const ALuint source = m_queue->Source();
    if (!Has3D())
    {
        // Not placed: heard as it is, stereo straight to the output's channels.
        alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
        alSource3f(source, AL_POSITION, 0.0f, 0.0f, 0.0f);
        // Rolloff 0 keeps distance from lowering the gain of a source that is not placed.
        alSourcef(source, AL_ROLLOFF_FACTOR, 0.0f);
        if (m_shared->directChannelsExtension)
            alSourcei(source, AL_DIRECT_CHANNELS_SOFT, AL_TRUE);
    }
    // Set explicitly for both kinds of voice, so AL does not decide spatialization by channel
    // count.
    if (m_shared->spatializeExtension)
        alSourcei(source, AL_SOURCE_SPATIALIZE_SOFT, Has3D() ? AL_TRUE : AL_FALSE);
    // Runs without m_lock: no other thread can reach the voice before Make registers it.
    UploadStaticLocked();
}

// Release may already have run from the secondary buffer; m_released makes the AL teardown happen
// once, while the unregistering steps run again.
AlSoundVoice_t::~AlSoundVoice_t()
{
    Release();
}

// Unregisters from polling and from the shared voice list before taking m_lock, so the shared lock
// is not taken while m_lock is held. After this m_queue is null, which is why every path reaching
// it checks m_released first.
void AlSoundVoice_t::Release()
{
    AudioDevice_t::Get().RemovePollable(this);
    {
        std::lock_guard guard(m_shared->lock);
        std::erase(m_shared->voices, this);
    }
    std::lock_guard guard(m_lock);
    if (m_released)
        return;
    m_released = true;
    m_positions.clear();
    m_playing = false;
    // AL calls are made only while the queue reports Live; the queue object and the memory are
    // dropped either way.
    if (m_queue->Live())
    {
        m_queue->Clear();
        alDeleteBuffers(1, &m_static);
    }
    m_queue.reset();
    m_memory = {};
}

// Part i ends just before m_partEnds[i]. With ends {100, 200, 400}, offset 150 gives part 1 and
// offset 99 part 0; an offset past the last end maps to the last part.
size_t AlSoundVoice_t::PartAt(uint32_t offset) const
{
    const auto it = std::upper_bound(m_partEnds.begin(), m_partEnds.end(), offset);
    return it == m_partEnds.end() ? m_partEnds.size() - 1 : static_cast<size_t>(it - m_partEnds.begin());
}

// True when any range handed out by Lock and not yet unlocked overlaps the part, even by one byte;
// such a part is not queued until Unlock.
bool AlSoundVoice_t::PartLocked(size_t part) const
{
    const uint32_t from = PartStart(part);
    const uint32_t to = m_partEnds[part];
    return std::any_of(m_locked.begin(), m_locked.end(),
                       [&](const auto& range) { return range.first < to && from < range.second; });
}

// A position at offset 99 lies in the part ending at 100, so its event fires once that part has
// played and is reclaimed; stop entries never fire here.
void AlSoundVoice_t::FireLocked(uint32_t from, uint32_t to) const
{
    for (const DsPositionNotify_t& p : m_positions)
        if (p.dwOffset != DSBPN_OFFSETSTOP && p.dwOffset >= from && p.dwOffset < to)
            Signal(p.hEventNotify);
}

void AlSoundVoice_t::FireStopLocked() const
{
    for (const DsPositionNotify_t& p : m_positions)
        if (p.dwOffset == DSBPN_OFFSETSTOP)
            Signal(p.hEventNotify);
}

// Static voices only. The source is stopped and detached because AL refuses new data for a buffer
// attached to a source; a playing voice then restarts at the cursor read beforehand. Only whole
// frames are uploaded.
void AlSoundVoice_t::UploadStaticLocked()
{
    if (Streamed() || !m_queue->Live())
        return;
    const bool wasPlaying = m_playing;
    const uint32_t position = wasPlaying ? CursorLocked() : m_position;
    const ALuint source = m_queue->Source();
    alSourceStop(source);
    alSourcei(source, AL_BUFFER, 0);
    alBufferData(m_static, m_alFormat, m_memory.data(),
                 static_cast<ALsizei>(WholeFrames(static_cast<uint32_t>(m_memory.size()))),
                 static_cast<ALsizei>(m_format.nSamplesPerSec));
    alSourcei(source, AL_BUFFER, static_cast<ALint>(m_static));
    if (wasPlaying)
        StartLocked(position);
}

// Position is in bytes and AL_SAMPLE_OFFSET in frames: byte 4000 of a buffer with 4-byte frames is
// frame 1000.
void AlSoundVoice_t::StartLocked(uint32_t position)
{
    const ALuint source = m_queue->Source();
    if (!Streamed())
    {
        alSourceStop(source);
        alSourcei(source, AL_LOOPING, m_looping ? AL_TRUE : AL_FALSE);
        alSourcei(source, AL_SAMPLE_OFFSET, static_cast<ALint>(position / m_format.nBlockAlign));
        alSourcePlay(source);
        return;
    }
    // Streamed playback loops by queueing part 0 again, so AL looping stays off. With ends {100,
    // 200, 400} and position 150, part 1 is queued first and 150 - PartStart(1) is kept for
    // KickLocked to apply on the first play.
    m_queue->Clear();
    alSourcei(source, AL_LOOPING, AL_FALSE);
    m_nextPart = PartAt(position);
    m_pendingOffset = position - PartStart(m_nextPart);
    m_endQueued = false;
    QueueAheadLocked();
    KickLocked();
}

// With 3 parts at most min(2, kAhead) are queued at once, and a single part still queues 1.
// Queueing stops at the end of a non-looping pass, when AL has no free buffer, or at a part that
// is still locked.
void AlSoundVoice_t::QueueAheadLocked()
{
    const size_t parts = m_partEnds.size();
    const size_t ahead = std::clamp<size_t>(parts - 1, 1, kAhead);
    while (!m_endQueued && m_queue->Queued().size() < ahead && m_queue->FreeCount() > 0 && !PartLocked(m_nextPart))
    {
        const uint32_t from = PartStart(m_nextPart);
        const uint32_t bytes = WholeFrames(m_partEnds[m_nextPart] - from);
        // A part shorter than one frame is not queued but is still passed over.
        if (bytes > 0)
            m_queue->Queue(m_memory.data() + from, bytes, m_alFormat, static_cast<int>(m_format.nSamplesPerSec),
                           m_nextPart);
        m_nextPart = (m_nextPart + 1) % parts;
        if (m_nextPart == 0 && !m_looping)
            m_endQueued = true;
    }
}

// A source that is already playing just continues into newly queued buffers; otherwise the pending
// offset is applied once, before play, and then cleared.
void AlSoundVoice_t::KickLocked()
{
    if (m_queue->Queued().empty())
        return;
    ALint state = AL_INITIAL;
    alGetSourcei(m_queue->Source(), AL_SOURCE_STATE, &state);
    if (state == AL_PLAYING)
        return;
    if (m_pendingOffset != 0)
        alSourcei(m_queue->Source(), AL_SAMPLE_OFFSET, static_cast<ALint>(m_pendingOffset / m_format.nBlockAlign));
    m_pendingOffset = 0;
    alSourcePlay(m_queue->Source());
}

// For a streamed voice AL counts samples from the first queued buffer. With parts 1 and 2 queued,
// part 1 holding 100 bytes and 130 bytes played, part 1 is passed and the cursor is PartStart(2) +
// 30.
uint32_t AlSoundVoice_t::CursorLocked() const
{
    if (!m_playing || !m_queue->Live())
        return m_position;
    ALint samples = 0;
    alGetSourcei(m_queue->Source(), AL_SAMPLE_OFFSET, &samples);
    uint32_t offset = static_cast<uint32_t>(std::max(samples, 0)) * m_format.nBlockAlign;
    // Static: the sample offset times the frame size, kept below the memory size.
    if (!Streamed())
        return offset % static_cast<uint32_t>(m_memory.size());
    for (const size_t part : m_queue->Queued())
    {
        const uint32_t bytes = WholeFrames(m_partEnds[part] - PartStart(part));
        if (offset < bytes)
            return PartStart(part) + offset;
        offset -= bytes;
    }
    // Everything queued has played: the cursor waits at the start of the next part.
    return m_nextPart == 0 ? 0 : PartStart(m_nextPart);
}

// The next Play starts from the beginning, and the stop events fire.
void AlSoundVoice_t::EndedLocked()
{
    m_playing = false;
    m_position = 0;
    FireStopLocked();
}

// A static source reaching AL_STOPPED means a non-looping pass ended. A streamed source first has
// finished parts reclaimed, firing their events, and is refilled; if AL had stopped or not yet
// started it is restarted with what is queued, or the voice ends once the last part of a
// non-looping pass was queued and all of it has played.
void AlSoundVoice_t::ServiceLocked()
{
    if (m_released || !m_playing || !m_queue->Live())
        return;
    if (!Streamed())
    {
        ALint state = AL_PLAYING;
        alGetSourcei(m_queue->Source(), AL_SOURCE_STATE, &state);
        if (state == AL_STOPPED)
            EndedLocked();
        return;
    }
    const ALint before =
        m_queue->Reclaim([this](size_t part) { FireLocked(PartStart(part), m_partEnds[part]); });
    QueueAheadLocked();
    if (before == AL_STOPPED || before == AL_INITIAL)
    {
        if (!m_queue->Queued().empty())
            KickLocked();
        else if (m_endQueued)
            EndedLocked();
    }
}

// Called by the audio device for each registered voice. 3D voices with DSBCAPS_MUTE3DATMAXDISTANCE
// recheck their distance against the listener position AL holds now.
void AlSoundVoice_t::Poll()
{
    std::lock_guard guard(m_lock);
    ServiceLocked();
    if (!m_released && Has3D() && (m_flags & DSBCAPS_MUTE3DATMAXDISTANCE) != 0 && m_queue->Live())
        UpdateMuteLocked(CurrentListener());
}

// No lock: m_format does not change after construction.
DsResult_t AlSoundVoice_t::GetFormat(WAVEFORMATEX* format)
{
    if (format == nullptr)
        return DSERR_INVALIDPARAM;
    *format = m_format;
    return DS_OK;
}

// The volume is kept while the voice is muted and applied once it is heard again.
DsResult_t AlSoundVoice_t::SetVolume(int32_t volume)
{
    if (volume < DSBVOLUME_MIN || volume > DSBVOLUME_MAX)
        return DSERR_INVALIDPARAM;
    std::lock_guard guard(m_lock);
    if (m_released)
        return DSERR_INVALIDCALL;
    m_volume = volume;
    ApplyGainLocked();
    return DS_OK;
}

DsResult_t AlSoundVoice_t::GetVolume(int32_t* volume)
{
    if (volume == nullptr)
        return DSERR_INVALIDPARAM;
    std::lock_guard guard(m_lock);
    *volume = m_volume;
    return DS_OK;
}

// A muted voice gets gain 0 whatever its volume.
void AlSoundVoice_t::ApplyGainLocked()
{
    if (m_queue->Live())
        alSourcef(m_queue->Source(), AL_GAIN, m_muted ? 0.0f : DsVolumeToGain(m_volume));
}

// The range wraps at the end of memory: with 1000 bytes, offset 900 and 300 bytes give 100 bytes
// at 900 and 200 from the start. Each piece goes into m_locked, which holds back queueing of
// overlapping parts; bytes may not exceed the memory size.
DsResult_t AlSoundVoice_t::Lock(uint32_t offset, uint32_t bytes, void** firstPart, uint32_t* firstBytes,
                                void** secondPart, uint32_t* secondBytes)
{
    std::lock_guard guard(m_lock);
    if (m_released)
        return DSERR_INVALIDCALL;
    const auto size = static_cast<uint32_t>(m_memory.size());
    if (firstPart == nullptr || firstBytes == nullptr || offset >= size || bytes == 0 || bytes > size)
        return DSERR_INVALIDPARAM;
    const uint32_t first = std::min(bytes, size - offset);
    const uint32_t second = bytes - first;
    if (second > 0 && (secondPart == nullptr || secondBytes == nullptr))
        return DSERR_INVALIDPARAM;
    *firstPart = m_memory.data() + offset;
    *firstBytes = first;
    m_locked.emplace_back(offset, offset + first);
    // Without a wrap, a given second pointer is set to null and its count to 0.
    if (secondPart != nullptr)
        *secondPart = second > 0 ? m_memory.data() : nullptr;
    if (secondBytes != nullptr)
        *secondBytes = second;
    if (second > 0)
        m_locked.emplace_back(0, second);
    return DS_OK;
}

// Each non-null pointer is matched to the locked range starting at its offset, and one match is
// enough. A static voice then re-uploads the whole memory, keeping the cursor; a playing streamed
// voice is serviced so parts held back get queued.
DsResult_t AlSoundVoice_t::Unlock(void* firstPart, void* secondPart)
{
    std::lock_guard guard(m_lock);
    if (m_released)
        return DSERR_INVALIDCALL;
    bool found = false;
    for (void* part : {firstPart, secondPart})
    {
        if (part == nullptr)
            continue;
        const auto from = static_cast<uint32_t>(static_cast<uint8_t*>(part) - m_memory.data());
        const auto it = std::find_if(m_locked.begin(), m_locked.end(), [&](const auto& r) { return r.first == from; });
        if (it != m_locked.end())
        {
            m_locked.erase(it);
            found = true;
        }
    }
    if (!found)
        return DSERR_INVALIDPARAM;
    if (!Streamed())
        UploadStaticLocked();
    else if (m_playing && m_queue->Live())
        ServiceLocked();
    return DS_OK;
}

// Only DSBPLAY_LOOPING is read from flags. A stopped voice starts at m_position, which Stop leaves
// at the cursor and the end of playback resets to 0.
DsResult_t AlSoundVoice_t::Play(uint32_t flags)
{
    std::lock_guard guard(m_lock);
    if (m_released)
        return DSERR_INVALIDCALL;
    const bool looping = (flags & DSBPLAY_LOOPING) != 0;
    if (!m_queue->Live())
        return DSERR_NODRIVER;
    if (m_playing)
    {
        // Already playing: only the looping changes.
        m_looping = looping;
        // A streamed voice turning looping on continues past a queued end; turning it off takes
        // effect when queueing next wraps to part 0.
        if (!Streamed())
            alSourcei(m_queue->Source(), AL_LOOPING, looping ? AL_TRUE : AL_FALSE);
        else if (looping)
            m_endQueued = false;
        return DS_OK;
    }
    m_looping = looping;
    m_playing = true;
    StartLocked(m_position);
    return DS_OK;
}

// Serviced first, so a voice that already ended has fired its stop events once and returns here.
// Otherwise the cursor is kept for the next Play and the stop events fire.
DsResult_t AlSoundVoice_t::Stop()
{
    std::lock_guard guard(m_lock);
    if (m_released)
        return DSERR_INVALIDCALL;
    ServiceLocked();
    if (!m_playing)
        return DS_OK;
    m_position = CursorLocked();
    m_playing = false;
    if (m_queue->Live())
    {
        if (Streamed())
            m_queue->Clear();
        else
            alSourceStop(m_queue->Source());
    }
    FireStopLocked();
    return DS_OK;
}

// Serviced first so a finished voice reads as stopped.
DsResult_t AlSoundVoice_t::GetStatus(uint32_t* status)
{
    if (status == nullptr)
        return DSERR_INVALIDPARAM;
    std::lock_guard guard(m_lock);
    if (m_released)
        return DSERR_INVALIDCALL;
    ServiceLocked();
    *status = m_playing ? (DSBSTATUS_PLAYING | (m_looping ? DSBSTATUS_LOOPING : 0u)) : 0u;
    return DS_OK;
}

// The position must lie inside the memory and is cut down to whole frames; a playing voice
// restarts there, a stopped one starts there on the next Play.
DsResult_t AlSoundVoice_t::SetCurrentPosition(uint32_t position)
{
    std::lock_guard guard(m_lock);
    if (m_released)
        return DSERR_INVALIDCALL;
    if (position >= m_memory.size())
        return DSERR_INVALIDPARAM;
    position = WholeFrames(position);
    if (m_playing && m_queue->Live())
        StartLocked(position);
    else
        m_position = position;
    return DS_OK;
}

// The write cursor is where AL's data ends: with ends {100, 200, 400} and part 2 queued last it is
// 400 % 400 = 0. A static or stopped voice reports the play cursor for both.
DsResult_t AlSoundVoice_t::GetCurrentPosition(uint32_t* play, uint32_t* write)
{
    std::lock_guard guard(m_lock);
    if (m_released)
        return DSERR_INVALIDCALL;
    ServiceLocked();
    const uint32_t cursor = CursorLocked();
    if (play != nullptr)
        *play = cursor;
    if (write != nullptr)
    {
        // The end of what AL holds: the end of the last part queued, or all of a static buffer.
        uint32_t end = cursor;
        if (m_playing && Streamed() && !m_queue->Queued().empty())
            end = m_partEnds[m_queue->Queued().back()] % static_cast<uint32_t>(m_memory.size());
        *write = end;
    }
    return DS_OK;
}

// Refused while playing. With 400 bytes and offsets 99, 199 and a stop entry, ends become {100,
// 200, 400}; an offset of 399 gives 400 again and is merged. No offsets, or only stop entries,
// leave no ends. The whole list is checked before anything changes.
DsResult_t AlSoundVoice_t::SetNotificationPositions(uint32_t count, const DsPositionNotify_t* positions)
{
    if (count > 0 && positions == nullptr)
        return DSERR_INVALIDPARAM;
    std::lock_guard guard(m_lock);
    if (m_released)
        return DSERR_INVALIDCALL;
    if (m_playing)
        return DSERR_INVALIDCALL;
    const auto size = static_cast<uint32_t>(m_memory.size());
    std::vector<DsPositionNotify_t> list(positions, positions + count);
    std::vector<uint32_t> ends;
    for (const DsPositionNotify_t& p : list)
    {
        if (p.hEventNotify < 0 || (p.dwOffset != DSBPN_OFFSETSTOP && p.dwOffset >= size))
            return DSERR_INVALIDPARAM;
        if (p.dwOffset != DSBPN_OFFSETSTOP)
            ends.push_back(p.dwOffset + 1);
    }
    if (!ends.empty())
        ends.push_back(size);
    std::sort(ends.begin(), ends.end());
    ends.erase(std::unique(ends.begin(), ends.end()), ends.end());
    const bool wasStreamed = Streamed();
    m_positions = std::move(list);
    m_partEnds = std::move(ends);
    // Changing parts discards what was queued; a voice that becomes streamed detaches its static
    // buffer, since AL queues buffers only on a source without one.
    if (m_queue->Live())
    {
        m_queue->Clear();
        if (!Streamed())
            UploadStaticLocked();
        else if (!wasStreamed)
            alSourcei(m_queue->Source(), AL_BUFFER, 0);
    }
    return DS_OK;
}

DsResult_t AlSoundVoice_t::Set3D(const DS3DBUFFER& parameters)
{
    std::lock_guard guard(m_lock);
    if (m_released)
        return DSERR_INVALIDCALL;
    return Set3DLocked(parameters);
}

// No released check: the last parameters stay readable after Release.
DsResult_t AlSoundVoice_t::Get3D(DS3DBUFFER* parameters)
{
    if (parameters == nullptr)
        return DSERR_INVALIDPARAM;
    std::lock_guard guard(m_lock);
    *parameters = m_3d;
    return DS_OK;
}

// The rolloff comes from the voice's own source rather than the shared block, keeping the shared
// lock out of this path; the mute state is recomputed for the new position.
DsResult_t AlSoundVoice_t::Set3DLocked(const DS3DBUFFER& parameters)
{
    if (!Valid3D(parameters))
        return DSERR_INVALIDPARAM;
    m_3d = parameters;
    const DS3DLISTENER listener = CurrentListener();
    Apply3DLocked(listener.flRolloffFactor);
    UpdateMuteLocked(listener);
    return DS_OK;
}

// Non-3D voices keep the relative, rolloff-0 setup from construction. DS3DMODE_DISABLE puts the
// source on the listener and head-relative positions follow the listener. Cone angles pass through
// in degrees, and the minimum distance becomes AL's reference distance.
void AlSoundVoice_t::Apply3DLocked(float rolloff)
{
    if (!Has3D() || !m_queue->Live())
        return;
    const ALuint source = m_queue->Source();
    const DS3DBUFFER& p = m_3d;
    // The engine's axes are left-handed, AL's right-handed: z is mirrored.
    if (p.dwMode == DS3DMODE_DISABLE)
    {
        alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
        alSource3f(source, AL_POSITION, 0.0f, 0.0f, 0.0f);
    }
    else
    {
        alSourcei(source, AL_SOURCE_RELATIVE, p.dwMode == DS3DMODE_HEADRELATIVE ? AL_TRUE : AL_FALSE);
        alSource3f(source, AL_POSITION, p.vPosition.x, p.vPosition.y, -p.vPosition.z);
    }
    alSource3f(source, AL_VELOCITY, p.vVelocity.x, p.vVelocity.y, -p.vVelocity.z);
    alSource3f(source, AL_DIRECTION, p.vConeOrientation.x, p.vConeOrientation.y, -p.vConeOrientation.z);
    alSourcef(source, AL_CONE_INNER_ANGLE, static_cast<float>(p.dwInsideConeAngle));
    alSourcef(source, AL_CONE_OUTER_ANGLE, static_cast<float>(p.dwOutsideConeAngle));
    alSourcef(source, AL_CONE_OUTER_GAIN, DsVolumeToGain(p.lConeOutsideVolume));
    alSourcef(source, AL_REFERENCE_DISTANCE, p.flMinDistance);
    alSourcef(source, AL_MAX_DISTANCE, p.flMaxDistance);
    alSourcef(source, AL_ROLLOFF_FACTOR, rolloff);
}

// Only position and rolloff are filled: the listener position from AL, turned back to the engine's
// axes, and the rolloff last applied to this source, or 1 for a voice without 3D.
DS3DLISTENER AlSoundVoice_t::CurrentListener() const
{
    // Read back from AL rather than from the shared block: the shared lock is never taken under a voice's.
    DS3DLISTENER listener{};
    alGetListener3f(AL_POSITION, &listener.vPosition.x, &listener.vPosition.y, &listener.vPosition.z);
    listener.vPosition.z = -listener.vPosition.z;
    listener.flRolloffFactor = 1.0f;
    if (Has3D())
        alGetSourcef(m_queue->Source(), AL_ROLLOFF_FACTOR, &listener.flRolloffFactor);
    return listener;
}

// Muted only when the distance exceeds the maximum: with maximum 100 and the source at 60, 80, 0
// from the listener the distance is exactly 100 and the voice stays heard. Head-relative positions
// are already relative to the listener. Gain goes to AL only when the state flips.
void AlSoundVoice_t::UpdateMuteLocked(const DS3DLISTENER& listener)
{
    bool muted = false;
    if (Has3D() && (m_flags & DSBCAPS_MUTE3DATMAXDISTANCE) != 0 && m_3d.dwMode != DS3DMODE_DISABLE)
    {
        D3DVECTOR d = m_3d.vPosition;
        if (m_3d.dwMode == DS3DMODE_NORMAL)
            d = {d.x - listener.vPosition.x, d.y - listener.vPosition.y, d.z - listener.vPosition.z};
        muted = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z) > m_3d.flMaxDistance;
    }
    if (muted != m_muted)
    {
        m_muted = muted;
        ApplyGainLocked();
    }
}

// Runs under the shared lock from AlListener_t::Change; the rolloff here comes from the stored
// listener, not from AL.
void AlSoundVoice_t::ListenerChanged(const DS3DLISTENER& listener)
{
    std::lock_guard guard(m_lock);
    if (m_released)
        return;
    Apply3DLocked(listener.flRolloffFactor);
    UpdateMuteLocked(listener);
}
