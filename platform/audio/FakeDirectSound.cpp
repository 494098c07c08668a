/*
 * Implements the test double. One shared World_t holds the call log, the failure table and every
 * buffer's record. Each fake device, buffer, 3D, notify and listener object keeps a shared_ptr to
 * that world and a buffer id into it. Most fake calls take the world's lock and log themselves
 * through World_t::Call, and most change state only after Call answers DS_OK. The constructor
 * installs a factory that makes fake devices, and the destructor puts back the factory it
 * replaced. The test-side methods read and change the same records under the same lock, which is
 * how the test plays the mixer.
 */
#include "platform/audio/FakeDirectSound.h"

#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <sstream>

// State shared by the double and every fake object it hands out, so objects that outlive the
// double still reach their records.
struct FakeDirectSound_t::World_t
{
    // Mutable so that the const readers Calls, CallsOf, Get and Count can lock it.
    mutable std::mutex lock;
    std::vector<std::string> calls;
    struct Failure_t
    {
        DsResult_t result;
        // Remaining failures. A negative count is never decremented, so it fails every call. Zero
        // means the entry is used up and calls succeed. For example, 2 fails the next two calls
        // and the third answers DS_OK.
        int times;
    };
    // Keyed by call name alone, not by caller, so failing "Lock" fails every buffer's Lock.
    std::map<std::string, Failure_t> failures;
    // Indexed by id - 1 and never erased, so released buffers keep their ids. Records sit on the
    // heap, so a reference to one stays valid when the vector grows.
    std::vector<std::unique_ptr<Buffer_t>> buffers;

    // Records the call; gives the failure to answer, or DS_OK. The caller holds the lock.
    DsResult_t Call(const std::string& who, const std::string& name, const std::string& arguments = {})
    {
        // Gives lines such as "b2 SetVolume -2000", with no trailing space when there are no
        // arguments. A call is logged even when it then fails.
        calls.push_back(who + " " + name + (arguments.empty() ? "" : " " + arguments));
        const auto it = failures.find(name);
        if (it == failures.end() || it->second.times == 0)
            return DS_OK;
        if (it->second.times > 0)
            --it->second.times;
        return it->second.result;
    }

    // Adds 1 to the eventfd's counter by writing a 64-bit 1. A failed write is ignored.
    static void Signal(int fd)
    {
        const uint64_t one = 1;
        [[maybe_unused]] const ssize_t n = ::write(fd, &one, sizeof one);
    }
    // Signals only the DSBPN_OFFSETSTOP positions. Offset positions are fired by Fire.
    void FireStop(const Buffer_t& b) const
    {
        for (const auto& p : b.positions)
            if (p.dwOffset == DSBPN_OFFSETSTOP)
                Signal(p.hEventNotify);
    }
};

