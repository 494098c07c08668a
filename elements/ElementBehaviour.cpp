// The per-frame behaviour of every element: the frame (desk clock, style, the background rule, the choice
// of branch, the link rule) and the stones of the gem columns.
#include "elements/ElementBehaviour.h"
#include "elements/ElementShape.h"
#include "elements/StoneKinds.h"

#include "elements/Element.h"
#include "elements/ScoringColumn.h"
#include "game/GameOptions.h"
#include "screens/ColumnE.h"
#include "screens/Desk.h"

#include <cmath>

namespace {

constexpr int kTrophyHolderType = 22;
constexpr int kTutorialMode = 5;
constexpr int kPlainBackground = 10;
constexpr int kStoryBackground = 11;
constexpr int kFlareKind = 26;
constexpr float kGravity = 600.0f;
constexpr float kLandingTolerance = 0.01f;

// A pending form v < 0 reads as -1 - v.
int PlainStyle(int style)
{
    return style < 0 ? -1 - style : style;
}

int LandingSound(int kind)
{
    switch (kind) {
    case 5: return 15; // joker
    case 6: return 14; // mine
    case 8: return 16; // watch
    default: return 3;
    }
}

// Story Mode shows the story background on every visible background and firework sprite.
void ApplyBackgroundRule(CElement& element, CDesk& desk)
{
    if ((element.m_nKind != kPlainBackground && element.m_nKind != kStoryBackground) || !element.m_bVisible ||
        desk.m_nMode == kTutorialMode)
        return;
    int wanted = element.m_nKind;
    if (g_StoryMode == 0)
        wanted = kPlainBackground;
    else if (g_StoryMode == 1)
        wanted = kStoryBackground;
    if (wanted == element.m_nKind)
        return;
    desk.LoadKindTexture(0, element.m_nKind);
    element.m_nKind = wanted;
    desk.LoadKindTexture(1, wanted);
}

void IdentityAt(CElement& element)
{
    element.m_matWorld = Mat4{};
    SetTranslation(element.m_matWorld, element.m_vPos);
}

} // namespace

Mat4 RotationZ(float radians)
{
    Mat4 m;
    const float c = std::cos(radians);
    const float s = std::sin(radians);
    m._11 = c;
    m._12 = s;
    m._21 = -s;
    m._22 = c;
    return m;
}

Mat4 RotationX(float radians)
{
    Mat4 m;
    const float c = std::cos(radians);
    const float s = std::sin(radians);
    m._22 = c;
    m._23 = s;
    m._32 = -s;
    m._33 = c;
    return m;
}

Mat4 ScaleXY(float factor)
{
    Mat4 m;
    m._11 = factor;
    m._22 = factor;
    return m;
}

void SetTranslation(Mat4& matrix, const Vec3& position)
{
    matrix._41 = position.x;
    matrix._42 = position.y;
    matrix._43 = position.z;
}

int CElement::FrameMove()
{
    CDesk* desk = m_pColumn ? m_pColumn->m_pDesk : nullptr;
    if (!desk) {
        // Only elements on a desk behave; a loose one is drawn where it is.
        IdentityAt(*this);
        return 0;
    }
    const BehaviourFrame_t frame{desk, desk->m_fAppTime, desk->m_fElapsed, PlainStyle(*desk->m_pStyle)};
    ApplyBackgroundRule(*this, *desk);

    const int type = m_pColumn->m_nType;
    bool ownMatrix = false;
    if (type == kTrophyHolderType || (m_nKind >= 106 && m_nKind <= 132 && m_fStartTime != 0.0f)) {
        MoveTrophy(*this, frame, type == kTrophyHolderType);
    } else if (type != kGemColumnType) {
        if (m_nKind == 12 || m_nKind == 13) {
            MoveKeyLamp(*this, frame);
        } else if (IsFirework(*this)) {
            MoveFirework(*this, frame);
        } else if (m_nKind == 9 || m_nKind == 22 || (m_nKind >= 30 && m_nKind <= 36)) {
            MoveMenuLid(*this, frame);
        } else if (m_nKind == kFlareKind) {
            MoveFlare(*this, frame);
            ownMatrix = true;
        } else if (!MoveOnJourneyMap(*this, frame)) {
            IdentityAt(*this);
        }
    } else if (m_pColumn == desk->m_pExtraColumn) {
        MoveInExtraColumn(*this, frame);
    } else {
        MoveStone(*this, frame);
    }

    // A linked element follows the linked one's whole matrix, offset (unturned) by its own position.
    if (m_pLinked && !ownMatrix) {
        m_matWorld = m_pLinked->m_matWorld;
        m_matWorld._41 += m_vPos.x;
        m_matWorld._42 += m_vPos.y;
        m_matWorld._43 += m_vPos.z;
    }
    return 0;
}

void MoveStone(CElement& stone, const BehaviourFrame_t& frame)
{
    CColumnE& column = *stone.m_pColumn;
    CDesk& desk = *frame.desk;
    const int key = column.m_nKey >= 0 && column.m_nKey <= 4 ? column.m_nKey : 0;
    const bool scoring = IsScoringColumn(frame.style, key);
    const bool collect = IsCollectStyle(frame.style);

    CElement* below = stone.m_nIndex > 0 && stone.m_nIndex <= column.GetSize() ? column.GetAt(stone.m_nIndex - 1)
                                                                                : nullptr;
    Vec3 target;
    if (below) {
        target = below->m_vPos;
    } else {
        target = Vec3{kGemColumnX[key], kFloorY, 0.0f};
        const int* pending = desk.m_nPendingMoves;
        const bool anyKeyPending = pending[1] != 0 || pending[2] != 0 || pending[3] != 0 || pending[4] != 0;
        // A bottom stone about to be moved out sits one pitch lower, and so does one that rises.
        if ((!collect && !scoring && anyKeyPending) || (collect && !scoring && pending[key] != 0) ||
            stone.m_vVel.y > 0.0f)
            target.y -= kStonePitch;
    }
    stone.m_vPos.x = kGemColumnX[key];

    const Vec3 next = stone.m_vPos + stone.m_vVel * frame.dt;
    const float gap = next.y - target.y;
    if (gap > kStonePitch) {
        stone.m_vVel.y -= kGravity * frame.dt;
        stone.m_vPos = next;
    } else if (stone.m_nKind == 7) {
        HitWithBomb(stone, frame);
    } else {
        stone.m_vPos = target + Vec3{0.0f, kStonePitch, 0.0f};
        const float restY = static_cast<float>(stone.m_nIndex + 1) * kStonePitch + kFloorY;
        if (stone.m_vVel.y < 0.0f && std::fabs(stone.m_vPos.y - restY) < kLandingTolerance) {
            // The first landing near the top of the column has the stone's own sound.
            const bool firstNearTop = stone.m_nLandings == 0 && stone.m_nIndex + 2 >= column.GetSize();
            ++stone.m_nLandings;
            stone.PlaySound(firstNearTop ? LandingSound(stone.m_nKind) : 5);
        }
        stone.m_vVel = Vec3{};
    }

    if (scoring)
        ReactInScoringColumn(stone, frame);
    stone.m_vPos.z = 0.0f;
    IdentityAt(stone);
}
