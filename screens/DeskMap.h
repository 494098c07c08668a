#pragma once
// The journey map (desk mode 4) and the journey position: the current track (from 1) and point of that
// track.
#include "elements/Vec3.h"
#include "screens/Desk.h"

class CDeskMap : public CDesk
{
    VELMORA_RUNTIME_CLASS(CDeskMap)

public:
    CDeskMap();
    ~CDeskMap() override;

    void SetActive(int active) override;
    // Takes the first track point of the column of type 18 whose index is at least (advancing: above)
    // track * 100 + point and whose target is not 0 (the column's first point whatever its target) as
    // the journey position, and the target of the next such point as m_dTarget.
    void FindCurrentTarget(bool advancing);
    // The kind of the map picture of the current position.
    int TrackTextureIndex() const;

    int m_nTrack = 0;
    int m_nPoint = 0;
    // The score to reach from the current position.
    double m_dTarget = 0.0;
    // Points of each track, by track number (entry 0 belongs to no track).
    int m_nTrackPoints[10] = {};
    // Where the current point lies; its track point element writes it every frame.
    Vec3 m_vCurrentPoint;
};
