/*
 * Tests the audio stream against a loopback device, which mixes only when the test asks for
 * frames, so playback moves forward only as far as Render pulls it. The fixture opens the loopback
 * device at kRate and creates a stream that must be an AlStream_t. TearDown releases that stream
 * before closing the device. WriteAll feeds a whole tone and renders 512 frames whenever the
 * stream takes less than it was offered. Each test judges what was mixed by its RMS: above 2000
 * counts as heard and below 1.0 counts as silent. Two plain tests cover a closed device, where
 * streams are not AlStream_t, and a stream kept alive after its device closes.
 */
#include "platform/audio/AudioDevice.h"
#include "platform/audio/AlStream.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

namespace {

// Serves as both the device mixing rate and the sample rate in Tone's phase formula, so changing
// it changes both together.
constexpr int kRate = 48000;

// Builds interleaved stereo samples, frames * 2 values, with the same value on left and right. At
// 440 Hz and 48000 Hz one period is about 109.1 frames. An amplitude of 12000 stays inside int16
// range, and a full sine of it has an RMS of about 12000 / sqrt(2) ≈ 8485, far above the 2000
// "heard" threshold.
std::vector<int16_t> Tone(size_t frames, double hertz, double amplitude = 12000.0)
{
    std::vector<int16_t> samples(frames * 2);
    for (size_t i = 0; i < frames; ++i)
    {
        // The cast truncates toward zero, so peaks reach at most ±12000.
        const auto v = static_cast<int16_t>(amplitude * std::sin(2.0 * std::numbers::pi * hertz * double(i) / kRate));
        samples[2 * i] = v;
        samples[2 * i + 1] = v;
    }
    return samples;
}

// Averages the squares over every sample of both channels. An empty vector returns 0 instead of
// computing 0/0. With 2048 samples, an RMS below 1.0 needs a sum of squares under 2048, so
// "silent" allows only a few stray low values.
double Rms(const std::vector<int16_t>& samples)
{
    double sum = 0.0;
    for (int16_t s : samples)
        sum += double(s) * double(s);
    return samples.empty() ? 0.0 : std::sqrt(sum / double(samples.size()));
}

struct LoopbackFixture : ::testing::Test
{
    // ASSERT in SetUp stops the test if no loopback device opens. The dynamic_cast check ensures
    // the tests drive the real mixer voice and not the null stream that CreateStream returns
    // without a device.
    void SetUp() override
    {
        ASSERT_TRUE(AudioDevice_t::Get().OpenLoopback(kRate));
        stream = AudioDevice_t::Get().CreateStream();
        ASSERT_NE(dynamic_cast<AlStream_t*>(stream.get()), nullptr);
    }
    void TearDown() override
    {
        // Releases the voice while its device is still open. The opposite order is exercised on
        // purpose by AVoiceOutlivingItsDeviceNeitherHangsNorCrashes.
        stream.reset();
        AudioDevice_t::Get().Close();
    }

    // Pulls frames stereo frames out of the mixer. EXPECT rather than ASSERT records a failed
    // render but still returns the zero-filled buffer.
    std::vector<int16_t> Render(size_t frames)
    {
        std::vector<int16_t> out(frames * 2);
        EXPECT_TRUE(AudioDevice_t::Get().RenderLoopback(out.data(), frames));
        return out;
    }

    // Writes all of the samples, mixing whenever the voice is full.
    void WriteAll(const std::vector<int16_t>& samples, std::vector<int16_t>* heard = nullptr)
    {
        // done counts accepted frames. Write reports how many it took, so the source pointer
        // advances by 2 * done samples. The guard bounds the loop at 10000 rounds if the stream
        // stops accepting, and the ASSERT below then fails.
        size_t done = 0;
        const size_t frames = samples.size() / 2;
        for (int guard = 0; done < frames && guard < 10000; ++guard)
        {
            done += stream->Write(samples.data() + 2 * done, frames - done);
            if (done < frames)
            {
                // Rendering gives the voice a chance to consume queued parts and free room. What
                // is mixed here is kept only when the caller wants to measure it.
                auto part = Render(512);
                if (heard != nullptr)
                    heard->insert(heard->end(), part.begin(), part.end());
            }
        }
        ASSERT_EQ(done, frames);
    }

    // The mixer fades a stopped or paused voice out over a few samples instead of cutting it; newer OpenAL
    // Soft (1.24) does so for a voice that ran to its end too, from its last sample held a moment.
    std::vector<int16_t> RenderAfterFade(size_t frames)
    {
        // These 256 frames are thrown away so that the fade tail never counts toward the silence
        // check.
        Render(256);
        return Render(frames);
    }

