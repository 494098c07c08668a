#pragma once
// Something that moves and that a sound may follow: the manager's per-frame update places every playing
// sound attached to one at the sound's own position and cone direction transformed by the source's world
// matrix. No part of the game attaches one yet; whoever does implements this.

#include "core/Math.h"

class SoundPositionSource_t
{
public:
    virtual ~SoundPositionSource_t() = default;
    // Whether the source may be read now; End follows every Begin that gave true.
    virtual bool Begin() = 0;
    // The source's world matrix (row vectors).
    virtual const Math::Matrix4_t* GetMatrix() = 0;
    virtual void End() = 0;
};
