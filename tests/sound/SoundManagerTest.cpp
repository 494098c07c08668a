// The sound manager on the device's double: start and end, making sounds, control by handle and by group, the
// worker's ticks and notifications, and the worker surviving what goes wrong.

#include "SoundEngineSupport.h"

#include "SoundFiles.h"
#include "tests/SanitizerBuild.h"
#include "SoundStorageFixture.h"
#include "sound/SoundError.h"

#include <gtest/gtest.h>

#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>

namespace {

using sndtest::FakeEngine;
using sndtest::LogSpy;
using sndtest::MakeDescr;
using sndtest::WaitFor;

constexpr uint32_t kLoop = 0x04;
constexpr uint32_t k3D = 0x01;
constexpr uint32_t kDelAfterPlay = 0x40;
constexpr uint32_t kMute = 0x80;

// Returns the code of an errSnd_e thrown by action, or 0 if action returns normally. Any other
// exception passes through to the test.
int CodeOf(const std::function<void()>& action)
{
    try
    {
        action();
    }
    catch (const errSnd_e& e)
    {
        return e.GetCode();
    }
    return 0;
}

// Exact match against whole recorded call strings; a prefix is not enough here, unlike CallsOf.
bool Has(const std::vector<std::string>& calls, const std::string& call)
{
    return std::find(calls.begin(), calls.end(), call) != calls.end();
}

// End-of-play callback for PlayStatic. user must point to a std::atomic<int>, which counts the
// ends seen.
void CountEnd(SoundBuffer_t*, void* user)
{
    ++*static_cast<std::atomic<int>*>(user);
}

// Each case makes one fake DirectSound call fail during Init and checks three things: the error
// code thrown, that every object made before the failure got its Release call, and that the
// manager is left silent.
TEST(SoundManagerInit, FailuresReleaseWhatWasMadeAndTheManagerStillEnds)
{
    struct Case
    {
        const char* call;
        int code;
        std::vector<std::string> released;
    };
    // The released lists grow with how far Init got: a failure at the primary buffer's creation
    // leaves only the device to release, while a later failure also releases buffer b1.
    const Case cases[] = {
        {"SetCooperativeLevel", SetCooperativeLevelErr, {"dev Release"}},
        {"CreateSoundBuffer", CreatePrimaryBufferErr, {"dev Release"}},
        {"SetFormat", SetPrimaryBufferFormatErr, {"b1 Release", "dev Release"}},
        {"QueryListener", CreateListenerErr, {"b1 Release", "dev Release"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.call);
        FakeDirectSound_t ds;
        ds.Fail(c.call);
        auto manager = std::make_unique<SoundManager_t>();
        // These Init arguments are echoed by the fake as "SetFormat 2 22050 16" in the listener
        // test below.
        EXPECT_EQ(CodeOf([&] { manager->Init(nullptr, DSSCL_PRIORITY, 2, 22050, 16); }), c.code);
        for (const auto& call : c.released)
            EXPECT_TRUE(Has(ds.Calls(), call)) << call;
        EXPECT_TRUE(manager->IsSilent());
        // The worker was resumed before the error left Init, so the end does not wait for ever.
        manager.reset();
    }
}

TEST(SoundManagerInit, WithoutADeviceTheEngineRunsSilent)
{
    LogSpy log;
    sndtest::WaveFolder waves;
    FakeDirectSound_t ds;
    ds.Fail("DirectSoundCreate");
    auto manager = std::make_unique<SoundManager_t>();
    manager->Init(nullptr, DSSCL_PRIORITY, 2, 22050, 16);
    EXPECT_TRUE(manager->IsSilent());

    auto descr = MakeDescr(0);
    EXPECT_EQ(manager->PlayStatic(descr.get(), nullptr, nullptr), kNoSound);
    // The file given to a streamed play is closed even though no decoder takes it.
    const size_t descriptors = sndtest::OpenDescriptorCount();
    // A real file is opened, so the descriptor count taken just before can show whether
    // PlayStreamed closed it.
    StorageFile_t* file = waves.Open("a.wav", sndtest::PcmWav(sndtest::Tone(100, 2, 22050), 2, 22050));
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(manager->PlayStreamed(descr.get(), file), kNoSound);
    EXPECT_EQ(sndtest::OpenDescriptorCount(), descriptors);
    // Exactly one log line for the two refused plays, which shows that PlayStatic and PlayStreamed
    // do not each log it.
    EXPECT_EQ(LogSpy::Count("Invalid pDS object!"), 1u);
    manager->SetListenerPosition({0, 0, 0}, {0, 1, 0}, {0, 0, 1});
    EXPECT_EQ(LogSpy::Count("Invalid DS listener!"), 1u);
    EXPECT_EQ(manager->GetBufferCount(), 0u);
    manager.reset();
}

TEST(SoundManagerInit, TheListenerStartsBelowTheWorldAndMovesFrontFirst)
{
    FakeEngine engine;
    EXPECT_TRUE(Has(engine.ds.Calls(), "b1 SetFormat 2 22050 16"));
    EXPECT_TRUE(Has(engine.ds.Calls(), "b1 ListenerSetAllParameters 0 -10000 0 1"));
    engine.manager->SetListenerPosition({1, 2, 3}, {0, 1, 0}, {0, 0, 1});
    const auto calls = engine.ds.CallsOf("b1 Listener");
    ASSERT_GE(calls.size(), 2u);
    // The orientation call lists SetListenerPosition's third vector before its second, and it is
    // sent before the position call.
    EXPECT_EQ(calls[calls.size() - 2], "b1 ListenerSetOrientation 0 0 1 0 1 0");
    EXPECT_EQ(calls.back(), "b1 ListenerSetPosition 1 2 3");
}

TEST(SoundManagerCreate, FlagsAndNotificationPositionsFollowTheDescription)
{
    struct Case
    {
        const char* what;
        uint32_t flags;
        bool streamed;
        // Only the flags part of the call is listed; the byte size is appended at the comparison
        // below.
        std::string created;   // "dev CreateSoundBuffer <flags> <bytes>" without its bytes
        bool notified;
    };
    const Case cases[] = {
        {"static", 0, false, "101a8", true},
        {"static, 3D and muted", k3D | kMute, false, "301b8", true},
        {"static, muted only", kMute, false, "101a8", true},
        {"static, looping", kLoop, false, "101a8", false},
        {"streamed, 3D and muted", k3D | kMute, true, "301b8", true},
        {"streamed, muted only", kMute, true, "301a8", true},
    };
    sndtest::WaveFolder waves;
    const std::string wav = sndtest::PcmWav(sndtest::Tone(2205, 2, 22050), 2, 22050);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        FakeEngine engine;
        auto descr = MakeDescr(c.flags);
        engine.ds.ClearCalls();
        const SoundHandle_t h = c.streamed ? engine.manager->PlayStreamed(descr.get(), waves.Open("s.wav", wav))
                                           : engine.manager->PlayStatic(descr.get(), nullptr, nullptr);
        ASSERT_NE(h, kNoSound);
        const auto created = engine.ds.CallsOf("dev CreateSoundBuffer");
        ASSERT_EQ(created.size(), 1u);
        // A static sound gets 8820 bytes and a streamed one 705600 bytes, which is sixteen parts
        // of 44100 bytes.
        EXPECT_EQ(created[0], "dev CreateSoundBuffer " + c.created + (c.streamed ? " 705600" : " 8820"));
        const auto positions = engine.ds.CallsOf("b2 SetNotificationPositions");
        if (!c.notified)
        {
            EXPECT_TRUE(positions.empty());
        }
        else if (!c.streamed)
        {
            // A static sound has a single notification at 4294967295, the largest 32-bit value,
            // used by DirectSound as its stop offset.
            EXPECT_EQ(positions, std::vector<std::string>{"b2 SetNotificationPositions 1 4294967295"});
        }
        else
        {
            std::string expected = "b2 SetNotificationPositions 16";
            for (int i = 0; i < 16; ++i)
                expected += " " + std::to_string(44100 * (i + 1) - 1);
            EXPECT_EQ(positions, std::vector<std::string>{expected});
        }
        EXPECT_EQ(!engine.ds.CallsOf("b2 SetAllParameters").empty(), c.streamed && (c.flags & k3D) != 0)
            << "a streamed 3D sound is placed before it is listed";
        // A second play of the same description is a second sound.
        const SoundHandle_t again = engine.manager->PlayStatic(descr.get(), nullptr, nullptr);
        EXPECT_NE(again, h);
        EXPECT_EQ(engine.manager->GetBufferCount(), 2u);
    }
}

TEST(SoundManagerCreate, CreationFailuresGiveTheirCodesAndLeaveNothing)
{
    struct Case
    {
        const char* call;
        int code;
    };
    for (const Case c : {Case{"CreateSoundBuffer", CreateSoundBufferErr}, Case{"QueryNotify", QueryInterfaceErr},
                         Case{"SetNotificationPositions", SetNotificationPositionsErr}})
    {
        SCOPED_TRACE(c.call);
        FakeEngine engine;
        auto descr = MakeDescr(0);
        engine.ds.Fail(c.call);
        EXPECT_EQ(CodeOf([&] { engine.manager->PlayStatic(descr.get(), nullptr, nullptr); }), c.code);
        EXPECT_EQ(engine.manager->GetBufferCount(), 0u);
        // A count of 2 means the primary buffer plus the sound's own buffer was made before the
        // failure, and that buffer must then have been released.
        if (engine.ds.Count() == 2)
        {
            EXPECT_TRUE(engine.ds.Get(2).released);
        }
    }
    FakeEngine engine;
    // A description with a format but nothing else set is refused as bad parameters.
    SoundDescr_t empty;
    empty.SetFormat(SoundFormatWav);
    EXPECT_EQ(CodeOf([&] { engine.manager->PlayStatic(&empty, nullptr, nullptr); }), BadParamsErr);
}

struct ControlTest : ::testing::Test
{
    // Makes a static sound of 2205 frames, stereo at 22050 Hz, volume 0, in the given group, and
    // starts it at once. The description stays in descrs for the fixture's lifetime.
    SoundHandle_t Play(uint32_t flags, int group = 1, std::atomic<int>* ends = nullptr)
    {
        descrs.push_back(MakeDescr(flags, 2205, 2, 22050, 0, group));
        const SoundHandle_t h = engine.manager->PlayStatic(descrs.back().get(), ends ? &CountEnd : nullptr, ends);
        engine.manager->Play(h, 0);
        return h;
    }
    // This mapping holds only while each Play creates exactly one fake buffer, in order.
    int IdOf(size_t sound) const { return static_cast<int>(sound) + 2; }   // b1 is the primary buffer

