#pragma once
// The game's sound object: the game, its elements and the shell play, move and stop sounds through it.
// Until the sound engine is built the engine it drives is silent; what it keeps is whether the engine
// runs, so that start, pause and the one shutdown happen as the shell orders them.
#include <functional>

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

    bool IsRunning() const { return m_bRunning; }
    // Told each time the engine really stops (tests follow the shutdown order with it).
    std::function<void()> m_OnEngineStopped;
    // Told of each pause (true) and resume (false) of a group while the engine runs.
    std::function<void(bool pause, int group)> m_OnGroupPause;

private:
    bool m_bRunning = false;
};