namespace {

using World_t = FakeDirectSound_t::World_t;
using Buffer_t = FakeDirectSound_t::Buffer_t;

// Joins the values with single spaces using default stream formatting, so Args(1, 2.5f) gives "1
// 2.5". The pop_back drops the last separator, and an empty pack gives "".
template <typename... T>
std::string Args(const T&... values)
{
    std::ostringstream out;
    ((out << values << ' '), ...);
    std::string s = out.str();
    if (!s.empty())
        s.pop_back();
    return s;
}

// Lowercase digits without a prefix. For example, DSBCAPS_CTRL3D | DSBCAPS_CTRLVOLUME (0x90) gives
// "90".
std::string Hex(uint32_t value)
{
    std::ostringstream out;
    out << std::hex << value;
    return out.str();
}

// Keeps no listener state of its own. It logs under the tag of the buffer that made it, such as
// "b1 ListenerSetPosition 0 0 0".
class FakeListener_t final : public DsListener_t
{
public:
    FakeListener_t(std::shared_ptr<World_t> world, std::string who) : m_world(std::move(world)), m_who(std::move(who)) {}
    DsResult_t SetAllParameters(const DS3DLISTENER* p) override
    {
        std::lock_guard guard(m_world->lock);
        // Logs only the position and the rolloff factor, or "null" when no block is given.
        return m_world->Call(m_who, "ListenerSetAllParameters",
                             p ? Args(p->vPosition.x, p->vPosition.y, p->vPosition.z, p->flRolloffFactor) : "null");
    }
    // Answers DSERR_INVALIDCALL every time, with no log line and no failure lookup.
    DsResult_t GetAllParameters(DS3DLISTENER*) override { return DSERR_INVALIDCALL; }
    DsResult_t SetPosition(float x, float y, float z) override
    {
        std::lock_guard guard(m_world->lock);
        return m_world->Call(m_who, "ListenerSetPosition", Args(x, y, z));
    }
    DsResult_t SetOrientation(float fx, float fy, float fz, float tx, float ty, float tz) override
    {
        std::lock_guard guard(m_world->lock);
        return m_world->Call(m_who, "ListenerSetOrientation", Args(fx, fy, fz, tx, ty, tz));
    }
    DsResult_t SetRolloffFactor(float r) override
    {
        std::lock_guard guard(m_world->lock);
        return m_world->Call(m_who, "ListenerSetRolloffFactor", Args(r));
    }

private:
    std::shared_ptr<World_t> m_world;
    std::string m_who;
};

// Reads and writes the params block in the world record of buffer m_id, so Get(id).params shows
// what the engine set.
class Fake3DBuffer_t final : public Ds3DBuffer_t
{
public:
    Fake3DBuffer_t(std::shared_ptr<World_t> world, int id) : m_world(std::move(world)), m_id(id) {}
    DsResult_t SetAllParameters(const DS3DBUFFER* p) override
    {
        return Set("SetAllParameters", p ? Args(p->vPosition.x, p->vPosition.y, p->vPosition.z) : "null",
                   [&](DS3DBUFFER& d) { d = *p; });
    }
    // Not logged and not subject to Fail.
    DsResult_t GetAllParameters(DS3DBUFFER* p) override
    {
        std::lock_guard guard(m_world->lock);
        *p = m_world->buffers[size_t(m_id - 1)]->params;
        return DS_OK;
    }
    DsResult_t SetMaxDistance(float v) override
    {
        return Set("SetMaxDistance", Args(v), [&](DS3DBUFFER& d) { d.flMaxDistance = v; });
    }
    DsResult_t SetMinDistance(float v) override
    {
        return Set("SetMinDistance", Args(v), [&](DS3DBUFFER& d) { d.flMinDistance = v; });
    }
    DsResult_t SetMode(uint32_t v) override
    {
        return Set("SetMode", Args(v), [&](DS3DBUFFER& d) { d.dwMode = v; });
    }
    DsResult_t SetPosition(float x, float y, float z) override
    {
        return Set("SetPosition", Args(x, y, z), [&](DS3DBUFFER& d) { d.vPosition = {x, y, z}; });
    }
    DsResult_t SetConeAngles(uint32_t i, uint32_t o) override
    {
        return Set("SetConeAngles", Args(i, o), [&](DS3DBUFFER& d) {
            d.dwInsideConeAngle = i;
            d.dwOutsideConeAngle = o;
        });
    }
    DsResult_t SetConeOrientation(float x, float y, float z) override
    {
        return Set("SetConeOrientation", Args(x, y, z), [&](DS3DBUFFER& d) { d.vConeOrientation = {x, y, z}; });
    }
    DsResult_t SetConeOutsideVolume(int32_t v) override
    {
        return Set("SetConeOutsideVolume", Args(v), [&](DS3DBUFFER& d) { d.lConeOutsideVolume = v; });
    }
    DsResult_t SetVelocity(float x, float y, float z) override
    {
        return Set("SetVelocity", Args(x, y, z), [&](DS3DBUFFER& d) { d.vVelocity = {x, y, z}; });
    }

private:
    // Logs under the buffer's tag and applies the change only on DS_OK, so an injected failure
    // leaves the block as it was. The apply step runs under the lock.
    template <typename Apply>
    DsResult_t Set(const char* name, const std::string& args, Apply&& apply)
    {
        std::lock_guard guard(m_world->lock);
        const DsResult_t r = m_world->Call("b" + std::to_string(m_id), name, args);
        if (r == DS_OK)
            apply(m_world->buffers[size_t(m_id - 1)]->params);
        return r;
    }
    std::shared_ptr<World_t> m_world;
    int m_id;
};

class FakeNotify_t final : public DsNotify_t
{
public:
    FakeNotify_t(std::shared_ptr<World_t> world, int id) : m_world(std::move(world)), m_id(id) {}
    // The log gives the count and then each offset, such as "b3 SetNotificationPositions 2 0
    // 4410". On success the list replaces the old one, and count 0 clears it.
    DsResult_t SetNotificationPositions(uint32_t count, const DsPositionNotify_t* positions) override
    {
        std::lock_guard guard(m_world->lock);
        std::string args = std::to_string(count);
        for (uint32_t i = 0; i < count; ++i)
            args += " " + std::to_string(positions[i].dwOffset);
        const DsResult_t r = m_world->Call("b" + std::to_string(m_id), "SetNotificationPositions", args);
        if (r == DS_OK)
            m_world->buffers[size_t(m_id - 1)]->positions.assign(positions, positions + count);
        return r;
    }

private:
    std::shared_ptr<World_t> m_world;
    int m_id;
};

class FakeBuffer_t final : public DsBuffer_t
{
public:
    FakeBuffer_t(std::shared_ptr<World_t> world, int id) : m_world(std::move(world)), m_id(id), m_who("b" + std::to_string(id)) {}
    // Logs Release, then marks the record released and stopped and drops its positions without
    // signalling their stop events. The record stays readable through Get.
    ~FakeBuffer_t() override
    {
        std::lock_guard guard(m_world->lock);
        m_world->Call(m_who, "Release");
        Buffer_t& b = State();
        b.released = true;
        b.playing = false;
        b.positions.clear();
    }

