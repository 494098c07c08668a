// The sound engine's device on the OpenAL loopback device: what its buffers sound like, mixed a known number
// of frames at a time.

#include "platform/audio/AudioDevice.h"
#include "platform/audio/DirectSound.h"

#include <gtest/gtest.h>

#include <sys/eventfd.h>
#include <unistd.h>

#include <cmath>
#include <cstring>
#include <numbers>
#include <vector>

namespace {

// Rate of the loopback device, the default rate of Format and the sample rate Tone's phase is
// computed with.
constexpr int kRate = 48000;

// A PCM format built by PcmWaveFormat, with the narrowing casts its field types need.
WAVEFORMATEX Format(int channels, int bits, int rate = kRate)
{
    return PcmWaveFormat(static_cast<uint16_t>(channels), static_cast<uint32_t>(rate), static_cast<uint16_t>(bits));
}

// Root mean square of every step-th sample from `from`; with step 2, from 0 reads the left and
// from 1 the right channel of interleaved stereo. Example: {3, -4} gives sqrt((9 + 16) / 2) ≈
// 3.54; no samples gives 0.
double Rms(const std::vector<int16_t>& samples, size_t from = 0, size_t step = 1)
{
    double sum = 0.0;
    size_t n = 0;
    for (size_t i = from; i < samples.size(); i += step, ++n)
        sum += double(samples[i]) * double(samples[i]);
    return n == 0 ? 0.0 : std::sqrt(sum / double(n));
}

// An eventfd that counts how often the layer signalled it.
struct Counter
{
    // Starts at zero and is non-blocking, so a read with no signal fails at once instead of
    // waiting.
    Counter() : fd(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {}
    ~Counter() { ::close(fd); }
    // Returns the signals gathered since the last call and resets the count to zero, as an eventfd
    // read does; a failed read, when nothing was signalled, counts as 0.
    uint64_t Take()
    {
        uint64_t count = 0;
        return ::read(fd, &count, sizeof count) == sizeof count ? count : 0;
    }
    int fd;
};

// SetUp opens the loopback device before creating the sound device, then gets the primary buffer
// with 3D control and its listener, which the 3D test positions.
struct DirectSoundLoopback : ::testing::Test
{
    void SetUp() override
    {
        ASSERT_TRUE(AudioDevice_t::Get().OpenLoopback(kRate));
        ASSERT_EQ(DirectSoundCreate(device), DS_OK);
        DsBufferDesc_t desc;
        desc.dwFlags = DSBCAPS_PRIMARYBUFFER | DSBCAPS_CTRL3D;
        ASSERT_EQ(device->CreateSoundBuffer(&desc, primary), DS_OK);
        ASSERT_EQ(primary->QueryListener(listener), DS_OK);
    }
    // Releases the objects in reverse order of creation and closes the audio device last.
    void TearDown() override
    {
        listener.reset();
        primary.reset();
        device.reset();
        AudioDevice_t::Get().Close();
    }

    // Adds volume, position-notify and current-position control to the caller's flags; the result
    // is null if creation fails, and EXPECT reports it without leaving the helper.
    std::unique_ptr<DsBuffer_t> Make(const WAVEFORMATEX& format, uint32_t bytes, uint32_t flags)
    {
        DsBufferDesc_t desc;
        desc.dwFlags = flags | DSBCAPS_CTRLVOLUME | DSBCAPS_CTRLPOSITIONNOTIFY | DSBCAPS_GETCURRENTPOSITION2;
        desc.dwBufferBytes = bytes;
        desc.lpwfxFormat = &format;
        std::unique_ptr<DsBuffer_t> buffer;
        EXPECT_EQ(device->CreateSoundBuffer(&desc, buffer), DS_OK);
        return buffer;
    }

