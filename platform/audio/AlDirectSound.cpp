/*
 * Puts the sound engine's device, primary buffer, listener and secondary buffers on the program's
 * OpenAL context. AlDirectSoundCreate builds one AlDsShared_t block holding the extension flags,
 * the stored listener, the registered voices and the lock guarding them, and every object made
 * from that device holds the block by shared_ptr. The primary buffer and its listener keep their
 * state there and push it to AL only while the context is current. Each secondary buffer forwards
 * to its own AlSoundVoice_t, which its 3D and notification interfaces share. The shared lock is
 * taken before any voice's lock, never after.
 */
#include "platform/audio/AlDirectSound.h"

#include "platform/audio/AlSoundVoice.h"

#include <AL/al.h>

#include <cmath>

namespace {

// False when any coordinate is NaN or infinite.
bool Finite(const D3DVECTOR& v)
{
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// A listener block is accepted only with the exact dwSize, finite vectors, a distance factor above
// 0, and rolloff and Doppler factors within 0 to 10; 10.5 or NaN for either is rejected.
bool ValidListener(const DS3DLISTENER& p)
{
    return p.dwSize == sizeof(DS3DLISTENER) && Finite(p.vPosition) && Finite(p.vVelocity) && Finite(p.vOrientFront) &&
           Finite(p.vOrientTop) && std::isfinite(p.flDistanceFactor) && p.flDistanceFactor > 0.0f &&
           std::isfinite(p.flRolloffFactor) && p.flRolloffFactor >= 0.0f && p.flRolloffFactor <= 10.0f &&
           std::isfinite(p.flDopplerFactor) && p.flDopplerFactor >= 0.0f && p.flDopplerFactor <= 10.0f;
}

// The listener of the primary buffer: the AL listener, with z mirrored (the engine's axes are left-handed).
class AlListener_t final : public DsListener_t
{
public:
    explicit AlListener_t(std::shared_ptr<AlDsShared_t> shared) : m_shared(std::move(shared)) {}

    // The whole block is checked before the lock is taken, so an invalid block leaves the stored
    // listener as it was.
    DsResult_t SetAllParameters(const DS3DLISTENER* p) override
    {
        if (p == nullptr || !ValidListener(*p))
            return DSERR_INVALIDPARAM;
        return Change([&](DS3DLISTENER& l) { l = *p; });
    }
    // Gives the stored copy, not values read back from AL, so it answers the same whether or not
    // the context is current.
    DsResult_t GetAllParameters(DS3DLISTENER* p) override
    {
        if (p == nullptr)
            return DSERR_INVALIDPARAM;
        std::lock_guard guard(m_shared->lock);
        *p = m_shared->listener;
        return DS_OK;
    }
    // Only finiteness is checked here; the other stored fields are kept.
    DsResult_t SetPosition(float x, float y, float z) override
    {
        if (!Finite({x, y, z}))
            return DSERR_INVALIDPARAM;
        return Change([&](DS3DLISTENER& l) { l.vPosition = {x, y, z}; });
    }
    DsResult_t SetOrientation(float fx, float fy, float fz, float tx, float ty, float tz) override
    {
        if (!Finite({fx, fy, fz}) || !Finite({tx, ty, tz}))
            return DSERR_INVALIDPARAM;
        return Change([&](DS3DLISTENER& l) {
            l.vOrientFront = {fx, fy, fz};
            l.vOrientTop = {tx, ty, tz};
        });
    }
    // Uses the same 0 to 10 range as ValidListener; a rejected value reaches neither AL nor the
    // voices.
    DsResult_t SetRolloffFactor(float rolloff) override
    {
        if (!std::isfinite(rolloff) || rolloff < 0.0f || rolloff > 10.0f)
            return DSERR_INVALIDPARAM;
        return Change([&](DS3DLISTENER& l) { l.flRolloffFactor = rolloff; });
    }

private:
    // Every listener edit goes through here. The stored listener changes under the shared lock
    // even when the context is not current, and AL gets position, velocity, orientation and
    // Doppler factor only when it is: position (1, 2, 3) reaches AL as (1, 2, -3), and front and
    // top vectors are mirrored the same way.
    template <typename Edit>
    DsResult_t Change(Edit&& edit)
    {
        // Each voice's lock is taken inside this one by ListenerChanged, the same order Make uses.
        std::lock_guard guard(m_shared->lock);
        DS3DLISTENER& l = m_shared->listener;
        edit(l);
        // A device closed or replaced since creation gets no AL calls; the stored values still
        // change, so GetAllParameters reflects the edit.
        if (m_shared->context->IsCurrent())
        {
            alListener3f(AL_POSITION, l.vPosition.x, l.vPosition.y, -l.vPosition.z);
            alListener3f(AL_VELOCITY, l.vVelocity.x, l.vVelocity.y, -l.vVelocity.z);
            const float orientation[6] = {l.vOrientFront.x, l.vOrientFront.y, -l.vOrientFront.z,
                                          l.vOrientTop.x,   l.vOrientTop.y,   -l.vOrientTop.z};
            alListenerfv(AL_ORIENTATION, orientation);
            alDopplerFactor(l.flDopplerFactor);
        }
        // Each 3D source carries the listener's rolloff, and a muted source its distance to the listener.
        for (AlSoundVoice_t* voice : m_shared->voices)
            voice->ListenerChanged(l);
        return DS_OK;
    }

    const std::shared_ptr<AlDsShared_t> m_shared;
};

// The primary buffer: the output format it was given, its volume as the listener's gain, and the listener.
class AlPrimaryBuffer_t final : public DsBuffer_t
{
public:
    // Until SetFormat is called, GetFormat returns what PcmWaveFormat(2, 22050, 8) builds; the
    // format is only stored, and no AL setting follows from it.
    explicit AlPrimaryBuffer_t(std::shared_ptr<AlDsShared_t> shared)
        : m_shared(std::move(shared)), m_format(PcmWaveFormat(2, 22050, 8))
    {
    }

    // Checked as a buffer of DSBSIZE_MIN bytes. Extra format bytes are not copied, so cbSize is
    // set to 0 and the stored copy claims none.
    DsResult_t SetFormat(const WAVEFORMATEX* format) override
    {
        if (format == nullptr || !DsIsValidBufferFormat(*format, DSBSIZE_MIN))
            return DSERR_BADFORMAT;
        std::lock_guard guard(m_shared->lock);
        m_format = *format;
        m_format.cbSize = 0;
        return DS_OK;
    }
    DsResult_t GetFormat(WAVEFORMATEX* format) override
    {
        if (format == nullptr)
            return DSERR_INVALIDPARAM;
        std::lock_guard guard(m_shared->lock);
        *format = m_format;
        return DS_OK;
    }
    // The volume is always stored, and becomes the AL listener gain, scaling every source, only
    // while the context is current.
    DsResult_t SetVolume(int32_t volume) override
    {
        if (volume < DSBVOLUME_MIN || volume > DSBVOLUME_MAX)
            return DSERR_INVALIDPARAM;
        std::lock_guard guard(m_shared->lock);
        m_volume = volume;
        if (m_shared->context->IsCurrent())
            alListenerf(AL_GAIN, DsVolumeToGain(volume));
        return DS_OK;
    }
    DsResult_t GetVolume(int32_t* volume) override
    {
        if (volume == nullptr)
            return DSERR_INVALIDPARAM;
        std::lock_guard guard(m_shared->lock);
        *volume = m_volume;
        return DS_OK;
    }
    // The primary buffer has no sample memory here: locking, unlocking, playing, stopping and
    // positioning all fail with DSERR_INVALIDCALL.
    DsResult_t Lock(uint32_t, uint32_t, void**, uint32_t*, void**, uint32_t*, uint32_t) override
    {
        return DSERR_INVALIDCALL;
    }
    DsResult_t Unlock(void*, uint32_t, void*, uint32_t) override { return DSERR_INVALIDCALL; }
    DsResult_t Play(uint32_t, uint32_t, uint32_t) override { return DSERR_INVALIDCALL; }
    DsResult_t Stop() override { return DSERR_INVALIDCALL; }
    // Always reported as playing and looping, whatever the secondary buffers do.
    DsResult_t GetStatus(uint32_t* status) override
    {
        if (status == nullptr)
            return DSERR_INVALIDPARAM;
        *status = DSBSTATUS_PLAYING | DSBSTATUS_LOOPING;
        return DS_OK;
    }
    DsResult_t Restore() override { return DS_OK; }
    DsResult_t SetCurrentPosition(uint32_t) override { return DSERR_INVALIDCALL; }
    DsResult_t GetCurrentPosition(uint32_t*, uint32_t*) override { return DSERR_INVALIDCALL; }
    // Only the listener interface is offered on the primary buffer.
    DsResult_t Query3DBuffer(std::unique_ptr<Ds3DBuffer_t>&) override { return DSERR_NOINTERFACE; }
    DsResult_t QueryNotify(std::unique_ptr<DsNotify_t>&) override { return DSERR_NOINTERFACE; }
    // Each call makes a new listener object over the same shared block, so all of them read and
    // change one listener.
    DsResult_t QueryListener(std::unique_ptr<DsListener_t>& out) override
    {
        out = std::make_unique<AlListener_t>(m_shared);
        return DS_OK;
    }

private:
    const std::shared_ptr<AlDsShared_t> m_shared;
    WAVEFORMATEX m_format{};
    int32_t m_volume = 0;
};

// The 3D interface of a secondary buffer; it keeps the voice object alive, and each setter changes
// one field of the voice's parameters through Change3D.
class Al3DBuffer_t final : public Ds3DBuffer_t
{
public:
    explicit Al3DBuffer_t(std::shared_ptr<AlSoundVoice_t> voice) : m_voice(std::move(voice)) {}

    // A null block is refused here; the voice checks the rest and answers DSERR_INVALIDCALL after
    // Release.
    DsResult_t SetAllParameters(const DS3DBUFFER* p) override
    {
        return p == nullptr ? DSERR_INVALIDPARAM : m_voice->Set3D(*p);
    }
    // Null is checked by Get3D, which gives the last parameters even after the voice was released.
    DsResult_t GetAllParameters(DS3DBUFFER* p) override { return m_voice->Get3D(p); }
    DsResult_t SetMaxDistance(float d) override
    {
        return m_voice->Change3D([&](DS3DBUFFER& p) { p.flMaxDistance = d; });
    }
    DsResult_t SetMinDistance(float d) override
    {
        return m_voice->Change3D([&](DS3DBUFFER& p) { p.flMinDistance = d; });
    }
    DsResult_t SetMode(uint32_t mode) override
    {
        return m_voice->Change3D([&](DS3DBUFFER& p) { p.dwMode = mode; });
    }
    DsResult_t SetPosition(float x, float y, float z) override
    {
        return m_voice->Change3D([&](DS3DBUFFER& p) { p.vPosition = {x, y, z}; });
    }
    DsResult_t SetConeAngles(uint32_t inside, uint32_t outside) override
    {
        return m_voice->Change3D([&](DS3DBUFFER& p) {
            p.dwInsideConeAngle = inside;
            p.dwOutsideConeAngle = outside;
        });
    }
    DsResult_t SetConeOrientation(float x, float y, float z) override
    {
        return m_voice->Change3D([&](DS3DBUFFER& p) { p.vConeOrientation = {x, y, z}; });
    }
    DsResult_t SetConeOutsideVolume(int32_t volume) override
    {
        return m_voice->Change3D([&](DS3DBUFFER& p) { p.lConeOutsideVolume = volume; });
    }
    DsResult_t SetVelocity(float x, float y, float z) override
    {
        return m_voice->Change3D([&](DS3DBUFFER& p) { p.vVelocity = {x, y, z}; });
    }

private:
    const std::shared_ptr<AlSoundVoice_t> m_voice;
};

// Forwards notification positions to the voice, which refuses them while it plays or after
// Release.
class AlNotify_t final : public DsNotify_t
{
public:
    explicit AlNotify_t(std::shared_ptr<AlSoundVoice_t> voice) : m_voice(std::move(voice)) {}
    DsResult_t SetNotificationPositions(uint32_t count, const DsPositionNotify_t* positions) override
    {
        return m_voice->SetNotificationPositions(count, positions);
    }

private:
    const std::shared_ptr<AlSoundVoice_t> m_voice;
};

// A secondary buffer: releasing it releases its voice at once, even while a 3D or notification interface
// still refers to the voice.
class AlSecondaryBuffer_t final : public DsBuffer_t
{
public:
    // The 3D and notify wrappers hold the voice by shared_ptr, so the object outlives this buffer;
    // Release here frees its AL objects and memory, and most later calls through those wrappers
    // return DSERR_INVALIDCALL.
    explicit AlSecondaryBuffer_t(std::shared_ptr<AlSoundVoice_t> voice) : m_voice(std::move(voice)) {}
    ~AlSecondaryBuffer_t() override { m_voice->Release(); }

    // A secondary buffer's format is fixed when it is created.
    DsResult_t SetFormat(const WAVEFORMATEX*) override { return DSERR_INVALIDCALL; }
    DsResult_t GetFormat(WAVEFORMATEX* format) override { return m_voice->GetFormat(format); }
    DsResult_t SetVolume(int32_t volume) override { return m_voice->SetVolume(volume); }
    DsResult_t GetVolume(int32_t* volume) override { return m_voice->GetVolume(volume); }
    // The flags argument is ignored; the voice wraps the range at the end of its memory.
    DsResult_t Lock(uint32_t offset, uint32_t bytes, void** first, uint32_t* firstBytes, void** second,
                    uint32_t* secondBytes, uint32_t) override
    {
        return m_voice->Lock(offset, bytes, first, firstBytes, second, secondBytes);
    }
    // The byte counts are ignored: the voice finds each locked range by the pointer it handed out.
    DsResult_t Unlock(void* first, uint32_t, void* second, uint32_t) override
    {
        return m_voice->Unlock(first, second);
    }
    // Only the flags reach the voice; the other two arguments are dropped.
    DsResult_t Play(uint32_t, uint32_t, uint32_t flags) override { return m_voice->Play(flags); }
    DsResult_t Stop() override { return m_voice->Stop(); }
    DsResult_t GetStatus(uint32_t* status) override { return m_voice->GetStatus(status); }
    DsResult_t Restore() override { return DS_OK; }
    DsResult_t SetCurrentPosition(uint32_t position) override { return m_voice->SetCurrentPosition(position); }
    DsResult_t GetCurrentPosition(uint32_t* play, uint32_t* write) override
    {
        return m_voice->GetCurrentPosition(play, write);
    }
    // Offered only when the voice reports Has3D, as HasNotify decides the notification interface;
    // otherwise out stays unchanged.
    DsResult_t Query3DBuffer(std::unique_ptr<Ds3DBuffer_t>& out) override
    {
        if (!m_voice->Has3D())
            return DSERR_NOINTERFACE;
        out = std::make_unique<Al3DBuffer_t>(m_voice);
        return DS_OK;
    }
    DsResult_t QueryNotify(std::unique_ptr<DsNotify_t>& out) override
    {
        if (!m_voice->HasNotify())
            return DSERR_NOINTERFACE;
        out = std::make_unique<AlNotify_t>(m_voice);
        return DS_OK;
    }
    DsResult_t QueryListener(std::unique_ptr<DsListener_t>&) override { return DSERR_NOINTERFACE; }

private:
    const std::shared_ptr<AlSoundVoice_t> m_voice;
};

class AlDevice_t final : public DsDevice_t
{
public:
    explicit AlDevice_t(std::shared_ptr<AlDsShared_t> shared) : m_shared(std::move(shared)) {}

    // The window handle is ignored and nothing is stored; only levels 1 to 3 are accepted.
    DsResult_t SetCooperativeLevel(void*, int level) override
    {
        return level >= 1 && level <= 3 ? DS_OK : DSERR_INVALIDPARAM;
    }
    // dwSize must match exactly. On any failure out is left as it was.
    DsResult_t CreateSoundBuffer(const DsBufferDesc_t* desc, std::unique_ptr<DsBuffer_t>& out) override
    {
        if (desc == nullptr || desc->dwSize != sizeof(DsBufferDesc_t))
            return DSERR_INVALIDPARAM;
        // A primary buffer takes neither size nor format; each request gets a new wrapper over the
        // same shared listener, while format and volume are kept per wrapper.
        if ((desc->dwFlags & DSBCAPS_PRIMARYBUFFER) != 0)
        {
            if (desc->dwBufferBytes != 0 || desc->lpwfxFormat != nullptr)
                return DSERR_INVALIDPARAM;
            out = std::make_unique<AlPrimaryBuffer_t>(m_shared);
            return DS_OK;
        }
        if (desc->lpwfxFormat == nullptr)
            return DSERR_INVALIDPARAM;
        // The format is checked against the requested size; DsIsValidBufferFormat decides which
        // pairs pass.
        if (!DsIsValidBufferFormat(*desc->lpwfxFormat, desc->dwBufferBytes))
            return DSERR_BADFORMAT;
        DsResult_t result = DS_OK;
        // Make sets result when it gives null: DSERR_NODRIVER for a context no longer current,
        // DSERR_OUTOFMEMORY when AL has no buffer left.
        auto voice = AlSoundVoice_t::Make(m_shared, *desc, result);
        if (voice == nullptr)
            return result;
        out = std::make_unique<AlSecondaryBuffer_t>(std::move(voice));
        return DS_OK;
    }

private:
    const std::shared_ptr<AlDsShared_t> m_shared;
};

}  // namespace

// Each call makes a fresh shared block with no voices and resets AL's distance model and listener
// pose; voices made from an earlier device keep their old block.
DsResult_t AlDirectSoundCreate(std::unique_ptr<DsDevice_t>& out)
{
    auto context = AudioDevice_t::Get().GetContext();
    if (context == nullptr || !context->IsCurrent())
        return DSERR_NODRIVER;
    auto shared = std::make_shared<AlDsShared_t>(context);
    // Extensions are looked up once here; each voice reads these flags when it is built.
    shared->spatializeExtension = alIsExtensionPresent("AL_SOFT_source_spatialize") == AL_TRUE;
    shared->directChannelsExtension = alIsExtensionPresent("AL_SOFT_direct_channels") == AL_TRUE;
    DS3DLISTENER& l = shared->listener;
    l.dwSize = sizeof(DS3DLISTENER);
    // Stored facing +z with +y up in the engine's axes, which matches the AL orientation set below
    // once z is mirrored.
    l.vOrientFront = {0.0f, 0.0f, 1.0f};
    l.vOrientTop = {0.0f, 1.0f, 0.0f};
    l.flDistanceFactor = 1.0f;
    l.flRolloffFactor = 1.0f;
    l.flDopplerFactor = 1.0f;
    // Clamped inverse distance: a source's minimum distance becomes AL's reference distance, and
    // beyond its maximum distance the gain stops falling.
    alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
    alListener3f(AL_POSITION, 0.0f, 0.0f, 0.0f);
    const float orientation[6] = {0.0f, 0.0f, -1.0f, 0.0f, 1.0f, 0.0f};
    alListenerfv(AL_ORIENTATION, orientation);
    out = std::make_unique<AlDevice_t>(std::move(shared));
    return DS_OK;
}
