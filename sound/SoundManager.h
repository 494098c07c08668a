#pragma once
// SoundManager_t: the sound engine's one owner of the sound device, its primary buffer and 3D listener, the
// list of live sound buffers, the worker thread with the events and the timer it waits on, and the one lock
// that orders all access to them.
//
// Threads: the UI thread makes, controls and places sounds; the worker gives every buffer a 20 ms tick,
// lets a buffer react to its notification event and, when woken, rebuilds its wait set and deletes finished
// auto-delete buffers. Both hold the lock for the whole of each visit to the list or to a listed buffer; it
// is re-entrant, since buffers wake the worker through the manager while it is held. Without a sound device
// the manager runs silent: the worker runs, and every attempt to make a sound gives no sound.

#include "core/CriticalSection.h"
#include "core/Event.h"
#include "core/Math.h"
#include "core/Thread.h"
#include "core/WaitSet.h"
#include "core/WaitableTimer.h"
#include "platform/audio/DirectSound.h"
#include "sound/SoundBuffer.h"
#include "sound/SoundHandle.h"

#include <atomic>
#include <list>
#include <memory>

class SoundDescr_t;
class SoundPositionSource_t;
class StorageFile_t;

// Holds the manager's lock for a scope.
class SoundLock_t
{
public:
    explicit SoundLock_t(CriticalSection_t& lock) : m_lock(lock) { m_lock.Enter(); }
    ~SoundLock_t() { m_lock.Leave(); }
    SoundLock_t(const SoundLock_t&) = delete;
    SoundLock_t& operator=(const SoundLock_t&) = delete;

private:
    CriticalSection_t& m_lock;
};

class SoundManager_t
{
public:
    // The worker's wait set: these three, then one notification event per live buffer.
    static constexpr int kStopEntry = 0;
    static constexpr int kWakeEntry = 1;
    static constexpr int kTimerEntry = 2;
    static constexpr unsigned kTickMs = 20;
    // The ring of a streamed sound.
    static constexpr unsigned kStreamParts = 16;
    static constexpr unsigned kStreamPartSize = 44100;

    SoundManager_t();
    ~SoundManager_t();
    SoundManager_t(const SoundManager_t&) = delete;
    SoundManager_t& operator=(const SoundManager_t&) = delete;

    // Starts the worker and opens the device; silent mode without one. Throws errSnd_e 2 to 5 when the
    // device cannot be set up, with the worker running all the same so that the manager can be deleted.
    void Init(void* window, int cooperativeLevel, int channels, int samplesPerSec, int bitsPerSample);
    void SetListenerPosition(Math::Vector3_t position, Math::Vector3_t top, Math::Vector3_t front);

    // Buffers and operations meet the list and the worker here.
    void WakeThread();
    // The listed buffer with that handle, or null; the caller holds the lock.
    SoundBuffer_t* FindBuffer(SoundHandle_t handle);
    // A stream that has played to its end: end callback, finished, wake. Always false.
    bool ReleaseBuffer(SoundBuffer_t* buffer);

    // Making sounds (the UI thread). Null without a device.
    SoundHandle_t PlayStreamed(SoundDescr_t* descr, StorageFile_t* file);
    SoundHandle_t PlayStatic(SoundDescr_t* descr, SoundBuffer_t::EndCallback_t callback, void* user);
    void CreateStreamBuffer(int group, std::unique_ptr<SoundBuffer_t>* out, StorageFile_t* file, int format,
                            unsigned flags, unsigned parts, unsigned partSize, bool loop, bool autoDelete);
    void CreateStaticBuffer(int group, std::unique_ptr<SoundBuffer_t>* out, const void* data, unsigned size,
                            int format, unsigned flags, bool loop, bool autoDelete, bool decoded);

    // Control by handle or by group (the UI thread). A handle that is not listed is nothing to do, except
    // for the 3D operations, which throw errSnd_e 7 for it.
    void Play(SoundHandle_t handle, int fadeInMs);
    void Stop(SoundHandle_t handle, int fadeOutMs, bool autoDelete);
    void PauseGroup(int group);
    void ResumeGroup(int group);
    void SetGroupVolume(int group, int attenuation);
    bool IsPlaying(SoundHandle_t handle);
    void Set3DParams(SoundHandle_t handle, const DS3DBUFFER* parameters);
    void Set3DParams(SoundBuffer_t* buffer, const DS3DBUFFER* parameters);
    void SetPosition(SoundHandle_t handle, const Math::Vector3_t& position);
    // Makes a listed sound follow a position source from its own position and cone direction; nothing for a
    // handle that is not listed.
    void SetPositionSource(SoundHandle_t handle, SoundPositionSource_t* source, const Math::Vector3_t& position,
                           const Math::Vector3_t& direction);
    void Update3DPositions();

    bool IsSilent() const { return m_pDS == nullptr; }
    // The buffers listed now, and the notifications the worker has served (tests and diagnostics).
    size_t GetBufferCount();
    uint64_t GetServedNotifications() const { return m_nServed.load(); }

private:
    void Shutdown();
    void CreatePrimaryBuffer(int channels, int samplesPerSec, int bitsPerSample);
    void CreateListener();
    void Append(std::unique_ptr<SoundBuffer_t> buffer);

    static unsigned ThreadProc(void* argument);
    unsigned ThreadMain();
    void RebuildWaitSet();
    // A buffer that threw on the worker: stopped as far as it goes, flagged finished, logged once.
    void Fail(SoundBuffer_t* buffer, const char* what);

    DS3DLISTENER m_ListenerParams{};
    WaitSet_t m_WaitSet;
    std::list<std::unique_ptr<SoundBuffer_t>> m_Buffers;
    Event_t m_StopEvent;
    Event_t m_DoneEvent;
    Event_t m_WakeEvent;
    WaitableTimer_t m_Timer;
    CriticalSection_t m_Lock;
    std::unique_ptr<DsDevice_t> m_pDS;
    std::unique_ptr<DsBuffer_t> m_pPrimary;
    std::unique_ptr<DsListener_t> m_pListener;
    std::unique_ptr<Thread_t> m_pWorker;
    bool m_bWorkerResumed = false;
    std::atomic<uint64_t> m_nServed{0};
};
