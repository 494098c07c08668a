#pragma once
// A test double of the sound engine's device. While one exists, DirectSoundCreate makes its devices. It
// records every call in order ("b2 SetVolume -2000"; "dev" for the device, "b1" … for buffers in order of
// creation, the primary buffer included), can fail any call by name, keeps each buffer's state for the test
// to read and change (its bytes, volume, play state, cursor, 3D block, positions) and plays the part of the
// mixer on request: it fires a buffer's positions, ends a play, loses a buffer. Safe from any thread.

#include "platform/audio/DirectSound.h"

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

class FakeDirectSound_t
{
public:
    struct Buffer_t
    {
        int id = 0;
        bool primary = false;
        bool released = false;
        uint32_t flags = 0;
        WAVEFORMATEX format{};
        std::vector<uint8_t> memory;
        int32_t volume = 0;
        bool playing = false;
        bool looping = false;
        uint32_t position = 0;   // the play cursor, set by the test as the mixer would move it
        std::vector<DsPositionNotify_t> positions;
        DS3DBUFFER params{};
        bool lost = false;
        int restoreLost = 0;     // Restore calls that still answer DSERR_BUFFERLOST
        bool locked = false;
    };

    FakeDirectSound_t();
    ~FakeDirectSound_t();
    FakeDirectSound_t(const FakeDirectSound_t&) = delete;
    FakeDirectSound_t& operator=(const FakeDirectSound_t&) = delete;

    // The next `times` calls of that name (every one for -1) answer `result` and change nothing. The names
    // are the calls' own ("Lock", "SetAllParameters", "QueryNotify", …) and "DirectSoundCreate".
    void Fail(const std::string& call, DsResult_t result = DSERR_GENERIC, int times = -1);
    void ClearFailures();

    std::vector<std::string> Calls() const;
    void ClearCalls();
    // Calls whose line begins with the prefix ("b2 ", "b2 SetVolume").
    std::vector<std::string> CallsOf(const std::string& prefix) const;

    // A copy of a buffer's state; ids start at 1. Buffers that were released stay readable.
    Buffer_t Get(int id) const;
    int Count() const;
    // Changes a buffer's state under the double's lock.
    void Edit(int id, const std::function<void(Buffer_t&)>& edit);

    // Signals the events of the buffer's positions whose offsets lie in [from, to).
    void Fire(int id, uint32_t from, uint32_t to);
    // A play that does not loop has run out: the buffer stops and its DSBPN_OFFSETSTOP events fire.
    void EndPlay(int id);
    // The device lost the buffer: its status says so, and Restore answers DSERR_BUFFERLOST `times` times.
    void Lose(int id, int times = 0);

    struct World_t;

private:
    std::shared_ptr<World_t> m_world;
    DsFactory_t m_previous;
};