    // Locks exactly `bytes` with no second wrap region and expects it all in one piece, so offset
    // + bytes must lie within the buffer.
    static void Write(DsBuffer_t& buffer, uint32_t offset, const void* data, uint32_t bytes)
    {
        void* region = nullptr;
        uint32_t length = 0;
        ASSERT_EQ(buffer.Lock(offset, bytes, &region, &length, nullptr, nullptr, 0), DS_OK);
        ASSERT_EQ(length, bytes);
        std::memcpy(region, data, bytes);
        ASSERT_EQ(buffer.Unlock(region, length, nullptr, 0), DS_OK);
    }

    // The same sine on every channel, interleaved frame by frame; at 1000 Hz and 48000 Hz one
    // cycle is 48 frames, and the RMS is amplitude / √2, about 5657 for 8000.
    static std::vector<int16_t> Tone(size_t frames, int channels, double amplitude, double hertz = 1000.0)
    {
        std::vector<int16_t> s(frames * channels);
        for (size_t i = 0; i < frames; ++i)
            for (int c = 0; c < channels; ++c)
                s[i * channels + c] =
                    static_cast<int16_t>(amplitude * std::sin(2.0 * std::numbers::pi * hertz * double(i) / kRate));
        return s;
    }

    // Pulls `frames` stereo 16-bit frames from the loopback device: two samples per frame, left
    // then right.
    static std::vector<int16_t> Render(size_t frames)
    {
        std::vector<int16_t> out(frames * 2);
        EXPECT_TRUE(AudioDevice_t::Get().RenderLoopback(out.data(), frames));
        return out;
    }

