// What the sound engine's tests share: a decoder of samples held in memory that can be told to misbehave,
// the sound device's double with one device made, and descriptions over waves made on the spot.
#pragma once

#include "platform/audio/FakeDirectSound.h"
#include "sound/SoundDecoder.h"
#include "sound/SoundDescr.h"
#include "sound/SoundManager.h"

class Storage_t;

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace sndtest {

class MemoryDecoder_t : public SoundDecoder_t
{
public:
    MemoryDecoder_t(std::vector<uint8_t> data, int bits = 16, int channels = 2, int rate = 22050);

    void Open(StorageFile_t*) override {}
    void OpenMemory(const void*, uint32_t) override {}
    void OpenPcmBlob(const void*, uint32_t) override {}
    void Close() override {}
    void Read(void* buffer, uint32_t bytes, uint32_t* read) override;
    uint32_t GetSize() override { return claimedSize != 0 ? claimedSize : static_cast<uint32_t>(data.size()); }
    uint32_t GetDurationMs() override { return GetSize() * 1000ull / format.nAvgBytesPerSec; }
    void Rewind() override;

    std::vector<uint8_t> data;
    size_t position = 0;
    uint32_t claimedSize = 0;   // a size beyond the data, as an Ogg end position may claim
    bool dryAfterRewind = false;
    bool throwOnRead = false;
    bool throwOnRewind = false;
    int rewinds = 0;
};

// Bytes 0, 1, 2, … (mod 251, so no byte equals a silence byte by chance in a long run of them).
std::vector<uint8_t> Counting(size_t bytes, uint8_t start = 1);

// A wave description: its flags, volume and group set, its data a 16-bit PCM WAV of `frames` frames.
std::unique_ptr<SoundDescr_t> MakeDescr(uint32_t flags, uint32_t frames = 2205, int channels = 2,
                                        int rate = 22050, int32_t volume = 0, int32_t group = 1);
// An open memory file of the bytes; the string must outlive it.
StorageFile_t* MemoryFile(const std::string& bytes);

// A scratch folder opened as a storage, for waves that streamed sounds read as files.
struct WaveFolder
{
    WaveFolder();
    ~WaveFolder();
    // Writes the wave and opens it for reading.
    StorageFile_t* Open(const std::string& name, const std::string& bytes);
    std::string path;
    Storage_t* storage = nullptr;
};

// Collects what the console logs at warning level and above while it exists.
struct LogSpy
{
    LogSpy();
    ~LogSpy();
    static std::vector<std::string> Lines();
    static size_t Count(const std::string& text);
};

// Waits until the condition holds (up to five seconds); false when it never did.
bool WaitFor(const std::function<bool()>& condition);

// A manager started on the device's double.
struct FakeEngine
{
    FakeEngine();
    ~FakeEngine();
    FakeDirectSound_t ds;
    std::unique_ptr<SoundManager_t> manager;
};

} // namespace sndtest
