// Streamed sound buffers on the device's double: the refill of the part just played, the end of a stream,
// looping streams, and decoders that fail or promise more than they hold.

#include "SoundEngineSupport.h"

#include "core/NotifyEvent.h"
#include "sound/SoundError.h"
#include "sound/StreamSoundBuffer.h"

#include <gtest/gtest.h>

namespace {

using sndtest::MemoryDecoder_t;

struct StreamTest : ::testing::Test
{
    void SetUp() override { ASSERT_EQ(DirectSoundCreate(device), DS_OK); }

    void Make(std::vector<uint8_t> data, bool loop, uint32_t parts, uint32_t partSize,
              const std::function<void(MemoryDecoder_t&)>& setUp = {})
    {
        auto owned = std::make_unique<MemoryDecoder_t>(std::move(data));
        decoder = owned.get();
        if (setUp)
            setUp(*decoder);
        size = parts * partSize;
        DsBufferDesc_t desc;
        desc.dwFlags = 0x101A8;
        desc.dwBufferBytes = size;
        desc.lpwfxFormat = &decoder->format;
        std::unique_ptr<DsBuffer_t> ds;
        ASSERT_EQ(device->CreateSoundBuffer(&desc, ds), DS_OK);
        id = fake.Count();
        auto event = std::make_unique<NotifyEvent_t>();
        event->SetOwner(nullptr);
        buffer = std::make_unique<StreamSoundBuffer_t>(1, &manager, std::move(ds), size, std::move(owned), partSize,
                                                       std::move(event), loop, true);
        buffer->SetEndCallback([](SoundBuffer_t*, void* user) { ++*static_cast<int*>(user); }, &ends);
        buffer->Play(0);
    }

    // The device has played on to `position`; the worker serves the notification.
    bool Notify(uint32_t position)
    {
        fake.Edit(id, [&](auto& b) { b.position = position; });
        return buffer->OnNotify();
    }

    std::vector<uint8_t> Part(uint32_t offset, uint32_t bytes) const
    {
        const auto memory = fake.Get(id).memory;
        return {memory.begin() + offset, memory.begin() + offset + bytes};
    }

