/*
 * Holds the device, its context, the polled voices and the poll thread. OpenOutput and
 * OpenLoopback first Close whatever is open, then hand a fresh device to Adopt, which makes its
 * context current. Close stops the poll thread before it drops the context. The poll thread and
 * RenderLoopback both go through PollAll, which holds the poll lock for a whole pass, so
 * RemovePollable waits out a running Poll. CreateStream falls back to a null stream when no
 * context is open or no source can be made.
 */
#include "platform/audio/AudioDevice.h"

#include "platform/audio/AlStream.h"
#include "platform/audio/NullAudioStream.h"

#include <AL/alext.h>

#include <algorithm>
#include <chrono>
#include <stdexcept>

AudioDevice_t& AudioDevice_t::Get()
{
    // A function-local static, made on the first call and destroyed at exit, when its destructor
    // stops the poll thread.
    static AudioDevice_t device;
    return device;
}

AudioDevice_t::~AudioDevice_t()
{
    StopPolling();
}

bool AudioDevice_t::Adopt(ALCdevice* device, const int* attributes, Kind_e kind)
{
    ALCcontext* context = alcCreateContext(device, attributes);
    // On failure Adopt closes the device itself, so the caller only returns false.
    if (context == nullptr || alcMakeContextCurrent(context) == ALC_FALSE)
    {
        if (context != nullptr)
            alcDestroyContext(context);
        alcCloseDevice(device);
        return false;
    }
    ALCint rate = 0;
    alcGetIntegerv(device, ALC_FREQUENCY, 1, &rate);
    m_context = std::make_shared<AlContext_t>(device, context);
    m_kind = kind;
    // A device that reports no rate gets 44100 Hz; the format is stereo in both cases.
    m_format = AudioFormat_t{rate > 0 ? rate : 44100, 2};
    return true;
}

bool AudioDevice_t::OpenOutput()
{
    // Close runs before m_lock is taken because Close takes m_lock itself, and std::mutex is not
    // recursive.
    Close();
    std::lock_guard guard(m_lock);
    ALCdevice* device = alcOpenDevice(nullptr);
    if (device == nullptr || !Adopt(device, nullptr, Kind_e::Output))
        return false;
    StartPolling();
    return true;
}

void AudioDevice_t::StartPolling()
{
    {
        std::lock_guard guard(m_threadLock);
        m_pollStop = false;
    }
    m_poller = std::thread([this] {
        std::unique_lock lock(m_threadLock);
        // wait_for returns true once m_pollStop is set, which ends the loop. Otherwise, every 5
        // ms, it polls with m_threadLock released so StopPolling can set the flag meanwhile.
        while (!m_stopPolling.wait_for(lock, std::chrono::milliseconds(5), [this] { return m_pollStop; }))
        {
            lock.unlock();
            PollAll();
            lock.lock();
        }
    });
}

void AudioDevice_t::StopPolling()
{
    // With no thread started or one already joined there is nothing to stop, so a second Close, or
    // the destructor after Close, does nothing here.
    if (!m_poller.joinable())
        return;
    {
        std::lock_guard guard(m_threadLock);
        m_pollStop = true;
    }
    m_stopPolling.notify_all();
    m_poller.join();
}

void AudioDevice_t::AddPollable(AudioPollable_t* pollable)
{
    std::lock_guard guard(m_pollLock);
    m_pollables.push_back(pollable);
}

void AudioDevice_t::RemovePollable(AudioPollable_t* pollable)
{
    std::lock_guard guard(m_pollLock);
    std::erase(m_pollables, pollable);
}

void AudioDevice_t::PollAll()
{
    // Held across every Poll, so RemovePollable blocks until a Poll in progress returns.
    std::lock_guard guard(m_pollLock);
    for (AudioPollable_t* pollable : m_pollables)
        pollable->Poll();
}

bool AudioDevice_t::OpenLoopback(int rate)
{
    Close();
    std::lock_guard guard(m_lock);
    if (alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback") == ALC_FALSE)
        return false;
    auto openLoopback = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(
        alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
    auto isSupported = reinterpret_cast<LPALCISRENDERFORMATSUPPORTEDSOFT>(
        alcGetProcAddress(nullptr, "alcIsRenderFormatSupportedSOFT"));
    auto render = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
    if (openLoopback == nullptr || isSupported == nullptr || render == nullptr)
        return false;
    ALCdevice* device = openLoopback(nullptr);
    if (device == nullptr)
        return false;
    // The loopback device must accept 16-bit stereo at this rate, the format the attributes below
    // ask for.
    if (isSupported(device, rate, ALC_STEREO_SOFT, ALC_SHORT_SOFT) == ALC_FALSE)
    {
        alcCloseDevice(device);
        return false;
    }
    const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT, ALC_SHORT_SOFT,
                                 ALC_FREQUENCY, rate, 0};
    if (!Adopt(device, attributes, Kind_e::Loopback))
        return false;
    m_render = reinterpret_cast<void*>(render);
    return true;
}

void AudioDevice_t::Close()
{
    StopPolling();
    std::lock_guard guard(m_lock);
    // Voices still holding the old context find it no longer current and go quiet.
    if (m_context && alcGetCurrentContext() == m_context->context)
        alcMakeContextCurrent(nullptr);
    m_context.reset();
    m_kind = Kind_e::None;
    m_format = AudioFormat_t{};
    m_render = nullptr;
}

AudioDevice_t::Kind_e AudioDevice_t::GetKind() const
{
    std::lock_guard guard(m_lock);
    return m_kind;
}

AudioFormat_t AudioDevice_t::GetFormat() const
{
    std::lock_guard guard(m_lock);
    return m_format;
}

std::unique_ptr<AudioStream_t> AudioDevice_t::CreateStream()
{
    std::lock_guard guard(m_lock);
    if (m_context)
    {
        try
        {
            return std::make_unique<AlStream_t>(m_context, m_format);
        }
        catch (const std::runtime_error&)
        {
            // Out of sources: this voice stays silent but keeps its pace.
        }
    }
    return std::make_unique<NullAudioStream_t>(m_format);
}

bool AudioDevice_t::RenderLoopback(int16_t* out, size_t frames)
{
    {
        std::lock_guard guard(m_lock);
        if (m_kind != Kind_e::Loopback || m_render == nullptr)
            return false;
        // Mixing happens under m_lock so Close cannot drop the context meanwhile; PollAll runs
        // only after m_lock is released.
        reinterpret_cast<LPALCRENDERSAMPLESSOFT>(m_render)(m_context->device, out, static_cast<ALCsizei>(frames));
    }
    PollAll();
    return true;
}

std::shared_ptr<AlContext_t> AudioDevice_t::GetContext() const
{
    std::lock_guard guard(m_lock);
    return m_context;
}
