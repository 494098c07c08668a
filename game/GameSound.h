#pragma once
// The game's sound object: the game, its elements and the shell play, move and stop sounds through it. It
// opens the folders "SoundDescr" and "Sound" of the application folder as the engine's storages and starts
// the engine for the main window. Every operation but Init and Shutdown does nothing unless both folders
// are open, and playing also needs the SoundFX option on. Nothing it does lets an error out: a sound that
// cannot be played, moved or stopped is logged, and an engine that cannot start leaves the game silent.
#include "sound/SoundHandle.h"

#include <functional>
#include <string>

class Storage_t;

class CGameSound
{
public:
    CGameSound() = default;
    ~CGameSound();
    CGameSound(const CGameSound&) = delete;
    CGameSound& operator=(const CGameSound&) = delete;

    // Opens the two folders and starts the engine for the main window (the window layer's handle; the
    // audio layer needs nothing of it). A missing folder leaves the game silent without a message; an
    // engine that fails to start is logged once, shut down and its folders released.
    void Init(int window);
    // Stops the engine and releases the folders; a second call does nothing.
    void Shutdown();
    // Once a frame: places the sounds that follow a position source.
    void Update();
    // Pause and resume the sounds of a volume group (5: every group).
    void PauseGroup(int group);
    void ResumeGroup(int group);

    // Plays a sound description by name (letter case ignored); a 3D description is placed at (x, y, z)
    // first. The handle of the playing sound, or kNoSound.
    SoundHandle_t Play(const std::string& name, float x, float y, float z);
    // Stops the sound of a handle at once and lets the engine delete it; 0.
    int Stop(SoundHandle_t handle);
    // Moves a sound that still plays to a 3D position; a sound that has ended is left alone.
    void SetSoundPosition(SoundHandle_t handle, float x, float y, float z);

    // The engine was started by Init and not yet shut down.
    bool IsRunning() const { return m_bRunning; }
    // Both folders are open: sounds can play.
    bool IsOpen() const { return m_pDescrStorage && m_pWaveStorage; }

    // Told each time the engine really stops (tests follow the shutdown order with it).
    std::function<void()> m_OnEngineStopped;
    // Told of each pause (true) and resume (false) of a group while the engine runs.
    std::function<void(bool pause, int group)> m_OnGroupPause;
    // A stand-in for the engine (tests of the elements and the game): when set, Play gives what it gives
    // and the engine is not asked.
    std::function<SoundHandle_t(const std::string& name, float x, float y, float z)> m_OnPlay;
    // Told of each stop request and each position move, before the engine is.
    std::function<void(SoundHandle_t handle)> m_OnStop;
    std::function<void(SoundHandle_t handle, float x, float y, float z)> m_OnSetPosition;

private:
    void ReleaseStorages();

    Storage_t* m_pDescrStorage = nullptr;
    Storage_t* m_pWaveStorage = nullptr;
    bool m_bRunning = false;
};
