#pragma once
// The journey map (desk mode 4) and the keeper of the journey position: the current track (from 1) and
// point of that track, the score at which the current leg starts and the score that ends it. The points
// are the track point elements of its column of type 18, one per point of "map.ini".
#include "elements/Vec3.h"
#include "screens/Desk.h"

class CDeskMap : public CDesk
{
    VELMORA_RUNTIME_CLASS(CDeskMap)

public:
    CDeskMap();
    ~CDeskMap() override;

    // Shows or hides the map; switched on, it loads the picture of the current track and the scenery
    // that the journey has reached, switched off it releases every map, trophy and story picture.
    void SetActive(int active) override;
    // Moves the journey position to the current point (advancing: to the next one): the first track point
    // of the column of type 18 whose index is at least (advancing: above) track * 100 + point and whose
    // target is not 0 (the journey's first point whatever its target). Its target becomes the start
    // score, the next such point's target m_dTarget. Returns the position's index, 0 when no point
    // qualifies (the position then stays as it was). Only an advancing call moves the journey, and only it
    // saves the position; a stored position that this journey cannot place (a damaged or shorter
    // "map.ini") goes on from the next point, or starts the journey again, for this run without being
    // overwritten.
    int FindCurrentTarget(bool advancing);
    // Whether the position in memory stands in for a stored position that the journey could not place:
    // it is then not saved until the journey moves, so that repaired data finds the player's position.
    bool KeepsStoredPosition() const { return m_bKeepStoredPosition; }
    // A position freshly read from the profile: nothing to keep yet.
    void ForgetStoredPosition() { m_bKeepStoredPosition = false; }
    // The kind of the map picture of the current position, 42 to 47: the current track's picture, or
    // the next track's from its last point on.
    int TrackTextureIndex() const;

    int m_nTrack = 0;
    int m_nPoint = 0;
    // The score to reach from the current position, and the score the current leg starts from.
    double m_dTarget = 0.0;
    double m_dStartScore = 0.0;
    // Points of each track, by track number (entry 0 belongs to no track).
    int m_nTrackPoints[10] = {};
    // Where the current point lies; its track point element writes it every frame.
    Vec3 m_vCurrentPoint;

private:
    // One walk of FindCurrentTarget over the points; the index found or 0.
    int SettlePosition(bool advancing);
    bool HasPoints() const;

    bool m_bKeepStoredPosition = false;
};
