#pragma once
// SoundBuffer_t: one live sound on a secondary buffer of the sound device, with the decoder that supplies
// its samples, the notification event the device signals when it stops, and its volume, fade and 3D state.
// A plain SoundBuffer_t is static: the whole decoded sound is written into the device buffer once, when the
// object is made. StreamSoundBuffer_t plays long sounds through a ring of parts.
//
// The manager owns every buffer in its list; a buffer owns its device buffer, decoder and event. Calls into
// a listed buffer are made with the manager's lock held, by the UI thread (operations by handle) and by the
// worker (ticks, notifications).

#include "core/Math.h"
#include "platform/audio/DirectSound.h"
#include "sound/SoundHandle.h"

#include <cstdint>
#include <memory>

class NotifyEvent_t;
class SoundDecoder_t;
class SoundManager_t;
class SoundPositionSource_t;

// A volume in hundredths of a decibel kept to DSBVOLUME_MIN..DSBVOLUME_MAX; sums of volumes are made in 64
// bits so that no description or group value can wrap round.
int32_t ClampVolume(int64_t volume);

class SoundBuffer_t
{
public:
    using EndCallback_t = void (*)(SoundBuffer_t* buffer, void* user);

    // Takes ownership of the device buffer, the decoder and the event (null for a looping static sound)
    // and fills the device buffer from the decoder's start.
    SoundBuffer_t(int group, SoundManager_t* manager, std::unique_ptr<DsBuffer_t> buffer, uint32_t size,
                  std::unique_ptr<SoundDecoder_t> decoder, std::unique_ptr<NotifyEvent_t> event, bool loop,
                  bool autoDelete);
    virtual ~SoundBuffer_t();
    SoundBuffer_t(const SoundBuffer_t&) = delete;
    SoundBuffer_t& operator=(const SoundBuffer_t&) = delete;

    // Starts at the current position, at the target volume (0) or fading in from silence over the time.
    virtual void Play(unsigned fadeInMs);
    // Stops now: the end callback, the finished flag and a wake of the worker.
    virtual void Stop();
    virtual void Pause();
    virtual void Resume();
    virtual void Rewind();
    virtual NotifyEvent_t* GetNotifyEvent() { return m_pEvent.get(); }
    // The device signalled the event. True when the worker must rebuild its wait set.
    virtual bool OnNotify();
    virtual void SetEndCallback(EndCallback_t callback, void* user);
    // Calls the end callback once; later calls do nothing.
    virtual void FireEndCallback();
    virtual void FadeOut(unsigned ms);
    // One 20 ms tick of a fade; true when a fade-out has just ended and stopped the buffer.
    virtual bool Update(int elapsedMs);
    virtual unsigned GetDurationMs();
    virtual bool IsStreamed() const { return false; }

    // Fills the whole device buffer from the decoder's start (repeating a looping sound, else silence).
    void FillFromDecoder(bool loop);
    // Restores a buffer the device lost; *restored (when given) says whether it did.
    void RestoreIfLost(bool* restored);
    // The buffer's 3D interface, or null when it was made without 3D control.
    void Get3DInterface(std::unique_ptr<Ds3DBuffer_t>* out);
    bool IsPlaying();
    void SetDescrVolume(int volume, bool apply);
    void SetGroupAttenuation(int attenuation, bool apply);
    void SetPositionMs(unsigned ms);
    SoundDecoder_t* GetDecoder() { return m_pDecoder.get(); }
    void SetPositionSource(SoundPositionSource_t* source, Math::Vector3_t position, Math::Vector3_t direction);

    SoundHandle_t GetHandle() const { return m_Handle; }
    void SetAutoDelete(bool autoDelete) { m_bAutoDelete = autoDelete; }
    bool IsAutoDelete() const { return m_bAutoDelete; }
    bool IsLoop() const { return m_bLoop; }
    int GetGroup() const { return m_nGroup; }
    bool IsFinished() const { return m_bFinished; }
    void SetFinished(bool finished) { m_bFinished = finished; }
    SoundPositionSource_t* GetPositionSource() const { return m_pPositionSource; }
    Math::Vector3_t GetSourcePosition() const { return m_SourcePosition; }
    Math::Vector3_t GetSourceDirection() const { return m_SourceDirection; }

protected:
    int TargetVolume() const { return ClampVolume(int64_t{m_nDescrVolume} + m_nGroupAttenuation); }
    // The byte that sounds as silence in the decoder's format.
    uint8_t SilenceByte() const;
    // Reads from the decoder into the region until it is full, rewinding it whenever it runs dry; a decoder
    // that yields nothing after its rewind leaves the rest silent. Counts what the decoder delivered.
    void ReadLooping(uint8_t* region, uint32_t from, uint32_t length);
    void StartFadeIn(unsigned ms);
    // What every play does first: a lost buffer restored, refilled and rewound; the volume set, or a fade-in
    // from silence started.
    void PrepareToPlay(unsigned fadeInMs);

    std::unique_ptr<DsBuffer_t> m_pBuffer;
    uint32_t m_nSize;
    std::unique_ptr<SoundDecoder_t> m_pDecoder;
    bool m_bLoop;
    bool m_bAutoDelete;
    std::unique_ptr<NotifyEvent_t> m_pEvent;
    SoundManager_t* m_pManager;
    EndCallback_t m_pEndCallback = nullptr;
    void* m_pEndCallbackUser = nullptr;
    int m_nDescrVolume = 0;
    int m_nGroupAttenuation = 0;
    int m_nGroup;
    bool m_bFinished = false;
    bool m_bFading = false;
    int m_nFadeSteps = 0;
    int m_nFadeStep = 0;
    int m_nVolume = 0;
    int m_nFadeDelta = 0;
    bool m_bPaused = false;
    SoundPositionSource_t* m_pPositionSource = nullptr;
    Math::Vector3_t m_SourcePosition;
    Math::Vector3_t m_SourceDirection;
    uint64_t m_nDelivered = 0;   // bytes the decoder has delivered since its last rewind by a fill
    const SoundHandle_t m_Handle;
};
