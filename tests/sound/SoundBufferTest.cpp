// Static sound buffers on the device's double: filling, the fade law, pause and stop, volumes, 3D, lost
// buffers and the decoder that stops giving.

#include "SoundEngineSupport.h"

#include "core/NotifyEvent.h"
#include "sound/SoundError.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

using sndtest::MemoryDecoder_t;

struct SoundBufferTest : ::testing::Test
{
    void SetUp() override { ASSERT_EQ(DirectSoundCreate(device), DS_OK); }

    // A static buffer over the bytes; `bytes` is the device buffer's size (the data's own by default).
    std::unique_ptr<SoundBuffer_t> Make(std::vector<uint8_t> data, bool loop, uint32_t bytes = 0, int bits = 16,
                                        uint32_t flags = 0x101A8)
    {
        auto owned = std::make_unique<MemoryDecoder_t>(std::move(data), bits);
        decoder = owned.get();
        if (bytes == 0)
            bytes = static_cast<uint32_t>(decoder->data.size());
        DsBufferDesc_t desc;
        desc.dwFlags = flags;
        desc.dwBufferBytes = bytes;
        desc.lpwfxFormat = &decoder->format;
        std::unique_ptr<DsBuffer_t> ds;
        EXPECT_EQ(device->CreateSoundBuffer(&desc, ds), DS_OK);
        id = fake.Count();
        std::unique_ptr<NotifyEvent_t> event;
        if (!loop)
            event = std::make_unique<NotifyEvent_t>();
        auto buffer = std::make_unique<SoundBuffer_t>(1, &manager, std::move(ds), bytes, std::move(owned),
                                                      std::move(event), loop, false);
        fake.ClearCalls();
        return buffer;
    }

    std::vector<std::string> Volumes() const { return fake.CallsOf("b" + std::to_string(id) + " SetVolume"); }

    FakeDirectSound_t fake;
    std::unique_ptr<DsDevice_t> device;
    SoundManager_t manager;
    MemoryDecoder_t* decoder = nullptr;
    int id = 0;
};

TEST_F(SoundBufferTest, TheFillRepeatsALoopAndPadsTheRestWithSilence)
{
    struct Case
    {
        const char* what;
        int bits;
        bool loop;
        bool dryAfterRewind;
        uint8_t pad;   // the byte after the data; 0 when the data repeats
    };
    const Case cases[] = {
        {"16 bits, once", 16, false, false, 0x00},
        {"8 bits, once", 8, false, false, 0x80},
        {"looping", 16, true, false, 0},
        // A decoder that gives nothing after its rewind leaves the rest silent instead of asking for ever.
        {"looping, dry after the rewind", 8, true, true, 0x80},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        auto data = sndtest::Counting(100);
        auto decoderData = data;
        auto owned = std::make_unique<MemoryDecoder_t>(decoderData, c.bits);
        owned->dryAfterRewind = c.dryAfterRewind;
        MemoryDecoder_t* raw = owned.get();
        DsBufferDesc_t desc;
        desc.dwFlags = 0x101A8;
        desc.dwBufferBytes = 256;
        desc.lpwfxFormat = &raw->format;
        std::unique_ptr<DsBuffer_t> ds;
        ASSERT_EQ(device->CreateSoundBuffer(&desc, ds), DS_OK);
        const int bufferId = fake.Count();
        SoundBuffer_t buffer(1, &manager, std::move(ds), 256, std::move(owned), nullptr, c.loop, false);
        const auto memory = fake.Get(bufferId).memory;
        for (size_t i = 0; i < 256; ++i)
        {
            const bool repeated = c.loop && !c.dryAfterRewind;
            const uint8_t expected = i < 100 ? data[i] : (repeated ? data[i % 100] : c.pad);
            ASSERT_EQ(memory[i], expected) << "byte " << i;
        }
    }
}

