// The short-lived things of the board's extra column: taken stones flying off, the hand of a watch that
// delays the game, floating texts, the bonus picture and the blasts. Each runs out by itself and marks
// itself; the desk deletes it at the start of the next frame.
#include "elements/Element.h"
#include "elements/ElementBehaviour.h"
#include "game/BoardPlayState.h"
#include "game/Game.h"
#include "screens/ColumnE.h"
#include "screens/Desk.h"

#include <cmath>
#include <cstring>
#include <memory>

namespace {

constexpr int kBonusPicture = 27;
constexpr int kFirstBlast = 14;
constexpr int kLastBlast = 18;
constexpr int kWatchDial = 19;
constexpr int kWatchHand = 20;
constexpr int kTextKind = -1;
constexpr float kBlastSpan = 0.2f;
constexpr float kBonusSpan = 2.0f;
// The hand's ticking follows it over the last seconds of its delay.
constexpr float kTickingSpan = 7.0f;
constexpr int kStateBoardFadingOut = 22;
// The first characters of the level-up text that tell a level-up popup.
constexpr size_t kLevelPrefix = 5;
constexpr float kPi = 3.1415927f;

float Fourth(float v)
{
    return v * v * v * v;
}

void MarkAndHide(CElement& element)
{
    ++element.m_bMarked;
    element.m_bVisible = 0;
}

bool IsLevelUpText(const std::string& caption)
{
    if (!g_pGame)
        return false;
    return std::strncmp(caption.c_str(), g_pGame->m_Texts[0].c_str(), kLevelPrefix) == 0;
}

void MoveBonusPicture(CElement& picture, float e, Mat4& m)
{
    if (e >= kBonusSpan) {
        MarkAndHide(picture);
        return;
    }
    // Rises from the floor to the centre, spinning and growing to 31 times its size, and fades.
    const float u = e / kBonusSpan;
    picture.m_vPos.y = 92.0f * (1.0f - Fourth(1.0f - u)) - 92.0f;
    m = RotationZ(2.0f * (4.0f * Fourth(u) - 2.0f) * kPi * e);
    m *= ScaleXY(30.0f * u * u * u + 1.0f);
    const int alpha = static_cast<int>(255.0f * (1.0f - u));
    picture.m_nAlpha = alpha > 255 ? 255 : alpha;
    if (picture.m_nAlpha < 1)
        MarkAndHide(picture);
    else
        picture.m_bVisible = 1;
}

void MoveBlast(CElement& blast, float e)
{
    // Frames 14 to 18 over 0.2 s, the first and the last for half as long as the others.
    if (e >= 0.0f && e < kBlastSpan)
        blast.m_nKind = kFirstBlast + static_cast<int>(4.0f * e / kBlastSpan + 0.5f);
    else
        ++blast.m_bMarked;
    if (blast.m_nKind < kFirstBlast || blast.m_nKind > kLastBlast)
        MarkAndHide(blast);
}

void MoveWatchHand(CElement& hand, const BehaviourFrame_t& frame, float e, Mat4& m)
{
    const float d = hand.m_fDuration;
    hand.m_vPos += hand.m_vVel * frame.dt;
    hand.m_nAlpha = static_cast<int>(std::fabs(d - e) * 255.0f / d);
    const int state = g_pGame ? g_pGame->GetState() : 0;
    if (!(d > e) || hand.m_nAlpha == 0 || state == kStateBoardFadingOut) {
        hand.m_nAlpha = 0;
        ++hand.m_bMarked;
        // The last hand to end silences the ticking; the others keep theirs until they are deleted.
        --g_nActiveWatches;
        if (g_nActiveWatches < 1) {
            g_nActiveWatches = 0;
            hand.StopSound();
        }
        return;
    }
    // Drifts toward the centre line, turning once clockwise over its delay.
    hand.m_vPos.y -= hand.m_vPos.y * frame.dt * 5.0f / d;
    m = RotationZ(-2.0f * kPi * e / d);
    const float left = d - e;
    if (left <= kTickingSpan) {
        int level = static_cast<int>((1.0f - left / kTickingSpan) * 50.0f) + 50;
        level = level < 0 ? 0 : (level > 100 ? 100 : level);
        if (static_cast<uint32_t>(level) != hand.m_dwSoundParams[5] && level > 0) {
            hand.m_dwSoundParams[5] = static_cast<uint32_t>(level);
            if (hand.m_hSound != kNoSound && g_pGame)
                g_pGame->GetSound().SetSoundPosition(hand.m_hSound, hand.m_vPos.x, hand.m_vPos.y, hand.m_vPos.z);
        }
    }
}

void MoveText(CElement& text, float e)
{
    const float d = text.m_fDuration;
    text.m_nAlpha = static_cast<int>(std::fabs(1.0f - Fourth(e / d)) * 255.0f);
    if (!(d > e) || text.m_nAlpha == 0) {
        text.m_nAlpha = 0;
        ++text.m_bMarked;
        return;
    }
    // The drawing takes z as the text's size: it grows to 1, a level-up popup to 2 over 2.5 s.
    text.m_vPos.z = 1.0f - Fourth(1.0f - e / d);
    if (IsLevelUpText(text.m_strCaption)) {
        text.m_vPos.z *= 2.0f;
        text.m_fDuration = 2.5f;
    }
}

void MoveTakenStone(CElement& stone, const BehaviourFrame_t& frame)
{
    // Flies up, right and toward the camera, slowing down and fading with its speed.
    stone.m_vPos += stone.m_vVel * frame.dt;
    stone.m_vVel -= stone.m_vVel * (5.0f * frame.dt);
    stone.m_nAlpha = static_cast<int>(std::fabs(stone.m_vVel.z * 255.0f / g_fCameraZ));
    if (stone.m_nAlpha == 0)
        ++stone.m_bMarked;
}

} // namespace

void MoveInExtraColumn(CElement& element, const BehaviourFrame_t& frame)
{
    const float e = frame.t - element.m_fStartTime;
    Mat4 m;
    const int kind = element.m_nKind;
    if (kind == kBonusPicture)
        MoveBonusPicture(element, e, m);
    else if (kind >= kFirstBlast && kind <= kLastBlast)
        MoveBlast(element, e);
    else if ((kind == kWatchDial || kind == kWatchHand) && element.m_fDuration != 0.0f)
        MoveWatchHand(element, frame, e, m);
    else if (kind == kTextKind)
        MoveText(element, e);
    else
        MoveTakenStone(element, frame);
    SetTranslation(m, element.m_vPos);
    element.m_matWorld = m;
}

void CElement::SpawnBlast()
{
    CDesk* desk = m_pColumn ? m_pColumn->m_pDesk : nullptr;
    CColumnE* extra = desk ? desk->m_pExtraColumn : nullptr;
    if (!extra)
        return;
    auto owned = std::make_unique<CElement>();
    CElement& blast = *owned;
    extra->InsertAt(0, std::move(owned));
    blast.m_nIndex = 0;
    blast.m_pColumn = extra;
    blast.m_nKind = kFirstBlast;
    blast.m_vVel = m_vVel;
    blast.m_vPos = m_vPos;
    blast.BuildGeometry();
    blast.m_fStartTime = desk->m_fAppTime;
    extra->Renumber();
}
