/*
 * Picks which maker builds devices and implements the format check and volume conversion that the
 * header declares. The installed factory sits behind a mutex. DirectSoundCreate copies it under
 * the lock and calls it outside the lock, and uses the OpenAL device when the factory is empty.
 */
#include "platform/audio/DirectSound.h"

#include "platform/audio/AlDirectSound.h"

#include <cmath>
#include <mutex>

namespace {

std::mutex g_factoryLock;
DsFactory_t g_factory;

}  // namespace

DsFactory_t SetDirectSoundFactory(DsFactory_t factory)
{
    std::lock_guard guard(g_factoryLock);
    // The swap hands the replaced factory back to the caller, which restores it later.
    std::swap(g_factory, factory);
    return factory;
}

DsResult_t DirectSoundCreate(std::unique_ptr<DsDevice_t>& out)
{
    DsFactory_t factory;
    {
        std::lock_guard guard(g_factoryLock);
        factory = g_factory;
    }
    out.reset();
    return factory ? factory(out) : AlDirectSoundCreate(out);
}

bool DsIsValidBufferFormat(const WAVEFORMATEX& format, uint32_t bytes)
{
    return format.wFormatTag == WAVE_FORMAT_PCM && (format.nChannels == 1 || format.nChannels == 2) &&
           (format.wBitsPerSample == 8 || format.wBitsPerSample == 16) && format.nSamplesPerSec >= 100 &&
           format.nSamplesPerSec <= 200000 && format.nBlockAlign == format.nChannels * format.wBitsPerSample / 8 &&
           format.nAvgBytesPerSec == format.nBlockAlign * format.nSamplesPerSec && bytes >= DSBSIZE_MIN &&
           bytes <= DSBSIZE_MAX;
}

float DsVolumeToGain(int32_t volume)
{
    if (volume <= DSBVOLUME_MIN)
        return 0.0f;
    // For example, -2000 gives 10^-1 = 0.1, and -1000 gives about 0.316.
    return static_cast<float>(std::pow(10.0, static_cast<double>(volume) / 2000.0));
}
