#include "screens/DeskTutor.h"

VELMORA_REGISTER_CLASS(CDeskTutor, 0)

CDeskTutor::CDeskTutor()
{
    m_pStyle = &m_nStyle;
}

CDeskTutor::~CDeskTutor() = default;

int CDeskTutor::FrameMove()
{
    return CDesk::FrameMove();
}

// The script and its keys come with the tutorial.
int CDeskTutor::OnKeyDown(int key)
{
    (void)key;
    return 0;
}

int CDeskTutor::GetStepMessage() const
{
    return m_nStepMessage;
}

void CDeskTutor::Restart()
{
    CTimer::Restart();
}
