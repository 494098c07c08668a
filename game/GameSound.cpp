#include "game/GameSound.h"

#include "core/AppFolder.h"
#include "core/ConsoleLog.h"
#include "core/Error.h"
#include "game/Game.h"
#include "game/GameOptions.h"
#include "sound/SoundDescr.h"
#include "sound/SoundInterface.h"
#include "sound/SoundStorages.h"
#include "storage/Storage.h"
#include "storage/StorageManager.h"

#include <exception>
#include <string>

namespace {

// The listener sits at the camera's eye and looks along +z into the scene, y up.
const Math::Vector3_t kListenerPosition{0.0f, 0.0f, g_fCameraZ};
const Math::Vector3_t kListenerTop{0.0f, 1.0f, 0.0f};
const Math::Vector3_t kListenerFront{0.0f, 0.0f, 1.0f};

bool SoundFxOn()
{
    // 1, or 1 held in its complemented form while a change is still to be noticed.
    return g_SoundFX == 1 || g_SoundFX == -2;
}

// An engine error's text as one log line: a storage error's text is laid out in lines for a message box,
// and each message of "console.log" is one line.
std::string OneLine(const char* text)
{
    std::string line;
    bool breakPending = false;
    for (const char* c = text ? text : ""; *c; ++c) {
        if (*c == '\r' || *c == '\n') {
            breakPending = true;
            continue;
        }
        if (breakPending && !line.empty())
            line += "; ";
        breakPending = false;
        line += *c;
    }
    return line;
}

// Runs an engine operation; what it throws is logged as a warning naming the operation.
template <typename Op>
void Guarded(const char* what, Op&& op)
{
    try {
        op();
    } catch (const err_e& e) {
        ConsoleWarningF("Sound: %s failed: %s", what, OneLine(e.Text()).c_str());
    } catch (const std::exception& e) {
        ConsoleWarningF("Sound: %s failed: %s", what, e.what());
    } catch (...) {
        ConsoleWarningF("Sound: %s failed", what);
    }
}

} // namespace

CGameSound::~CGameSound()
{
    Shutdown();
}

void CGameSound::Init(int window)
{
    (void)window;
    const std::string folder = GetAppFolder();
    m_pDescrStorage = OpenStorage((folder + "SoundDescr").c_str(), false);
    m_pWaveStorage = OpenStorage((folder + "Sound").c_str(), false);
    SoundSetWaveStorage(m_pWaveStorage);
    SoundSetDescrStorage(m_pDescrStorage);
    std::string cause;
    try {
        SoundInit(nullptr);
        SoundSetListenerPosition(kListenerPosition, kListenerTop, kListenerFront);
        m_bRunning = true;
        return;
    } catch (const err_e& e) {
        cause = std::string(e.Title()) + ": " + OneLine(e.Text());
    } catch (const std::exception& e) {
        cause = e.what();
    } catch (...) {
        cause = "unknown error";
    }
    // The game goes on silent: the engine is ended as far as it got, and the folders are given back.
    ConsoleErrorF("Cannot start the sound engine (%s); the game runs without sound", cause.c_str());
    try {
        SoundShutdown();
    } catch (...) {
    }
    ReleaseStorages();
}

void CGameSound::ReleaseStorages()
{
    SoundSetWaveStorage(nullptr);
    SoundSetDescrStorage(nullptr);
    if (m_pDescrStorage) {
        Guarded("releasing \"SoundDescr\"", [this] { m_pDescrStorage->Release(); });
        m_pDescrStorage = nullptr;
    }
    if (m_pWaveStorage) {
        Guarded("releasing \"Sound\"", [this] { m_pWaveStorage->Release(); });
        m_pWaveStorage = nullptr;
    }
}

void CGameSound::Shutdown()
{
    const bool running = m_bRunning;
    if (running)
        Guarded("shutdown", [] { SoundShutdown(); });
    m_bRunning = false;
    ReleaseStorages();
    if (running && m_OnEngineStopped)
        m_OnEngineStopped();
}

void CGameSound::Update()
{
    if (IsOpen())
        Guarded("3D update", [] { SoundUpdate3D(); });
}

void CGameSound::PauseGroup(int group)
{
    if (m_bRunning && m_OnGroupPause)
        m_OnGroupPause(true, group);
    if (IsOpen())
        Guarded("pause", [group] { SoundPauseGroup(group); });
}

void CGameSound::ResumeGroup(int group)
{
    if (m_bRunning && m_OnGroupPause)
        m_OnGroupPause(false, group);
    if (IsOpen())
        Guarded("resume", [group] { SoundResumeGroup(group); });
}

SoundHandle_t CGameSound::Play(const std::string& name, float x, float y, float z)
{
    if (m_OnPlay)
        return m_OnPlay(name, x, y, z);
    if (!SoundFxOn() || !IsOpen())
        return kNoSound;
    SoundHandle_t handle = kNoSound;
    Guarded("play", [&] {
        SoundDescr_t* descr = SoundFindDescr(name.c_str());
        if (!descr) {
            handle = SoundPlay(name.c_str(), 0, nullptr);
            return;
        }
        // The position is kept in the description: it stands for later plays too until set again.
        if (descr->Is3D())
            descr->SetPosition(Math::Vector3_t{x, y, z});
        handle = SoundPlayDescr(descr, 0, nullptr);
    });
    return handle;
}

int CGameSound::Stop(SoundHandle_t handle)
{
    if (m_OnStop)
        m_OnStop(handle);
    if (IsOpen())
        Guarded("stop", [handle] { SoundStop(handle, 0, true); });
    return 0;
}

void CGameSound::SetSoundPosition(SoundHandle_t handle, float x, float y, float z)
{
    if (m_OnSetPosition)
        m_OnSetPosition(handle, x, y, z);
    if (!IsOpen())
        return;
    // The worker may delete a sound that has just ended between the two calls; the move then fails and is
    // only logged.
    Guarded("move", [&] {
        if (SoundIsPlaying(handle))
            SoundSetPosition(handle, Math::Vector3_t{x, y, z});
    });
}
