#include "screens/ElBlank.h"

#include "game/Game.h"
#include "screens/Desk.h"

#include <algorithm>

VELMORA_REGISTER_CLASS(CElBlank, 0)

namespace {

// The fades: the desk mode whose plane runs it, whether the new screen fades in, and the state that
// follows.
struct Fade_t
{
    int state;
    int mode;
    bool in;
    int next;
};
constexpr Fade_t kFades[] = {
    {22, 1, false, 23}, // the board fades out to the map
    {23, 4, true, 19},  // the map fades in
    {24, 4, false, 25}, // the map fades out to a game
    {25, 1, true, 8},   // the board fades in
    {34, 4, false, 35}, // the map fades out to the tutorial
    {35, 5, true, 30},  // the tutorial fades in
};

bool IsFadeState(int state)
{
    for (const Fade_t& fade : kFades) {
        if (fade.state == state)
            return true;
    }
    return false;
}

const Fade_t* FadeOf(int state, int mode)
{
    for (const Fade_t& fade : kFades) {
        if (fade.state == state && fade.mode == mode)
            return &fade;
    }
    return nullptr;
}

int GameState()
{
    return g_pGame ? g_pGame->GetState() : 0;
}

} // namespace

CElBlank::~CElBlank() = default;

int CElBlank::Place()
{
    // Just in front of the camera, where its quad covers the whole view.
    m_vPos = Vec3{0.0f, 0.0f, static_cast<float>(0.99 * static_cast<double>(g_fCameraZ))};
    m_matWorld._41 = m_vPos.x;
    m_matWorld._42 = m_vPos.y;
    m_matWorld._43 = m_vPos.z;
    return 0;
}

int CElBlank::FrameMove()
{
    if (!m_bVisible)
        return 0;
    const int state = GameState();
    if (!IsFadeState(state)) {
        m_bVisible = 0;
        m_nAlpha = 255;
        return 0;
    }
    const CDesk* desk = m_pColumn ? m_pColumn->m_pDesk : nullptr;
    const Fade_t* fade = desk ? FadeOf(state, desk->m_nMode) : nullptr;
    const float t = desk ? desk->m_fAppTime : m_fStartTime;
    float e = t - m_fStartTime;
    if (e >= m_fDuration) {
        e = m_fDuration;
        // Asked again every frame until the state machine has switched.
        if (fade && g_pGame)
            g_pGame->m_nNextState = fade->next;
    }
    if (fade && fade->in)
        e = m_fDuration - e;
    // A fade without a duration is over at once; a clock behind the start has not begun it.
    if (m_fDuration > 0.0f)
        m_nAlpha = static_cast<int>(std::clamp(255.0f * e / m_fDuration, 0.0f, 255.0f));
    else
        m_nAlpha = fade && fade->in ? 0 : 255;
    return 0;
}

int CElBlank::Render()
{
    if (IsFadeState(GameState()))
        return CElement::Render();
    m_bVisible = 0;
    m_nAlpha = 255;
    return 0;
}
