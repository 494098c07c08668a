// Every sound effect is started by the element it belongs to, from a place the element chooses.
#include "elements/ElementSound.h"

#include "elements/Element.h"
#include "elements/SoundIds.h"
#include "game/Game.h"
#include "screens/ColumnE.h"
#include "screens/Desk.h"

float g_LastSound5Time = 0.0f;

namespace {

// The stone-at-rest sound starts at most once in this span of desk time (both ends included).
constexpr float kStoneRestSpan = 0.04f;
// Sounds that are not held nor follow the mouse come from this depth, in front of the board.
constexpr float kSoundDepth = g_fCameraZ + 100.0f;

bool IsHeld(int soundId)
{
    return soundId == 0 || soundId == 6 || soundId == 7;
}

// The mouse pointer over the render window's client area mapped to -100..100 both ways (y up), in
// integer arithmetic. A window without a client area gives no pointer: the sound comes from the centre.
Vec3 PointerSoundPosition(const CGame& game)
{
    WindowLayer_t& layer = GetWindowLayer();
    const WindowHandle_t window = game.GetRenderWindow();
    const WindowRect_t client = layer.GetClientRect(window);
    const int w = client.Width();
    const int h = client.Height();
    if (w <= 0 || h <= 0)
        return Vec3{0.0f, 0.0f, kSoundDepth};
    const WindowPoint_t cursor = layer.GetCursorPos(window);
    const int x = cursor.x * 200 / w - 100;
    const int y = 100 - cursor.y * 200 / h;
    return Vec3{static_cast<float>(x), static_cast<float>(y), kSoundDepth};
}

} // namespace

SoundHandle_t CElement::PlaySound(int soundId)
{
    if (soundId >= kSoundIdCount)
        return kNoSound;
    if (soundId >= 0)
        m_nSoundId = soundId;

    std::string name = g_SoundIdFiles[m_nSoundId];
    name.resize(name.size() >= 4 ? name.size() - 4 : 0);
    if (name.size() > 255)
        name.resize(255);

    // Only an element on a desk has a desk clock to hold the stone-at-rest sound back by.
    if (m_nSoundId == kSoundStoneRest && m_pColumn && m_pColumn->m_pDesk) {
        const float t = m_pColumn->m_pDesk->m_fAppTime;
        const float d = t - g_LastSound5Time;
        if (d >= 0.0f && d <= kStoneRestSpan)
            return kNoSound;
        g_LastSound5Time = t;
    }
    if (name.empty())
        return kNoSound;

    CGame* game = g_pGame;
    Vec3 at;
    if (m_nSoundId == kSoundClick)
        at = game ? PointerSoundPosition(*game) : Vec3{0.0f, 0.0f, kSoundDepth};
    else if (IsHeld(m_nSoundId))
        at = m_vPos;
    else
        at = Vec3{m_vPos.x * 1.5f, m_vPos.y, kSoundDepth};
    // A new request replaces the held handle: the callers never replay a held sound while it plays.
    m_hSound = game ? game->GetSound().Play(name, at.x, at.y, at.z) : kNoSound;
    if (m_hSound == kNoSound)
        return kNoSound;
    const SoundHandle_t handle = m_hSound;
    if (!IsHeld(m_nSoundId))
        m_hSound = kNoSound;
    return handle;
}

int CElement::StopSound()
{
    if (m_hSound == kNoSound)
        return 0;
    if (g_pGame)
        g_pGame->GetSound().Stop(m_hSound);
    m_hSound = kNoSound;
    return 1;
}
