#include "screens/DeskMap.h"

#include "core/ConsoleLog.h"
#include "game/Game.h"
#include "screens/EMapTrak.h"

#include <algorithm>
#include <cstdint>

VELMORA_REGISTER_CLASS(CDeskMap, 0)

namespace {

constexpr int kTrackPointType = 18;
constexpr int kFirstMapKind = 42;
constexpr int kLastMapPicture = 47;
constexpr int kLastMapKind = 133;

// Whether the map's picture t lets a kind's picture load: the track pictures only the current one, each
// piece of scenery from the track that wakes it, and the points, buttons, story, grooves and trophies
// always.
bool LoadedWith(int kind, int t)
{
    if (kind <= kLastMapPicture)
        return kind == t;
    if (kind <= 50)
        return t >= 43; // drop and splashes
    if (kind <= 54)
        return t >= 44; // steam
    if (kind <= 62)
        return t >= 45; // camel
    if (kind == 63)
        return t >= 46; // fish
    if (kind <= 68)
        return t >= 47; // figure and glints
    return true;
}

} // namespace

CDeskMap::CDeskMap() = default;

CDeskMap::~CDeskMap() = default;

void CDeskMap::SetActive(int active)
{
    const int t = TrackTextureIndex();
    active = active ? 1 : 0;
    if (active == m_bActive)
        return;
    m_bActive = active;
    // Loading time is no desk time.
    Pause(true);
    for (int kind = kFirstMapKind; kind <= kLastMapKind; ++kind)
        LoadKindTexture(active && LoadedWith(kind, t), kind);
    Pause(false);
}

int CDeskMap::SettlePosition(bool advancing)
{
    // Wide enough for any stored track.
    const int64_t pos = static_cast<int64_t>(m_nTrack) * 100 + m_nPoint;
    int found = 0;
    double next = 0.0;
    for (int c = 0; c < GetSize() && found == 0; ++c) {
        CColumnE* column = GetAt(c);
        if (column->m_nType != kTrackPointType)
            continue;
        for (int n = 0; n < column->GetSize() && next == 0.0; ++n) {
            const auto* point = dynamic_cast<const CEMapTrak*>(column->GetAt(n));
            if (!point)
                continue;
            const bool after = advancing ? point->m_nIndex > pos : point->m_nIndex >= pos;
            if (!after || (point->m_dTarget == 0.0 && n != 0))
                continue;
            if (found == 0) {
                found = point->m_nIndex;
                m_nTrack = found / 100;
                m_nPoint = found - m_nTrack * 100;
                m_dStartScore = point->m_dTarget;
            } else {
                m_dTarget = point->m_dTarget;
                next = point->m_dTarget;
            }
        }
    }
    return found;
}

bool CDeskMap::HasPoints() const
{
    for (int c = 0; c < GetSize(); ++c) {
        if (GetAt(c)->m_nType == kTrackPointType && GetAt(c)->GetSize() > 0)
            return true;
    }
    return false;
}

int CDeskMap::FindCurrentTarget(bool advancing)
{
    const int track = m_nTrack;
    const int point = m_nPoint;
    int found = SettlePosition(advancing);
    if (found == 0 && !advancing && HasPoints()) {
        // A stored position past the journey (an edited profile, a shorter "map.ini") starts it again.
        ConsoleWarningF("Journey position %d/%d is not on the journey: it starts again", track, point);
        m_nTrack = 0;
        m_nPoint = 0;
        found = SettlePosition(false);
        m_bKeepStoredPosition = true;
    } else if (found != 0 && !advancing && (track != 0 || point != 0) && (track != m_nTrack || point != m_nPoint)) {
        // The game only ever stores a point it can place: one it cannot (a point the file lost, an edited
        // profile) goes on from the next point for this run. No position yet (0/0) is no stored one.
        ConsoleWarningF("Journey position %d/%d is not a point of the journey: it goes on from %d/%d", track, point,
                        m_nTrack, m_nPoint);
        m_bKeepStoredPosition = true;
    }
    if (advancing) {
        m_bKeepStoredPosition = false;
        if (g_pGame)
            g_pGame->SaveMapPosition();
    }
    return found;
}

int CDeskMap::TrackTextureIndex() const
{
    // Tracks outside the table (an empty journey's 0, a stored 50) still name a map picture.
    const int track = std::clamp(m_nTrack, 0, 9);
    int k = 41 + track;
    if (static_cast<int64_t>(m_nPoint) + 1 == m_nTrackPoints[track] && k < kLastMapPicture)
        k = 42 + track;
    return std::clamp(k, kFirstMapKind, kLastMapPicture);
}
