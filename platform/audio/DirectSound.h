#pragma once
// The sound engine's view of the audio device: a device that makes buffers, a primary buffer that holds the
// output format and the listener, and secondary buffers that hold sample data in memory and play it, with
// notification positions, volume and 3D placement. Calls give result codes (negative on failure) in the shape
// the engine examines. DirectSoundCreate gives the OpenAL implementation, or a test double once one is
// installed with SetDirectSoundFactory.
//
// Objects are owned through std::unique_ptr: destroying one is its release. A 3D, notification or listener
// interface keeps what it serves alive, so any order of release is safe.

#include "platform/audio/Ds3D.h"
#include "platform/audio/WaveFormat.h"

#include <cstdint>
#include <functional>
#include <memory>

using DsResult_t = int32_t;

constexpr DsResult_t DS_OK = 0;
constexpr DsResult_t DSERR_GENERIC = static_cast<DsResult_t>(0x80004005u);
constexpr DsResult_t DSERR_NOINTERFACE = static_cast<DsResult_t>(0x80004002u);   // E_NOINTERFACE
constexpr DsResult_t DSERR_OUTOFMEMORY = static_cast<DsResult_t>(0x8007000Eu);
constexpr DsResult_t DSERR_INVALIDPARAM = static_cast<DsResult_t>(0x80070057u);
constexpr DsResult_t DSERR_INVALIDCALL = static_cast<DsResult_t>(0x88780032u);
constexpr DsResult_t DSERR_BADFORMAT = static_cast<DsResult_t>(0x88780064u);
constexpr DsResult_t DSERR_NODRIVER = static_cast<DsResult_t>(0x88780078u);
constexpr DsResult_t DSERR_BUFFERLOST = static_cast<DsResult_t>(0x88780096u);

inline bool DsFailed(DsResult_t result)
{
    return result < 0;
}

// Buffer capabilities (DsBufferDesc_t::dwFlags).
constexpr uint32_t DSBCAPS_PRIMARYBUFFER = 0x1;
constexpr uint32_t DSBCAPS_LOCSOFTWARE = 0x8;
constexpr uint32_t DSBCAPS_CTRL3D = 0x10;
constexpr uint32_t DSBCAPS_CTRLFREQUENCY = 0x20;
constexpr uint32_t DSBCAPS_CTRLVOLUME = 0x80;
constexpr uint32_t DSBCAPS_CTRLPOSITIONNOTIFY = 0x100;
constexpr uint32_t DSBCAPS_GETCURRENTPOSITION2 = 0x10000;
constexpr uint32_t DSBCAPS_MUTE3DATMAXDISTANCE = 0x20000;

constexpr uint32_t DSBPLAY_LOOPING = 0x1;

constexpr uint32_t DSBSTATUS_PLAYING = 0x1;
constexpr uint32_t DSBSTATUS_BUFFERLOST = 0x2;
constexpr uint32_t DSBSTATUS_LOOPING = 0x4;

// A notification position that fires when the buffer stops, by a Stop or at the end of a play that does
// not loop.
constexpr uint32_t DSBPN_OFFSETSTOP = 0xFFFFFFFFu;

constexpr int DSSCL_PRIORITY = 2;

constexpr int32_t DSBVOLUME_MIN = -10000;
constexpr int32_t DSBVOLUME_MAX = 0;

// Sizes a secondary buffer may have.
constexpr uint32_t DSBSIZE_MIN = 4;
constexpr uint32_t DSBSIZE_MAX = 0x0FFFFFFF;

struct DsBufferDesc_t
{
    uint32_t dwSize = sizeof(DsBufferDesc_t);
    uint32_t dwFlags = 0;
    uint32_t dwBufferBytes = 0;   // 0 for the primary buffer
    uint32_t dwReserved = 0;
    const WAVEFORMATEX* lpwfxFormat = nullptr;   // null for the primary buffer
};

// A position in a buffer and the event to signal there: the descriptor of an eventfd, to which the layer
// writes a 64-bit 1 (a core NotifyEvent_t's handle).
struct DsPositionNotify_t
{
    uint32_t dwOffset;
    int hEventNotify;
};

class DsListener_t
{
public:
    virtual ~DsListener_t() = default;
    virtual DsResult_t SetAllParameters(const DS3DLISTENER* parameters) = 0;
    virtual DsResult_t GetAllParameters(DS3DLISTENER* parameters) = 0;
    virtual DsResult_t SetPosition(float x, float y, float z) = 0;
    virtual DsResult_t SetOrientation(float frontX, float frontY, float frontZ, float topX, float topY,
                                      float topZ) = 0;
    virtual DsResult_t SetRolloffFactor(float rolloff) = 0;
};

