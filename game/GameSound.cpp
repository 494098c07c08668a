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
