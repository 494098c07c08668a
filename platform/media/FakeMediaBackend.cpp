/*
 * Simulates media devices in memory and records every call as text for tests. Open hands out ids
 * from a counter. Play, Stop, Pause, SeekToStart and Close change a device's state, and Advance
 * moves a playing device's position so it can reach the end. Each device holds at most one pending
 * notification, delivered once to the window given at its last Play. A new Play, or any halt,
 * first answers the pending one as superseded or aborted. All devices share one length, lengthMs.
 */
#include "platform/media/FakeMediaBackend.h"

#include <algorithm>

FakeMediaBackend_t::Device_t* FakeMediaBackend_t::Find(MciDeviceId_t device)
{
    auto it = devices.find(device);
    return it == devices.end() ? nullptr : &it->second;
}

void FakeMediaBackend_t::Notify(Device_t& device, MciDeviceId_t id, uint32_t code)
{
    // A notification is sent only when one is pending, and the flag is cleared so it is never sent
    // twice.
    if (!device.notifyPending)
        return;
    device.notifyPending = false;
    notifications.push_back({device.notifyWindow, code, id});
}

void FakeMediaBackend_t::Advance(MciDeviceId_t id, uint32_t ms)
{
    Device_t* device = Find(id);
    if (device == nullptr || !device->playing)
        return;
    // Clamped at the shared length. With length 1000 and position 900, advancing 200 lands on 1000
    // and ends playback successfully.
    device->position = std::min(lengthMs, device->position + ms);
    if (device->position == lengthMs)
        End(id, MCI_NOTIFY_SUCCESSFUL);
}

void FakeMediaBackend_t::End(MciDeviceId_t id, uint32_t code)
{
    Device_t* device = Find(id);
    if (device == nullptr)
        return;
    device->playing = false;
    Notify(*device, id, code);
}

MciDeviceId_t FakeMediaBackend_t::Open(const std::string& file, const std::string& deviceType, bool video)
{
    calls.push_back("Open " + file + " " + deviceType + (video ? " video" : ""));
    // Files listed as unopenable, and types other than wave audio and MPEG video, fail with id 0
    // and a message.
    if (unopenable.count(file) != 0 || (deviceType != kMciWaveAudio && deviceType != kMciMpegVideo))
    {
        m_lastError = "\"" + file + "\" does not open as \"" + deviceType + "\"";
        return 0;
    }
    const MciDeviceId_t id = m_nextId++;
    devices[id] = Device_t{file, deviceType, video};
    return id;
}

bool FakeMediaBackend_t::Play(MciDeviceId_t id, MediaWindow_t window)
{
    calls.push_back("Play " + std::to_string(id));
    Device_t* device = Find(id);
    if (device == nullptr || failPlay)
        return false;
    // Any earlier notification is answered as superseded before the new one is armed.
    Notify(*device, id, MCI_NOTIFY_SUPERSEDED);
    device->notifyPending = true;
    device->notifyWindow = window;
    device->playing = true;
    // A device already at its end finishes at once, so its notification arrives inside Play.
    if (device->position == lengthMs)
        End(id, MCI_NOTIFY_SUCCESSFUL);
    return true;
}

FakeMediaBackend_t::Device_t* FakeMediaBackend_t::Halt(const char* call, MciDeviceId_t id)
{
    calls.push_back(std::string(call) + " " + std::to_string(id));
    Device_t* device = Find(id);
    if (device == nullptr)
        return nullptr;
    // Aborted before playing is cleared, so the pending caller hears of the halt.
    Notify(*device, id, MCI_NOTIFY_ABORTED);
    device->playing = false;
    return device;
}

bool FakeMediaBackend_t::Stop(MciDeviceId_t id)
{
    return Halt("Stop", id) != nullptr;
}

bool FakeMediaBackend_t::Pause(MciDeviceId_t id)
{
    return Halt("Pause", id) != nullptr;
}

bool FakeMediaBackend_t::SeekToStart(MciDeviceId_t id)
{
    Device_t* device = Halt("Seek", id);
    if (device != nullptr)
        device->position = 0;
    return device != nullptr;
}

bool FakeMediaBackend_t::Close(MciDeviceId_t id)
{
    if (Halt("Close", id) == nullptr)
        return false;
    // Erased only after Halt has sent any pending notification.
    devices.erase(id);
    return true;
}

bool FakeMediaBackend_t::GetLength(MciDeviceId_t id, uint32_t& milliseconds)
{
    calls.push_back("Length " + std::to_string(id));
    if (Find(id) == nullptr)
        return false;
    // Every open device reports the same length.
    milliseconds = lengthMs;
    return true;
}

std::shared_ptr<const VideoFrame_t> FakeMediaBackend_t::TakeVideoFrame(MciDeviceId_t)
{
    // No video frames are ever produced.
    return nullptr;
}
