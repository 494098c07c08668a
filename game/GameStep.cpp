// The per-frame game step: requested state changes, the desk clocks and the desks of the current screen.
#include "game/Game.h"

#include "render/Timer.h"

namespace {

constexpr int kHelpState = 13;
constexpr int kInstructionStates[] = {17, 18};
constexpr int kPlayingState = 8;

bool BoardMovesIn(int state)
{
    // The board's fade-out, its fade-in and the trophy's flight.
    return state == 22 || state == 25 || state == 38;
}

} // namespace

int CGame::FrameMove()
{
    // The instructions and the help panel run alone: no clock ticks, no requested state is applied.
    if (m_nState == kInstructionStates[0] || m_nState == kInstructionStates[1] || m_nState == kHelpState) {
        m_DeskInstr.FrameMove();
        return 0;
    }
    m_fAppTime = Timer(TimerCommand::AppTime);
    m_fElapsed = Timer(TimerCommand::ElapsedTime);
    // The instructions desk ticks its own clock.
    for (CDesk* desk : {&m_DeskMenu, &m_DeskBoard, static_cast<CDesk*>(&m_DeskMap), static_cast<CDesk*>(&m_DeskTutor),
                        static_cast<CDesk*>(&m_DeskHist)})
        desk->Tick();

    // A requested state takes this whole frame: no desk moves in it.
    if (m_nNextState != m_nState) {
        SetState(m_nNextState);
        return 0;
    }
    m_DeskTutor.FrameMove();
    m_DeskHist.FrameMove();
    if (m_DeskMap.m_bActive)
        m_DeskMap.FrameMove();
    if (BoardMovesIn(m_nState))
        m_DeskBoard.FrameMove();
    m_DeskMenu.FrameMove();

    if (m_nState == kPlayingState)
        PlayStep();
    return 0;
}

void CGame::PlayStep()
{
    m_DeskBoard.FrameMove();
}
