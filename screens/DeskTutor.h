#pragma once
// The tutorial (desk mode 5): a scripted game on a board of its own. A fixed table of 36 steps drops
// stones, waits, shows a page of explanation with the wizard over the column to use, and waits for that
// column key, while the board rules run underneath as in a game. The game is in state 30 while it runs,
// 33 while stage 5's "try again" page is up and 32 at the closing question; the game passes every key of
// those states here.
#include "screens/Desk.h"

// One step of the script.
struct TutorStep
{
    int message; // 0 no page; 1 to 8 the page; -5 page 5 watching for the stage's failure; -9 the end
    int key;     // 0: the step ends after its delay; 1 to 4: it waits for that column key
    int addKey;  // 0 no stone; 1 to 4 the column that gets a stone when the step begins
    int addKind; // that stone's kind
    float delay; // seconds on the desk clock after which a step with key 0 ends (strictly past)
};

inline constexpr int kTutorStepCount = 36;
extern const TutorStep kTutorSteps[kTutorStepCount];

class CDeskTutor : public CDesk
{
    VELMORA_RUNTIME_CLASS(CDeskTutor)

public:
    CDeskTutor();
    ~CDeskTutor() override;

    // While active: the end or the stage-5 failure is watched for and a timed step that is over
    // passes to the next; then the board rules and the elements, as on every desk.
    int FrameMove() override;
    // The keys of states 30, 32 and 33.
    virtual int OnKeyDown(int key);
    // The current step's page: 0 none, 1 to 8 a tutorial page, 9 the closing step.
    int GetStepMessage() const;
    // Prepares a run: the fade hidden, the gem columns emptied, flares put out, held sounds stopped,
    // no pending moves, the clock from 0, step 1.
    void Restart();
    // Begins the next step, or ends the tutorial after the last one: FirstTutor cleared (in memory;
    // the next save stores it), the board emptied, step 0 and a game requested.
    void NextStep();
    // On a step watching stage 5: exactly one stone left in the centre and key-2 columns together asks
    // for the "try again" page and hides the wizards. 1 when it did, else 0.
    int CheckClearStep();

    // The game style the tutorial's board rules read (m_pStyle points here); nothing changes it.
    int m_nStyle = 0;
    // The wizards over column keys 1 to 4; set by the screen builder.
    CElement* m_pFigures[4] = {};
    // The current row of the script; 0 while the tutorial is not running.
    int m_nStep = 0;

private:
    // The gem column of a key (0 centre, 1 to 4 the outer ones); null when the desk has none.
    CColumnE* GemColumn(int key) const;
    int StonesIn(int key) const;
    void HideFigures();
};