    FakeDirectSound_t fake;
    std::unique_ptr<DsDevice_t> device;
    SoundManager_t manager;
    MemoryDecoder_t* decoder = nullptr;
    std::unique_ptr<StreamSoundBuffer_t> buffer;
    uint32_t size = 0;
    int id = 0;
    int ends = 0;
};

TEST_F(StreamTest, ALongSoundRefillsThePartJustPlayedInRingOrder)
{
    constexpr uint32_t kPart = 44100;
    constexpr uint32_t kRing = 16 * kPart;
    const auto sound = sndtest::Counting(3 * kRing);
    Make(sound, false, 16, kPart);
    EXPECT_EQ(Part(0, kRing), std::vector<uint8_t>(sound.begin(), sound.begin() + kRing));
    EXPECT_TRUE(fake.Get(id).looping) << "a stream plays its ring looping";
    for (uint32_t k = 0; k < 17; ++k)
    {
        SCOPED_TRACE(k);
        const uint32_t part = k % 16;
        EXPECT_FALSE(Notify((part + 1) * kPart % kRing));
        const auto from = sound.begin() + kRing + k * kPart;
        EXPECT_EQ(Part(part * kPart, kPart), std::vector<uint8_t>(from, from + kPart));
    }
    EXPECT_EQ(ends, 0);
    EXPECT_FALSE(buffer->IsFinished());
}

TEST_F(StreamTest, AStreamEndsOnceAllOfItHasPlayed)
{
    struct Case
    {
        const char* what;
        size_t bytes;
        uint32_t claimed;                 // the decoder's size when it claims more than it holds
        std::vector<uint32_t> positions;  // positions reported at the refills; the last one ends it
    };
    const Case cases[] = {
        {"shorter than a part", 60, 0, {100}},
        // 450 bytes in a ring of 400: the play wraps from 399 to 49 (a step of 50) and only reaches 450 at 50.
        {"across the ring's end", 450, 0, {399, 49, 50}},
        // An end position beyond the data would leave silence playing for ever: all that was delivered counts.
        {"a size beyond the data", 150, 100000, {100, 150}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        ends = 0;
        Make(sndtest::Counting(c.bytes), false, 4, 100, [&](MemoryDecoder_t& d) { d.claimedSize = c.claimed; });
        const int rewindsBefore = decoder->rewinds;
        for (size_t i = 0; i + 1 < c.positions.size(); ++i)
        {
            EXPECT_FALSE(Notify(c.positions[i]));
            EXPECT_FALSE(buffer->IsFinished()) << "refill " << i;
        }
        fake.ClearCalls();
        EXPECT_FALSE(Notify(c.positions.back()));
        EXPECT_TRUE(buffer->IsFinished());
        EXPECT_EQ(ends, 1);
        EXPECT_FALSE(fake.Get(id).playing);
        EXPECT_EQ(fake.Get(id).position, 0u);
        EXPECT_EQ(decoder->rewinds, rewindsBefore + 1) << "rewound for a next play";
        // Every byte after the sound is silence.
        if (c.bytes < size)
        {
            EXPECT_EQ(Part(uint32_t(c.bytes), size - uint32_t(c.bytes)), std::vector<uint8_t>(size - c.bytes, 0));
        }
    }
}

TEST_F(StreamTest, ALoopingStreamRepeatsAndADryDecoderGivesSilence)
{
    const auto sound = sndtest::Counting(150);
    Make(sound, true, 4, 100);
    std::vector<uint8_t> expected;
    for (int i = 0; i < 4; ++i)
        expected.insert(expected.end(), sound.begin(), sound.end());
    EXPECT_EQ(Part(0, 400), std::vector<uint8_t>(expected.begin(), expected.begin() + 400));
    Notify(100);
    EXPECT_EQ(Part(0, 100), std::vector<uint8_t>(expected.begin() + 400, expected.begin() + 500));
    Notify(200);
    EXPECT_EQ(Part(100, 100), std::vector<uint8_t>(expected.begin() + 500, expected.begin() + 600));
    EXPECT_FALSE(buffer->IsFinished()) << "a looping stream never ends by itself";

    // A decoder that yields nothing after its rewind: the rest of the part is silent, and the refill ends.
    Make(sound, true, 4, 100, [](MemoryDecoder_t& d) { d.dryAfterRewind = true; });
    decoder->dryAfterRewind = true;
    Notify(100);
    Notify(200);
    Notify(300);
    EXPECT_EQ(Part(0, 100), std::vector<uint8_t>(100, 0));
}

TEST_F(StreamTest, FailingRefillsGiveTheirCodesAndLeaveThePartToRefill)
{
    const auto sound = sndtest::Counting(1000);
    Make(sound, true, 4, 100);
    struct Case
    {
        const char* what;
        std::function<void()> arrange;
        int code;
    };
    const Case cases[] = {
        {"read", [&] { decoder->throwOnRead = true; }, ReadFileErr},
        {"lock", [&] { fake.Fail("Lock"); }, LockBufferErr},
        {"position", [&] { fake.Fail("GetCurrentPosition"); }, GetCurrentPositionErr},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        c.arrange();
        fake.ClearCalls();
        try
        {
            Notify(100);
            ADD_FAILURE() << "no error";
        }
        catch (const errSnd_e& e)
        {
            EXPECT_EQ(e.GetCode(), c.code);
        }
        EXPECT_EQ(fake.CallsOf("b" + std::to_string(id) + " Lock").size(),
                  fake.CallsOf("b" + std::to_string(id) + " Unlock").size() + (c.code == LockBufferErr ? 1 : 0))
            << "a locked region is unlocked before the error leaves";
        decoder->throwOnRead = false;
        fake.ClearFailures();
    }
    // The failed read left the write offset where it was: the next refill fills part 0 with what follows.
    const size_t next = decoder->position;
    Notify(100);
    EXPECT_EQ(Part(0, 100), std::vector<uint8_t>(sound.begin() + next, sound.begin() + next + 100));
}

} // namespace