    DsResult_t SetFormat(const WAVEFORMATEX* f) override
    {
        std::lock_guard guard(m_world->lock);
        // Logs channels, rate and bits per sample.
        const DsResult_t r = m_world->Call(m_who, "SetFormat", Args(f->nChannels, f->nSamplesPerSec, f->wBitsPerSample));
        if (r == DS_OK)
            State().format = *f;
        return r;
    }
    // Not logged and not subject to Fail.
    DsResult_t GetFormat(WAVEFORMATEX* f) override
    {
        std::lock_guard guard(m_world->lock);
        *f = State().format;
        return DS_OK;
    }
    DsResult_t SetVolume(int32_t v) override
    {
        std::lock_guard guard(m_world->lock);
        DsResult_t r = m_world->Call(m_who, "SetVolume", Args(v));
        // The range check comes after Call, so an out-of-range value is still logged and an
        // injected failure takes precedence. For example, -10001 answers DSERR_INVALIDPARAM and
        // keeps the old volume.
        if (r == DS_OK && (v < DSBVOLUME_MIN || v > DSBVOLUME_MAX))
            r = DSERR_INVALIDPARAM;
        if (r == DS_OK)
            State().volume = v;
        return r;
    }
    DsResult_t GetVolume(int32_t* v) override
    {
        std::lock_guard guard(m_world->lock);
        const DsResult_t r = m_world->Call(m_who, "GetVolume");
        if (r == DS_OK)
            *v = State().volume;
        return r;
    }
    // Checks in order: the injected failure, then a lost buffer, then the range. With 100 bytes of
    // memory, offset 80 and 50 bytes, a = min(50, 20) = 20, so the first region is 20 bytes at 80
    // and the second is 30 bytes at 0. The flags are ignored.
    DsResult_t Lock(uint32_t offset, uint32_t bytes, void** first, uint32_t* firstBytes, void** second,
                    uint32_t* secondBytes, uint32_t) override
    {
        std::lock_guard guard(m_world->lock);
        DsResult_t r = m_world->Call(m_who, "Lock", Args(offset, bytes));
        Buffer_t& b = State();
        if (r == DS_OK && b.lost)
            r = DSERR_BUFFERLOST;
        if (r != DS_OK)
            return r;
        const auto size = static_cast<uint32_t>(b.memory.size());
        // A primary buffer has empty memory, so any Lock on it lands here.
        if (offset >= size || bytes > size)
            return DSERR_INVALIDPARAM;
        const uint32_t a = std::min(bytes, size - offset);
        *first = b.memory.data() + offset;
        *firstBytes = a;
        // Each of the second-region outputs is optional. secondBytes gets the wrapped length even
        // when second is null.
        if (second != nullptr)
            *second = a < bytes ? b.memory.data() : nullptr;
        if (secondBytes != nullptr)
            *secondBytes = bytes - a;
        b.locked = true;
        return DS_OK;
    }
    // The lock flag is cleared before Call, so an injected Unlock failure still clears it. The
    // pointers are ignored.
    DsResult_t Unlock(void*, uint32_t firstBytes, void*, uint32_t secondBytes) override
    {
        std::lock_guard guard(m_world->lock);
        State().locked = false;
        return m_world->Call(m_who, "Unlock", Args(firstBytes, secondBytes));
    }
    // Reserved and priority are ignored, and a lost buffer still starts. Each successful Play
    // replaces the looping state.
    DsResult_t Play(uint32_t, uint32_t, uint32_t flags) override
    {
        std::lock_guard guard(m_world->lock);
        const DsResult_t r = m_world->Call(m_who, "Play", Args(flags));
        if (r == DS_OK)
        {
            State().playing = true;
            State().looping = (flags & DSBPLAY_LOOPING) != 0;
        }
        return r;
    }
    // Stop events fire only when the buffer was playing, so stopping a stopped buffer signals
    // nothing. The position is kept.
    DsResult_t Stop() override
    {
        std::lock_guard guard(m_world->lock);
        const DsResult_t r = m_world->Call(m_who, "Stop");
        if (r == DS_OK)
        {
            Buffer_t& b = State();
            const bool was = b.playing;
            b.playing = false;
            if (was)
                m_world->FireStop(b);
        }
        return r;
    }
    DsResult_t GetStatus(uint32_t* status) override
    {
        std::lock_guard guard(m_world->lock);
        const DsResult_t r = m_world->Call(m_who, "GetStatus");
        if (r != DS_OK)
            return r;
        const Buffer_t& b = State();
        *status = (b.playing ? DSBSTATUS_PLAYING : 0u) | (b.playing && b.looping ? DSBSTATUS_LOOPING : 0u) |
                  (b.lost ? DSBSTATUS_BUFFERLOST : 0u);
        return DS_OK;
    }
    // restoreLost counts the Restore calls that still fail. After Lose(id, 2), the first two
    // Restore calls answer DSERR_BUFFERLOST. The third clears lost and fills the memory with 0xEE,
    // which differs from the 0xCD of a new buffer, so a test can tell the two apart.
    DsResult_t Restore() override
    {
        std::lock_guard guard(m_world->lock);
        DsResult_t r = m_world->Call(m_who, "Restore");
        Buffer_t& b = State();
        if (r == DS_OK && b.restoreLost > 0)
        {
            --b.restoreLost;
            r = DSERR_BUFFERLOST;
        }
        if (r == DS_OK && b.lost)
        {
            b.lost = false;
            std::fill(b.memory.begin(), b.memory.end(), uint8_t{0xEE});
        }
        return r;
    }
    // Stores the position as given, with no range check.
    DsResult_t SetCurrentPosition(uint32_t position) override
    {
        std::lock_guard guard(m_world->lock);
        const DsResult_t r = m_world->Call(m_who, "SetCurrentPosition", Args(position));
        if (r == DS_OK)
            State().position = position;
        return r;
    }
    // Both cursors report the same position, the one set by the test or by SetCurrentPosition.
    DsResult_t GetCurrentPosition(uint32_t* play, uint32_t* write) override
    {
        std::lock_guard guard(m_world->lock);
        const DsResult_t r = m_world->Call(m_who, "GetCurrentPosition");
        if (r != DS_OK)
            return r;
        if (play != nullptr)
            *play = State().position;
        if (write != nullptr)
            *write = State().position;
        return DS_OK;
    }
    // The injected failure is checked before the capability. Without DSBCAPS_CTRL3D the call
    // answers DSERR_NOINTERFACE.
    DsResult_t Query3DBuffer(std::unique_ptr<Ds3DBuffer_t>& out) override
    {
        std::lock_guard guard(m_world->lock);
        const DsResult_t r = m_world->Call(m_who, "Query3DBuffer");
        if (r != DS_OK)
            return r;
        if ((State().flags & DSBCAPS_CTRL3D) == 0)
            return DSERR_NOINTERFACE;
        out = std::make_unique<Fake3DBuffer_t>(m_world, m_id);
        return DS_OK;
    }
    // Gives a notify interface for any buffer; the flags are not checked.
    DsResult_t QueryNotify(std::unique_ptr<DsNotify_t>& out) override
    {
        std::lock_guard guard(m_world->lock);
        const DsResult_t r = m_world->Call(m_who, "QueryNotify");
        if (r != DS_OK)
            return r;
        out = std::make_unique<FakeNotify_t>(m_world, m_id);
        return DS_OK;
    }
    DsResult_t QueryListener(std::unique_ptr<DsListener_t>& out) override
    {
        std::lock_guard guard(m_world->lock);
        const DsResult_t r = m_world->Call(m_who, "QueryListener");
        if (r != DS_OK)
            return r;
        // Only the primary buffer gives a listener.
        if (!State().primary)
            return DSERR_NOINTERFACE;
        out = std::make_unique<FakeListener_t>(m_world, m_who);
        return DS_OK;
    }

private:
    // Looks the record up again on each call through id - 1.
    Buffer_t& State() { return *m_world->buffers[size_t(m_id - 1)]; }

