// The board's lights: the key lamps of the backdrop, lit while a move of their column key is pending,
// and the twenty firework sprites that fly at a level rise.
#include "elements/ElementBehaviour.h"

#include "elements/BoardElements.h"
#include "elements/Element.h"
#include "screens/Desk.h"

namespace {

constexpr int kLampOff = 12;
constexpr int kLampOn = 13;
constexpr int kLampLitSound = 4;

} // namespace

void MoveKeyLamp(CElement& lamp, const BehaviourFrame_t& frame)
{
    lamp.m_matWorld = Mat4{};
    SetTranslation(lamp.m_matWorld, lamp.m_vPos);
    // Lamp k of the column keys 1 to 4 follows the desk's pending-move slot k.
    const int key = lamp.m_nIndex - g_nFirstKeyIndex + 1;
    constexpr int kSlots = static_cast<int>(sizeof(frame.desk->m_nPendingMoves) / sizeof(int));
    const bool pending = key >= 0 && key < kSlots && frame.desk->m_nPendingMoves[key] != 0;
    const int wanted = pending ? kLampOn : kLampOff;
    if (lamp.m_nKind == wanted)
        return;
    lamp.m_nKind = wanted;
    if (pending)
        lamp.PlaySound(kLampLitSound);
}

void MoveFirework(CElement& sprite, const BehaviourFrame_t& frame)
{
    if (!sprite.m_bVisible || sprite.m_fStartTime == 0.0f)
        return;
    float e = frame.t - sprite.m_fStartTime;
    const float d = sprite.m_fDuration;
    if (e >= d) {
        e = d;
        sprite.m_fStartTime = 0.0f;
        sprite.m_bVisible = 0;
    }
    // Fast out of the start, slowing down to the end point.
    const float f = d > 0.0f ? e / d : 1.0f;
    const float g = 1.0f - (1.0f - f) * (1.0f - f);
    sprite.m_vAnimPos = sprite.m_vFromPos + (sprite.m_vToPos - sprite.m_vFromPos) * g;
    sprite.m_vAnimSize = sprite.m_vFromSize + (sprite.m_vToSize - sprite.m_vFromSize) * g;
    sprite.BuildGeometry();
}
