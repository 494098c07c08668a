#pragma once
// StreamSoundBuffer_t: a long sound decoded while it plays. Its device buffer is a ring of equal parts,
// played looping; the device signals the buffer's event at the last byte of each part, and the worker then
// refills the part just played with the next bytes from the decoder. Once the decoder runs dry the ring is
// filled with silence until everything decoded has been heard, and the buffer then ends itself.

#include "sound/SoundBuffer.h"

class StreamSoundBuffer_t : public SoundBuffer_t
{
public:
    StreamSoundBuffer_t(int group, SoundManager_t* manager, std::unique_ptr<DsBuffer_t> buffer, uint32_t size,
                        std::unique_ptr<SoundDecoder_t> decoder, uint32_t partSize,
                        std::unique_ptr<NotifyEvent_t> event, bool loop, bool autoDelete);

    void Play(unsigned fadeInMs) override;
    void Rewind() override;
    // The refill of the part just played; always false.
    bool OnNotify() override;
    bool IsStreamed() const override { return true; }

private:
    uint32_t m_nLastPlayPosition = 0;
    uint32_t m_nPlayed = 0;
    uint32_t m_nPartSize;
    uint32_t m_nWriteOffset = 0;
    bool m_bEndOfStream = false;
};