    std::shared_ptr<World_t> m_world;
    int m_id;
    std::string m_who;
};

// Logs under the tag "dev".
class FakeDevice_t final : public DsDevice_t
{
public:
    explicit FakeDevice_t(std::shared_ptr<World_t> world) : m_world(std::move(world)) {}
    // Logs Release. Buffers made by this device stay usable.
    ~FakeDevice_t() override
    {
        std::lock_guard guard(m_world->lock);
        m_world->Call("dev", "Release");
    }
    DsResult_t SetCooperativeLevel(void*, int level) override
    {
        std::lock_guard guard(m_world->lock);
        return m_world->Call("dev", "SetCooperativeLevel", Args(level));
    }
    DsResult_t CreateSoundBuffer(const DsBufferDesc_t* desc, std::unique_ptr<DsBuffer_t>& out) override
    {
        std::lock_guard guard(m_world->lock);
        // Logs flags in hex and the size, such as "dev CreateSoundBuffer 90 88200".
        const DsResult_t r = m_world->Call("dev", "CreateSoundBuffer", Args(Hex(desc->dwFlags), desc->dwBufferBytes));
        if (r != DS_OK)
            return r;
        const bool primary = (desc->dwFlags & DSBCAPS_PRIMARYBUFFER) != 0;
        // A primary buffer needs no format. A secondary buffer needs a non-null format that passes
        // DsIsValidBufferFormat, or the call answers DSERR_BADFORMAT.
        if (!primary && (desc->lpwfxFormat == nullptr || !DsIsValidBufferFormat(*desc->lpwfxFormat, desc->dwBufferBytes)))
            return DSERR_BADFORMAT;
        auto b = std::make_unique<Buffer_t>();
        // Ids follow creation order from 1, the primary buffer included.
        b->id = static_cast<int>(m_world->buffers.size()) + 1;
        b->primary = primary;
        b->flags = desc->dwFlags;
        if (!primary)
        {
            b->format = *desc->lpwfxFormat;
            // New memory is filled with 0xCD, and a primary buffer gets none.
            b->memory.assign(desc->dwBufferBytes, uint8_t{0xCD});
        }
        // The rest of the 3D block stays zero.
        b->params.dwSize = sizeof(DS3DBUFFER);
        const int id = b->id;
        m_world->buffers.push_back(std::move(b));
        // The returned object refers to its record by id, not by pointer.
        out = std::make_unique<FakeBuffer_t>(m_world, id);
        return DS_OK;
    }

private:
    std::shared_ptr<World_t> m_world;
};

}  // namespace

