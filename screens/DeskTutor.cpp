/*
 * Runs the tutorial desk through the kTutorSteps table, with m_nStep as the shared cursor. Restart
 * prepares the board and sets step 1. FrameMove ends timed rows and watches for the end and for
 * stage 5's failure. OnKeyDown ends rows that wait for a column key, and answers the try-again
 * page and the closing question. NextStep adds each row's stone, shows its wizard and restarts the
 * desk clock, so every row's delay counts from its own start.
 */
#include "screens/DeskTutor.h"

#include "elements/QuestionBox.h"
#include "elements/StoneKinds.h"
#include "game/Game.h"
#include "game/GameOptions.h"
#include "game/ScreenState.h"
#include "screens/ElBlank.h"
#include "screens/Help.h"

#include <cstdlib>

VELMORA_REGISTER_CLASS(CDeskTutor, 0)

const TutorStep kTutorSteps[kTutorStepCount] = {
    {0, 0, 0, 0, 0.0f},  {0, 0, 0, 0, 0.5f},  {0, 0, 1, 4, 0.1f},  {0, 0, 2, 2, 0.1f},  {0, 0, 3, 2, 0.1f},
    {0, 0, 4, 2, 0.1f},  {0, 0, 0, 0, 1.0f},  {1, 2, 0, 0, 0.0f},  {0, 0, 2, 4, 0.2f},  {0, 0, 0, 0, 1.0f},
    {2, 3, 0, 0, 0.0f},  {0, 0, 3, 1, 0.2f},  {0, 0, 0, 0, 1.0f},  {3, 4, 0, 0, 0.0f},  {0, 0, 0, 0, 2.5f},
    {0, 0, 4, 1, 0.2f},  {0, 0, 1, 4, 0.2f},  {0, 0, 0, 0, 1.0f},  {4, 1, 0, 0, 0.0f},  {4, 1, 0, 0, 0.0f},
    {0, 0, 1, 5, 1.0f},  {0, 0, 2, 4, 0.2f},  {0, 0, 0, 0, 1.0f},  {5, 2, 0, 0, 0.0f},  {-5, 2, 0, 0, 0.0f},
    {-5, 0, 0, 0, 2.5f}, {0, 0, 2, 2, 0.1f},  {0, 0, 2, 0, 0.1f},  {0, 0, 0, 0, 1.0f},  {6, 3, 0, 0, 0.0f},
    {0, 0, 0, 0, 1.0f},  {7, 4, 0, 0, 0.0f},  {0, 0, 0, 0, 1.0f},  {8, 1, 0, 0, 0.0f},  {0, 0, 0, 0, 3.0f},
    {-9, 0, 0, 0, 0.0f},
};

namespace {

constexpr int kFlareKind = 26;
constexpr int kClickSound = 1;
constexpr int kStage5Message = 5;
// The rows carrying this value watch for the failure; GetStepMessage shows them as page 5 through
// std::abs.
constexpr int kWatchStage5 = -5;
// Reaching the row with this value makes FrameMove ask for the closing question instead of
// advancing.
constexpr int kEndMessage = -9;
constexpr int kBlueStone = 4;
// A stone the move would take must have come down below this height.
constexpr float kMovableBelowY = 75.0f;


// Enter counts as yes and Escape as no in the question states.
constexpr int kKeyYes = 0x79;
constexpr int kKeyNo = 0x6E;
constexpr int kKeyEnter = 0x0D;
constexpr int kKeyEscape = 0x1B;

// The first row of stage 5, whose step is taken again after its "try again" page.
int FirstStage5Row()
{
    // The first match wins; in this table that is row 23 ({5, 2, 0, 0, 0.0f}).
    for (int row = 0; row < kTutorStepCount; ++row)
        if (kTutorSteps[row].message == kStage5Message)
            return row;
    return 0;
}

void ClickSound()
{
    // Before the builder has made the help panel there is no sound source, and the click is
    // skipped.
    if (g_pHelp)
        g_pHelp->PlaySound(kClickSound);
}

} // namespace

