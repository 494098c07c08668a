#include "screens/DeskMap.h"

VELMORA_REGISTER_CLASS(CDeskMap, 0)

CDeskMap::CDeskMap() = default;

CDeskMap::~CDeskMap() = default;

void CDeskMap::SetActive(int active)
{
    CDesk::SetActive(active);
}

// The track points and their targets come with the journey map.
void CDeskMap::FindCurrentTarget(bool advancing)
{
    (void)advancing;
}

int CDeskMap::TrackTextureIndex() const
{
    const int track = m_nTrack;
    const bool lastPoint = track >= 0 && track < 10 && m_nPoint + 1 == m_nTrackPoints[track];
    if (lastPoint && 41 + track < 47)
        return 42 + track;
    return 41 + track;
}