FakeDirectSound_t::FakeDirectSound_t() : m_world(std::make_shared<World_t>())
{
    // The factory logs "dev DirectSoundCreate", so Fail("DirectSoundCreate") makes
    // DirectSoundCreate fail and create no device.
    m_previous = SetDirectSoundFactory([world = m_world](std::unique_ptr<DsDevice_t>& out) {
        std::lock_guard guard(world->lock);
        const DsResult_t r = world->Call("dev", "DirectSoundCreate");
        if (r == DS_OK)
            out = std::make_unique<FakeDevice_t>(world);
        return r;
    });
}

FakeDirectSound_t::~FakeDirectSound_t()
{
    // Reinstalls whatever was there before, even an empty factory. Nested doubles therefore
    // restore correctly when they are destroyed in reverse order of construction.
    SetDirectSoundFactory(m_previous);
}

void FakeDirectSound_t::Fail(const std::string& call, DsResult_t result, int times)
{
    std::lock_guard guard(m_world->lock);
    // Replaces any earlier entry for the same name.
    m_world->failures[call] = {result, times};
}

void FakeDirectSound_t::ClearFailures()
{
    std::lock_guard guard(m_world->lock);
    m_world->failures.clear();
}

std::vector<std::string> FakeDirectSound_t::Calls() const
{
    std::lock_guard guard(m_world->lock);
    // Returns a copy, so later calls do not change it.
    return m_world->calls;
}

