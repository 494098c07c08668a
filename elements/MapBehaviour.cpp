// The journey map's behaviour: the map picture that follows the current track and wakes the scenery as
// the journey advances, the scenery's loops (drop and splashes, steam, camel, jumping fish, figure with
// glints), the track points with the pulse of the next target, the start button at the journey's end,
// the trophy view and the flight of a won trophy into its groove on the board.
#include "core/Random15.h"
#include "elements/Element.h"
#include "elements/ElementBehaviour.h"
#include "elements/MapScenery.h"
#include "game/Game.h"
#include "game/ScreenState.h"
#include "screens/DeskMap.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

namespace {

constexpr int kFirstMapPicture = 42;
constexpr int kLastMapPicture = 47;
constexpr int kReachedPoint = 69;
constexpr int kOpenPoint = 70;
constexpr int kStartButton = 72;
constexpr int kJourneyEndButton = 75;
constexpr int kDrop = 48;
constexpr int kFirstSteam = 51;
constexpr int kLastSteam = 54;
constexpr int kFirstCamel = 55;
constexpr int kLastCamel = 62;
constexpr int kFish = 63;
constexpr int kFirstFigure = 64;
constexpr int kLastFigure = 67;
constexpr int kGlint = 68;
constexpr int kFirstTrophy = 106;
constexpr int kLastTrophy = 132;
constexpr int kJourneyEnd = 600;

// Frame tables of the camel and the figure: one entry per 0.2 s of desk time, 14 entries a cycle.
constexpr int kCamelFrames[14] = {0, 0, 0, 1, 2, 3, 4, 5, 6, 5, 6, 5, 6, 7};
constexpr int kFigureFrames[14] = {0, 0, 0, 1, 2, 0, 0, 3, 0, 3, 0, 0, 0, 0};
// Trophies won before tracks 1 to 6 (the sixth is the journey's end).
constexpr int kTrophiesBefore[6] = {0, 5, 10, 15, 21, 27};

CDeskMap* JourneyDesk(const BehaviourFrame_t& frame)
{
    if (auto* map = dynamic_cast<CDeskMap*>(frame.desk))
        return map;
    return g_pGame ? &g_pGame->m_DeskMap : nullptr;
}

// track * 100 + point, wide enough for any stored position.
int64_t CurrentPosition(const CDeskMap& map)
{
    return static_cast<int64_t>(map.m_nTrack) * 100 + map.m_nPoint;
}

void Show(CElement* element, bool shown)
{
    if (element)
        element->m_bVisible = shown ? 1 : 0;
}

// Identity with a scale in x and y and a translation.
void ScaledAt(CElement& element, float scaleX, float scaleY, const Vec3& position)
{
    element.m_matWorld = Mat4{};
    element.m_matWorld._11 = scaleX;
    element.m_matWorld._22 = scaleY;
    SetTranslation(element.m_matWorld, position);
}

void SetScale(CElement& element, float scale)
{
    element.m_matWorld._11 = scale;
    element.m_matWorld._22 = scale;
}

// The entry of a 14-entry frame table at desk time t.
int FrameEntry(const int (&table)[14], float t)
{
    const long long step = static_cast<long long>(std::trunc(static_cast<double>(t) / 0.2));
    return table[((step % 14) + 14) % 14];
}

// The scenery that the map picture k allows: each piece wakes at its own track.
void SetSceneryFlags(int k)
{
    Show(g_pMapDrop, k > 42);
    Show(g_pMapDropSplash1, false);
    Show(g_pMapDropSplash2, false);
    Show(g_pMapSteam, k > 43);
    Show(g_pMapCamel, k > 44);
    Show(g_pMapFish, k > 45);
    Show(g_pMapOverlay, k > 45);
    if (k < 46) {
        for (CElement* splash : {g_pMapFishSplash1, g_pMapFishSplash2, g_pMapFishSplash3, g_pMapFishSplash4})
            Show(splash, false);
    }
    Show(g_pMapMan, k > 46);
    if (k < 47) {
        Show(g_pMapManGlint1, false);
        Show(g_pMapManGlint2, false);
    }
}

void MoveMapPicture(CElement& picture, const BehaviourFrame_t& frame)
{
    if (CDeskMap* map = JourneyDesk(frame)) {
        const int k = map->TrackTextureIndex();
        if (picture.m_nKind != k || g_nMapPictureSets == 0) {
            picture.m_nKind = k;
            if (picture.m_nParam == 0) {
                ++g_nMapPictureSets;
                SetSceneryFlags(k);
            }
        }
    }
    ScaledAt(picture, 1.0f, 1.0f, picture.m_vPos);
}

void MoveStartButton(CElement& button, const BehaviourFrame_t& frame)
{
    const CDeskMap* map = JourneyDesk(frame);
    if (map && CurrentPosition(*map) == kJourneyEnd) {
        // For good: from now on it is an ordinary element of kind 75, with the quad it was built with.
        button.m_nKind = kJourneyEndButton;
        button.m_vPos = Vec3{0.5208333f, 0.390625f, 0.0f};
    }
    button.m_bVisible = 1;
    ScaledAt(button, 1.0f, 1.0f, button.m_vPos);
}

void MoveTrackPoint(CElement& point, const BehaviourFrame_t& frame)
{
    CDeskMap* map = JourneyDesk(frame);
    ScaledAt(point, 1.0f, 1.0f, point.m_vPos);
    if (!map)
        return;
    const int64_t cur = CurrentPosition(*map);
    point.m_nKind = cur < point.m_nIndex ? kOpenPoint : kReachedPoint;
    if (point.m_nIndex == cur) {
        map->m_vCurrentPoint.x = point.m_vPos.x;
        map->m_vCurrentPoint.y = point.m_vPos.y;
    }
    if (point.m_nIndex != cur + 1)
        return;

    // The next target sinks, bounces with a squash and comes back, every 1.5 s.
    const float e = frame.t - point.m_fStartTime;
    if (point.m_fStartTime == 0.0f || e >= 1.5f) {
        point.m_fStartTime = frame.t;
        return;
    }
    const float h = point.m_vSize.y;
    float offset = 0.0f;
    float squash = 0.0f;
    if (e <= 0.6f) {
        const float a = e / 0.6f;
        offset = -12.0f * a * a * h;
    } else if (e <= 0.9f) {
        const float a = e <= 0.75f ? (0.75f - e) / 0.15f : (e - 0.75f) / 0.15f;
        const float u = 1.0f - a * a;
        offset = (-1.0f * u - 12.0f) * h;
        squash = std::fabs(-1.0f * u) * 0.05f;
    } else {
        const float a = (1.5f - e) / 0.6f;
        offset = -12.0f * a * a * h;
    }
    point.m_matWorld._42 += offset;
    point.m_matWorld._22 = 1.0f - squash;
    point.m_matWorld._11 = 1.0f + squash;
}

void MoveDrop(CElement& drop, const BehaviourFrame_t& frame)
{
    const float e = frame.t - drop.m_fStartTime;
    if (drop.m_fStartTime == 0.0f || e >= 3.03f) {
        drop.m_fStartTime = frame.t;
        ScaledAt(drop, 0.0f, 0.0f, drop.m_vPos);
        Show(g_pMapDropSplash1, false);
        Show(g_pMapDropSplash2, false);
        return;
    }
    if (e <= 2.5f) {
        // It swells on the ledge...
        const float a = 1.0f - e / 3.6f;
        const float scale = 1.2f * (1.0f - a * a);
        ScaledAt(drop, scale, scale, drop.m_vPos);
    } else if (e <= 2.7f) {
        // ...falls 392 pixels' worth of a 1200-pixel picture...
        const float a = (e - 2.5f) / 0.2f;
        Vec3 at = drop.m_vPos;
        at.y -= a * a * (392.0f * 100.0f / 1200.0f);
        ScaledAt(drop, 1.0f, 1.0f, at);
    } else {
        // ...and splashes twice.
        ScaledAt(drop, 0.0f, 0.0f, drop.m_vPos);
        const bool first = e <= 2.85f;
        Show(g_pMapDropSplash1, first);
        if (!first)
            Show(g_pMapDropSplash2, true);
    }
}

void MoveSteam(CElement& steam, const BehaviourFrame_t& frame)
{
    if (frame.t - steam.m_fStartTime >= 0.2f) {
        // One picture forward or back.
        int r = Rand15() * 2 / 32768;
        if (r == 0)
            r = 3;
        steam.m_nKind = kFirstSteam + (steam.m_nKind - kFirstSteam + r) % 4;
        steam.m_fStartTime = frame.t;
    }
    ScaledAt(steam, 1.0f, 1.0f, steam.m_vPos);
}

void MoveCamel(CElement& camel, const BehaviourFrame_t& frame)
{
    camel.m_nKind = kFirstCamel + FrameEntry(kCamelFrames, frame.t);
    ScaledAt(camel, 1.0f, 1.0f, camel.m_vPos);
}

void MoveFish(CElement& fish, const BehaviourFrame_t& frame)
{
    float e = frame.t - fish.m_fStartTime;
    if (e < 0.0f || e >= 3.12f) {
        fish.m_fStartTime = frame.t;
        e = 0.0f;
        for (CElement* splash : {g_pMapFishSplash1, g_pMapFishSplash2, g_pMapFishSplash3, g_pMapFishSplash4})
            Show(splash, false);
    }
    if (e < 2.0f)
        return;
    const float f = e - 2.0f;
    if (f < 0.8f) {
        // Out of the water nose up, level at the top, back in nose down at the far side.
        const float u = (f - 0.4f) / 0.4f;
        const float a = 1.0f - std::fabs(u);
        const float w = 1.0f - a * a;
        const float s = u >= 0.0f ? -1.0f : 1.0f;
        const float halfWidth = static_cast<float>(g_ptFishEnd.x - g_ptFishStart.x) * 100.0f * 1.3333334f / 800.0f;
        const float height = static_cast<float>(g_ptFishStart.y - g_ptFishApex.y) * 100.0f / 300.0f;
        fish.m_matWorld = RotationZ(std::numbers::pi_v<float> / 2.0f * w * s);
        SetTranslation(fish.m_matWorld,
                       fish.m_vPos + Vec3{halfWidth - s * w * halfWidth, height - u * u * height, 0.0f});
    }
    Show(g_pMapFishSplash1, f >= 0.15f && f < 0.30f);
    Show(g_pMapFishSplash2, f >= 0.30f && f < 0.48f);
    Show(g_pMapFishSplash3, f >= 0.79f && f < 0.94f);
    Show(g_pMapFishSplash4, f >= 0.94f && f < 1.12f);
}

void MoveFigure(CElement& figure, const BehaviourFrame_t& frame)
{
    SetTranslation(figure.m_matWorld, figure.m_vPos);
    const float e = frame.t - figure.m_fStartTime;
    if (e < 0.0f || e >= 7.8f) {
        figure.m_fStartTime = frame.t;
        SetScale(figure, 0.0f);
        return;
    }
    if (e < 4.0f) {
        // Two glints first; the figure is not there yet.
        for (CElement* glint : {g_pMapManGlint1, g_pMapManGlint2}) {
            if (glint)
                SetTranslation(glint->m_matWorld, glint->m_vPos);
        }
        CElement* glint = e < 2.0f ? g_pMapManGlint1 : g_pMapManGlint2;
        const float g = e < 2.0f ? e : e - 2.0f;
        if (glint) {
            if (g < 1.0f) {
                SetScale(*glint, g / 1.0f);
                glint->m_bVisible = 1;
            } else {
                SetScale(*glint, 1.0f - (g - 1.0f) / 1.0f);
            }
        }
        SetScale(figure, 0.0f);
    } else if (e < 4.5f) {
        Show(g_pMapManGlint1, false);
        Show(g_pMapManGlint2, false);
        SetScale(figure, (e - 4.0f) / 0.5f);
    } else if (e < 7.3f) {
        // Full size whatever frame the growth ended on.
        SetScale(figure, 1.0f);
        figure.m_nKind = kFirstFigure + FrameEntry(kFigureFrames, frame.t);
    } else {
        SetScale(figure, 1.0f - (e - 7.3f) / 0.5f);
    }
}

} // namespace

