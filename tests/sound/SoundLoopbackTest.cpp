// The sound manager on the real audio layer, mixed through the OpenAL loopback device: streams heard in
// order to their end, a looping stream without gaps, the silent engine, and many sounds made, stopped and
// paused while a mixer thread plays and streams refill.

#include "SoundEngineSupport.h"

#include "SoundFiles.h"
#include "platform/audio/AudioDevice.h"
#include "sound/SoundError.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <numbers>
#include <random>

namespace {

using sndtest::MakeDescr;
using sndtest::WaitFor;

constexpr int kOutRate = 48000;
constexpr int kRate = 22050;
constexpr uint32_t kPartFrames = SoundManager_t::kStreamPartSize / 4;   // 16-bit stereo
constexpr size_t kOutPartFrames = kPartFrames * kOutRate / kRate;        // 24000

// A 441 Hz tone (50 samples a period at 22050 Hz) whose level changes with every half-second part.
double PartLevel(uint32_t part)
{
    return 1500.0 + 700.0 * (part % 7);
}

std::string Stream(size_t frames, bool levelled)
{
    std::vector<int16_t> samples(frames * 2);
    for (size_t i = 0; i < samples.size() / 2; ++i)
    {
        const double level = levelled ? PartLevel(uint32_t(i / kPartFrames)) : 4000.0;
        const auto v = static_cast<int16_t>(level * std::sin(2.0 * std::numbers::pi * double(i % 50) / 50.0));
        samples[2 * i] = v;
        samples[2 * i + 1] = v;
    }
    return sndtest::PcmWav(samples, 2, kRate);
}

double Rms(const std::vector<int16_t>& s, size_t from, size_t to)
{
    double sum = 0.0;
    for (size_t i = from; i < to; ++i)
        sum += double(s[i]) * double(s[i]);
    return to > from ? std::sqrt(sum / double(to - from)) : 0.0;
}

std::vector<int16_t> Render(size_t frames)
{
    std::vector<int16_t> out(frames * 2);
    EXPECT_TRUE(AudioDevice_t::Get().RenderLoopback(out.data(), frames));
    return out;
}

struct SoundLoopback : ::testing::Test
{
    void SetUp() override
    {
        ASSERT_TRUE(AudioDevice_t::Get().OpenLoopback(kOutRate));
        manager = std::make_unique<SoundManager_t>();
        manager->Init(nullptr, DSSCL_PRIORITY, 2, kRate, 16);
        ASSERT_FALSE(manager->IsSilent());
    }
    void TearDown() override
    {
        manager.reset();
        AudioDevice_t::Get().Close();
    }

