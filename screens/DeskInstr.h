#pragma once
// The instructions screen (desk mode 3): a looping slide show of two demonstration pages over the
// columns it borrows from the screen it was opened from. It borrows the leading columns of another desk
// by putting them in front of its own; deleting its columns gives them back.
//
// One cycle lasts 21 s: a second of lead-in in which every page's cover goes from hidden to dimmed, then
// each page in turn brightens for a second, stays fully shown for its show time (its page clock running
// from 0) and dims again, and a last second in which all covers go back to hidden. While a page is fully
// shown the desk's board rules act on that page's gem columns in its game style, so the stones that its
// buttons move really collect their runs.
#include "screens/Desk.h"

inline constexpr int kInstrPages = 4;

class CDeskInstr : public CDesk
{
    VELMORA_RUNTIME_CLASS(CDeskInstr)

public:
    CDeskInstr();
    ~CDeskInstr() override;

    // One frame of the slide show (nothing while the desk is off): the help panel's About page holds it,
    // the cycle's covers and page clocks follow the desk clock, the board rules follow the page whose
    // turn it is, then the desk's usual step. 0.
    int FrameMove() override;
    // Back to the beginning: the frame shown, the demonstration stones laid out afresh, no moves pending,
    // the clock at 0.
    void Restart();

    // Seconds each page stays fully shown; the lead-in and lead-out; each page's fade-in (and fade-out).
    float m_fShowTime[kInstrPages] = {6.0f, 9.0f, 0.0f, 0.0f};
    float m_fLeadTime = 1.0f;
    float m_fFadeTime[kInstrPages] = {1.0f, 1.0f, 0.0f, 0.0f};
    // The pages one after the other, and the whole cycle with its lead-in and lead-out.
    float m_fPagesTime;
    float m_fCycleTime;
    // Each page's cover: 0 the page fully shown, 144 dimmed, 255 hidden.
    int m_nPageShade[kInstrPages] = {255, 255, 255, 255};
    // Seconds into each page's fully shown phase; 0 outside it.
    float m_fPageClock[kInstrPages] = {};
    // The page clock each page's buttons saw last frame: a press happens when the clock crosses its time.
    float m_fLastPageClock[kInstrPages] = {};
    // The game style of the board rules while the first and the second page run.
    int m_nFirstPageStyle = 0;
    int m_nSecondPageStyle = 1;
    // The instruction frame (from the column of type 8), hidden while the help panel shows its About
    // page, and the cursor element (from the column of type 15); set by the screen builder.
    CElement* m_pFrame = nullptr;
    CElement* m_pCursor = nullptr;

private:
    // Points the board rules at the gem columns after the page's head column (type 9 or 11).
    void PointRulesAtPage(int page);
};
