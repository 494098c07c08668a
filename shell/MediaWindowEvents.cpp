/*
 * Turns media backend reports into posted window messages, and counts open videos to show or hide
 * the video.
 */
#include "shell/MediaWindowEvents.h"

#include "platform/window/WindowLayer.h"

void MediaWindowEvents_t::PostNotify(MediaWindow_t window, uint32_t code, MciDeviceId_t device)
{
    GetWindowLayer().PostMessage(static_cast<WindowHandle_t>(window), MM_MCINOTIFY, code,
                                 static_cast<intptr_t>(device));
}

void MediaWindowEvents_t::PostVideoFrame(MciDeviceId_t device)
{
    GetWindowLayer().PostMessage(kFrameWindow, WM_APP_VIDEO_FRAME, device, 0);
}

void MediaWindowEvents_t::VideoOpened(MciDeviceId_t)
{
    if (m_openVideos++ == 0)
        GetWindowLayer().ShowVideo(true);
}

void MediaWindowEvents_t::VideoClosed(MciDeviceId_t)
{
    // Only the close that brings the count from 1 to 0 hides the video; a close with nothing
    // counted is ignored.
    if (m_openVideos > 0 && --m_openVideos == 0)
        GetWindowLayer().ShowVideo(false);
}