// The fade law: steps of (goal − volume) / steps every tick; the tick after the last step adds one more
// (refused by the device when out of range) and a fade-out then stops the buffer.
TEST_F(SoundBufferTest, FadeOutStepsAndStopsOnTheTickAfterTheLast)
{
    struct Case
    {
        unsigned ms;
        int32_t from;
        std::vector<int32_t> volumes;   // what each tick asks of the device
        bool stops;
    };
    const Case cases[] = {
        {100, -2000, {-3600, -5200, -6800, -8400, -10000, -11600}, true},
        {0, -2000, {-10000, -18000}, true},
        {19, -2000, {-10000, -18000}, true},
        {39, -2000, {-10000, -18000}, true},
        {60, 0, {-3333, -6666, -9999, -13332}, true},
        {60, -10000, {-10000, -10000, -10000, -10000}, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.ms << " ms from " << c.from);
        auto buffer = Make(sndtest::Counting(400), false);
        buffer->Play(0);
        fake.Edit(id, [&](FakeDirectSound_t::Buffer_t& b) { b.volume = c.from; });
        fake.ClearCalls();
        buffer->FadeOut(c.ms);
        for (size_t tick = 0; tick < c.volumes.size(); ++tick)
        {
            const bool last = tick + 1 == c.volumes.size();
            EXPECT_EQ(buffer->Update(20 * int(tick)), last && c.stops) << "tick " << tick + 1;
            EXPECT_EQ(buffer->IsFinished(), last && c.stops);
        }
        std::vector<std::string> expected;
        for (int32_t v : c.volumes)
            expected.push_back("b" + std::to_string(id) + " SetVolume " + std::to_string(v));
        EXPECT_EQ(Volumes(), expected);
        EXPECT_EQ(fake.Get(id).playing, !c.stops);
        EXPECT_FALSE(buffer->Update(0)) << "the fade is over";
    }
}

TEST_F(SoundBufferTest, FadesMeetPlaysAndGroupVolumes)
{
    // A play without fade during a fade-out: the fade goes on and stops the buffer.
    auto buffer = Make(sndtest::Counting(400), false);
    buffer->Play(0);
    buffer->FadeOut(20);
    buffer->Play(0);
    buffer->Update(0);
    EXPECT_TRUE(buffer->Update(0));
    EXPECT_FALSE(fake.Get(id).playing);

    // A group volume during a fade-in ends the fade at the full target; during a fade-out it only is stored.
    buffer = Make(sndtest::Counting(400), false);
    buffer->SetDescrVolume(-1000, false);
    buffer->Play(100);
    EXPECT_EQ(fake.Get(id).volume, -10000);
    buffer->Update(0);
    buffer->SetGroupAttenuation(-500, true);
    EXPECT_EQ(fake.Get(id).volume, -1500);
    fake.ClearCalls();
    EXPECT_FALSE(buffer->Update(0));
    EXPECT_TRUE(Volumes().empty()) << "the fade-in ended";
    buffer->FadeOut(40);
    buffer->SetGroupAttenuation(0, true);
    EXPECT_TRUE(Volumes().empty());
    buffer->Update(0);
    buffer->Update(0);
    EXPECT_TRUE(buffer->Update(0));

    // Volumes add in 64 bits and clamp: no description or group value wraps round into a loud sound.
    buffer = Make(sndtest::Counting(400), false);
    buffer->SetDescrVolume(INT_MIN, false);
    buffer->SetGroupAttenuation(INT_MIN, true);
    EXPECT_EQ(fake.Get(id).volume, -10000);
    buffer->SetDescrVolume(INT_MAX, false);
    buffer->SetGroupAttenuation(INT_MAX, true);
    EXPECT_EQ(fake.Get(id).volume, 0);
    EXPECT_EQ(ClampVolume(int64_t{INT_MAX} + INT_MAX), 0);
}

