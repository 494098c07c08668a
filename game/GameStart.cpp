// A new game: the board emptied and the start score, level and colours set (ResetGame), then the start
// rows dropped in by force and the clocks started again (StartGame).
#include "game/Game.h"

#include "elements/BoardElements.h"
#include "elements/Element.h"
#include "elements/OptionMarks.h"
#include "elements/ScoringColumn.h"
#include "elements/StoneKinds.h"
#include "game/BoardPlayState.h"
#include "game/GameOptions.h"
#include "game/GameStepState.h"
#include "render/Timer.h"

#include <algorithm>

namespace {

constexpr int kFlare = 26;

// The start level of a journey leg, by journey point number.
int StoryStartLevel(int p)
{
    switch (p) {
    case 2: case 5: case 6: return 1;
    case 3: case 7: case 10: case 11: return 2;
    case 4: case 8: case 12: case 15: case 16: return 3;
    case 9: case 13: case 17: case 21: case 22: return 4;
    case 14: case 18: case 23: return 5;
    case 19: case 24: return 6;
    case 20: case 25: return 7;
    case 26: return 9;
    default: return 0;
    }
}

} // namespace

double CGame::GetPointsFactor() const
{
    return (m_nLevel + 1.0) + (g_ForcedDrops != 0 ? 0.0 : 0.01 * m_nStartRows);
}

void CGame::ResetGame()
{
    g_nActiveWatches = 0;
    const float t = m_DeskBoard.m_fAppTime;
    for (int position = 0; position < m_DeskBoard.GetSize(); ++position) {
        CColumnE* column = m_DeskBoard.GetAt(position);
        if (column->m_nType == kGemColumnType)
            column->DeleteAll();
        for (int i = column->GetSize() - 1; i >= 0; --i) {
            CElement* element = column->GetAt(i);
            if (!element)
                continue;
            if (element->m_nKind == kFlare) {
                element->m_pLinked = nullptr;
                element->m_nAlpha = 0;
                element->m_bVisible = 0;
                element->m_fStartTime = 0.0f;
            } else if (element->m_hSound != kNoSound && element->m_nSoundId > 1) {
                element->StopSound();
            }
        }
    }
    for (CElement* alarm : g_pAlarms) {
        if (alarm) {
            alarm->StopSound();
            alarm->m_bVisible = 0;
        }
    }
    for (float& timer : g_AlarmTimer)
        timer = 0.0f;
    for (int& pending : m_DeskBoard.m_nPendingMoves)
        pending = 0;

    const bool story = g_StoryMode == 1;
    const int p = JourneyPointNumber(m_DeskMap);
    m_dScore = story ? m_DeskMap.m_dStartScore : 0.0;
    g_LastDropTime = 0.0f;
    // Speed may still hold a changed start level in its pending form (the options dialog's Ok leaves it
    // so, and StartGame turns it back only later): the level shown under the opening lid is the plain
    // one, brought into 0 to 9 whatever the profile holds.
    const int speed = static_cast<int>(PlainOptionValue(g_Speed, PendingForm_e::Complement));
    m_nLevel = ClampLevel(story ? StoryStartLevel(p) : speed);
    if (story)
        m_nColors = p >= 5 ? 5 : 4;
    else
        m_nColors = m_nLevel < 3 ? 4 : 5;
    m_fStartTime = t;
    m_nRemovedStones = 0;
    g_CentrePeak = 0;
}

void CGame::StartGame()
{
    if (g_StartPos < 0)
        g_StartPos = -1 - g_StartPos;
    if (g_Speed < 0)
        g_Speed = -1 - g_Speed;
    ResetGame();
    Timer(TimerCommand::Reset);

    // The start rows stay within the options screen's range, so the forced drops cannot overflow.
    m_nStartRows = std::clamp(g_StartPos, 0, 9);
    if (g_StoryMode == 1)
        m_nStartRows = std::clamp(m_DeskMap.m_nTrack - 1 + m_DeskMap.m_nPoint, 0, 9);
    if (IsCollectStyle(g_PushPull)) {
        g_ForcedDrops = 4 * m_nStartRows + 4;
        g_ForcedDropKey = 1;
    } else {
        g_ForcedDrops = m_nStartRows + 1;
        g_ForcedDropKey = 0;
    }

    m_DeskBoard.Reset();
    m_DeskBoard.Tick();
    g_LastDropTime = 0.0f;
    m_fStartTime = m_DeskBoard.m_fAppTime;
    m_bGameBegun = 1;
}