    FakeEngine engine;
    std::vector<std::unique_ptr<SoundDescr_t>> descrs;
};

TEST_F(ControlTest, AStoppedAutoDeleteSoundIsGoneAndItsHandleNamesNoOtherSound)
{
    std::atomic<int> ends{0};
    const SoundHandle_t h = Play(0, 1, &ends);
    EXPECT_TRUE(engine.manager->IsPlaying(h));
    engine.manager->Stop(h, 0, true);
    // The end callback runs during Stop itself, before the worker deletes the buffer.
    EXPECT_EQ(ends.load(), 1);
    ASSERT_TRUE(WaitFor([&] { return engine.manager->GetBufferCount() == 0; }));
    EXPECT_TRUE(engine.ds.Get(IdOf(0)).released);
    EXPECT_FALSE(engine.manager->IsPlaying(h));
    // A handle whose sound was deleted is refused with BadParamsErr, like an unknown handle.
    EXPECT_EQ(CodeOf([&] { engine.manager->SetPosition(h, {1, 2, 3}); }), BadParamsErr);

    // A later sound never takes the old handle: stopping by it leaves the new sound alone.
    const SoundHandle_t later = Play(kLoop);
    EXPECT_NE(later, h);
    // Stop and Play with the stale handle throw nothing and leave the later sound's buffer
    // playing.
    engine.manager->Stop(h, 0, true);
    engine.manager->Play(h, 0);
    EXPECT_TRUE(engine.manager->IsPlaying(later));
    EXPECT_TRUE(engine.ds.Get(IdOf(1)).playing);

    // Stopped without auto-delete: finished but kept, until stopped again with it.
    engine.manager->Stop(later, 0, false);
    // 60 ms gives the worker time for ticks, so a count still at 1 shows that a plain stop never
    // deletes.
    std::this_thread::sleep_for(std::chrono::milliseconds(60));
    EXPECT_EQ(engine.manager->GetBufferCount(), 1u);
    engine.manager->Stop(later, 0, true);
    EXPECT_TRUE(WaitFor([&] { return engine.manager->GetBufferCount() == 0; }));
}

TEST_F(ControlTest, AFadeOutStopsOnTheWorkersTicksAndTheSoundIsDeleted)
{
    const SoundHandle_t h = Play(kLoop);
    engine.manager->Stop(h, 100, true);
    EXPECT_TRUE(engine.manager->IsPlaying(h)) << "still playing while it fades";
    ASSERT_TRUE(WaitFor([&] { return engine.manager->GetBufferCount() == 0; }));
    const auto volumes = engine.ds.CallsOf("b2 SetVolume");
    // Only the last six volume calls are compared, so the volume set when the sound started does
    // not matter. The fade falls 2000 per tick down to -12000.
    const std::vector<std::string> tail(volumes.end() - 6, volumes.end());
    EXPECT_EQ(tail, (std::vector<std::string>{"b2 SetVolume -2000", "b2 SetVolume -4000", "b2 SetVolume -6000",
                                              "b2 SetVolume -8000", "b2 SetVolume -10000", "b2 SetVolume -12000"}));
}

TEST_F(ControlTest, ABufferThatEndsAFadeEndsThatTicksWalk)
{
    const SoundHandle_t first = Play(kLoop);
    const SoundHandle_t second = Play(kLoop);
    engine.manager->Stop(first, 40, false);
    engine.manager->Stop(second, 40, false);
    // This waits until the first sound's buffer, b2, has been stopped by its fade.
    ASSERT_TRUE(WaitFor([&] { return !engine.ds.CallsOf("b2 Stop").empty(); }));
    // The tick that stopped the first buffer gave the second none: it still plays until the next tick.
    // (IsPlaying waits for the worker's visit to end.)
    EXPECT_TRUE(engine.manager->IsPlaying(second));
    EXPECT_TRUE(WaitFor([&] { return !engine.manager->IsPlaying(second); }));
}

TEST_F(ControlTest, GroupsPauseResumeAndTakeTheirVolume)
{
    const SoundHandle_t effect = Play(kLoop, 1);
    const SoundHandle_t music = Play(kLoop, 3);
    // Pausing group 5 stops both buffers, the group-1 sound and the group-3 sound. Resuming group
    // 1 restarts only the group-1 sound.
    engine.manager->PauseGroup(5);
    EXPECT_FALSE(engine.ds.Get(IdOf(0)).playing);
    EXPECT_FALSE(engine.ds.Get(IdOf(1)).playing);
    engine.manager->ResumeGroup(1);
    EXPECT_TRUE(engine.manager->IsPlaying(effect));
    EXPECT_FALSE(engine.manager->IsPlaying(music));

    engine.ds.ClearCalls();
    engine.manager->SetGroupVolume(5, -3000);
    // The prefix "b" matches every buffer's calls, so no buffer at all was touched.
    EXPECT_TRUE(engine.ds.CallsOf("b").empty()) << "no buffer is in group 5";
    engine.manager->SetGroupVolume(3, -600);
    EXPECT_EQ(engine.ds.Get(IdOf(1)).volume, -600);
    EXPECT_EQ(engine.ds.Get(IdOf(0)).volume, 0);
}

TEST_F(ControlTest, ThreeDParametersFallBackToSingleSettersAndReportTheirErrors)
{
    const SoundHandle_t h = Play(k3D | kLoop);
    DS3DBUFFER p = descrs.back()->GetParams()->ds3d;
    p.vPosition = {1, 2, 3};
    // With both failing, the manager falls back to one setter per parameter and goes on past the
    // failed SetMode. The expected list gives that order.
    engine.ds.Fail("SetAllParameters");
    engine.ds.Fail("SetMode");
    engine.ds.ClearCalls();
    engine.manager->Set3DParams(h, &p);
    std::vector<std::string> names;
    for (const auto& call : engine.ds.CallsOf("b2 "))
        names.push_back(call.substr(3, call.find(' ', 3) - 3));
    EXPECT_EQ(names, (std::vector<std::string>{"Query3DBuffer", "SetAllParameters", "SetMaxDistance", "SetMinDistance",
                                               "SetMode", "SetPosition", "SetConeAngles", "SetConeOrientation",
                                               "SetConeOutsideVolume", "SetVelocity"}));
    // The description's distance and the new position still reach the buffer through the single
    // setters.
    EXPECT_EQ(engine.ds.Get(2).params.flMaxDistance, 15.0f);
    EXPECT_EQ(engine.ds.Get(2).params.vPosition.z, 3.0f);

    EXPECT_EQ(CodeOf([&] { engine.manager->Set3DParams(h, nullptr); }), BadParamsErr);
    // An unknown handle and null parameters are both refused as bad parameters.
    EXPECT_EQ(CodeOf([&] { engine.manager->Set3DParams(h + 1000, &p); }), BadParamsErr);
    engine.ds.Fail("SetPosition");
    EXPECT_EQ(CodeOf([&] { engine.manager->SetPosition(h, {4, 5, 6}); }), SetPositionErr);
    // A sound without 3D control is simply not placed.
    const SoundHandle_t flat = Play(kLoop);
    // Moving a sound made without 3D control is no error; it throws nothing.
    EXPECT_EQ(CodeOf([&] { engine.manager->SetPosition(flat, {4, 5, 6}); }), 0);
}

TEST_F(ControlTest, TheSixtyFirstNotifiedBufferWaitsForRoomInTheWaitSet)
{
    std::atomic<int> ends{0};
    std::vector<SoundHandle_t> sounds;
    for (int i = 0; i < 61; ++i)
        sounds.push_back(Play(0, 1, &ends));
    // Let the last play's rebuild happen, then end the newest sound's play.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    // A nonzero play position lets the final check show that the ended sound was rewound to 0.
    engine.ds.Edit(IdOf(60), [](auto& b) { b.position = 400; });
    engine.ds.EndPlay(IdOf(60));
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(ends.load(), 0) << "its event is not waited on";
    // Deleting an older sound makes room: the next rebuild adds the event, still signalled.
    engine.manager->Stop(sounds[0], 0, true);
    // Two ends are expected: the deleted sound's own callback runs during Stop, and the newest
    // sound's ended play is served once its event joins the wait set.
    ASSERT_TRUE(WaitFor([&] { return ends.load() == 2; }));
    EXPECT_EQ(engine.ds.Get(IdOf(60)).position, 0u) << "the ended sound was rewound";
}

TEST_F(ControlTest, AFailingNotificationStopsThatSoundAndTheWorkerGoesOn)
{
    LogSpy log;
    sndtest::WaveFolder waves;
    auto descr = MakeDescr(kDelAfterPlay | kLoop);
    const std::string wav = sndtest::PcmWav(sndtest::Tone(22050 * 10, 2, 22050), 2, 22050);
    const SoundHandle_t stream = engine.manager->PlayStreamed(descr.get(), waves.Open("long.wav", wav));
    ASSERT_NE(stream, kNoSound);
    engine.manager->Play(stream, 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(40));
    // With Lock failing, the stream's refill fails when its notification fires, which must stop
    // and delete only that stream.
    engine.ds.Fail("Lock");
    engine.ds.Fire(2, 0, 44100);
    ASSERT_TRUE(WaitFor([&] { return engine.manager->GetBufferCount() == 0; }));
    EXPECT_FALSE(engine.ds.Get(2).playing);
    // The worker's error is logged once, and the worker keeps running.
    EXPECT_EQ(LogSpy::Count("Sound worker"), 1u);
    engine.ds.ClearFailures();

    // The worker still serves other sounds.
    std::atomic<int> ends{0};
    Play(0, 1, &ends);
    std::this_thread::sleep_for(std::chrono::milliseconds(40));
    // The stream was buffer 2, so the new static sound is buffer 3.
    engine.ds.EndPlay(3);
    EXPECT_TRUE(WaitFor([&] { return ends.load() == 1; }));
}

TEST_F(ControlTest, AFailedWaitIsLoggedOnceAndTheWorkerRecovers)
{
#if defined(VELMORA_THREAD_SANITIZER)
    // Closing a descriptor that another thread is waiting on is reported as a race under the
    // thread sanitizer, so the test does not run there.
    GTEST_SKIP() << "closes a descriptor under the worker's wait on purpose";
#endif
    LogSpy log;
    std::atomic<int> ends{0};
    Play(0, 1, &ends);
    std::this_thread::sleep_for(std::chrono::milliseconds(40));
    // The sound's event goes bad under the worker, then a new event takes its number again.
    const int fd = engine.ds.Get(2).positions.at(0).hEventNotify;
    ::close(fd);
    // The 100 ms let the worker's wait fail on the closed descriptor more than once.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    // POSIX hands out the lowest free descriptor number, so the new eventfd takes fd's number
    // unless another descriptor got it first.
    const int again = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    ASSERT_EQ(again, fd) << "the number was taken by another descriptor";
    // The repeated wait failures are logged only once.
    EXPECT_EQ(LogSpy::Count("a wait failed"), 1u);
    engine.ds.EndPlay(2);
    EXPECT_TRUE(WaitFor([&] { return ends.load() == 1; }));
}

TEST_F(ControlTest, ShutdownDeletesEverySoundStillPlaying)
{
    Play(kLoop);
    Play(0);
    // Destroying the manager releases both sound buffers and then the primary buffer b1.
    engine.manager.reset();
    EXPECT_TRUE(engine.ds.Get(2).released);
    EXPECT_TRUE(engine.ds.Get(3).released);
    EXPECT_TRUE(engine.ds.Get(1).released);
}

} // namespace
