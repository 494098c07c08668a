// Controlling sounds by handle and by group, and placing them in 3D. Each operation holds the manager's lock
// from its look-up to its last call into a buffer.

#include "sound/SoundError.h"
#include "sound/SoundManager.h"
#include "sound/SoundPositionSource.h"

namespace {

// PauseGroup and ResumeGroup read this group value as every group; SetGroupVolume gives it no
// special meaning and only reaches buffers whose group equals it.
constexpr int kAllGroups = 5;

}  // namespace

void SoundManager_t::Play(SoundHandle_t handle, int fadeInMs)
{
    SoundLock_t guard(m_Lock);
    if (SoundBuffer_t* buffer = FindBuffer(handle))
    {
        buffer->Play(static_cast<unsigned>(fadeInMs));
        // The worker is woken so that it sees the buffer that has just started; an unknown handle
        // does nothing and wakes no one.
        WakeThread();
    }
}

void SoundManager_t::Stop(SoundHandle_t handle, int fadeOutMs, bool autoDelete)
{
    SoundLock_t guard(m_Lock);
    SoundBuffer_t* buffer = FindBuffer(handle);
    if (buffer == nullptr)
        return;
    // The flag can only be turned on here: false leaves whatever the buffer already had.
    if (autoDelete)
        buffer->SetAutoDelete(true);
    // Zero stops at once, which fires the end callback; any other time starts a fade that the
    // worker's ticks carry on until the buffer stops.
    if (fadeOutMs == 0)
        buffer->Stop();
    else
        buffer->FadeOut(static_cast<unsigned>(fadeOutMs));
}

void SoundManager_t::PauseGroup(int group)
{
    SoundLock_t guard(m_Lock);
    // Every matching buffer gets the call, whatever its state.
    for (const auto& buffer : m_Buffers)
        if (group == kAllGroups || group == buffer->GetGroup())
            buffer->Pause();
}

void SoundManager_t::ResumeGroup(int group)
{
    SoundLock_t guard(m_Lock);
    for (const auto& buffer : m_Buffers)
        if (group == kAllGroups || group == buffer->GetGroup())
            buffer->Resume();
}

void SoundManager_t::SetGroupVolume(int group, int attenuation)
{
    SoundLock_t guard(m_Lock);
    // Buffers already in the group are changed at once through apply true; buffers made later take
    // their attenuation from their description.
    for (const auto& buffer : m_Buffers)
        if (group == buffer->GetGroup())
            buffer->SetGroupAttenuation(attenuation, true);
}

bool SoundManager_t::IsPlaying(SoundHandle_t handle)
{
    SoundLock_t guard(m_Lock);
    SoundBuffer_t* buffer = FindBuffer(handle);
    // An unknown or already deleted handle reads as not playing.
    return buffer != nullptr && buffer->IsPlaying();
}

void SoundManager_t::Set3DParams(SoundBuffer_t* buffer, const DS3DBUFFER* p)
{
    // Null arguments throw before the lock is taken.
    if (buffer == nullptr || p == nullptr)
        throw errSnd_e(BadParamsErr);
    SoundLock_t guard(m_Lock);
    std::unique_ptr<Ds3DBuffer_t> placed;
    buffer->Get3DInterface(&placed);
    // A buffer made without 3D control has no interface and is skipped without error.
    if (!placed)
        return;
    if (!DsFailed(placed->SetAllParameters(p)))
        return;
    // The block was refused as a whole: every value the device accepts still applies.
    placed->SetMaxDistance(p->flMaxDistance);
    // The return values of these single setters are ignored, so a value the device refuses is
    // simply not applied.
    placed->SetMinDistance(p->flMinDistance);
    placed->SetMode(p->dwMode);
    placed->SetPosition(p->vPosition.x, p->vPosition.y, p->vPosition.z);
    placed->SetConeAngles(p->dwInsideConeAngle, p->dwOutsideConeAngle);
    placed->SetConeOrientation(p->vConeOrientation.x, p->vConeOrientation.y, p->vConeOrientation.z);
    placed->SetConeOutsideVolume(p->lConeOutsideVolume);
    placed->SetVelocity(p->vVelocity.x, p->vVelocity.y, p->vVelocity.z);
}

void SoundManager_t::Set3DParams(SoundHandle_t handle, const DS3DBUFFER* p)
{
    if (handle == kNoSound || p == nullptr)
        throw errSnd_e(BadParamsErr);
    SoundLock_t guard(m_Lock);
    // An unknown handle gives a null buffer, which the overload rejects with BadParamsErr; that
    // overload takes m_Lock a second time on this thread.
    Set3DParams(FindBuffer(handle), p);
}

void SoundManager_t::SetPosition(SoundHandle_t handle, const Math::Vector3_t& position)
{
    SoundLock_t guard(m_Lock);
    SoundBuffer_t* buffer = FindBuffer(handle);
    // Unlike Play and Stop, an unknown handle is an error here.
    if (buffer == nullptr)
        throw errSnd_e(BadParamsErr);
    std::unique_ptr<Ds3DBuffer_t> placed;
    buffer->Get3DInterface(&placed);
    if (!placed)
        return;
    // Only a refused position throws; a buffer without 3D control returns quietly.
    if (DsFailed(placed->SetPosition(position.x, position.y, position.z)))
        throw errSnd_e(SetPositionErr);
}

void SoundManager_t::SetPositionSource(SoundHandle_t handle, SoundPositionSource_t* source,
                                       const Math::Vector3_t& position, const Math::Vector3_t& direction)
{
    SoundLock_t guard(m_Lock);
    // An unknown handle is ignored; the buffer keeps the source pointer and both vectors for
    // Update3DPositions.
    if (SoundBuffer_t* buffer = FindBuffer(handle))
        buffer->SetPositionSource(source, position, direction);
}

void SoundManager_t::Update3DPositions()
{
    SoundLock_t guard(m_Lock);
    for (const auto& buffer : m_Buffers)
    {
        // Only playing buffers with a source whose Begin succeeds are moved; the rest keep their
        // last device position.
        if (!buffer->IsPlaying())
            continue;
        SoundPositionSource_t* source = buffer->GetPositionSource();
        if (source == nullptr || !source->Begin())
            continue;
        // End follows the Begin whatever happens between them.
        struct End_t
        {
            SoundPositionSource_t* source;
            ~End_t() { source->End(); }
        } end{source};
        // The stored local position goes through the source's matrix: a position of (1,0,0) under
        // a matrix that only translates by (10,0,0) gives (11,0,0).
        const Math::Vector3_t world = buffer->GetSourcePosition().TransformCoord(*source->GetMatrix());
        std::unique_ptr<Ds3DBuffer_t> placed;
        buffer->Get3DInterface(&placed);
        // Without a 3D interface both device calls are skipped, but Begin and End still run.
        if (placed)
            placed->SetPosition(world.x, world.y, world.z);
        const Math::Vector3_t direction = source->GetMatrix()->TransformCoord(buffer->GetSourceDirection());
        if (placed)
            placed->SetConeOrientation(direction.x, direction.y, direction.z);
    }
}