class Ds3DBuffer_t
{
public:
    virtual ~Ds3DBuffer_t() = default;
    virtual DsResult_t SetAllParameters(const DS3DBUFFER* parameters) = 0;
    virtual DsResult_t GetAllParameters(DS3DBUFFER* parameters) = 0;
    virtual DsResult_t SetMaxDistance(float distance) = 0;
    virtual DsResult_t SetMinDistance(float distance) = 0;
    virtual DsResult_t SetMode(uint32_t mode) = 0;
    virtual DsResult_t SetPosition(float x, float y, float z) = 0;
    virtual DsResult_t SetConeAngles(uint32_t inside, uint32_t outside) = 0;
    virtual DsResult_t SetConeOrientation(float x, float y, float z) = 0;
    virtual DsResult_t SetConeOutsideVolume(int32_t volume) = 0;
    virtual DsResult_t SetVelocity(float x, float y, float z) = 0;
};

class DsNotify_t
{
public:
    virtual ~DsNotify_t() = default;
    // Replaces the buffer's positions (none for count 0); refused while the buffer plays.
    virtual DsResult_t SetNotificationPositions(uint32_t count, const DsPositionNotify_t* positions) = 0;
};

class DsBuffer_t
{
public:
    virtual ~DsBuffer_t() = default;
    virtual DsResult_t SetFormat(const WAVEFORMATEX* format) = 0;
    virtual DsResult_t GetFormat(WAVEFORMATEX* format) = 0;
    // Hundredths of a decibel, DSBVOLUME_MIN..DSBVOLUME_MAX; other values are refused.
    virtual DsResult_t SetVolume(int32_t volume) = 0;
    virtual DsResult_t GetVolume(int32_t* volume) = 0;
    // Gives up to two regions of the buffer's memory for bytes from offset on (the second when they wrap
    // past the end; secondPart may be null when the caller wants one region only).
    virtual DsResult_t Lock(uint32_t offset, uint32_t bytes, void** firstPart, uint32_t* firstBytes,
                            void** secondPart, uint32_t* secondBytes, uint32_t flags) = 0;
    virtual DsResult_t Unlock(void* firstPart, uint32_t firstBytes, void* secondPart, uint32_t secondBytes) = 0;
    virtual DsResult_t Play(uint32_t reserved, uint32_t priority, uint32_t flags) = 0;
    // Stops and keeps the position.
    virtual DsResult_t Stop() = 0;
    virtual DsResult_t GetStatus(uint32_t* status) = 0;
    virtual DsResult_t Restore() = 0;
    virtual DsResult_t SetCurrentPosition(uint32_t position) = 0;
    virtual DsResult_t GetCurrentPosition(uint32_t* play, uint32_t* write) = 0;
    // The buffer's other interfaces; DSERR_NOINTERFACE when it was made without them.
    virtual DsResult_t Query3DBuffer(std::unique_ptr<Ds3DBuffer_t>& out) = 0;
    virtual DsResult_t QueryNotify(std::unique_ptr<DsNotify_t>& out) = 0;
    virtual DsResult_t QueryListener(std::unique_ptr<DsListener_t>& out) = 0;
};

class DsDevice_t
{
public:
    virtual ~DsDevice_t() = default;
    virtual DsResult_t SetCooperativeLevel(void* window, int level) = 0;
    virtual DsResult_t CreateSoundBuffer(const DsBufferDesc_t* description, std::unique_ptr<DsBuffer_t>& out) = 0;
};

// The device on the program's audio device (AudioDevice_t); DSERR_NODRIVER when the program has none.
DsResult_t DirectSoundCreate(std::unique_ptr<DsDevice_t>& out);

// Replaces what DirectSoundCreate makes (tests install a double); an empty function restores the OpenAL
// device. Gives the factory installed before.
using DsFactory_t = std::function<DsResult_t(std::unique_ptr<DsDevice_t>& out)>;
DsFactory_t SetDirectSoundFactory(DsFactory_t factory);

// Whether a secondary buffer of that format and size can be made: PCM, 1 or 2 channels, 8 or 16 bits,
// 100..200000 frames per second, block align and byte rate consistent, DSBSIZE_MIN..DSBSIZE_MAX bytes.
bool DsIsValidBufferFormat(const WAVEFORMATEX& format, uint32_t bytes);

// The gain of a volume in hundredths of a decibel: 10^(volume / 2000), and 0 at DSBVOLUME_MIN or below.
float DsVolumeToGain(int32_t volume);