    std::unique_ptr<DsDevice_t> device;
    std::unique_ptr<DsBuffer_t> primary;
    std::unique_ptr<DsListener_t> listener;
};

TEST_F(DirectSoundLoopback, AStaticToneComesOutAtItsVolume)
{
    // Half a second of stereo tone; bytes is samples × 2 because each sample is 16 bits.
    const auto tone = Tone(kRate / 2, 2, 8000.0);
    const auto bytes = static_cast<uint32_t>(tone.size() * 2);
    auto buffer = Make(Format(2, 16), bytes, 0);
    Write(*buffer, 0, tone.data(), bytes);
    const double own = Rms(tone);

    // Volume is in hundredths of a decibel: 0 leaves the level as it is, and −602 is −6.02 dB, an
    // amplitude ratio of 10^(−6.02/20) ≈ 0.5.
    struct Case
    {
        int32_t volume;
        double ratio;
    };
    for (const Case c : {Case{0, 1.0}, Case{-602, 0.5}})
    {
        SCOPED_TRACE(c.volume);
        ASSERT_EQ(buffer->SetVolume(c.volume), DS_OK);
        // Each case rewinds and plays from the start, so both measure the same part of the tone.
        ASSERT_EQ(buffer->SetCurrentPosition(0), DS_OK);
        ASSERT_EQ(buffer->Play(0, 0, DSBPLAY_LOOPING), DS_OK);
        Render(1024);   // past the mixer's fade-in
        const auto out = Render(8192);
        // Each channel is compared separately, within 1 % of the expected ratio.
        EXPECT_NEAR(Rms(out, 0, 2) / own, c.ratio, 0.01 * c.ratio);
        EXPECT_NEAR(Rms(out, 1, 2) / own, c.ratio, 0.01 * c.ratio);
        ASSERT_EQ(buffer->Stop(), DS_OK);
    }
    // Volumes above 0 or below −10000 are refused.
    EXPECT_EQ(buffer->SetVolume(1), DSERR_INVALIDPARAM);
    EXPECT_EQ(buffer->SetVolume(-10001), DSERR_INVALIDPARAM);
}

TEST_F(DirectSoundLoopback, EightBitSilenceIsSilentAndVolumeMinIsSilent)
{
    // Unsigned 8-bit PCM centres on 0x80, so this is one second of mono silence.
    std::vector<uint8_t> silence(kRate, 0x80);
    auto quiet = Make(Format(1, 8), kRate, 0);
    Write(*quiet, 0, silence.data(), kRate);
    const auto tone = Tone(kRate / 4, 2, 8000.0);
    auto loud = Make(Format(2, 16), static_cast<uint32_t>(tone.size() * 2), 0);
    Write(*loud, 0, tone.data(), static_cast<uint32_t>(tone.size() * 2));
    ASSERT_EQ(loud->SetVolume(DSBVOLUME_MIN), DS_OK);
    quiet->Play(0, 0, DSBPLAY_LOOPING);
    loud->Play(0, 0, DSBPLAY_LOOPING);
    Render(1024);
    // The silent 8-bit buffer and the tone at DSBVOLUME_MIN together must mix to nearly nothing.
    EXPECT_LT(Rms(Render(4096)), 1.0);
}

TEST_F(DirectSoundLoopback, APlayThatDoesNotLoopEndsAndFiresItsStopPosition)
{
    // 4800 frames is 0.1 s; at 4 bytes per stereo 16-bit frame the buffer holds 19200 bytes.
    const auto tone = Tone(4800, 2, 8000.0);
    auto buffer = Make(Format(2, 16), 4800 * 4, 0);
    Write(*buffer, 0, tone.data(), 4800 * 4);
    Counter stop;
    std::unique_ptr<DsNotify_t> notify;
    ASSERT_EQ(buffer->QueryNotify(notify), DS_OK);
    const DsPositionNotify_t position{DSBPN_OFFSETSTOP, stop.fd};
    ASSERT_EQ(notify->SetNotificationPositions(1, &position), DS_OK);
    ASSERT_EQ(buffer->Play(0, 0, 0), DS_OK);
    uint32_t status = 0;
    Render(2400);
    buffer->GetStatus(&status);
    EXPECT_EQ(status, DSBSTATUS_PLAYING);
    uint32_t play = 0;
    buffer->GetCurrentPosition(&play, nullptr);
    // Halfway through, the play cursor is near 2400 frames × 4 = 9600 bytes, within a 1024-frame
    // margin.
    EXPECT_NEAR(double(play), 2400.0 * 4, 1024.0 * 4);
    EXPECT_EQ(stop.Take(), 0u);
    // 7200 frames have now been asked for against 4800 in the buffer, so the play has run out
    // without looping.
    Render(4800);
    buffer->GetStatus(&status);
    EXPECT_EQ(status, 0u);
    EXPECT_EQ(stop.Take(), 1u);
    // After the end, nothing more is heard.
    EXPECT_LT(Rms(Render(2048)), 1.0);
}

TEST_F(DirectSoundLoopback, StopKeepsThePositionAndFiresTheStopPosition)
{
    const auto tone = Tone(kRate, 2, 8000.0);
    auto buffer = Make(Format(2, 16), kRate * 4, 0);
    Write(*buffer, 0, tone.data(), kRate * 4);
    Counter stop;
    std::unique_ptr<DsNotify_t> notify;
    ASSERT_EQ(buffer->QueryNotify(notify), DS_OK);
    const DsPositionNotify_t position{DSBPN_OFFSETSTOP, stop.fd};
    notify->SetNotificationPositions(1, &position);
    buffer->Play(0, 0, 0);
    Render(4800);
    ASSERT_EQ(buffer->Stop(), DS_OK);
    // Stop fires the stop position once, just as running out does.
    EXPECT_EQ(stop.Take(), 1u);
    uint32_t held = 0;
    buffer->GetCurrentPosition(&held, nullptr);
    EXPECT_GT(held, 0u);
    Render(4800);
    uint32_t still = 0;
    buffer->GetCurrentPosition(&still, nullptr);
    // While stopped, rendering does not move the cursor.
    EXPECT_EQ(still, held);
    buffer->Play(0, 0, 0);
    Render(480);
    buffer->GetCurrentPosition(&still, nullptr);
    EXPECT_GT(still, held);
    // Play resumes from the held position: after 480 frames the cursor is past it but less than
    // 9600 frames' worth of bytes beyond it.
    EXPECT_LT(still, held + 2 * 4800 * 4u);
}

// A streamed buffer of four parts, each filled with its own level; a part rewritten after it played is heard
// with its new level the next time round, and each part's position fires once per part mixed.
TEST_F(DirectSoundLoopback, StreamedPartsPlayInRingOrderWithTheirRefills)
{
    constexpr uint32_t kPartFrames = 4800;
    // A part is 19200 bytes; its notification sits on its last byte, kPart × (p + 1) − 1.
    constexpr uint32_t kPart = kPartFrames * 4;
    constexpr int kParts = 4;
    auto buffer = Make(Format(2, 16), kPart * kParts, 0);
    auto fill = [&](int part, double amplitude) {
        const auto tone = Tone(kPartFrames, 2, amplitude);
        Write(*buffer, part * kPart, tone.data(), kPart);
    };
    for (int p = 0; p < kParts; ++p)
        fill(p, 2000.0 * (p + 1));
    Counter events[kParts];
    std::vector<DsPositionNotify_t> positions;
    for (int p = 0; p < kParts; ++p)
        positions.push_back({kPart * (p + 1) - 1, events[p].fd});
    std::unique_ptr<DsNotify_t> notify;
    ASSERT_EQ(buffer->QueryNotify(notify), DS_OK);
    ASSERT_EQ(notify->SetNotificationPositions(kParts, positions.data()), DS_OK);
    ASSERT_EQ(buffer->Play(0, 0, DSBPLAY_LOOPING), DS_OK);
    // Positions may only be set while the buffer is stopped.
    EXPECT_EQ(notify->SetNotificationPositions(0, nullptr), DSERR_INVALIDCALL) << "refused while playing";

    const double unit = Rms(Tone(kPartFrames, 2, 2000.0));
    for (int round = 0; round < 2; ++round)
        for (int p = 0; p < kParts; ++p)
        {
            SCOPED_TRACE(testing::Message() << "round " << round << " part " << p);
            uint32_t play = 0;
            buffer->GetCurrentPosition(&play, nullptr);
            // At the start of each part's turn the play cursor lies inside part p.
            EXPECT_EQ(play / kPart, uint32_t(p));
            const auto out = Render(kPartFrames);
            // Round 0 hears the first fill, p + 1 units; round 1 hears the refill at 4000 × (p +
            // 1), twice that.
            const double expected = round == 0 ? p + 1 : 2 * (p + 1);
            // The first and last frames of a part blend with its neighbours in the resampler.
            const std::vector<int16_t> middle(out.begin() + 400, out.end() - 400);
            EXPECT_NEAR(Rms(middle) / unit, expected, 0.05 * expected);
            for (int q = 0; q < kParts; ++q)
                EXPECT_EQ(events[q].Take(), q == p ? 1u : 0u) << "event of part " << q;
            // The part just played is refilled louder; it is heard so the next time round.
            fill(p, 4000.0 * (p + 1));
        }

    // Releasing the buffer while it plays must leave no notification behind, even over a full ring
    // of mixing.
    buffer.reset();
    Render(kPartFrames * kParts);
    for (auto& e : events)
        EXPECT_EQ(e.Take(), 0u) << "no notification after the release";
}

TEST_F(DirectSoundLoopback, ALockedPartWaitsForItsUnlock)
{
    // Parts of 2400 frames, 9600 bytes, all four signalling the one counter.
    constexpr uint32_t kPartFrames = 2400;
    constexpr uint32_t kPart = kPartFrames * 4;
    auto buffer = Make(Format(2, 16), kPart * 4, 0);
    const auto tone = Tone(kPartFrames * 4, 2, 6000.0);
    Write(*buffer, 0, tone.data(), kPart * 4);
    Counter e;
    std::vector<DsPositionNotify_t> positions;
    for (uint32_t p = 0; p < 4; ++p)
        positions.push_back({kPart * (p + 1) - 1, e.fd});
    std::unique_ptr<DsNotify_t> notify;
    buffer->QueryNotify(notify);
    notify->SetNotificationPositions(4, positions.data());
    buffer->Play(0, 0, DSBPLAY_LOOPING);
    // Three parts are queued at once; part 3 is locked before it is, so the ring stalls after part 2.
    void* region = nullptr;
    uint32_t length = 0;
    ASSERT_EQ(buffer->Lock(3 * kPart, kPart, &region, &length, nullptr, nullptr, 0), DS_OK);
    Render(kPartFrames * 3);
    // Parts 0 to 2 played, one signal each.
    EXPECT_EQ(e.Take(), 3u);
    Render(256);   // the mixer's short fade of a voice that ran dry
    // The rest of the fourth part's time renders as silence while part 3 is held.
    EXPECT_LT(Rms(Render(kPartFrames - 256)), 1.0) << "starved while the part is locked";
    // Zeros are written before the unlock, so the part that then plays is silent; only its
    // notification shows it was queued.
    std::memset(region, 0, length);
    buffer->Unlock(region, length, nullptr, 0);
    Render(kPartFrames);
    EXPECT_EQ(e.Take(), 1u) << "the unlocked part was queued and played";
}

TEST_F(DirectSoundLoopback, ThreeDPlacementFollowsTheDistanceLaw)
{
    const auto tone = Tone(kRate / 2, 1, 8000.0);
    const auto bytes = static_cast<uint32_t>(tone.size() * 2);
    // Mono, because 3D placement pans one channel; muted once the source lies beyond the maximum
    // distance.
    auto buffer = Make(Format(1, 16), bytes, DSBCAPS_CTRL3D | DSBCAPS_MUTE3DATMAXDISTANCE);
    Write(*buffer, 0, tone.data(), bytes);
    std::unique_ptr<Ds3DBuffer_t> placed;
    ASSERT_EQ(buffer->Query3DBuffer(placed), DS_OK);
    ASSERT_EQ(listener->SetPosition(0, 0, 0), DS_OK);
    // Listener at the origin, facing +z with +y up, so +x lies to the listener's right.
    ASSERT_EQ(listener->SetOrientation(0, 0, 1, 0, 1, 0), DS_OK);
    ASSERT_EQ(placed->SetMinDistance(1.0f), DS_OK);
    ASSERT_EQ(placed->SetMaxDistance(20.0f), DS_OK);
    buffer->Play(0, 0, DSBPLAY_LOOPING);

    // Moves the source, skips 2048 frames while the mixer settles, then returns the left and right
    // RMS of the next 8192.
    auto level = [&](float x, float y, float z) {
        EXPECT_EQ(placed->SetPosition(x, y, z), DS_OK);
        Render(2048);
        const auto out = Render(8192);
        return std::pair{Rms(out, 0, 2), Rms(out, 1, 2)};
    };
    const auto right = level(3, 0, 0);
    EXPECT_GT(right.second, 1.5 * right.first) << "positive x is to the right";
    const auto left = level(-3, 0, 0);
    EXPECT_GT(left.first, 1.5 * left.second);

    // Straight ahead both sides hear the same; the gain follows min / (min + rolloff × (d − min)).
    struct Case
    {
        float rolloff;
        float distance;
    };
    // At distance 1, the minimum distance, the gain is 1, so every later level is compared with
    // this one.
    const auto reference = level(0, 0, 1);
    for (const Case c : {Case{1.0f, 2.0f}, Case{1.0f, 8.0f}, Case{2.0f, 4.0f}})
    {
        SCOPED_TRACE(testing::Message() << "rolloff " << c.rolloff << " distance " << c.distance);
        ASSERT_EQ(listener->SetRolloffFactor(c.rolloff), DS_OK);
        const auto far = level(0, 0, c.distance);
        // Example: rolloff 2 at distance 4 gives 1 / (1 + 2 × 3) = 1/7 ≈ 0.143; tolerance is 2 %
        // plus 0.002 for the quietest cases.
        const double expected = 1.0 / (1.0 + c.rolloff * (c.distance - 1.0));
        EXPECT_NEAR(far.first / reference.first, expected, 0.02 * expected + 0.002);
    }
    // Back to rolloff 1 before testing beyond the maximum distance of 20.
    listener->SetRolloffFactor(1.0f);
    const auto beyond = level(0, 0, 25);
    EXPECT_LT(beyond.first + beyond.second, 2.0) << "muted beyond the maximum distance";
    // Invalid 3D parameters are refused: a NaN position, a negative minimum distance, a positive
    // cone outside volume, and a mode value the buffer does not accept.
    EXPECT_EQ(placed->SetPosition(NAN, 0, 0), DSERR_INVALIDPARAM);
    EXPECT_EQ(placed->SetMinDistance(-1.0f), DSERR_INVALIDPARAM);
    EXPECT_EQ(placed->SetConeOutsideVolume(1), DSERR_INVALIDPARAM);
    DS3DBUFFER all{};
    placed->GetAllParameters(&all);
    all.dwMode = 7;
    EXPECT_EQ(placed->SetAllParameters(&all), DSERR_INVALIDPARAM);
}

// Each case builds a buffer from one format and size and expects either success or
// DSERR_BADFORMAT.
TEST_F(DirectSoundLoopback, BuffersAreRefusedOutsideTheirFormats)
{
    struct Case
    {
        const char* what;
        WAVEFORMATEX format;
        uint32_t bytes;
        DsResult_t expected;
    };
    WAVEFORMATEX badAlign = Format(2, 16);
    // Stereo 16-bit needs a block align of 4; 2 contradicts the channels and bits.
    badAlign.nBlockAlign = 2;
    WAVEFORMATEX badRate = Format(2, 16);
    // The byte rate no longer equals rate × block align.
    badRate.nAvgBytesPerSec += 1;
    WAVEFORMATEX notPcm = Format(2, 16);
    notPcm.wFormatTag = 2;
    const Case cases[] = {
        {"mono 8", Format(1, 8), 100, DS_OK},
        {"three channels", Format(3, 16), 600, DSERR_BADFORMAT},
        {"24 bits", Format(2, 24), 600, DSERR_BADFORMAT},
        {"99 Hz", Format(2, 16, 99), 400, DSERR_BADFORMAT},
        {"200001 Hz", Format(2, 16, 200001), 400, DSERR_BADFORMAT},
        {"block align", badAlign, 400, DSERR_BADFORMAT},
        {"byte rate", badRate, 400, DSERR_BADFORMAT},
        {"not PCM", notPcm, 400, DSERR_BADFORMAT},
        {"3 bytes", Format(1, 8), 3, DSERR_BADFORMAT},
        {"too large", Format(1, 8), 0x10000000, DSERR_BADFORMAT},
    };
    // A fresh descriptor per case; only the format and size vary.
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        DsBufferDesc_t desc;
        desc.dwFlags = DSBCAPS_CTRLVOLUME;
        desc.dwBufferBytes = c.bytes;
        desc.lpwfxFormat = &c.format;
        std::unique_ptr<DsBuffer_t> buffer;
        EXPECT_EQ(device->CreateSoundBuffer(&desc, buffer), c.expected);
        // A buffer is handed back only on success; each refused case must leave it null.
        EXPECT_EQ(buffer != nullptr, c.expected == DS_OK);
    }
}

// Not part of the fixture: with no audio device open, creating the sound device fails with
// DSERR_NODRIVER and leaves the pointer null.
TEST(DirectSoundNoDevice, CreateFailsWithoutAnAudioDevice)
{
    AudioDevice_t::Get().Close();
    std::unique_ptr<DsDevice_t> device;
    EXPECT_EQ(DirectSoundCreate(device), DSERR_NODRIVER);
    EXPECT_EQ(device, nullptr);
}

}  // namespace
