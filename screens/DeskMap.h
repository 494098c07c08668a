#pragma once
// The journey map. For now only the journey position the mouse code reads: the current track and the
// current point of that track.
#include "screens/Desk.h"

class CDeskMap : public CDesk
{
public:
    int m_nTrack = 0;
    int m_nPoint = 0;
};