bool MoveOnJourneyMap(CElement& element, const BehaviourFrame_t& frame)
{
    const int kind = element.m_nKind;
    const bool visible = element.m_bVisible != 0;
    if (kind == kStartButton)
        MoveStartButton(element, frame);
    else if (kind == kReachedPoint || kind == kOpenPoint)
        MoveTrackPoint(element, frame);
    else if (kind >= kFirstMapPicture && kind <= kLastMapPicture)
        MoveMapPicture(element, frame);
    else if (kind == kDrop && visible)
        MoveDrop(element, frame);
    else if (kind >= kFirstSteam && kind <= kLastSteam && visible)
        MoveSteam(element, frame);
    else if (kind == kFish && visible)
        MoveFish(element, frame);
    else if (kind >= kFirstFigure && kind <= kLastFigure && visible)
        MoveFigure(element, frame);
    else if (kind >= kFirstCamel && kind <= kLastCamel) {
        // A hidden camel is left entirely alone.
        if (visible)
            MoveCamel(element, frame);
    } else if (kind == kGlint && visible) {
        // The figure's behaviour moves the glints.
    } else {
        return false;
    }
    return true;
}

void MoveTrophy(CElement& element, const BehaviourFrame_t& frame, bool inHolder)
{
    if (inHolder) {
        const CDeskMap* map = JourneyDesk(frame);
        const bool trophyView = g_pGame && g_pGame->GetState() == TrophyCabinet;
        bool shown = trophyView;
        if (shown && map && element.m_nKind >= kFirstTrophy && element.m_nKind <= kLastTrophy) {
            // Tracks outside the journey's six count as its nearest one.
            const int track = std::clamp(map->m_nTrack, 1, 6);
            shown = element.m_nKind - kFirstTrophy < kTrophiesBefore[track - 1] + map->m_nPoint;
        }
        if (trophyView)
            ScaledAt(element, 1.0f, 1.0f, element.m_vPos);
        if ((shown ? 1 : 0) != element.m_bVisible) {
            element.m_bVisible = shown ? 1 : 0;
            frame.desk->LoadKindTexture(element.m_bVisible, element.m_nKind);
        }
        return;
    }

    // A won trophy flies from the board's current-point place to its groove, slow at both ends.
    const float d = element.m_fDuration;
    const float e = frame.t - element.m_fStartTime;
    if (e < d) {
        const float v = 2.0f * (e / d) - 1.0f;
        const float a = 1.0f - std::fabs(v);
        float w = 1.0f - a * a;
        if (v < 0.0f)
            w = -w;
        w = (w + 1.0f) / 2.0f;
        ScaledAt(element, 1.0f, 1.0f, element.m_vPos * (1.0f - w) + element.m_vVel * w);
        return;
    }
    element.m_fDuration = 0.0f;
    element.m_fStartTime = 0.0f;
    element.m_vPos = element.m_vVel;
    element.m_vVel = Vec3{};
    ScaledAt(element, 1.0f, 1.0f, element.m_vPos);
    if (g_pGame)
        g_pGame->m_nNextState = BoardFadeOutToMap;
}