    std::unique_ptr<SoundManager_t> manager;
    sndtest::WaveFolder waves;
};

// A stream three rings long, mixed a part at a time, each refill awaited: every part is heard at its own
// level in order, the stream ends with its last part and, being auto-delete, is deleted; silence follows.
TEST_F(SoundLoopback, AStreamThreeRingsLongPlaysInOrderThenEndsAndIsDeleted)
{
    constexpr uint32_t kParts = 3 * SoundManager_t::kStreamParts;
    auto descr = MakeDescr(0x40);
    const SoundHandle_t h = manager->PlayStreamed(descr.get(), waves.Open("long.wav", Stream(size_t(kParts) * kPartFrames, true)));
    ASSERT_NE(h, kNoSound);
    manager->Play(h, 0);
    // A small lead, so that each part's end falls inside the mix that follows it.
    Render(64);
    double unit = 0.0;
    for (uint32_t part = 0; part < kParts; ++part)
    {
        SCOPED_TRACE(part);
        const auto out = Render(kOutPartFrames);
        ASSERT_TRUE(WaitFor([&] { return manager->GetServedNotifications() >= part + 1; }));
        const double level = Rms(out, 2000, out.size() - 2000) / PartLevel(part);
        if (part == 0)
            unit = level;
        EXPECT_NEAR(level, unit, 0.03 * unit);
    }
    ASSERT_TRUE(WaitFor([&] { return manager->GetBufferCount() == 0; })) << "deleted once heard";
    EXPECT_FALSE(manager->IsPlaying(h));
    Render(2048);
    const auto after = Render(kOutPartFrames);
    EXPECT_LT(Rms(after, 0, after.size()), 1.0);
}

TEST_F(SoundLoopback, ALoopingStreamShorterThanItsRingRepeatsWithoutAGap)
{
    // 1.36 s of a steady tone, a whole number of its periods, in a ring of 8 s.
    auto descr = MakeDescr(0x04);
    const SoundHandle_t h = manager->PlayStreamed(descr.get(), waves.Open("loop.wav", Stream(30000, false)));
    ASSERT_NE(h, kNoSound);
    manager->Play(h, 0);
    Render(64);
    for (uint32_t part = 0; part < 40; ++part)
    {
        SCOPED_TRACE(part);
        const auto out = Render(kOutPartFrames);
        ASSERT_TRUE(WaitFor([&] { return manager->GetServedNotifications() >= part + 1; }));
        // Every 10 ms of the mix carries the tone at its level.
        for (size_t from = 0; from + 960 <= out.size(); from += 960)
            ASSERT_NEAR(Rms(out, from, from + 960), 4000.0 / std::sqrt(2.0), 150.0) << "at frame " << from / 2;
    }
    EXPECT_TRUE(manager->IsPlaying(h));
    EXPECT_EQ(manager->GetBufferCount(), 1u);
}

TEST(SoundLoopbackSilent, WithoutAnAudioDeviceEveryPlayGivesNoSound)
{
    AudioDevice_t::Get().Close();
    sndtest::WaveFolder waves;
    auto manager = std::make_unique<SoundManager_t>();
    manager->Init(nullptr, DSSCL_PRIORITY, 2, kRate, 16);
    EXPECT_TRUE(manager->IsSilent());
    auto descr = MakeDescr(0);
    EXPECT_EQ(manager->PlayStatic(descr.get(), nullptr, nullptr), kNoSound);
    EXPECT_EQ(manager->PlayStreamed(descr.get(), waves.Open("s.wav", Stream(1000, false))), kNoSound);
    manager.reset();
}

// Hundreds of sounds played, moved, paused and stopped from this thread while another thread mixes and two
// streams refill on the worker. Run under the thread and address sanitizers, this is the engine's race test.
TEST_F(SoundLoopback, ManySoundsComeAndGoWhileStreamsRefill)
{
    struct Mixer
    {
        std::atomic<bool> mixing{true};
        std::thread thread{[this] {
            std::vector<int16_t> out(480 * 2);
            while (mixing.load())
                AudioDevice_t::Get().RenderLoopback(out.data(), 480);
        }};
        ~Mixer()
        {
            mixing = false;
            thread.join();
        }
    } mixer;
    // As the public interface does, a failed operation is only counted: a short sound may already have
    // ended and been deleted when it is moved, which is code 7.
    int refused = 0;
    auto attempt = [&](const std::function<void()>& action) {
        try
        {
            action();
        }
        catch (const errSnd_e& e)
        {
            EXPECT_EQ(e.GetCode(), BadParamsErr);
            ++refused;
        }
    };

    std::vector<std::unique_ptr<SoundDescr_t>> descrs;
    descrs.push_back(MakeDescr(0x04 | 0x40, 2205, 2, kRate, -600, 3));
    const SoundHandle_t music = manager->PlayStreamed(descrs.back().get(), waves.Open("m.wav", Stream(3 * kPartFrames, false)));
    descrs.push_back(MakeDescr(0x04 | 0x40, 2205, 2, kRate, -600, 0));
    const SoundHandle_t talk = manager->PlayStreamed(descrs.back().get(), waves.Open("t.wav", Stream(2 * kPartFrames + 777, true)));
    manager->Play(music, 0);
    manager->Play(talk, 0);
    descrs.push_back(MakeDescr(0x40, 441, 2, kRate, 0, 1));          // a short effect
    descrs.push_back(MakeDescr(0x01 | 0x40 | 0x80, 882, 1, kRate));  // a placed one
    descrs.push_back(MakeDescr(0x04 | 0x40, 300, 2, kRate, -300, 4)); // a looping one

    std::mt19937 random(7);
    std::vector<SoundHandle_t> live;
    std::vector<SoundHandle_t> all;
    std::atomic<int> ends{0};
    for (int i = 0; i < 400; ++i)
    {
        SoundDescr_t* descr = descrs[2 + random() % 3].get();
        const SoundHandle_t h = manager->PlayStatic(descr, [](SoundBuffer_t*, void* n) {
            ++*static_cast<std::atomic<int>*>(n);
        }, &ends);
        ASSERT_NE(h, kNoSound);
        if (descr->Is3D())
            attempt([&] { manager->Set3DParams(h, &descr->GetParams()->ds3d); });
        manager->Play(h, random() % 3 == 0 ? 60 : 0);
        live.push_back(h);
        all.push_back(h);
        if (descr->Is3D())
            attempt([&] { manager->SetPosition(h, {float(random() % 20) - 10.0f, 0.0f, float(random() % 20)}); });
        switch (random() % 6)
        {
        case 0:
            manager->PauseGroup(5);
            manager->ResumeGroup(5);
            break;
        case 1:
            manager->SetGroupVolume(1, -int(random() % 3000));
            break;
        case 2:
            manager->Update3DPositions();
            break;
        default:
            break;
        }
        if (live.size() > 48)
        {
            const size_t k = random() % live.size();
            manager->Stop(live[k], random() % 2 == 0 ? 0 : 40, true);
            live.erase(live.begin() + long(k));
        }
        if (i % 50 == 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // Every sound still listed stops now: also one whose fade-out began at silence (a fade that started
    // during its fade-in), which by the fade law goes on playing silently.
    for (const SoundHandle_t h : all)
        manager->Stop(h, 0, true);
    manager->Stop(music, 20, true);
    manager->Stop(talk, 0, true);
    EXPECT_TRUE(WaitFor([&] { return manager->GetBufferCount() == 0; }));
    EXPECT_GT(manager->GetServedNotifications(), 0u);
    EXPECT_GT(ends.load(), 300);
    EXPECT_LT(refused, 400);
}

} // namespace
