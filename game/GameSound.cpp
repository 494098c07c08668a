#include "game/GameSound.h"

CGameSound::~CGameSound()
{
    Shutdown();
}

void CGameSound::Init(int window)
{
    (void)window;
    m_bRunning = true;
}

void CGameSound::Shutdown()
{
    if (!m_bRunning)
        return;
    m_bRunning = false;
    if (m_OnEngineStopped)
        m_OnEngineStopped();
}

void CGameSound::PauseGroup(int group)
{
    if (m_bRunning && m_OnGroupPause)
        m_OnGroupPause(true, group);
}

void CGameSound::ResumeGroup(int group)
{
    if (m_bRunning && m_OnGroupPause)
        m_OnGroupPause(false, group);
}

SoundHandle_t CGameSound::Play(const std::string& name, float x, float y, float z)
{
    return m_OnPlay ? m_OnPlay(name, x, y, z) : kNoSound;
}

int CGameSound::Stop(SoundHandle_t handle)
{
    if (m_OnStop)
        m_OnStop(handle);
    return 0;
}

void CGameSound::SetSoundPosition(SoundHandle_t handle, float x, float y, float z)
{
    if (m_OnSetPosition)
        m_OnSetPosition(handle, x, y, z);
}
