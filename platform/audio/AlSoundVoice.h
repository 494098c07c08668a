#pragma once
// A secondary sound buffer on the OpenAL context: its bytes live in memory and play through one AL source,
// taken when the buffer is made.
//
// Without notification positions inside it the buffer is static: the whole of it is one AL buffer, loaded
// at each unlock, looping on the source. With positions inside it, it is streamed: cut into parts that end
// after each position, queued on the source in ring order, only a few ahead of the one playing, so that
// what is written into a part just played is what plays when the ring comes round to it again; a part that
// is locked waits for its unlock before it is queued. A part's positions fire once AL has played the part;
// DSBPN_OFFSETSTOP fires inside Stop and when a play that does not loop ends.
//
// Every call takes the voice's lock; the device's poll takes the device's poll lock and then this one,
// never the reverse, and never blocks on anything else.

#include "platform/audio/AlSourceQueue.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/DirectSound.h"

#include <memory>
#include <mutex>
#include <utility>
#include <vector>

class AlSoundVoice_t;

// What the device, its primary buffer, its listener and its voices share.
struct AlDsShared_t
{
    explicit AlDsShared_t(std::shared_ptr<AlContext_t> context_) : context(std::move(context_)) {}

    const std::shared_ptr<AlContext_t> context;
    bool spatializeExtension = false;   // AL_SOFT_source_spatialize
    bool directChannelsExtension = false;   // AL_SOFT_direct_channels

    std::mutex lock;   // the two fields below; taken before a voice's own lock
    std::vector<AlSoundVoice_t*> voices;
    DS3DLISTENER listener{};
};

class AlSoundVoice_t final : public AudioPollable_t
{
public:
    // Parts queued on the source at most: the one playing and the next ones.
    static constexpr size_t kAhead = 3;

    // A voice of that description (format and size already checked); null with the reason in result when
    // no source is left.
    static std::shared_ptr<AlSoundVoice_t> Make(std::shared_ptr<AlDsShared_t> shared, const DsBufferDesc_t& desc,
                                                DsResult_t& result);
    ~AlSoundVoice_t();

    // Stops the sound, drops the notification positions and frees the AL objects; after it returns no
    // notification of this voice is written any more. Every later call fails with DSERR_INVALIDCALL.
    void Release();

    DsResult_t GetFormat(WAVEFORMATEX* format);
    DsResult_t SetVolume(int32_t volume);
    DsResult_t GetVolume(int32_t* volume);
    DsResult_t Lock(uint32_t offset, uint32_t bytes, void** firstPart, uint32_t* firstBytes, void** secondPart,
                    uint32_t* secondBytes);
    DsResult_t Unlock(void* firstPart, void* secondPart);
    DsResult_t Play(uint32_t flags);
    DsResult_t Stop();
    DsResult_t GetStatus(uint32_t* status);
    DsResult_t SetCurrentPosition(uint32_t position);
    DsResult_t GetCurrentPosition(uint32_t* play, uint32_t* write);
    DsResult_t SetNotificationPositions(uint32_t count, const DsPositionNotify_t* positions);
    bool Has3D() const { return (m_flags & DSBCAPS_CTRL3D) != 0; }
    bool HasNotify() const { return (m_flags & DSBCAPS_CTRLPOSITIONNOTIFY) != 0; }

    // 3D parameters: each setter refuses values out of range or not finite and changes nothing then.
    DsResult_t Set3D(const DS3DBUFFER& parameters);
    DsResult_t Get3D(DS3DBUFFER* parameters);
    template <typename Change>
    DsResult_t Change3D(Change&& change)
    {
        std::lock_guard guard(m_lock);
        if (m_released)
            return DSERR_INVALIDCALL;
        DS3DBUFFER next = m_3d;
        change(next);
        return Set3DLocked(next);
    }
    // The listener moved or its rolloff changed (the shared lock is held).
    void ListenerChanged(const DS3DLISTENER& listener);

    void Poll() override;

private:
    AlSoundVoice_t(std::shared_ptr<AlDsShared_t> shared, const DsBufferDesc_t& desc);

    bool Streamed() const { return !m_partEnds.empty(); }
    uint32_t PartStart(size_t part) const { return part == 0 ? 0 : m_partEnds[part - 1]; }
    size_t PartAt(uint32_t offset) const;
    uint32_t WholeFrames(uint32_t bytes) const { return bytes - bytes % m_format.nBlockAlign; }
    bool PartLocked(size_t part) const;

    void ServiceLocked();
    void StartLocked(uint32_t position);
    void QueueAheadLocked();
    void KickLocked();
    void UploadStaticLocked();
    uint32_t CursorLocked() const;
    void EndedLocked();
    void FireLocked(uint32_t from, uint32_t to) const;
    void FireStopLocked() const;
    void ApplyGainLocked();
    void UpdateMuteLocked(const DS3DLISTENER& listener);
    // The listener's position (engine's axes) and the rolloff this voice carries, as AL holds them.
    DS3DLISTENER CurrentListener() const;
    DsResult_t Set3DLocked(const DS3DBUFFER& parameters);
    void Apply3DLocked(float rolloff);

    const std::shared_ptr<AlDsShared_t> m_shared;
    const uint32_t m_flags;
    WAVEFORMATEX m_format{};
    int m_alFormat = 0;

    mutable std::mutex m_lock;
    bool m_released = false;
    std::vector<uint8_t> m_memory;
    std::unique_ptr<AlSourceQueue_t> m_queue;   // the source, and the parts queued on it when streamed
    unsigned m_static = 0;                        // the AL buffer of a static voice

    bool m_playing = false;
    bool m_looping = false;
    uint32_t m_position = 0;                      // the position while not playing

    std::vector<DsPositionNotify_t> m_positions;
    std::vector<uint32_t> m_partEnds;             // end offsets of the parts; empty when static
    size_t m_nextPart = 0;                        // the part to queue next
    bool m_endQueued = false;                     // a play that does not loop has queued its last part
    uint32_t m_pendingOffset = 0;                 // bytes to skip in the first part queued by a start
    std::vector<std::pair<uint32_t, uint32_t>> m_locked;   // locked ranges [from, to)

    int32_t m_volume = 0;
    bool m_muted = false;
    DS3DBUFFER m_3d{};
};
