/*
 * Wraps one device sound buffer together with its decoder, its optional notify event and its
 * manager. Construction fills the whole buffer from the decoder once, with a looping sound
 * repeated to fill it. Play, Pause, Resume and Stop drive the device. Update moves an active fade
 * one step per call. A buffer the device reports lost is restored and refilled before play. Stop
 * fires the end callback at most once and wakes the manager's thread.
 */
#include "sound/SoundBuffer.h"

#include "core/NotifyEvent.h"
#include "sound/SoundDecoder.h"
#include "sound/SoundError.h"
#include "sound/SoundManager.h"
#include "sound/SoundPositionSource.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <thread>

namespace {

// Handles start at 1, and the atomic counter gives buffers made on different threads distinct
// handles.
std::atomic<SoundHandle_t> g_nextHandle{1};

// Restore attempts before a buffer that stays lost is given up.
constexpr int kRestoreTries = 50;

}  // namespace

int32_t ClampVolume(int64_t volume)
{
    // Clamping in 64 bits lets callers pass sums that would wrap a 32-bit volume.
    return static_cast<int32_t>(std::clamp<int64_t>(volume, DSBVOLUME_MIN, DSBVOLUME_MAX));
}

SoundBuffer_t::SoundBuffer_t(int group, SoundManager_t* manager, std::unique_ptr<DsBuffer_t> buffer, uint32_t size,
                             std::unique_ptr<SoundDecoder_t> decoder, std::unique_ptr<NotifyEvent_t> event, bool loop,
                             bool autoDelete)
    : m_pBuffer(std::move(buffer)), m_nSize(size), m_pDecoder(std::move(decoder)), m_bLoop(loop),
      m_bAutoDelete(autoDelete), m_pEvent(std::move(event)), m_pManager(manager), m_nGroup(group),
      m_Handle(g_nextHandle.fetch_add(1))
{
    // Without a device buffer nothing is filled, and most methods then throw BadInitErr.
    if (m_pBuffer)
    {
        FillFromDecoder(loop);
        m_pBuffer->SetCurrentPosition(0);
    }
}

SoundBuffer_t::~SoundBuffer_t()
{
    // The device buffer goes first, then the decoder; the event is reset before it is deleted.
    m_pBuffer.reset();
    m_pDecoder.reset();
    if (m_pEvent)
    {
        m_pEvent->Reset();
        m_pEvent.reset();
    }
}

uint8_t SoundBuffer_t::SilenceByte() const
{
    // 8-bit PCM is unsigned, so its silence is 0x80; 16-bit silence is 0.
    return m_pDecoder && m_pDecoder->format.wBitsPerSample == 8 ? uint8_t{0x80} : uint8_t{0};
}

// Each pass rewinds the decoder and reads again until the region is full. Example: a 300-byte
// sound in a 1000-byte buffer, after the first 300 bytes, gets passes of 300, 300 and 100 bytes.
void SoundBuffer_t::ReadLooping(uint8_t* region, uint32_t from, uint32_t length)
{
    uint32_t p = from;
    while (p < length)
    {
        m_pDecoder->Rewind();
        uint32_t n = 0;
        m_pDecoder->Read(region + p, length - p, &n);
        m_nDelivered += n;
        if (n == 0)
        {
            // Nothing even from the start: the rest stays silent rather than asking for ever.
            std::memset(region + p, SilenceByte(), length - p);
            break;
        }
        p += n;
    }
}

void SoundBuffer_t::FillFromDecoder(bool loop)
{
    if (!m_pBuffer)
        throw errSnd_e(BadInitErr);
    RestoreIfLost(nullptr);
    void* region = nullptr;
    uint32_t length = 0;
    if (DsFailed(m_pBuffer->Lock(0, m_nSize, &region, &length, nullptr, nullptr, 0)))
        throw errSnd_e(LockBufferErr);
    auto* bytes = static_cast<uint8_t*>(region);
    m_pDecoder->Rewind();
    m_nDelivered = 0;
    uint32_t n = 0;
    m_pDecoder->Read(bytes, length, &n);
    // Clamping n to the locked length keeps the memsets below from starting past the region.
    n = std::min(n, length);
    m_nDelivered += n;
    // If nothing was read the buffer is all silence; a short one-shot sound gets a silent tail; a
    // short looping sound is repeated.
    if (n == 0)
        std::memset(bytes, SilenceByte(), length);
    else if (n < length && !loop)
        std::memset(bytes + n, SilenceByte(), length - n);
    else if (n < length)
        ReadLooping(bytes, n, length);
    m_pBuffer->Unlock(region, length, nullptr, 0);
}

