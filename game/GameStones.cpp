// The game's part in board play: the worth of a stone, the stones taken off the board, and the floating
// texts of the points.
#include "elements/Element.h"
#include "elements/StoneKinds.h"
#include "elements/ScoringColumn.h"
#include "game/BoardPlayState.h"
#include "game/Game.h"

#include <algorithm>
#include <memory>

namespace {

constexpr int kWatchHand = 20;
constexpr float kWatchDelay = 7.0f;
constexpr float kTextSpan = 1.5f;
constexpr float kFlightSpan = 1.0f;

} // namespace

void CGame::TakeStone(CDesk* desk, CColumnE* column, int index)
{
    CColumnE* extra = desk ? desk->m_pExtraColumn : nullptr;
    if (!extra || !column || index < 0 || index >= column->GetSize() || !column->GetAt(index))
        return;
    const float now = desk->m_fAppTime;
    std::unique_ptr<CElement> owned = column->RemoveAt(index);
    CElement& stone = *owned;
    stone.m_pColumn = extra;
    extra->InsertAt(0, std::move(owned));
    if (stone.m_nKind == kJoker) {
        stone.m_nTryKind = -1;
        stone.m_nRejectedKind = -1;
        stone.m_fStartTime = 0.0f;
        stone.m_nAlpha = 254;
    }
    stone.m_bMarked = 0;

    if (stone.m_nKind == kWatch && IsScoringColumn(*desk->m_pStyle, column->m_nKey)) {
        // The watch buys time: the next drop, the running alarms and the game's start move 7 s later, and
        // the watch turns into its hand, which flies to the camera over the delay.
        stone.m_fStartTime = now;
        g_LastDropTime = std::max(g_LastDropTime, now) + kWatchDelay;
        for (int i = 0; i < 5; ++i) {
            if (g_AlarmTimer[i] > 0.0f)
                g_AlarmTimer[i] += kWatchDelay;
        }
        m_fStartTime += kWatchDelay;
        const float d = g_LastDropTime - now;
        stone.m_fDuration = d;
        stone.m_vVel = Vec3{-stone.m_vPos.x / d, 0.0f, g_fCameraZ / d};
        stone.m_nKind = kWatchHand;
        stone.m_dwSoundParams[6] = 1;
        stone.PlaySound(7);
        ++g_nActiveWatches;
    } else {
        stone.m_vVel = Vec3{50.0f, 70.0f, g_fCameraZ};
        stone.m_fStartTime = now;
        stone.m_fDuration = kFlightSpan;
    }
    --stone.m_nAlpha;
    extra->Renumber();
}

void CGame::AddFloatingText(CDesk* desk, const char* text, Vec3 position)
{
    CColumnE* extra = desk ? desk->m_pExtraColumn : nullptr;
    if (!extra)
        return;
    auto owned = std::make_unique<CElement>(extra, -1, 0);
    CElement& popup = *owned;
    extra->InsertAt(0, std::move(owned));
    popup.Place();
    popup.BuildGeometry();
    popup.m_vPos = position;
    popup.m_strCaption = text ? text : "";
    popup.m_fStartTime = desk->m_fAppTime;
    popup.m_fDuration = kTextSpan;
    --popup.m_nAlpha;
    extra->Renumber();
}
