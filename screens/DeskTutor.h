#pragma once
// The tutorial (desk mode 5): a scripted game on a board of its own, with its own game style.
#include "screens/Desk.h"

class CDeskTutor : public CDesk
{
    VELMORA_RUNTIME_CLASS(CDeskTutor)

public:
    CDeskTutor();
    ~CDeskTutor() override;

    int FrameMove() override;
    // The tutorial's own key handling (column keys raise its pending moves).
    virtual int OnKeyDown(int key);
    // The current step's message: 0 none, 1 to 8 a tutorial page, 9 the closing step.
    int GetStepMessage() const;
    // The message of the step the tutorial stands at; the script sets it.
    int m_nStepMessage = 0;
    // Empties the gem columns and starts the script again.
    void Restart();

    // The game style the tutorial's board rules read (m_pStyle points here).
    int m_nStyle = 0;
    // The tutorial figures of column keys 1 to 4; set by the screen builder.
    CElement* m_pFigures[4] = {};
};
