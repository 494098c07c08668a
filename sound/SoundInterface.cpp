#include "sound/SoundInterface.h"

#include "sound/SoundConsole.h"
#include "sound/SoundDescr.h"
#include "sound/SoundDescrManager.h"
#include "sound/SoundManager.h"
#include "sound/SoundStorages.h"
#include "sound/SoundVolume.h"
#include "storage/Storage.h"

#include <memory>
#include <string>

namespace {

// Constant-initialised, so that the volume variables built while global objects are constructed find
// "no manager yet" whatever the order of units.
constinit std::unique_ptr<SoundManager_t> g_pManager;
constinit std::unique_ptr<SoundDescrManager_t> g_pRegistry;

// The sound output's format and the device's cooperative level the game asks for.
constexpr int kChannels = 2;
constexpr int kSamplesPerSec = 22050;
constexpr int kBitsPerSample = 16;

const char* Text(const char* text)
{
    return text ? text : "";
}

void LogCannotPlay(const SoundDescr_t* descr)
{
    SoundLog("Cannot play sound, description <<%s>> wave <<%s>>", Text(descr->GetName()),
             Text(descr->GetWaveName()));
}

} // namespace

void SoundInit(void* window)
{
    // Started once; a second start ends the first engine in the right order instead of leaking it.
    SoundShutdown();
    g_pRegistry = std::make_unique<SoundDescrManager_t>();
    g_pRegistry->Load();
    g_pManager = std::make_unique<SoundManager_t>();
    g_pManager->Init(window, DSSCL_PRIORITY, kChannels, kSamplesPerSec, kBitsPerSample);
}

void SoundShutdown()
{
    // The worker reads static sounds' data out of their descriptions until it has stopped: the manager
    // goes first.
    g_pManager.reset();
    g_pRegistry.reset();
}

SoundManager_t* SoundGetManager()
{
    return g_pManager.get();
}

SoundDescrManager_t* SoundGetDescrManager()
{
    return g_pRegistry.get();
}

void SoundUpdate3D()
{
    if (g_pManager)
        g_pManager->Update3DPositions();
}

SoundDescr_t* SoundFindDescr(const char* name)
{
    return g_pRegistry ? g_pRegistry->Find(name) : nullptr;
}

SoundHandle_t SoundPlay(const char* name, int fadeInMs, SoundPositionSource_t* source)
{
    SoundDescr_t* descr = SoundFindDescr(name);
    if (!descr) {
        SoundLog("Cannot find sound description <<%s>> ", Text(name));
        return kNoSound;
    }
    return SoundPlayDescr(descr, fadeInMs, source);
}

SoundHandle_t SoundPlayDescr(SoundDescr_t* descr, int fadeInMs, SoundPositionSource_t* source)
{
    if (!descr)
        return kNoSound;
    SoundHandle_t handle = kNoSound;
    try {
        if (!g_pManager) {
            LogCannotPlay(descr);
            return kNoSound;
        }
        Storage_t* streams = SoundGetStreamStorage(descr);
        if (!descr->IsStreamed()) {
            if (!descr->GetData())
                descr->LoadWave();
            SoundApplyGroupVolume(descr);
            handle = g_pManager->PlayStatic(descr, nullptr, nullptr);
            if (source && handle != kNoSound) {
                const DS3DBUFFER& block = descr->GetParams()->ds3d;
                SoundSet3DParams(handle, &block);
                g_pManager->SetPositionSource(
                    handle, source, Math::Vector3_t{block.vPosition.x, block.vPosition.y, block.vPosition.z},
                    Math::Vector3_t{block.vConeOrientation.x, block.vConeOrientation.y,
                                    block.vConeOrientation.z});
                g_pManager->Play(handle, fadeInMs);
                return handle;
            }
        } else {
            // Without a wave name there is no file to open: the play fails like any other.
            if (!descr->GetWaveName() || !streams) {
                LogCannotPlay(descr);
                return kNoSound;
            }
            SoundApplyGroupVolume(descr);
            std::string name = std::string(descr->GetWaveName()) + ".ogg";
            StorageFile_t* file = nullptr;
            if (streams->TestFilePresent(name)) {
                file = streams->OpenFile(name, 0);
                descr->SetFormat(SoundFormatOgg);
            } else {
                name = std::string(descr->GetWaveName()) + ".wav";
                if (!streams->TestFilePresent(name))
                    ReportMissingWave(streams, descr->GetWaveName());
                file = streams->OpenFile(name, 0);
                descr->SetFormat(SoundFormatWav);
            }
            // The manager takes the file over, and closes it when it makes no sound of it.
            handle = g_pManager->PlayStreamed(descr, file);
        }
        if (handle == kNoSound) {
            LogCannotPlay(descr);
            return kNoSound;
        }
        if (descr->Is3D())
            SoundSet3DParams(handle, &descr->GetParams()->ds3d);
        g_pManager->Play(handle, fadeInMs);
        return handle;
    } catch (...) {
        // A sound that was made but cannot be started is not left to live until shutdown.
        if (handle != kNoSound && g_pManager) {
            try {
                g_pManager->Stop(handle, 0, true);
            } catch (...) {
            }
        }
        LogCannotPlay(descr);
        return kNoSound;
    }
}

void SoundStop(SoundHandle_t handle, int fadeMs, bool autoDelete)
{
    if (g_pManager)
        g_pManager->Stop(handle, fadeMs, autoDelete);
}

void SoundPauseGroup(int group)
{
    if (g_pManager)
        g_pManager->PauseGroup(group);
}

void SoundResumeGroup(int group)
{
    if (g_pManager)
        g_pManager->ResumeGroup(group);
}

void SoundSet3DParams(SoundHandle_t handle, const DS3DBUFFER* parameters)
{
    if (g_pManager)
        g_pManager->Set3DParams(handle, parameters);
}

void SoundSetPosition(SoundHandle_t handle, const Math::Vector3_t& position)
{
    if (g_pManager)
        g_pManager->SetPosition(handle, position);
}

bool SoundIsPlaying(SoundHandle_t handle)
{
    return g_pManager && g_pManager->IsPlaying(handle);
}

void SoundSetListenerPosition(Math::Vector3_t position, Math::Vector3_t top, Math::Vector3_t front)
{
    if (g_pManager)
        g_pManager->SetListenerPosition(position, top, front);
}
