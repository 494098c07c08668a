#pragma once
// What the media player reports to the program's window: notifications and video pictures go to its
// message queue, so the window's own thread handles them.

#include "platform/media/MciNotify.h"

class MediaEvents_t
{
public:
    virtual ~MediaEvents_t() = default;
    // A play with notify has ended with code; queued for window. Called from any thread.
    virtual void PostNotify(MediaWindow_t window, uint32_t code, MciDeviceId_t device) = 0;
    // A new picture of a video device waits at MediaBackend_t::TakeVideoFrame. Called from the player's
    // thread, once until the picture has been taken.
    virtual void PostVideoFrame(MciDeviceId_t device) = 0;
    // A video device was opened or closed: while one is open the window shows its pictures. Called on the
    // thread that opens or closes it.
    virtual void VideoOpened(MciDeviceId_t device) = 0;
    virtual void VideoClosed(MciDeviceId_t device) = 0;
};

// Reports that go nowhere.
class NoMediaEvents_t final : public MediaEvents_t
{
public:
    void PostNotify(MediaWindow_t, uint32_t, MciDeviceId_t) override {}
    void PostVideoFrame(MciDeviceId_t) override {}
    void VideoOpened(MciDeviceId_t) override {}
    void VideoClosed(MciDeviceId_t) override {}
};