    std::unique_ptr<AudioStream_t> stream;
};

TEST_F(LoopbackFixture, TheDeviceMixesInItsOwnFormat)
{
    EXPECT_EQ(AudioDevice_t::Get().GetKind(), AudioDevice_t::Kind_e::Loopback);
    EXPECT_EQ(stream->GetFormat().rate, kRate);
    EXPECT_EQ(stream->GetFormat().channels, 2);
}

TEST_F(LoopbackFixture, AStreamedToneIsHeardAndCountedAsPlayed)
{
    // kRate / 2 = 24000 frames, half a second of tone.
    const auto tone = Tone(kRate / 2, 440.0);
    stream->Play();
    std::vector<int16_t> heard;
    WriteAll(tone, &heard);
    // After Finish, rendering continues in 512-frame steps until the played count reaches every
    // written frame. The guard of 1000 allows up to 512000 frames.
    stream->Finish();
    for (int guard = 0; stream->GetPlayedFrames() < tone.size() / 2 && guard < 1000; ++guard)
    {
        auto part = Render(512);
        heard.insert(heard.end(), part.begin(), part.end());
    }
    // The played count must stop exactly at the written count; mixed silence after the end must
    // not be counted.
    EXPECT_EQ(stream->GetPlayedFrames(), tone.size() / 2);
    EXPECT_EQ(stream->GetWrittenFrames(), tone.size() / 2);
    EXPECT_GT(Rms(heard), 2000.0);
    EXPECT_LT(Rms(RenderAfterFade(1024)), 1.0) << "after the end the voice is silent";
}

TEST_F(LoopbackFixture, PauseIsSilentAndHoldsThePosition)
{
    // 4096 frames are queued before Play, so Render(1000) consumes real tone.
    WriteAll(Tone(4096, 440.0));
    stream->Play();
    Render(1000);
    stream->Pause();
    // The position is sampled right after Pause. The following render must neither move it nor be
    // audible.
    const uint64_t held = stream->GetPlayedFrames();
    EXPECT_GT(held, 0u);
    EXPECT_LT(Rms(RenderAfterFade(2048)), 1.0);
    EXPECT_EQ(stream->GetPlayedFrames(), held);
    stream->Play();
    EXPECT_GT(Rms(Render(1024)), 2000.0);
    EXPECT_GT(stream->GetPlayedFrames(), held);
}

TEST_F(LoopbackFixture, AVoiceThatRanDryPlaysWhatIsWrittenLater)
{
    stream->Play();
    // Exactly one part is written, and then four parts' worth is rendered, so the voice runs out
    // of data. The played count must equal the one part and must not include the silence that
    // followed.
    WriteAll(Tone(AlStream_t::kPartFrames, 440.0));
    Render(4 * AlStream_t::kPartFrames);
    EXPECT_EQ(stream->GetPlayedFrames(), AlStream_t::kPartFrames);
    // New data at a different pitch, written after the voice ran dry, must be audible in the very
    // next render, so the voice must start again by itself.
    WriteAll(Tone(2 * AlStream_t::kPartFrames, 660.0));
    EXPECT_GT(Rms(Render(AlStream_t::kPartFrames)), 2000.0);
}

TEST_F(LoopbackFixture, FlushSilencesAndStartsCountingAgain)
{
    WriteAll(Tone(4096, 440.0));
    stream->Play();
    Render(512);
    // Flush resets both counters to zero and returns writable room to the full kParts *
    // kPartFrames.
    stream->Flush();
    EXPECT_EQ(stream->GetWrittenFrames(), 0u);
    EXPECT_EQ(stream->GetPlayedFrames(), 0u);
    EXPECT_LT(Rms(RenderAfterFade(1024)), 1.0);
    EXPECT_EQ(stream->GetWritableFrames(), AlStream_t::kParts * AlStream_t::kPartFrames);
}

TEST(AudioDevice, WithoutADeviceVoicesAreNullStreams)
{
    // The device is closed first so this test sees no device, whatever state earlier tests left
    // behind.
    AudioDevice_t::Get().Close();
    EXPECT_EQ(AudioDevice_t::Get().GetKind(), AudioDevice_t::Kind_e::None);
    EXPECT_EQ(AudioDevice_t::Get().GetContext(), nullptr);
    auto stream = AudioDevice_t::Get().CreateStream();
    ASSERT_NE(stream, nullptr);
    EXPECT_EQ(dynamic_cast<AlStream_t*>(stream.get()), nullptr);
    std::vector<int16_t> frame(2, 0);
    // A one-frame render is still refused, because no loopback device is open.
    EXPECT_FALSE(AudioDevice_t::Get().RenderLoopback(frame.data(), 1));
}

TEST(AudioDevice, AVoiceOutlivingItsDeviceNeitherHangsNorCrashes)
{
    ASSERT_TRUE(AudioDevice_t::Get().OpenLoopback(kRate));
    auto stream = AudioDevice_t::Get().CreateStream();
    // The stream stays alive after the device closes. Write still accepts all 100 frames, and
    // Finish must return with played equal to written.
    AudioDevice_t::Get().Close();
    const auto tone = Tone(100, 440.0);
    EXPECT_EQ(stream->Write(tone.data(), 100), 100u);
    stream->Finish();
    EXPECT_EQ(stream->GetPlayedFrames(), stream->GetWrittenFrames());
}

}  // namespace
