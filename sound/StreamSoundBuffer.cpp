/*
 * Refills a looping device ring part by part from the decoder. Play and Rewind put the ring back
 * at its first byte. OnNotify, run by the worker on each part's event, writes the next part at
 * m_nWriteOffset and measures how far the play cursor has moved. Once the decoder is exhausted it
 * pads parts with silence until the played count covers what was delivered, then stops, rewinds
 * and hands itself to the manager.
 */
#include "sound/StreamSoundBuffer.h"

#include "core/NotifyEvent.h"
#include "sound/SoundDecoder.h"
#include "sound/SoundError.h"
#include "sound/SoundManager.h"

#include <algorithm>
#include <cstring>

StreamSoundBuffer_t::StreamSoundBuffer_t(int group, SoundManager_t* manager, std::unique_ptr<DsBuffer_t> buffer,
                                         uint32_t size, std::unique_ptr<SoundDecoder_t> decoder, uint32_t partSize,
                                         std::unique_ptr<NotifyEvent_t> event, bool loop, bool autoDelete)
    : SoundBuffer_t(group, manager, std::move(buffer), size, std::move(decoder), std::move(event), loop, autoDelete),
      m_nPartSize(partSize)
{
}

void StreamSoundBuffer_t::Play(unsigned fadeInMs)
{
    PrepareToPlay(fadeInMs);
    // A stream always starts from the ring's first byte and plays its ring looping.
    m_pBuffer->SetCurrentPosition(0);
    if (DsFailed(m_pBuffer->Play(0, 0, DSBPLAY_LOOPING)))
        throw errSnd_e(PlaySoundErr);
}

void StreamSoundBuffer_t::Rewind()
{
    if (!m_pBuffer || !m_pDecoder)
        throw errSnd_e(BadInitErr);
    m_nLastPlayPosition = 0;
    m_nPlayed = 0;
    m_nWriteOffset = 0;
    m_bEndOfStream = false;
    bool restored = false;
    // RestoreIfLost reports whether the device memory had to be restored; the refill then runs
    // before the decoder is rewound below.
    RestoreIfLost(&restored);
    if (restored)
        FillFromDecoder(false);
    m_pDecoder->Rewind();
    m_nDelivered = 0;
    if (DsFailed(m_pBuffer->SetCurrentPosition(0)))
        throw errSnd_e(SetCurrentPositionErr);
}

bool StreamSoundBuffer_t::OnNotify()
{
    if (m_pEvent)
        m_pEvent->Reset();
    if (!m_pBuffer || !m_pDecoder)
        throw errSnd_e(BadInitErr);
    bool restored = false;
    RestoreIfLost(&restored);
    if (restored)
        FillFromDecoder(false);

    void* first = nullptr;
    uint32_t firstLength = 0;
    void* second = nullptr;
    uint32_t secondLength = 0;
    // The part is locked as one span: write offsets step by whole parts through a ring of equal
    // parts, so a lock that wraps into a second region is treated as a failure.
    if (DsFailed(m_pBuffer->Lock(m_nWriteOffset, m_nPartSize, &first, &firstLength, &second, &secondLength, 0)))
        throw errSnd_e(LockBufferErr);
    if (second != nullptr)
        throw errSnd_e(LockBufferErr);
    auto* region = static_cast<uint8_t*>(first);
    const uint64_t deliveredBefore = m_nDelivered;

    uint32_t n = 0;
    if (!m_bEndOfStream)
    {
        try
        {
            m_pDecoder->Read(region, firstLength, &n);
        }
        catch (...)
        {
            m_pBuffer->Unlock(first, firstLength, nullptr, 0);
            throw errSnd_e(ReadFileErr);
        }
        // Clamped so a decoder reporting more than it was asked cannot push the delivered count or
        // the fill past the locked region.
        n = std::min(n, firstLength);
        m_nDelivered += n;
    }
    else
    {
        std::memset(region, SilenceByte(), firstLength);
        n = firstLength;
    }
    if (n < firstLength)
    {
        // Example: a 4096-byte part with 1000 bytes read gets 3096 bytes of silence and ends the
        // stream without loop; with loop the decoder restarts and fills from byte 1000.
        if (!m_bLoop)
        {
            std::memset(region + n, SilenceByte(), firstLength - n);
            m_bEndOfStream = true;
        }
        else
        {
            // The decoder's rewind and repeat reads: each failure is reported as its own code.
            uint32_t p = n;
            while (p < firstLength)
            {
                try
                {
                    m_pDecoder->Rewind();
                }
                catch (...)
                {
                    m_pBuffer->Unlock(first, firstLength, nullptr, 0);
                    // The part is abandoned and the write offset stays put, so the delivered count
                    // goes back to what was committed before.
                    m_nDelivered = deliveredBefore;
                    throw errSnd_e(ResetFileErr);
                }
                uint32_t got = 0;
                try
                {
                    m_pDecoder->Read(region + p, firstLength - p, &got);
                }
                catch (...)
                {
                    m_pBuffer->Unlock(first, firstLength, nullptr, 0);
                    m_nDelivered = deliveredBefore;
                    throw errSnd_e(ReadBufferErr);
                }
                if (got == 0)
                {
                    // Nothing even from the start: the rest of the part stays silent.
                    std::memset(region + p, SilenceByte(), firstLength - p);
                    break;
                }
                p += got;
            }
        }
    }
    m_pBuffer->Unlock(first, firstLength, nullptr, 0);

    uint32_t playPosition = 0;
    if (DsFailed(m_pBuffer->GetCurrentPosition(&playPosition, nullptr)))
        throw errSnd_e(GetCurrentPositionErr);
    // Example: a 16384-byte ring, last position 15000, now 2000: the cursor wrapped, so the step
    // is 16384 - 15000 + 2000 = 3384.
    const uint32_t step = playPosition < m_nLastPlayPosition ? m_nSize - m_nLastPlayPosition + playPosition
                                                             : playPosition - m_nLastPlayPosition;
    m_nPlayed += step;
    m_nLastPlayPosition = playPosition;

    // The stream has been heard once the play has passed all of it, or all the decoder delivered when the
    // decoder's size promised more than its data held.
    if (m_bEndOfStream && std::min<uint64_t>(m_pDecoder->GetSize(), m_nDelivered) <= m_nPlayed)
    {
        m_pBuffer->Stop();
        // Resets the counters and the decoder so the buffer is ready to play again from the start.
        Rewind();
        if (m_pEvent)
            m_pEvent->Reset();
        return m_pManager->ReleaseBuffer(this);
    }
    // The next notification fills the part after this one, wrapping to offset 0 after the ring's
    // last part.
    m_nWriteOffset = (m_nWriteOffset + firstLength) % m_nSize;
    return false;
}
