// Making sounds: a description and its wave become a buffer on the device, entered in the manager's list.

#include "core/ConsoleLog.h"
#include "core/NotifyEvent.h"
#include "sound/OggDecoder.h"
#include "sound/SoundDescr.h"
#include "sound/SoundError.h"
#include "sound/SoundManager.h"
#include "sound/StreamSoundBuffer.h"
#include "sound/WaveDecoder.h"
#include "storage/StorageFile.h"

#include <vector>

namespace {

// Any format other than WAV or Ogg throws BadParamsErr before any device object is made.
std::unique_ptr<SoundDecoder_t> MakeDecoder(int format)
{
    switch (format)
    {
    case SoundFormatWav:
        return std::make_unique<WaveDecoder_t>();
    case SoundFormatOgg:
        return std::make_unique<OggDecoder_t>();
    default:
        throw errSnd_e(BadParamsErr);
    }
}

}  // namespace

SoundHandle_t SoundManager_t::PlayStreamed(SoundDescr_t* descr, StorageFile_t* file)
{
    if (descr == nullptr || file == nullptr)
    {
        // No decoder takes the file over: it is closed here rather than left open.
        if (file != nullptr)
            file->Close();
        return kNoSound;
    }
    unsigned flags = DSBCAPS_CTRLFREQUENCY | DSBCAPS_CTRLVOLUME | DSBCAPS_CTRLPOSITIONNOTIFY |
                     DSBCAPS_GETCURRENTPOSITION2;
    // Mute at maximum distance is added even without 3D control, whereas PlayStatic adds it only
    // for a 3D description.
    if (descr->IsMuteAfterMaxDistance())
        flags |= DSBCAPS_MUTE3DATMAXDISTANCE;
    if (descr->Is3D())
        flags |= DSBCAPS_CTRL3D;
    flags |= DSBCAPS_LOCSOFTWARE;
    std::unique_ptr<SoundBuffer_t> buffer;
    CreateStreamBuffer(descr->GetGroup(), &buffer, file, descr->GetFormat(), flags, kStreamParts, kStreamPartSize,
                       descr->IsLoop(), descr->IsDelAfterPlay());
    // A null buffer means there is no device, which CreateStreamBuffer only warns about; every
    // other failure there throws to the caller.
    if (!buffer)
        return kNoSound;
    // The buffer is still outside the list here, so no other thread can reach it while its 3D
    // parameters are set.
    if (descr->Is3D())
        Set3DParams(buffer.get(), &descr->GetParams()->ds3d);
    // The description volume is stored without being applied; the next call, with apply true, sets
    // the device from their clamped sum, so -500 and -1000 give -1500.
    buffer->SetDescrVolume(descr->GetParams()->volume, false);
    buffer->SetGroupAttenuation(descr->GetParams()->groupAttenuation, true);
    // The handle is read first because the pointer is empty once Append has taken the buffer.
    const SoundHandle_t handle = buffer->GetHandle();
    Append(std::move(buffer));
    return handle;
}

SoundHandle_t SoundManager_t::PlayStatic(SoundDescr_t* descr, SoundBuffer_t::EndCallback_t callback, void* user)
{
    // With no device the result is kNoSound and no error, before the description is even checked.
    if (!m_pDS)
        return kNoSound;
    if (descr == nullptr)
        throw errSnd_e(BadParamsErr);
    unsigned flags = DSBCAPS_CTRLFREQUENCY | DSBCAPS_CTRLVOLUME | DSBCAPS_CTRLPOSITIONNOTIFY |
                     DSBCAPS_GETCURRENTPOSITION2 | DSBCAPS_LOCSOFTWARE;
    if (descr->Is3D())
    {
        flags |= DSBCAPS_CTRL3D;
        if (descr->IsMuteAfterMaxDistance())
            flags |= DSBCAPS_MUTE3DATMAXDISTANCE;
    }
    std::unique_ptr<SoundBuffer_t> buffer;
    CreateStaticBuffer(descr->GetGroup(), &buffer, descr->GetData(), descr->GetDataSize(), descr->GetFormat(), flags,
                       descr->IsLoop(), descr->IsDelAfterPlay(), descr->IsDecoded());
    if (!buffer)
        return kNoSound;
    // Only static sounds get an end callback from here; a null callback is stored as given.
    buffer->SetEndCallback(callback, user);
    buffer->SetDescrVolume(descr->GetParams()->volume, false);
    buffer->SetGroupAttenuation(descr->GetParams()->groupAttenuation, true);
    const SoundHandle_t handle = buffer->GetHandle();
    Append(std::move(buffer));
    return handle;
}