void FakeDirectSound_t::ClearCalls()
{
    std::lock_guard guard(m_world->lock);
    m_world->calls.clear();
}

std::vector<std::string> FakeDirectSound_t::CallsOf(const std::string& prefix) const
{
    std::lock_guard guard(m_world->lock);
    std::vector<std::string> out;
    // The rfind(prefix, 0) == 0 test is a prefix match, so "b1" also matches "b10 …"; a trailing
    // space ("b1 ") avoids that.
    for (const auto& c : m_world->calls)
        if (c.rfind(prefix, 0) == 0)
            out.push_back(c);
    return out;
}

FakeDirectSound_t::Buffer_t FakeDirectSound_t::Get(int id) const
{
    std::lock_guard guard(m_world->lock);
    // Throws std::out_of_range for an id that was never created.
    return *m_world->buffers.at(static_cast<size_t>(id - 1));
}

int FakeDirectSound_t::Count() const
{
    std::lock_guard guard(m_world->lock);
    return static_cast<int>(m_world->buffers.size());
}

void FakeDirectSound_t::Fire(int id, uint32_t from, uint32_t to)
{
    std::lock_guard guard(m_world->lock);
    // The range is half-open, and stop positions are skipped. With positions 0, 4410 and 8820,
    // Fire(id, 0, 4410) signals only 0. Play state is not checked.
    for (const auto& p : m_world->buffers.at(static_cast<size_t>(id - 1))->positions)
        if (p.dwOffset != DSBPN_OFFSETSTOP && p.dwOffset >= from && p.dwOffset < to)
            World_t::Signal(p.hEventNotify);
}

void FakeDirectSound_t::EndPlay(int id)
{
    std::lock_guard guard(m_world->lock);
    Buffer_t& b = *m_world->buffers.at(static_cast<size_t>(id - 1));
    // Unlike Stop, this signals the stop events even when the buffer was not playing, and it
    // ignores looping.
    b.playing = false;
    m_world->FireStop(b);
}

void FakeDirectSound_t::Lose(int id, int times)
{
    std::lock_guard guard(m_world->lock);
    Buffer_t& b = *m_world->buffers.at(static_cast<size_t>(id - 1));
    b.lost = true;
    // The count of Restore calls that fail before one succeeds; 0 lets the first Restore recover.
    b.restoreLost = times;
}

void FakeDirectSound_t::Edit(int id, const std::function<void(Buffer_t&)>& edit)
{
    std::lock_guard guard(m_world->lock);
    // The callback runs under the double's std::mutex, which is not recursive, so it must not call
    // the double's methods or the fake objects.
    edit(*m_world->buffers.at(static_cast<size_t>(id - 1)));
}
