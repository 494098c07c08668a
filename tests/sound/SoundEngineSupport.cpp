/*
 * Implements the helpers shared by the sound engine tests. These are a memory decoder whose reads
 * and rewinds can be made to throw or run dry, builders for counting bytes, memory files and
 * ready-loaded WAV descriptions, and a temporary folder opened as a storage. There is also a log
 * spy that installs a console hook feeding a mutex-guarded list of lines, a polling wait, and an
 * engine started on the device double. LogSpy's statics read the list that Spy fills, so they only
 * see lines logged while a spy is installed.
 */
#include "SoundEngineSupport.h"

#include "SoundFiles.h"
#include "sound/SoundError.h"
#include "core/ConsoleLog.h"
#include "core/ConsoleSettings.h"
#include "storage/Storage.h"
#include "storage/StorageFile.h"
#include "storage/StorageManager.h"

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <mutex>

#include <algorithm>
#include <cstring>

namespace sndtest {

// The format derived from bits, channels and rate also drives GetDurationMs through
// nAvgBytesPerSec.
MemoryDecoder_t::MemoryDecoder_t(std::vector<uint8_t> bytes, int bits, int channels, int rate) : data(std::move(bytes))
{
    format = PcmWaveFormat(static_cast<uint16_t>(channels), static_cast<uint32_t>(rate), static_cast<uint16_t>(bits));
}

void MemoryDecoder_t::Read(void* buffer, uint32_t bytes, uint32_t* read)
{
    if (throwOnRead)
        throw errSnd_e(ReadFileErr);
    // Never copies past the end of `data`, so `position` cannot exceed data.size().
    size_t n = std::min<size_t>(bytes, data.size() - position);
    // Runs dry only from the second rewind on. After one Rewind reads still deliver data, and
    // after two or more they return 0 bytes.
    if (dryAfterRewind && rewinds > 1)
        n = 0;
    std::memcpy(buffer, data.data() + position, n);
    position += n;
    if (read != nullptr)
        *read = static_cast<uint32_t>(n);
}

void MemoryDecoder_t::Rewind()
{
    if (throwOnRewind)
        throw errSnd_e(ResetFileErr);
    // Every rewind is counted, including the first, which is why the dry check needs a count above
    // 1.
    ++rewinds;
    position = 0;
}

std::vector<uint8_t> Counting(size_t bytes, uint8_t start)
{
    std::vector<uint8_t> v(bytes);
    // Values cycle through 1 to 251 and then repeat. For example, start=1 gives 1, 2, …, 251, 1,
    // and start=3 gives 3, 4, …. No value is 0 when start is 1 or more.
    for (size_t i = 0; i < bytes; ++i)
        v[i] = static_cast<uint8_t>(1 + (start - 1 + i) % 251);
    return v;
}

StorageFile_t* MemoryFile(const std::string& bytes)
{
    return StorageFile_t::CreateInMemory(bytes.data(), static_cast<uint32_t>(bytes.size()), false);
}

std::unique_ptr<SoundDescr_t> MakeDescr(uint32_t flags, uint32_t frames, int channels, int rate, int32_t volume,
                                        int32_t group)
{
    auto descr = std::make_unique<SoundDescr_t>();
    descr->GetParams()->flags = flags;
    descr->GetParams()->volume = volume;
    descr->GetParams()->group = group;
    // The format is set to WAV before loading, since the bytes handed to LoadData are a PCM WAV.
    descr->SetFormat(SoundFormatWav);
    const std::string wav = PcmWav(Tone(frames, channels, rate), channels, rate);
    StorageFile_t* file = MemoryFile(wav);
    descr->LoadData(file);
    // The memory file is closed and deleted here, but the returned description's loaded data is
    // used afterwards.
    file->Close();
    delete file;
    return descr;
}

WaveFolder::WaveFolder()
{
    // mkdtemp rewrites the XXXXXX in place with a unique name. `path` is only set when the folder
    // was actually created.
    std::string pattern = (std::filesystem::temp_directory_path() / "VelSndMgr-XXXXXX").string();
    if (mkdtemp(pattern.data()) != nullptr)
        path = pattern;
    storage = OpenStorage(path.c_str(), false);
}

WaveFolder::~WaveFolder()
{
    if (storage != nullptr)
        storage->Release();
    std::error_code ec;
    // The error_code overload keeps remove_all from throwing inside the destructor.
    std::filesystem::remove_all(path, ec);
}

StorageFile_t* WaveFolder::Open(const std::string& name, const std::string& bytes)
{
    // The wave is written to disk first and then opened through the storage, so a test reads it
    // the same way the engine reads files.
    std::ofstream(std::filesystem::path(path) / name, std::ios::binary) << bytes;
    return storage->OpenFile(name, 0);
}

namespace {

// Spy is called from the console hook while tests read the lines, so every access to g_spyLines
// holds this lock.
std::mutex g_spyLock;
std::vector<std::string> g_spyLines;

void Spy(MsgLevel_e, const char* text)
{
    std::lock_guard guard(g_spyLock);
    g_spyLines.emplace_back(text);
}

} // namespace

LogSpy::LogSpy()
{
    {
        std::lock_guard guard(g_spyLock);
        // Cleared in its own scope, so each spy sees only lines logged after it was made and the
        // lock is released before the hook is installed.
        g_spyLines.clear();
    }
    ConsoleSetSpy(&Spy);
}

LogSpy::~LogSpy()
{
    // Uninstalls the hook. The collected lines stay until the next LogSpy clears them.
    ConsoleSetSpy(nullptr);
}

std::vector<std::string> LogSpy::Lines()
{
    std::lock_guard guard(g_spyLock);
    return g_spyLines;
}

size_t LogSpy::Count(const std::string& text)
{
    std::lock_guard guard(g_spyLock);
    size_t n = 0;
    for (const auto& line : g_spyLines)
        n += line.find(text) != std::string::npos ? 1 : 0;
    return n;
}

bool WaitFor(const std::function<bool()>& condition)
{
    // Polls up to 5000 times with 1 ms sleeps, about five seconds. A final check after the loop
    // lets a condition that turns true at the deadline still count.
    for (int i = 0; i < 5000; ++i)
    {
        if (condition())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return condition();
}

FakeEngine::FakeEngine() : manager(std::make_unique<SoundManager_t>())
{
    // `ds` is declared before `manager`, so the device double already exists when Init runs.
    manager->Init(nullptr, DSSCL_PRIORITY, 2, 22050, 16);
}

FakeEngine::~FakeEngine()
{
    // Ends the manager explicitly in the destructor body, while the device double `ds` is still
    // alive.
    manager.reset();
}

} // namespace sndtest
