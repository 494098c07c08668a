// The main menu's column: the first lid swings open about the top edge of the screen when the player
// leaves the menu and closes when the player comes back, every other plate follows it, and the option
// markers (elements 1 to 8) show the options' current values, gliding when one changes.
#include "elements/ElementBehaviour.h"

#include "elements/Element.h"
#include "elements/OptionMarks.h"
#include "game/Game.h"
#include "game/GameOptions.h"
#include "screens/ColumnE.h"
#include "screens/Desk.h"
#include "screens/OControls.h"

#include <algorithm>
#include <climits>
#include <span>

namespace {

constexpr float kHalfPi = 1.57079632679489661923f;
constexpr float kGlideSeconds = 0.4f;
// The lid turns about the top edge of the screen.
constexpr float kHingeY = 100.0f;
constexpr int kMusicMarker = 6;
constexpr int kPlayersMarker = 4;

struct Marker_t
{
    int* option;
    PendingForm_e form;
    std::span<const OptionMark_t> table;
    int first;       // the option value of the table's first entry
    float halfX, halfY;
    bool glides;     // a glide to the point, or straight onto it
};

// By marker index 1 to 8.
const Marker_t kMarkers[8] = {
    {&g_StartPos, PendingForm_e::Complement, g_StartPosMarks, 0, 32.0f, 32.0f, true},
    {&g_Colors, PendingForm_e::Negated, g_ColorsMarks, 4, 32.0f, 32.0f, true},
    {&g_Speed, PendingForm_e::Complement, g_SpeedMarks, 0, 32.0f, 32.0f, true},
    {&g_Players, PendingForm_e::Complement, g_PlayersMarks, 0, 128.0f, 64.0f, true},
    {&g_SoundFX, PendingForm_e::Complement, g_SoundFXMarks, 0, 48.0f, 48.0f, false},
    {&g_Music, PendingForm_e::Complement, g_MusicMarks, 0, 96.0f, 48.0f, false},
    {&g_OptionsShown, PendingForm_e::Complement, g_OptionsMarks, 0, 160.0f, 48.0f, false},
    {&g_PushPull, PendingForm_e::Complement, g_StyleMarks, 0, 128.0f, 64.0f, true},
};

// The states in which the first lid moves, what each requests once the lid is through, and whether the
// menu desk then goes off (opening) or stays (closing back to the menu).
struct LidRun_t
{
    int state;
    int next;
    bool closing;
};
constexpr LidRun_t kLidRuns[] = {
    {3, 8, false}, {7, 0, true}, {20, 19, false}, {21, 0, true}, {31, 30, false}, {37, 36, false},
};

const LidRun_t* LidRunOf(int state)
{
    for (const LidRun_t& run : kLidRuns)
        if (run.state == state)
            return &run;
    return nullptr;
}

// A marker picks its option up when the option is pending or it has never been placed.
void UpdateMarker(CElement& marker)
{
    if (marker.m_nIndex < 1 || marker.m_nIndex > 8)
        return;
    const Marker_t& m = kMarkers[marker.m_nIndex - 1];
    int& option = *m.option;
    const bool firstPlacing = marker.m_vAnimPos.x == 0.0f;
    if (option >= 0 && !firstPlacing)
        return;
    if (option < 0)
        option = static_cast<int>(std::min<int64_t>(PlainOptionValue(option, m.form), INT_MAX));

    // The option keeps whatever value it has (a hand-edited profile keeps any number); only the lookup
    // stays inside the table.
    const size_t entry = OptionMarkIndex(m.table.size(), option, m.form, m.first);
    const Vec3 point{static_cast<float>(m.table[entry].x), static_cast<float>(m.table[entry].y), 0.0f};
    Vec3 half{m.halfX, m.halfY, 0.0f};
    if (marker.m_nIndex == kPlayersMarker && entry == 2)
        half.x = 192.0f;

    if (m.glides) {
        marker.m_vToPos = point;
        marker.m_vToSize = half;
        marker.StartTransition();
    } else {
        bool place = true;
        if (marker.m_nIndex == kMusicMarker && firstPlacing && g_pOptions) {
            // The music follows its option from the first menu frame on.
            if (g_Music == 1)
                g_pOptions->PlaySound(-1);
            else
                place = g_pOptions->StopSound() >= 0;
        }
        if (place) {
            marker.m_vAnimPos = point;
            marker.m_vAnimSize = half;
        }
    }
    marker.BuildGeometry();
}

// The first lid: closed (identity) at the menu, turning about the top edge while it opens or closes.
Mat4 SwingFirstLid(CElement& lid, const BehaviourFrame_t& frame)
{
    Mat4 m;
    CGame* game = g_pGame;
    if (const LidRun_t* run = LidRunOf(game ? game->GetState() : 0)) {
        float e = std::max(frame.t - lid.m_fStartTime, 0.0f);
        const float d = lid.m_fDuration;
        if (e < d) {
            if (run->closing)
                e = d - e;
            m = RotationX(kHalfPi * e * e / (d * d));
            // The hinge h stays where it is: the plate moves by h - h * M.
            lid.m_vPos = Vec3{0.0f, kHingeY - kHingeY * m._22, -kHingeY * m._23};
        } else {
            game->m_nNextState = run->next;
            if (!run->closing)
                game->m_DeskMenu.m_bActive = 0;
            lid.m_fStartTime = 0.0f;
            lid.m_vPos = Vec3{};
        }
    }
    SetTranslation(m, lid.m_vPos);
    return m;
}

// A running glide: it speeds up over its first quarter to half way, then slows down to the target.
void Glide(CElement& plate, float t)
{
    if (plate.m_fStartTime == 0.0f)
        return;
    float e = t - plate.m_fStartTime;
    const float d = plate.m_fDuration;
    if (e >= d) {
        e = d;
        plate.m_fStartTime = 0.0f;
    }
    const float f = d > 0.0f ? 4.0f * e / d : 4.0f;
    float g;
    if (f <= 1.0f) {
        g = f * f;
    } else {
        const float rest = (4.0f - f) / 3.0f;
        g = 2.0f - rest * rest * rest;
    }
    g *= 0.5f;
    plate.m_vAnimPos = plate.m_vFromPos + (plate.m_vToPos - plate.m_vFromPos) * g;
    plate.m_vAnimSize = plate.m_vFromSize + (plate.m_vToSize - plate.m_vFromSize) * g;
    plate.BuildGeometry();
}

} // namespace

void CElement::StartTransition()
{
    if (m_vAnimPos.x == 0.0f) {
        m_vAnimPos = m_vToPos;
        m_vAnimSize = m_vToSize;
        return;
    }
    m_vFromPos = m_vAnimPos;
    m_vFromSize = m_vAnimSize;
    const CDesk* desk = m_pColumn ? m_pColumn->m_pDesk : nullptr;
    m_fStartTime = desk ? desk->m_fAppTime : 0.0f;
    m_fDuration = kGlideSeconds;
}

void MoveMenuLid(CElement& element, const BehaviourFrame_t& frame)
{
    UpdateMarker(element);
    if (!element.m_pLinked) {
        element.m_matWorld = SwingFirstLid(element, frame);
        return;
    }
    // The plate's own offset is added by the link rule after this.
    const Mat4 m = element.m_pLinked->m_matWorld;
    Glide(element, frame.t);
    element.m_matWorld = m;
}
