/*
 * Keeps each open device as a shared MediaPlayback_t in a map keyed by id, guarded by m_lock along
 * with the video flags, the id counter and the last error. Open checks the type, builds a
 * MediaDecoder_t from the opener's source, adds an audio stream when there is sound and registers
 * the playback. The other calls find the device through Find and forward to its playback. Decoders
 * are opened, playbacks released and video changes reported outside the lock.
 */
#include "platform/media/FfmpegMediaBackend.h"

#include "platform/audio/AudioDevice.h"
#include "platform/media/MediaPlayback.h"

FfmpegMediaBackend_t::FfmpegMediaBackend_t(MediaEvents_t& events, MediaOpener_t opener)
    : m_events(events), m_opener(std::move(opener))
{
}

FfmpegMediaBackend_t::~FfmpegMediaBackend_t()
{
    // The map is emptied under the lock and the playbacks released outside it; each video device
    // is then reported closed, as Close does one at a time.
    std::map<MciDeviceId_t, std::shared_ptr<MediaPlayback_t>> devices;
    {
        std::lock_guard guard(m_lock);
        devices.swap(m_devices);
    }
    for (auto& [id, playback] : devices)
    {
        playback.reset();
        if (m_isVideo[id])
            m_events.VideoClosed(id);
    }
}

MciDeviceId_t FfmpegMediaBackend_t::Open(const std::string& file, const std::string& deviceType, bool video)
{
    // Records why the open failed for GetLastError and yields 0, the id of no device.
    auto fail = [this](std::string reason) {
        std::lock_guard guard(m_lock);
        m_lastError = std::move(reason);
        return MciDeviceId_t{0};
    };
    if (deviceType == kMciSequencer)
        return fail("no synthesizer for \"" + file + "\"");
    if (deviceType != kMciWaveAudio && deviceType != kMciMpegVideo)
        return fail("no device of type \"" + deviceType + "\" for \"" + file + "\"");

    const AudioFormat_t format = AudioDevice_t::Get().GetFormat();
    std::string reason;
    // The decoder is opened before the lock is taken, so reading the file does not hold up calls
    // on other devices.
    auto decoder = MediaDecoder_t::Open(m_opener(file), video, format, reason);
    if (!decoder)
        return fail("\"" + file + "\": " + reason);
    // An MPEGVideo device may hold pictures alone, but a WaveAudio device needs sound.
    if (deviceType == kMciWaveAudio && !decoder->HasAudio())
        return fail("\"" + file + "\": no sound");

    auto stream = decoder->HasAudio() ? AudioDevice_t::Get().CreateStream() : nullptr;
    // Holds copies of the opener, file name, video flag and format, so it can open a fresh decoder
    // for the same file after Open has returned; its failure reason is dropped.
    MediaPlayback_t::Reopen_t reopen = [opener = m_opener, file, video, format] {
        std::string ignored;
        return MediaDecoder_t::Open(opener(file), video, format, ignored);
    };
    const bool showsPictures = decoder->HasVideo();
    MciDeviceId_t id = 0;
    {
        std::lock_guard guard(m_lock);
        id = m_nextId++;
        // Id 0 means no device, so the counter skips it when it wraps: after 0xFFFFFFFF comes 1.
        if (m_nextId == 0)
            m_nextId = 1;
        m_devices[id] = std::make_shared<MediaPlayback_t>(id, std::move(decoder), std::move(reopen),
                                                          std::move(stream), m_events);
        m_isVideo[id] = showsPictures;
    }
    if (showsPictures)
        m_events.VideoOpened(id);
    return id;
}

std::shared_ptr<MediaPlayback_t> FfmpegMediaBackend_t::Find(MciDeviceId_t device)
{
    std::lock_guard guard(m_lock);
    auto it = m_devices.find(device);
    return it == m_devices.end() ? nullptr : it->second;
}

bool FfmpegMediaBackend_t::Play(MciDeviceId_t device, MediaWindow_t window)
{
    auto playback = Find(device);
    return playback && playback->Play(window);
}

bool FfmpegMediaBackend_t::Stop(MciDeviceId_t device)
{
    // Stop and Pause succeed for any open device, while Play and SeekToStart pass on their
    // playback's result.
    auto playback = Find(device);
    if (playback)
        playback->Stop();
    return playback != nullptr;
}

bool FfmpegMediaBackend_t::Pause(MciDeviceId_t device)
{
    auto playback = Find(device);
    if (playback)
        playback->Pause();
    return playback != nullptr;
}

bool FfmpegMediaBackend_t::SeekToStart(MciDeviceId_t device)
{
    auto playback = Find(device);
    return playback && playback->SeekToStart();
}

bool FfmpegMediaBackend_t::Close(MciDeviceId_t device)
{
    std::shared_ptr<MediaPlayback_t> playback;
    bool wasVideo = false;
    {
        std::lock_guard guard(m_lock);
        auto it = m_devices.find(device);
        if (it == m_devices.end())
            return false;
        // The entry is taken out under the lock and the reference is dropped after the lock is let
        // go, so whatever the release runs does not hold m_lock.
        playback = std::move(it->second);
        m_devices.erase(it);
        wasVideo = m_isVideo[device];
        m_isVideo.erase(device);
    }
    playback.reset();
    if (wasVideo)
        m_events.VideoClosed(device);
    return true;
}

bool FfmpegMediaBackend_t::GetLength(MciDeviceId_t device, uint32_t& milliseconds)
{
    auto playback = Find(device);
    if (!playback)
        return false;
    milliseconds = playback->GetLengthMs();
    return true;
}

std::shared_ptr<const VideoFrame_t> FfmpegMediaBackend_t::TakeVideoFrame(MciDeviceId_t device)
{
    auto playback = Find(device);
    return playback ? playback->TakeVideoFrame() : nullptr;
}

std::string FfmpegMediaBackend_t::GetLastError() const
{
    std::lock_guard guard(m_lock);
    return m_lastError;
}