TEST_F(SoundBufferTest, StopPauseAndTheEndOfASound)
{
    int calls = 0;
    auto buffer = Make(sndtest::Counting(400), false);
    buffer->SetEndCallback([](SoundBuffer_t*, void* user) { ++*static_cast<int*>(user); }, &calls);
    buffer->Play(0);

    // Pause and resume nest: one device stop, one device play.
    fake.ClearCalls();
    buffer->Pause();
    buffer->Pause();
    buffer->Resume();
    buffer->Resume();
    EXPECT_EQ(fake.CallsOf("b" + std::to_string(id) + " Stop").size(), 1u);
    EXPECT_EQ(fake.CallsOf("b" + std::to_string(id) + " Play").size(), 1u);
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(buffer->IsFinished());

    // The end of a play that does not loop: stop, callback once, finished, rewound.
    fake.Edit(id, [](auto& b) { b.position = 200; });
    EXPECT_FALSE(buffer->OnNotify());
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(buffer->IsFinished());
    EXPECT_EQ(fake.Get(id).position, 0u);
    buffer->FireEndCallback();
    EXPECT_EQ(calls, 1);

    // A failing stop still ends the sound before it reports code 31.
    calls = 0;
    buffer = Make(sndtest::Counting(400), false);
    buffer->SetEndCallback([](SoundBuffer_t*, void* user) { ++*static_cast<int*>(user); }, &calls);
    fake.Fail("Stop");
    try
    {
        buffer->Stop();
        ADD_FAILURE() << "no error";
    }
    catch (const errSnd_e& e)
    {
        EXPECT_EQ(e.GetCode(), StopSoundErr);
    }
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(buffer->IsFinished());
    fake.ClearFailures();

    // A looping buffer's notification does not end it.
    buffer = Make(sndtest::Counting(400), true);
    buffer->Play(0);
    EXPECT_FALSE(buffer->OnNotify());
    EXPECT_FALSE(buffer->IsFinished());
    EXPECT_TRUE(fake.Get(id).looping);
}

TEST_F(SoundBufferTest, FailingDeviceCallsGiveTheirCodes)
{
    struct Case
    {
        const char* call;
        DsResult_t result;
        std::function<void(SoundBuffer_t&)> action;
        int code;
    };
    const Case cases[] = {
        {"Play", DSERR_GENERIC, [](SoundBuffer_t& b) { b.Play(0); }, PlaySoundErr},
        {"SetCurrentPosition", DSERR_GENERIC, [](SoundBuffer_t& b) { b.Rewind(); }, SetCurrentPositionErr},
        {"GetStatus", DSERR_GENERIC, [](SoundBuffer_t& b) { b.Play(0); }, GetStatusErr},
        {"Lock", DSERR_GENERIC, [](SoundBuffer_t& b) { b.FillFromDecoder(false); }, LockBufferErr},
        {"Query3DBuffer", DSERR_GENERIC,
         [](SoundBuffer_t& b) {
             std::unique_ptr<Ds3DBuffer_t> p;
             b.Get3DInterface(&p);
         },
         QueryInterfaceErr},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.call);
        auto buffer = Make(sndtest::Counting(400), false);
        fake.Fail(c.call, c.result);
        try
        {
            c.action(*buffer);
            ADD_FAILURE() << "no error";
        }
        catch (const errSnd_e& e)
        {
            EXPECT_EQ(e.GetCode(), c.code);
        }
        fake.ClearFailures();
    }

    // A buffer without 3D control simply has no 3D interface.
    auto buffer = Make(sndtest::Counting(400), false);
    std::unique_ptr<Ds3DBuffer_t> placed;
    buffer->Get3DInterface(&placed);
    EXPECT_EQ(placed, nullptr);
}

TEST_F(SoundBufferTest, ALostBufferIsRestoredAndRefilledOrGivenUp)
{
    auto data = sndtest::Counting(400);
    auto buffer = Make(data, false);
    buffer->Play(0);
    buffer->Stop();
    fake.Edit(id, [](auto& b) { b.position = 120; });
    fake.Lose(id, 2);
    buffer->Play(0);
    const auto state = fake.Get(id);
    EXPECT_FALSE(state.lost);
    EXPECT_EQ(state.memory, data) << "refilled from the decoder's start";
    EXPECT_EQ(state.position, 0u) << "and rewound";
    EXPECT_TRUE(state.playing);

    // A restore that keeps failing ends after a bounded number of tries.
    fake.Lose(id, 1000000);
    try
    {
        buffer->Play(0);
        ADD_FAILURE() << "no error";
    }
    catch (const errSnd_e& e)
    {
        EXPECT_EQ(e.GetCode(), GetStatusErr);
    }
}

} // namespace
