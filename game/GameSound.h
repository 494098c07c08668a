#pragma once
// The game's sound object: the game, its elements and the shell play, move and stop sounds through it.
// Until the sound engine is built the engine it drives is silent; what it keeps is whether the engine
// runs, so that start, pause and the one shutdown happen as the shell orders them.
#include "sound/SoundHandle.h"

#include <functional>
#include <string>

class CGameSound
{
public:
    CGameSound() = default;
    ~CGameSound();
    CGameSound(const CGameSound&) = delete;
    CGameSound& operator=(const CGameSound&) = delete;

    // Starts the engine for the main window.
    void Init(int window);
    // Stops the engine while it runs; a second call does nothing.
    void Shutdown();
    // Pause and resume the sounds of a volume group (5: every group) while the engine runs.
    void PauseGroup(int group);
    void ResumeGroup(int group);

    // Plays a sound description by name at a 3D position (used when the description is positioned);
    // the handle of the playing sound, or kNoSound. The silent engine plays nothing: it gives what the
    // play hook gives, kNoSound without one.
    SoundHandle_t Play(const std::string& name, float x, float y, float z);
    // Stops the sound of a handle; 0.
    int Stop(SoundHandle_t handle);
    // Moves a playing sound to a 3D position.
    void SetSoundPosition(SoundHandle_t handle, float x, float y, float z);

    bool IsRunning() const { return m_bRunning; }
    // Told each time the engine really stops (tests follow the shutdown order with it).
    std::function<void()> m_OnEngineStopped;
    // Told of each pause (true) and resume (false) of a group while the engine runs.
    std::function<void(bool pause, int group)> m_OnGroupPause;
    // Told of each play request; its result is the handle Play gives.
    std::function<SoundHandle_t(const std::string& name, float x, float y, float z)> m_OnPlay;
    // Told of each stop request and each position move.
    std::function<void(SoundHandle_t handle)> m_OnStop;
    std::function<void(SoundHandle_t handle, float x, float y, float z)> m_OnSetPosition;

private:
    bool m_bRunning = false;
};
