#pragma once
// The media player's reports as the program's window receives them: notifications and new video
// pictures become posted messages, and the window covers the screen while a video device is open.
#include "platform/media/MediaEvents.h"

class MediaWindowEvents_t final : public MediaEvents_t
{
public:
    // MM_MCINOTIFY to the notify window: wParam the code, lParam the device.
    void PostNotify(MediaWindow_t window, uint32_t code, MciDeviceId_t device) override;
    // WM_APP_VIDEO_FRAME to the frame, wParam the device.
    void PostVideoFrame(MciDeviceId_t device) override;
    void VideoOpened(MciDeviceId_t device) override;
    void VideoClosed(MciDeviceId_t device) override;

private:
    int m_openVideos = 0;
};
