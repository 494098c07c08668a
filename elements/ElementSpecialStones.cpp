// What the special stones do in the gem columns (the bomb that eats its way down, the mine that blows up
// the stones above it, the joker that tries its neighbours' colours, the watch that hands itself to the
// game) and the flare that sparkles on resting plain stones.
#include "core/Random15.h"
#include "elements/StoneKinds.h"
#include "elements/Element.h"
#include "elements/ElementBehaviour.h"
#include "game/Game.h"
#include "screens/ColumnE.h"
#include "screens/Desk.h"

#include <string>

namespace {

// A bomb blows up on its seventh contact.
constexpr int kBombMaxHits = 5;
// A mine blows up the stones below this position only.
constexpr int kMineReach = 7;
constexpr float kMineDelay = 0.2f;
constexpr float kJokerTrySpan = 1.0f;
constexpr float kFlareSpan = 1.25f;
constexpr int kStateLeavingBoard = 7;

// Four points per stone colour, offsets from the stone's centre.
constexpr float kFlarePoints[20][2] = {
    {-2.34375f, 0.0f},   {-2.5f, 3.90625f},   {-1.40625f, -2.96875f}, {2.65625f, 0.78125f},
    {3.4375f, 2.1875f},  {-3.75f, -1.25f},    {-2.5f, -3.125f},       {-2.8125f, 3.75f},
    {-2.1875f, 0.3125f}, {0.0f, 0.3125f},     {0.0f, 4.375f},         {-1.5625f, -0.625f},
    {-2.1875f, 3.4375f}, {1.875f, 3.4375f},   {0.625f, -3.125f},      {3.75f, -1.25f},
    {-0.3125f, 1.5625f}, {0.625f, -0.3125f},  {0.625f, -2.1875f},     {-2.5f, -2.1875f},
};

CElement* ElementAt(const CColumnE& column, int index)
{
    return index >= 0 && index < column.GetSize() ? column.GetAt(index) : nullptr;
}

double PointsFactor()
{
    return g_pGame ? g_pGame->GetPointsFactor() : 1.0;
}

void AddToScore(double points)
{
    if (g_pGame)
        g_pGame->m_dScore += points;
}

void MoveJoker(CElement& joker, const BehaviourFrame_t& frame)
{
    const CColumnE& column = *joker.m_pColumn;
    const int index = joker.m_nIndex;
    if (joker.m_fStartTime == 0.0f) {
        // Idle: the stone below first; the one above when there is none below or it is a joker.
        const CElement* below = ElementAt(column, index - 1);
        if (!below || below->m_nKind == kJoker) {
            const CElement* above = ElementAt(column, index + 1);
            if (above && above->m_nKind != kJoker) {
                joker.m_nTryKind = above->m_nKind;
                joker.m_fStartTime = frame.t;
            }
        } else {
            joker.m_nTryKind = below->m_nKind;
            joker.m_fStartTime = frame.t;
        }
        return;
    }

    const float e = frame.t - joker.m_fStartTime;
    if (e < kJokerTrySpan) {
        // The cross-fade between the joker and the tried kind.
        if (joker.m_nTryKind != -1)
            joker.m_nAlpha = static_cast<int>((1.0f - e) / kJokerTrySpan * 255.0f);
        else if (joker.m_nRejectedKind != -1)
            joker.m_nAlpha = static_cast<int>(e / kJokerTrySpan * 255.0f);
        else
            joker.m_nAlpha = 255;
        return;
    }

    if (joker.m_nTryKind != -1) {
        // A run of three or more around the joker, counting it and jokers trying the same kind.
        const int tried = joker.m_nTryKind;
        const int first = index - 2 > 0 ? index - 2 : 0;
        const int end = column.GetSize() < index + 3 ? column.GetSize() : index + 3;
        int count = 0;
        for (int i = first; i < end; ++i) {
            const CElement* element = column.GetAt(i);
            if (element && (element->m_nKind == tried || element->m_nTryKind == tried)) {
                ++count;
            } else {
                if (count >= 3)
                    break;
                count = 0;
            }
        }
        if (count >= 3) {
            joker.m_nKind = tried;
            joker.m_nAlpha = 255;
            joker.m_fStartTime = 0.0f;
        } else {
            joker.m_nRejectedKind = tried;
            joker.m_nTryKind = -1;
            joker.m_fStartTime = frame.t;
        }
        return;
    }

    // Faded back after a rejection: the first other colour above is next.
    if (joker.m_nRejectedKind != -1) {
        joker.m_nAlpha = 255;
        joker.m_fStartTime = 0.0f;
    }
    for (int i = index; i < column.GetSize(); ++i) {
        const CElement* element = column.GetAt(i);
        if (element && element->m_nKind != kJoker) {
            if (element->m_nKind != joker.m_nRejectedKind) {
                joker.m_nTryKind = element->m_nKind;
                joker.m_fStartTime = frame.t;
            }
            break;
        }
    }
    joker.m_nRejectedKind = -1;
}

void MoveMine(CElement& mine, const BehaviourFrame_t& frame)
{
    const CColumnE& column = *mine.m_pColumn;
    const int index = mine.m_nIndex;
    if (mine.m_nPhase < 1) {
        // Set off once it no longer rises, unless another mine lies on it.
        if (mine.m_vVel.y <= 0.0f) {
            const CElement* above = ElementAt(column, index + 1);
            if (!above || above->m_nKind != kMine) {
                mine.SpawnBlast();
                mine.m_fStartTime = frame.t;
                ++mine.m_nPhase;
                mine.PlaySound(11);
            }
        }
        return;
    }
    if (frame.t - mine.m_fStartTime >= kMineDelay) {
        double sum = 0.0;
        const CElement* last = nullptr;
        for (int i = index; i < kMineReach && i < column.GetSize(); ++i) {
            CElement* element = column.GetAt(i);
            if (!element)
                continue;
            ++element->m_bMarked;
            if (i == index + 1)
                element->PlaySound(12);
            if (i > index)
                sum += 2.0 * PointsFactor();
            last = element;
        }
        // A mine out of its reach still leaves the column; it takes nothing with it.
        if (index >= kMineReach)
            ++mine.m_bMarked;
        AddToScore(sum);
        if (sum > 1.0 && last)
            ShowPointsOnBoard(sum, last->m_vPos);
    }
    ++mine.m_nPhase;
}

} // namespace

