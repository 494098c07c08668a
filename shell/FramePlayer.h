#pragma once
// The frame's media player as the frame itself uses it: stopped when the frame is destroyed, paused on
// a power suspend. The media player fills it; CreateFramePlayer makes the frame's one player.
#include <memory>

class CFramePlayer
{
public:
    virtual ~CFramePlayer() = default;
    virtual bool IsDeviceOpen() const = 0;
    virtual void Stop() = 0;
    virtual void Pause() = 0;
};

std::unique_ptr<CFramePlayer> CreateFramePlayer();