void SoundBuffer_t::RestoreIfLost(bool* restored)
{
    if (!m_pBuffer)
        throw errSnd_e(BadInitErr);
    if (restored != nullptr)
        *restored = false;
    uint32_t status = 0;
    if (DsFailed(m_pBuffer->GetStatus(&status)))
        throw errSnd_e(GetStatusErr);
    if ((status & DSBSTATUS_BUFFERLOST) == 0)
        return;
    // Restore is retried up to kRestoreTries times, waiting 10 ms after a DSERR_BUFFERLOST; if it
    // never gives DS_OK, GetStatusErr is thrown.
    for (int tries = 0;; ++tries)
    {
        if (tries == kRestoreTries)
            throw errSnd_e(GetStatusErr);
        if (m_pBuffer->Restore() == DSERR_BUFFERLOST)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        if (m_pBuffer->Restore() == DS_OK)
            break;
    }
    if (restored != nullptr)
        *restored = true;
}

void SoundBuffer_t::StartFadeIn(unsigned ms)
{
    // There is one step per 20 ms and at least one step. Example: 500 ms gives 25 steps, each a
    // 25th of the way from DSBVOLUME_MIN to the target.
    m_nFadeSteps = std::max(1, static_cast<int>(ms / 20));
    m_nFadeStep = 0;
    m_nVolume = DSBVOLUME_MIN;
    m_nFadeDelta = (TargetVolume() - DSBVOLUME_MIN) / m_nFadeSteps;
    m_bFading = true;
}

void SoundBuffer_t::PrepareToPlay(unsigned fadeInMs)
{
    if (!m_pBuffer)
        throw errSnd_e(BadInitErr);
    bool restored = false;
    RestoreIfLost(&restored);
    // A restored buffer has lost its samples, so it is refilled and moved back to the start.
    if (restored)
    {
        FillFromDecoder(false);
        Rewind();
    }
    if (fadeInMs == 0)
        m_nVolume = TargetVolume();
    else
        StartFadeIn(fadeInMs);
    m_pBuffer->SetVolume(m_nVolume);
}

void SoundBuffer_t::Play(unsigned fadeInMs)
{
    PrepareToPlay(fadeInMs);
    if (DsFailed(m_pBuffer->Play(0, 0, m_bLoop ? DSBPLAY_LOOPING : 0)))
        throw errSnd_e(PlaySoundErr);
}

void SoundBuffer_t::Stop()
{
    if (!m_pBuffer)
        throw errSnd_e(BadInitErr);
    // The result is kept so that the event reset, the callback, the finished flag and the wake
    // happen even when the device fails; only then does the failure throw.
    const DsResult_t stopped = m_pBuffer->Stop();
    if (m_pEvent)
        m_pEvent->Reset();
    FireEndCallback();
    m_bFinished = true;
    m_pManager->WakeThread();
    if (DsFailed(stopped))
        throw errSnd_e(StopSoundErr);
}

void SoundBuffer_t::Pause()
{
    if (!m_pBuffer)
        throw errSnd_e(BadInitErr);
    // Pausing twice does nothing, so Resume needs just one call.
    if (m_bPaused)
        return;
    m_bPaused = true;
    m_pBuffer->Stop();
}

void SoundBuffer_t::Resume()
{
    if (!m_pBuffer)
        throw errSnd_e(BadInitErr);
    if (!m_bPaused)
        return;
    m_bPaused = false;
    m_pBuffer->Play(0, 0, m_bLoop ? DSBPLAY_LOOPING : 0);
}

void SoundBuffer_t::Rewind()
{
    SetPositionMs(0);
}

void SoundBuffer_t::SetPositionMs(unsigned ms)
{
    if (!m_pBuffer)
        throw errSnd_e(BadInitErr);
    // Milliseconds become a byte offset in 64 bits. Example: 1500 ms at 176400 bytes a second
    // gives 264600.
    const uint64_t position = uint64_t{ms} * m_pDecoder->format.nAvgBytesPerSec / 1000;
    if (DsFailed(m_pBuffer->SetCurrentPosition(static_cast<uint32_t>(position))))
        throw errSnd_e(SetCurrentPositionErr);
}

bool SoundBuffer_t::OnNotify()
{
    if (m_pEvent)
        m_pEvent->Reset();
    // A looping buffer ignores the notification; a one-shot buffer stops and moves back to the
    // start.
    if (m_bLoop)
        return false;
    Stop();
    Rewind();
    return false;
}