void ShowPointsOnBoard(double points, const Vec3& position)
{
    if (!g_pGame)
        return;
    const std::string text = "+" + std::to_string(static_cast<int>(points));
    g_pGame->AddFloatingText(&g_pGame->m_DeskBoard, text.c_str(), position);
}

void HitWithBomb(CElement& bomb, const BehaviourFrame_t& frame)
{
    // The bomb sinks slowly into the stone below.
    bomb.m_vVel.y /= 10.0f;
    CColumnE& column = *bomb.m_pColumn;
    CElement* below = ElementAt(column, bomb.m_nIndex - 1);
    if (!below || bomb.m_nHits > kBombMaxHits) {
        // Blowing up at the bottom cancels a pending move of the column.
        int* pending = frame.desk->m_nPendingMoves;
        if (bomb.m_nIndex == 0 && column.m_nKey >= 0 && column.m_nKey < 10 && pending[column.m_nKey] > 0)
            --pending[column.m_nKey];
        bomb.SpawnBlast();
        ++bomb.m_bMarked;
        bomb.PlaySound(11);
        return;
    }
    ++below->m_bMarked;
    const double points = PointsFactor() * 1.0;
    AddToScore(points);
    ++bomb.m_nHits;
    bomb.PlaySound(bomb.m_nHits % 2 == 1 ? 9 : 10);
    ShowPointsOnBoard(points, below->m_vPos);
}

void ReactInScoringColumn(CElement& element, const BehaviourFrame_t& frame)
{
    switch (element.m_nKind) {
    case kWatch:
        // The board rules hand a resting watch to the game, which delays the next drop.
        if (element.m_vVel.y == 0.0f)
            ++element.m_bMarked;
        break;
    case kJoker: MoveJoker(element, frame); break;
    case kMine: MoveMine(element, frame); break;
    default: break;
    }
}

void MoveFlare(CElement& flare, const BehaviourFrame_t& frame)
{
    const float t = frame.t;
    const float e = t - flare.m_fStartTime;
    if (!flare.m_bVisible) {
        if (flare.m_fStartTime == 0.0f || !(t > flare.m_fStartTime)) {
            flare.m_fStartTime = t;
        } else if (e > 0.01f) {
            // A random stone of the desk's five gem columns (positions 1 to 5).
            const CDesk& desk = *frame.desk;
            const int position = Rand15() * 5 / 32768 + 1;
            CElement* stone = nullptr;
            if (position < desk.GetSize()) {
                const CColumnE& column = *desk.GetAt(position);
                const int n = column.GetSize();
                if (n > 0)
                    stone = column.GetAt(Rand15() * n / 32768);
            }
            if (stone && stone->m_nKind >= 0 && stone->m_nKind <= 4 && stone->m_vVel.y == 0.0f &&
                stone->m_nAlpha == 255) {
                flare.m_pLinked = stone;
                flare.m_nAlpha = 0;
                flare.m_bVisible = 1;
                flare.m_fStartTime = t;
                const int j = 4 * stone->m_nKind + Rand15() * 4 / 32768;
                flare.m_vPos = Vec3{kFlarePoints[j][0], kFlarePoints[j][1], 0.0f};
            }
        }
        return;
    }

    const CElement* stone = flare.m_pLinked;
    const int state = g_pGame ? g_pGame->GetState() : 0;
    // A stone that is gone (destroyed with its column's contents) ends the sparkle like one taken away.
    if (!stone || state == kStateLeavingBoard || e >= kFlareSpan || stone->m_vVel.y != 0.0f || !stone->m_pColumn ||
        stone->m_pColumn->m_nKey > 4) {
        flare.m_pLinked = nullptr;
        flare.m_nAlpha = 0;
        flare.m_bVisible = 0;
        flare.m_fStartTime = t;
        return;
    }
    // Grows and fades in over the first half, out over the second, spinning once in 10 s.
    float g = 2.0f * e / kFlareSpan;
    if (g > 1.0f)
        g = 2.0f - g;
    const float rest = 1.0f - g;
    g = 1.0f - rest * rest * rest * rest;
    Mat4 m = RotationZ(-0.62831855f * t);
    m *= ScaleXY(2.5f * g);
    const Vec3 at{stone->m_matWorld._41 + flare.m_vPos.x, stone->m_matWorld._42 + flare.m_vPos.y,
                  stone->m_matWorld._43 + flare.m_vPos.z};
    SetTranslation(m, at);
    flare.m_matWorld = m;
    int alpha = static_cast<int>(g * 255.0f);
    flare.m_nAlpha = alpha < 0 ? 0 : (alpha > 255 ? 255 : alpha);
}
