#pragma once
// A media player for tests: devices are entries in a table, time moves when the test says so, and
// notifications are recorded instead of queued. It follows the real player's rules for notifications.

#include "platform/media/MediaBackend.h"

#include <map>
#include <set>
#include <string>
#include <vector>

class FakeMediaBackend_t final : public MediaBackend_t
{
public:
    struct Device_t
    {
        std::string file;
        std::string type;
        bool video = false;
        bool playing = false;
        uint32_t position = 0;   // milliseconds played
        bool notifyPending = false;
        MediaWindow_t notifyWindow = 0;
    };
    struct Notification_t
    {
        MediaWindow_t window = 0;
        uint32_t code = 0;
        MciDeviceId_t device = 0;
        bool operator==(const Notification_t&) const = default;
    };

    // Files whose open fails (besides types other than "WaveAudio" and "MPEGVideo").
    std::set<std::string> unopenable;
    // Every Play fails.
    bool failPlay = false;
    // The length of every file.
    uint32_t lengthMs = 1000;

    // Every call, in order: "Open <file> <type>[ video]", "Play <id>", "Stop <id>", "Pause <id>",
    // "Seek <id>", "Close <id>", "Length <id>".
    std::vector<std::string> calls;
    std::vector<Notification_t> notifications;
    std::map<MciDeviceId_t, Device_t> devices;   // the open devices

    // A playing device moves on by ms; at its length it ends with a successful notification.
    void Advance(MciDeviceId_t device, uint32_t ms);
    // The play of a device ends now with code (a decode failure, say).
    void End(MciDeviceId_t device, uint32_t code);

    MciDeviceId_t Open(const std::string& file, const std::string& deviceType, bool video) override;
    bool Play(MciDeviceId_t device, MediaWindow_t window) override;
    bool Stop(MciDeviceId_t device) override;
    bool Pause(MciDeviceId_t device) override;
    bool SeekToStart(MciDeviceId_t device) override;
    bool Close(MciDeviceId_t device) override;
    bool GetLength(MciDeviceId_t device, uint32_t& milliseconds) override;
    std::shared_ptr<const VideoFrame_t> TakeVideoFrame(MciDeviceId_t device) override;
    std::string GetLastError() const override { return m_lastError; }

private:
    Device_t* Find(MciDeviceId_t device);
    // Records the call; a device that is open stops playing and its notification is aborted.
    Device_t* Halt(const char* call, MciDeviceId_t device);
    void Notify(Device_t& device, MciDeviceId_t id, uint32_t code);

    MciDeviceId_t m_nextId = 1;
    std::string m_lastError;
};