CDeskTutor::CDeskTutor()
{
    m_nMode = 5;
    m_pStyle = &m_nStyle;
}

CDeskTutor::~CDeskTutor() = default;

CColumnE* CDeskTutor::GemColumn(int key) const
{
    // Gem columns follow each other from m_nFirstGemColumn, so key 2 is two places after the
    // centre; an index off the desk gives null rather than reaching GetAt.
    const int position = m_nFirstGemColumn + key;
    if (position < 0 || position >= GetSize())
        return nullptr;
    return GetAt(position);
}

int CDeskTutor::StonesIn(int key) const
{
    const CColumnE* column = GemColumn(key);
    // A missing column counts as empty.
    return column ? column->GetSize() : 0;
}

void CDeskTutor::HideFigures()
{
    for (CElement* figure : m_pFigures)
        if (figure)
            figure->m_bVisible = 0;
}

void CDeskTutor::Restart()
{
    if (m_pFade)
        m_pFade->m_bVisible = 0;
    for (int c = 0; c < GetSize(); ++c) {
        CColumnE* column = GetAt(c);
        // Only gem columns lose their stones; the loop below then finds them empty and handles the
        // flares and sounds of the other columns.
        if (column->m_nType == kGemColumnType)
            column->DeleteAll();
        for (int i = column->GetSize() - 1; i >= 0; --i) {
            CElement* element = column->GetAt(i);
            if (element->m_nKind == kFlareKind) {
                element->m_pLinked = nullptr;
                element->m_nAlpha = 0;
                element->m_bVisible = 0;
                element->m_fStartTime = 0.0f;
            }
            // The click may ring on; a stone's landing, a watch's tick, an alarm must not.
            if (element->m_hSound != kNoSound && element->m_nSoundId > kClickSound)
                element->StopSound();
        }
    }
    for (int& moves : m_nPendingMoves)
        moves = 0;
    // Step 1 ({0, 0, 0, 0, 0.5f}) then ends once FrameMove sees the clock strictly past 0.5 s.
    CTimer::Restart();
    Tick();
    m_nStep = 1;
}

void CDeskTutor::NextStep()
{
    // Esc sets m_nStep to kTutorStepCount so that this test fails and the ending branch runs.
    if (m_nStep < kTutorStepCount && kTutorSteps[m_nStep].message != kEndMessage) {
        ++m_nStep;
        const TutorStep& row = kTutorSteps[m_nStep];
        // For example, row 2 ({0, 0, 1, 4, 0.1f}) drops a kind-4 stone into column 1, and 0.1 s
        // later row 3 drops one into column 2.
        if (row.addKey != 0)
            AddStone(row.addKey, row.addKind);
        // Wizards are indexed from 0, so row 7 ({1, 2, ...}) shows m_pFigures[1] and waits for
        // column key 2.
        if (row.key != 0 && m_pFigures[row.key - 1])
            m_pFigures[row.key - 1]->m_bVisible = 1;
        CTimer::Restart();
        return;
    }
    // The end: the tutorial is not offered again.
    g_FirstTutor = 0;
    g_TutorPending = 0;
    // Restart leaves step 1; the 0 set after it keeps FrameMove from running the script again.
    Restart();
    m_nStep = 0;
    HideFigures();
    if (g_pGame)
        g_pGame->m_nNextState = Playing;
}

int CDeskTutor::CheckClearStep()
{
    // In this table only rows 24 and 25 carry -5.
    if (m_nStep < 0 || m_nStep >= kTutorStepCount || kTutorSteps[m_nStep].message != kWatchStage5)
        return 0;
    // Exactly one stone left across the centre and column 2 is the failure; none, or two or more,
    // is not.
    if (StonesIn(0) + StonesIn(2) != 1)
        return 0;
    if (g_pGame && g_pGame->GetState() != TutorialStageMessage)
        g_pGame->m_nNextState = TutorialStageMessage;
    HideFigures();
    return 1;
}