void SoundManager_t::CreateStreamBuffer(int group, std::unique_ptr<SoundBuffer_t>* out, StorageFile_t* file,
                                        int format, unsigned flags, unsigned parts, unsigned partSize, bool loop,
                                        bool autoDelete)
{
    if (!m_pDS)
    {
        ConsoleWarningF("Invalid pDS object!");
        if (file != nullptr)
            file->Close();
        return;
    }
    if (file == nullptr || out == nullptr)
    {
        if (file != nullptr)
            file->Close();
        throw errSnd_e(BadParamsErr);
    }
    std::unique_ptr<SoundDecoder_t> decoder;
    try
    {
        decoder = MakeDecoder(format);
    }
    catch (...)
    {
        file->Close();
        throw;
    }
    // From here on the decoder owns the file and closes it, whether its open succeeds or not.
    decoder->Open(file);
    // The parts lie end to end, so 4 parts of 4096 bytes make a 16384-byte device buffer.
    const unsigned size = partSize * parts;
    DsBufferDesc_t desc;
    // The notify and position flags are forced on whatever the caller passed, because the part
    // notifications below need them.
    desc.dwFlags = flags | DSBCAPS_CTRLPOSITIONNOTIFY | DSBCAPS_GETCURRENTPOSITION2;
    desc.dwBufferBytes = size;
    desc.lpwfxFormat = &decoder->format;
    std::unique_ptr<DsBuffer_t> buffer;
    // A throw from here on deletes the decoder, which closes the file it owns.
    if (DsFailed(m_pDS->CreateSoundBuffer(&desc, buffer)) || !buffer)
        throw errSnd_e(CreateSoundBufferErr);
    std::unique_ptr<DsNotify_t> notify;
    if (DsFailed(buffer->QueryNotify(notify)) || !notify)
        throw errSnd_e(QueryInterfaceErr);
    auto event = std::make_unique<NotifyEvent_t>();
    std::vector<DsPositionNotify_t> positions(parts);
    for (unsigned i = 0; i < parts; ++i)
        positions[i] = {partSize * (i + 1) - 1, event->GetHandle()};
    if (DsFailed(notify->SetNotificationPositions(parts, positions.data())))
        throw errSnd_e(SetNotificationPositionsErr);
    // The notify interface is needed only to set the positions and is released before the buffer
    // is built.
    notify.reset();
    // The raw pointer is kept because the event is moved into the buffer; SetOwner then points it
    // back at the buffer that owns it.
    NotifyEvent_t* raw = event.get();
    *out = std::make_unique<StreamSoundBuffer_t>(group, this, std::move(buffer), size, std::move(decoder), partSize,
                                                 std::move(event), loop, autoDelete);
    raw->SetOwner(out->get());
}

void SoundManager_t::CreateStaticBuffer(int group, std::unique_ptr<SoundBuffer_t>* out, const void* data,
                                        unsigned size, int format, unsigned flags, bool loop, bool autoDelete,
                                        bool decoded)
{
    if (!m_pDS)
    {
        ConsoleWarningF("Invalid pDS object!");
        // With no device the output is left untouched, so a caller that passed an empty pointer
        // sees null.
        return;
    }
    if (data == nullptr || out == nullptr)
        throw errSnd_e(BadParamsErr);
    // Both readers read the description's block in place, so that block must outlive the decoder.
    std::unique_ptr<SoundDecoder_t> decoder = MakeDecoder(format);
    if (decoded)
        decoder->OpenPcmBlob(data, size);
    else
        decoder->OpenMemory(data, size);
    const uint32_t pcmSize = decoder->GetSize();
    // The device buffer holds the whole decoded sound at once, so an empty result cannot be played
    // and throws.
    if (pcmSize == 0)
        throw errSnd_e(BadFileDataErr);
    DsBufferDesc_t desc;
    desc.dwFlags = flags;
    desc.dwBufferBytes = pcmSize;
    desc.lpwfxFormat = &decoder->format;
    std::unique_ptr<DsBuffer_t> buffer;
    if (DsFailed(m_pDS->CreateSoundBuffer(&desc, buffer)) || !buffer)
        throw errSnd_e(CreateSoundBufferErr);
    std::unique_ptr<NotifyEvent_t> event;
    // A looping static sound never stops by itself, so only a non-looping one gets an event,
    // signalled at DSBPN_OFFSETSTOP when playback stops.
    if (!loop)
    {
        std::unique_ptr<DsNotify_t> notify;
        if (DsFailed(buffer->QueryNotify(notify)) || !notify)
            throw errSnd_e(QueryInterfaceErr);
        event = std::make_unique<NotifyEvent_t>();
        const DsPositionNotify_t position{DSBPN_OFFSETSTOP, event->GetHandle()};
        if (DsFailed(notify->SetNotificationPositions(1, &position)))
            throw errSnd_e(SetNotificationPositionsErr);
    }
    NotifyEvent_t* raw = event.get();
    *out = std::make_unique<SoundBuffer_t>(group, this, std::move(buffer), pcmSize, std::move(decoder),
                                           std::move(event), loop, autoDelete);
    // A looping sound has no event, so there is no owner to set.
    if (raw != nullptr)
        raw->SetOwner(out->get());
}
