#include "screens/DeskInstr.h"

VELMORA_REGISTER_CLASS(CDeskInstr, 0)

CDeskInstr::CDeskInstr() = default;

CDeskInstr::~CDeskInstr() = default;

int CDeskInstr::FrameMove()
{
    return CDesk::FrameMove();
}

// The pages and their demonstration come with the instruction pages.
void CDeskInstr::Restart()
{
    CTimer::Restart();
}
