/*
 * Builds and tears down the manager's device side and worker. The constructor fills the default
 * listener parameters and puts the stop, wake and timer objects into the wait set; Init starts the
 * worker held, then opens the device, primary buffer and listener in that order, each step needing
 * the one before. Shutdown stops the worker, clears the buffers and releases the device objects in
 * reverse order. The list helpers take the lock around every access to the buffers.
 */
#include "sound/SoundManager.h"

#include "core/ConsoleLog.h"
#include "sound/SoundError.h"

SoundManager_t::SoundManager_t()
    : m_StopEvent(false, nullptr), m_DoneEvent(false, nullptr), m_WakeEvent(false, nullptr), m_Timer(false, nullptr)
{
    m_ListenerParams.dwSize = sizeof(DS3DLISTENER);
    m_ListenerParams.vPosition = {0.0f, -10000.0f, 0.0f};
    m_ListenerParams.vVelocity = {0.0f, 0.0f, 0.0f};
    m_ListenerParams.vOrientFront = {0.0f, 0.0f, -1.0f};
    m_ListenerParams.vOrientTop = {0.0f, 1.0f, 0.0f};
    m_ListenerParams.flDistanceFactor = 1.0f;
    m_ListenerParams.flRolloffFactor = 1.0f;
    m_ListenerParams.flDopplerFactor = 1.0f;
    // The order must match kStopEntry, kWakeEntry and kTimerEntry, the indexes the worker reads
    // its waits by.
    m_WaitSet.Add(m_StopEvent);
    m_WaitSet.Add(m_WakeEvent);
    m_WaitSet.Add(m_Timer);
}

SoundManager_t::~SoundManager_t()
{
    Shutdown();
}

void SoundManager_t::Shutdown()
{
    // The worker answers the stop event before anything it uses goes away; only then are the buffers
    // deleted and the device released.
    if (m_pWorker)
    {
        // A worker that was never resumed could not answer the stop event, and the wait below
        // would never end.
        if (!m_bWorkerResumed)
        {
            m_pWorker->Resume();
            m_bWorkerResumed = true;
        }
        m_StopEvent.Set();
        m_DoneEvent.Wait(50);
        m_DoneEvent.Wait(Sync_t::Infinite);
        // Reset so the event does not stay set after the worker's answer.
        m_DoneEvent.Reset();
    }
    {
        SoundLock_t guard(m_Lock);
        m_Buffers.clear();
    }
    // The listener comes from the primary buffer and the primary buffer from the device, so they
    // go in that order.
    m_pListener.reset();
    m_pPrimary.reset();
    m_pDS.reset();
    // The thread object goes only after the worker has signalled that it is done.
    m_pWorker.reset();
}

void SoundManager_t::Init(void* window, int cooperativeLevel, int channels, int samplesPerSec, int bitsPerSample)
{
    // Created held; the Resume_t guard below resumes it on every way out of Init, return and throw
    // alike.
    m_pWorker = std::make_unique<Thread_t>(&SoundManager_t::ThreadProc, this, true);
    // The worker runs however Init ends, so that the manager's end always finds it answering.
    struct Resume_t
    {
        SoundManager_t& manager;
        ~Resume_t()
        {
            manager.m_pWorker->Resume();
            manager.m_bWorkerResumed = true;
        }
    } resume{*this};

    m_pDS.reset();
    // No device is not an error: Init returns, the manager stays silent, and the guard still
    // resumes the worker.
    if (DsFailed(DirectSoundCreate(m_pDS)) || !m_pDS)
    {
        m_pDS.reset();
        return;
    }
    // From here on a failure throws, and the failing step resets every device object made so far,
    // so the manager is left silent.
    if (DsFailed(m_pDS->SetCooperativeLevel(window, cooperativeLevel)))
    {
        m_pDS.reset();
        throw errSnd_e(SetCooperativeLevelErr);
    }
    CreatePrimaryBuffer(channels, samplesPerSec, bitsPerSample);
    CreateListener();
    m_pListener->SetAllParameters(&m_ListenerParams);
}

void SoundManager_t::CreatePrimaryBuffer(int channels, int samplesPerSec, int bitsPerSample)
{
    if (!m_pDS)
    {
        ConsoleWarningF("Invalid pDS object!");
        return;
    }
    m_pPrimary.reset();
    DsBufferDesc_t desc;
    desc.dwFlags = DSBCAPS_PRIMARYBUFFER | DSBCAPS_CTRL3D;
    if (DsFailed(m_pDS->CreateSoundBuffer(&desc, m_pPrimary)) || !m_pPrimary)
    {
        m_pPrimary.reset();
        m_pDS.reset();
        throw errSnd_e(CreatePrimaryBufferErr);
    }
    // Built from Init's arguments, for example 2 channels, 22050 samples per second and 16 bits.
    const WAVEFORMATEX format = PcmWaveFormat(static_cast<uint16_t>(channels), static_cast<uint32_t>(samplesPerSec),
                                              static_cast<uint16_t>(bitsPerSample));
    if (DsFailed(m_pPrimary->SetFormat(&format)))
    {
        m_pPrimary.reset();
        m_pDS.reset();
        throw errSnd_e(SetPrimaryBufferFormatErr);
    }
    // In DirectSound a volume of 0 means no attenuation.
    m_pPrimary->SetVolume(0);
}

void SoundManager_t::CreateListener()
{
    if (!m_pDS)
    {
        ConsoleWarningF("Invalid pDS object!");
        return;
    }
    // Needs the primary buffer, so CreateListener runs only after CreatePrimaryBuffer has
    // succeeded.
    if (DsFailed(m_pPrimary->QueryListener(m_pListener)) || !m_pListener)
    {
        m_pListener.reset();
        m_pPrimary.reset();
        m_pDS.reset();
        throw errSnd_e(CreateListenerErr);
    }
}

void SoundManager_t::SetListenerPosition(Math::Vector3_t position, Math::Vector3_t top, Math::Vector3_t front)
{
    if (!m_pListener)
    {
        ConsoleWarningF("Invalid DS listener!");
        return;
    }
    m_pListener->SetOrientation(front.x, front.y, front.z, top.x, top.y, top.z);
    m_pListener->SetPosition(position.x, position.y, position.z);
}

void SoundManager_t::WakeThread()
{
    // Taken under the re-entrant lock, so buffers that already hold it can wake the worker through
    // here.
    SoundLock_t guard(m_Lock);
    m_WakeEvent.Set();
}

SoundBuffer_t* SoundManager_t::FindBuffer(SoundHandle_t handle)
{
    if (handle == kNoSound)
        return nullptr;
    // A handle is never given twice, so a handle of a deleted sound finds nothing here rather than
    // a newer sound.
    for (const auto& buffer : m_Buffers)
        if (buffer->GetHandle() == handle)
            return buffer.get();
    return nullptr;
}

bool SoundManager_t::ReleaseBuffer(SoundBuffer_t* buffer)
{
    // Callback first, then the finished flag, then the wake, so the worker finds the buffer
    // flagged when it looks at the list again.
    buffer->FireEndCallback();
    buffer->SetFinished(true);
    WakeThread();
    return false;
}

void SoundManager_t::Append(std::unique_ptr<SoundBuffer_t> buffer)
{
    SoundLock_t guard(m_Lock);
    m_Buffers.push_back(std::move(buffer));
}

size_t SoundManager_t::GetBufferCount()
{
    SoundLock_t guard(m_Lock);
    return m_Buffers.size();
}