int CDeskTutor::FrameMove()
{
    if (!m_bActive)
        return 0;
    const float t = m_fAppTime;
    if (m_nStep != 0) {
        // The end row or an index past the table asks for the closing question every frame and
        // never advances; only a key in that state moves on.
        if (m_nStep >= kTutorStepCount || kTutorSteps[m_nStep].message == kEndMessage) {
            if (g_pGame && g_pGame->GetState() != TutorialEndQuestion)
                g_pGame->m_nNextState = TutorialEndQuestion;
        } else if (CheckClearStep() == 0) {
            const TutorStep& row = kTutorSteps[m_nStep];
            if (row.key == 0 && t > row.delay)
                NextStep();
        }
    }
    return CDesk::FrameMove();
}

int CDeskTutor::OnKeyDown(int key)
{
    CGame* game = g_pGame;
    // Without a game, keys are handled as in the running tutorial.
    const int state = game ? game->GetState() : Tutorial;
    const bool yes = key == kKeyYes || key == kKeyEnter;
    const bool no = key == kKeyNo || key == kKeyEscape;

    if (state == TutorialStageMessage) {
        if (!yes && !no)
            return 0;
        if (g_pQuestionBox && g_pQuestionBox->m_bVisible) {
            g_pQuestionBox->m_bVisible = 0;
            if (game)
                game->Pause(false);
            ClickSound();
        }
        if (game)
            game->m_nState = game->m_nNextState = Tutorial;
        // Both columns get back to two blue stones; the counts are taken before any is added.
        const int centre = StonesIn(0);
        const int second = StonesIn(2);
        for (int n = centre; n < 2; ++n)
            AddStone(0, kBlueStone);
        for (int n = second; n < 2; ++n)
            AddStone(2, kBlueStone);
        CTimer::Restart();
        // With row 23 this gives row 22 ({0, 0, 0, 0, 1.0f}), so page 5 comes back one second
        // later through FrameMove and NextStep.
        m_nStep = FirstStage5Row() - 1;
        return 0;
    }

    if (state == TutorialEndQuestion) {
        if (yes) {
            // From the end row NextStep runs the ending, which requests a game; the "no" branch
            // then replaces that with the menu state.
            NextStep();
            if (game)
                game->m_nNextState = Playing;
        } else if (no) {
            ClickSound();
            NextStep();
            if (game)
                game->SetState(MenuClosesOverBoard);
        }
        return 0;
    }

    // The tutorial runs: Esc skips the rest of it.
    if (key == kKeyEscape) {
        m_nStep = kTutorStepCount;
        NextStep();
        return 0;
    }
    // While the tutorial is not running (step 0), column keys are ignored.
    if (m_nStep <= 0 || m_nStep >= kTutorStepCount)
        return 0;
    int column = 0;
    for (int i = 0; i < 4 && column == 0; ++i)
        if (key == g_KeyCodeColumn[i])
            column = i + 1;
    if (column == 0 || column != kTutorSteps[m_nStep].key || CheckClearStep() != 0)
        return 0;
    // Each accepted press in a column checks the next stone in it: a second press needs a second
    // stone that has come below kMovableBelowY.
    const int pending = m_nPendingMoves[column];
    const CColumnE* gems = GemColumn(column);
    if (!gems || gems->GetSize() <= pending || !(gems->GetAt(pending)->m_vPos.y < kMovableBelowY))
        return 0;
    ++m_nPendingMoves[column];
    HideFigures();
    NextStep();
    return 0;
}

int CDeskTutor::GetStepMessage() const
{
    if (m_nStep < 0 || m_nStep >= kTutorStepCount)
        return 0;
    // -5 becomes 5 and the end row's -9 becomes 9.
    return std::abs(kTutorSteps[m_nStep].message);
}