void SoundBuffer_t::SetEndCallback(EndCallback_t callback, void* user)
{
    m_pEndCallback = callback;
    m_pEndCallbackUser = user;
}

void SoundBuffer_t::FireEndCallback()
{
    if (m_pEndCallback == nullptr)
        return;
    // The callback is cleared before it is called, so it fires at most once, and a callback it
    // sets from inside stays set.
    const EndCallback_t callback = m_pEndCallback;
    m_pEndCallback = nullptr;
    callback(this, m_pEndCallbackUser);
}

void SoundBuffer_t::FadeOut(unsigned ms)
{
    m_nFadeSteps = std::max(1, static_cast<int>(ms / 20));
    m_nFadeStep = 0;
    int32_t volume = 0;
    if (m_pBuffer)
        m_pBuffer->GetVolume(&volume);
    m_nVolume = volume;
    // The fade starts from the device's present volume. Example: from -1000 over 1000 ms, with
    // DSBVOLUME_MIN at -10000, it takes 50 steps of -180.
    m_nFadeDelta = (DSBVOLUME_MIN - m_nVolume) / m_nFadeSteps;
    m_bFading = true;
}

bool SoundBuffer_t::Update(int /*elapsedMs*/)
{
    if (!m_bFading)
        return false;
    ++m_nFadeStep;
    if (m_pBuffer)
    {
        // One step past the goal is refused by the device and leaves the volume where it was.
        m_nVolume += m_nFadeDelta;
        m_pBuffer->SetVolume(m_nVolume);
    }
    // The fade ends on the call after its last step. A fade-out then stops the buffer and returns
    // true; a fade-in just ends.
    if (m_nFadeStep > m_nFadeSteps)
    {
        m_bFading = false;
        if (m_nFadeDelta < 0)
        {
            Stop();
            return true;
        }
    }
    return false;
}

unsigned SoundBuffer_t::GetDurationMs()
{
    if (!m_pBuffer)
        throw errSnd_e(BadInitErr);
    return m_pDecoder->GetDurationMs();
}

void SoundBuffer_t::Get3DInterface(std::unique_ptr<Ds3DBuffer_t>* out)
{
    if (!m_pBuffer)
        throw errSnd_e(BadInitErr);
    if (out == nullptr)
        throw errSnd_e(BadParamsErr);
    out->reset();
    const DsResult_t result = m_pBuffer->Query3DBuffer(*out);
    // A buffer with no 3D interface leaves *out null, and that is not an error.
    if (result == DSERR_NOINTERFACE)
        return;
    if (DsFailed(result))
        throw errSnd_e(QueryInterfaceErr);
}

bool SoundBuffer_t::IsPlaying()
{
    if (!m_pBuffer)
        return false;
    uint32_t status = 0;
    // If the status query fails, status stays 0 and the buffer reads as not playing.
    m_pBuffer->GetStatus(&status);
    return (status & DSBSTATUS_PLAYING) != 0;
}

void SoundBuffer_t::SetDescrVolume(int volume, bool apply)
{
    m_nDescrVolume = volume;
    // With apply false the volume is only recorded, to be used by the next play.
    if (m_pBuffer && apply)
        m_pBuffer->SetVolume(TargetVolume());
}

void SoundBuffer_t::SetGroupAttenuation(int attenuation, bool apply)
{
    m_nGroupAttenuation = attenuation;
    if (!m_pBuffer || !apply)
        return;
    if (m_bFading && m_nFadeDelta <= 0)
        return;   // a fade-out goes on towards silence
    // Any fade-in is cut short and the volume jumps to the target.
    m_bFading = false;
    m_pBuffer->SetVolume(TargetVolume());
}

void SoundBuffer_t::SetPositionSource(SoundPositionSource_t* source, Math::Vector3_t position,
                                      Math::Vector3_t direction)
{
    m_pPositionSource = source;
    m_SourcePosition = position;
    m_SourceDirection = direction;
    std::unique_ptr<Ds3DBuffer_t> placed;
    Get3DInterface(&placed);
    // The source and vectors are stored even when there is no 3D interface or no source to place
    // the sound with.
    if (!placed || source == nullptr)
        return;
    // The position is taken into world space through the source's matrix, the cone direction
    // likewise, and only then is End called on the source.
    const Math::Vector3_t world = position.TransformCoord(*source->GetMatrix());
    placed->SetPosition(world.x, world.y, world.z);
    const Math::Vector3_t cone = source->GetMatrix()->TransformCoord(direction);
    placed->SetConeOrientation(cone.x, cone.y, cone.z);
    source->End();
}
