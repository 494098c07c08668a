/*
 * Drives FfmpegMediaBackend_t through its MCI-style calls with media files generated once per
 * suite, checking lengths, refusals, notifications, halting, read failures, video frames and sound
 * reaching a loopback device. RecordingEvents collects the backend's callbacks under one mutex and
 * wakes the tests that wait for them. The fixture's backend opens files through BreakableSource,
 * so a test can make reads fail while a device is open. Every test closes the shared AudioDevice_t
 * before and after it runs, so it starts without an output device unless it opens one itself.
 */
#include "platform/audio/AudioDevice.h"
#include "platform/media/FfmpegMediaBackend.h"
#include "tests/platform/media/support/TestMedia.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <thread>

using namespace std::chrono_literals;

namespace {

// A hang guard only: every wait below ends as soon as what it waits for has happened.
constexpr auto kPatience = 30s;

// Records one PostNotify call. The defaulted == lets whole sequences be compared with EXPECT_EQ,
// and the operator<< below prints the fields when they differ.
struct Notice
{
    MediaWindow_t window = 0;
    uint32_t code = 0;
    MciDeviceId_t device = 0;
    bool operator==(const Notice&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Notice& n)
{
    return out << "{window " << n.window << ", code " << n.code << ", device " << n.device << "}";
}

// Callbacks may arrive on the backend's own threads while the test reads, so every member is
// touched under m_lock. Only notices and frame posts wake waiters; tests read opened and closed
// only after the Open or Close call that should fill them has returned.
class RecordingEvents final : public MediaEvents_t
{
public:
    void PostNotify(MediaWindow_t window, uint32_t code, MciDeviceId_t device) override
    {
        std::lock_guard guard(m_lock);
        m_notices.push_back({window, code, device});
        m_changed.notify_all();
    }
    void PostVideoFrame(MciDeviceId_t device) override
    {
        std::lock_guard guard(m_lock);
        m_framePosts.push_back(device);
        m_changed.notify_all();
    }
    void VideoOpened(MciDeviceId_t device) override
    {
        std::lock_guard guard(m_lock);
        opened.push_back(device);
    }
    void VideoClosed(MciDeviceId_t device) override
    {
        std::lock_guard guard(m_lock);
        closed.push_back(device);
    }

    // The notices so far, once there are at least count of them (or the patience ran out).
    std::vector<Notice> WaitForNotices(size_t count)
    {
        std::unique_lock lock(m_lock);
        // Returns after kPatience even if too few notices came, so a missing notice shows up as a
        // short vector in the comparison rather than a hang.
        m_changed.wait_for(lock, kPatience, [&] { return m_notices.size() >= count; });
        return m_notices;
    }
    std::vector<Notice> Notices()
    {
        std::lock_guard guard(m_lock);
        return m_notices;
    }
    bool WaitForFramePost()
    {
        std::unique_lock lock(m_lock);
        // Returns false when no frame post arrived within kPatience.
        return m_changed.wait_for(lock, kPatience, [&] { return !m_framePosts.empty(); });
    }
    size_t FramePosts()
    {
        std::lock_guard guard(m_lock);
        return m_framePosts.size();
    }

    std::vector<MciDeviceId_t> opened;
    std::vector<MciDeviceId_t> closed;

private:
    std::mutex m_lock;
    std::condition_variable m_changed;
    std::vector<Notice> m_notices;
    std::vector<MciDeviceId_t> m_framePosts;
};

// A file whose reads fail once the test says so.
class BreakableSource final : public MediaSource_t
{
public:
    BreakableSource(std::unique_ptr<MediaSource_t> inner, const std::atomic<bool>& broken)
        : m_inner(std::move(inner)), m_broken(broken)
    {
    }
    // Once broken is set, Read returns -1 while Seek and GetSize still pass through, so only
    // reading fails. m_broken refers to the fixture's atomic, which must outlive the source.
    int Read(uint8_t* buffer, int size) override { return m_broken ? -1 : m_inner->Read(buffer, size); }
    int64_t Seek(int64_t offset, int whence) override { return m_inner->Seek(offset, whence); }
    int64_t GetSize() override { return m_inner->GetSize(); }

private:
    std::unique_ptr<MediaSource_t> m_inner;
    const std::atomic<bool>& m_broken;
};

// An arbitrary window handle; each notice must carry back the handle its Play was given.
constexpr MediaWindow_t kWindow = 7;

class MediaBackendTest : public ::testing::Test
{
public:
    // Runs once before the suite and writes every file into a media folder under the working
    // directory. That is why the tests name files by relative path.
    static void SetUpTestSuite()
    {
        std::filesystem::create_directories("media");
        std::string reason;
        ASSERT_TRUE(WriteTestTone("media/tone.wav", TestTone_t{1.0}, &reason)) << reason;
        ASSERT_TRUE(WriteTestTone("media/tone.mp3", TestTone_t{1.0}, &reason)) << reason;
        ASSERT_TRUE(WriteTestVideo("media/clip.avi", TestVideo_t{1.0}, &reason)) << reason;
        ASSERT_TRUE(WriteTestTone("media/short.wav", TestTone_t{0.25}, &reason)) << reason;
        ASSERT_TRUE(WriteTestTone("media/long.wav", TestTone_t{3.0}, &reason)) << reason;
        TestVideo_t silent{0.4};
        silent.withSound = false;
        ASSERT_TRUE(WriteTestVideo("media/silent.avi", silent, &reason)) << reason;
        // Arithmetic filler of 20000 bytes, used as a file that carries an .mp3 name but should
        // not open as media.
        std::ofstream garbage("media/garbage.mp3", std::ios::binary);
        for (int i = 0; i < 20000; ++i)
            garbage.put(static_cast<char>((i * 7919 + 13) % 251));
    }

protected:
    void SetUp() override { AudioDevice_t::Get().Close(); }
    void TearDown() override { AudioDevice_t::Get().Close(); }

    RecordingEvents events;
    std::atomic<bool> broken{false};
    // Declared after events and broken, so both exist when the backend is built and are destroyed
    // after it. The opener returns nullptr for a file that cannot be found and otherwise wraps it
    // in a BreakableSource.
    FfmpegMediaBackend_t backend{events, [this](const std::string& name) -> std::unique_ptr<MediaSource_t> {
                                     auto file = OpenMediaFile(name);
                                     if (!file)
                                         return nullptr;
                                     return std::make_unique<BreakableSource>(std::move(file), broken);
                                 }};
};

TEST_F(MediaBackendTest, TheLengthIsThatOfTheGeneratedFile)
{
    struct Case
    {
        const char* file;
        const char* type;
        bool video;
        uint32_t expected;
    };
    for (const Case& c : {Case{"media/tone.wav", kMciWaveAudio, false, 1000},
                          Case{"media/tone.mp3", kMciMpegVideo, false, 1000},
                          Case{"media/clip.avi", kMciMpegVideo, true, 1000},
                          Case{"media/long.wav", kMciWaveAudio, false, 3000}})
    {
        SCOPED_TRACE(c.file);
        const MciDeviceId_t id = backend.Open(c.file, c.type, c.video);
        ASSERT_NE(id, 0u) << backend.GetLastError();
        uint32_t length = 0;
        ASSERT_TRUE(backend.GetLength(id, length));
        // Each generated file is one or three seconds long, and its reported length must be within
        // 100 ms of that.
        EXPECT_NEAR(double(length), double(c.expected), 100.0);
        EXPECT_TRUE(backend.Close(id));
    }
}

TEST_F(MediaBackendTest, WhatCannotBePlayedOpensNothing)
{
    struct Case
    {
        const char* file;
        const char* type;
    };
    // The cases are a missing file, a non-media file, a directory, a wave file under the wrong or
    // an empty type, and a soundless video opened as wave audio.
    for (const Case& c : {Case{"media/missing.mp3", kMciMpegVideo}, Case{"media/garbage.mp3", kMciMpegVideo},
                          Case{"media", kMciMpegVideo}, Case{"media/tone.wav", kMciSequencer},
                          Case{"media/tone.wav", ""}, Case{"media/silent.avi", kMciWaveAudio}})
    {
        SCOPED_TRACE(std::string(c.file) + " as \"" + c.type + "\"");
        EXPECT_EQ(backend.Open(c.file, c.type, false), 0u);
        EXPECT_FALSE(backend.GetLastError().empty());
    }
    uint32_t length = 0;
    // An id that was never returned by Open must be refused by every call.
    EXPECT_FALSE(backend.GetLength(12345, length));
    EXPECT_FALSE(backend.Play(12345, kWindow));
    EXPECT_FALSE(backend.Close(12345));
}

TEST_F(MediaBackendTest, NamesAreFoundWithoutRegardToCaseAndWithBackslashes)
{
    // Backslashes and a different letter case must still reach media/tone.wav.
    const MciDeviceId_t id = backend.Open("MEDIA\\Tone.WAV", kMciWaveAudio, false);
    EXPECT_NE(id, 0u) << backend.GetLastError();
}

TEST_F(MediaBackendTest, WithoutADevicePlayingEndsSuccessfullyAndPlaysAgainAfterASeek)
{
    const MciDeviceId_t id = backend.Open("media/short.wav", kMciWaveAudio, false);
    ASSERT_NE(id, 0u);
    ASSERT_TRUE(backend.Play(id, kWindow));
    // With no device open, playback is timed without output and must still end with a single
    // successful notice.
    EXPECT_EQ(events.WaitForNotices(1), (std::vector<Notice>{{kWindow, MCI_NOTIFY_SUCCESSFUL, id}}));

    // At the end, playing again ends at once; after a seek to the start it plays the whole file again.
    ASSERT_TRUE(backend.Play(id, kWindow));
    // Playing again from the end ends at once with a second notice.
    EXPECT_EQ(events.WaitForNotices(2).size(), 2u);
    ASSERT_TRUE(backend.SeekToStart(id));
    ASSERT_TRUE(backend.Play(id, kWindow));
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(events.WaitForNotices(3).back(), (Notice{kWindow, MCI_NOTIFY_SUCCESSFUL, id}));
    // short.wav is 0.25 s long, so a full replay takes at least 150 ms even with timer slack.
    EXPECT_GE(std::chrono::steady_clock::now() - start, 150ms) << "the null voice is paced by the clock";
    EXPECT_EQ(events.Notices().size(), 3u);
}

TEST_F(MediaBackendTest, HaltingAPendingPlayAbortsIt)
{
    using Halt = bool (FfmpegMediaBackend_t::*)(MciDeviceId_t);
    // Each halting call runs on its own backend built only on an events sink, without the
    // breakable opener.
    for (Halt halt : {&FfmpegMediaBackend_t::Stop, &FfmpegMediaBackend_t::Pause, &FfmpegMediaBackend_t::SeekToStart,
                      &FfmpegMediaBackend_t::Close})
    {
        RecordingEvents own;
        FfmpegMediaBackend_t player(own);
        const MciDeviceId_t id = player.Open("media/long.wav", kMciWaveAudio, false);
        ASSERT_NE(id, 0u);
        ASSERT_TRUE(player.Play(id, kWindow));
        EXPECT_TRUE((player.*halt)(id));
        // The check is made with no wait, so the aborted notice must already be posted when the
        // halt returns.
        EXPECT_EQ(own.Notices(), (std::vector<Notice>{{kWindow, MCI_NOTIFY_ABORTED, id}}));
        // Halting again has no notification left to abort.
        (player.*halt)(id);
        EXPECT_EQ(own.Notices().size(), 1u);
    }
}

TEST_F(MediaBackendTest, ASecondPlayWithNotifySupersedesTheFirst)
{
    // A file long enough that the first play is still going when the second comes.
    const MciDeviceId_t id = backend.Open("media/tone.wav", kMciWaveAudio, false);
    // The first Play's notice must name window 1 as superseded, and only the second Play reports
    // success.
    ASSERT_TRUE(backend.Play(id, 1));
    ASSERT_TRUE(backend.Play(id, 2));
    EXPECT_EQ(events.WaitForNotices(2),
              (std::vector<Notice>{{1, MCI_NOTIFY_SUPERSEDED, id}, {2, MCI_NOTIFY_SUCCESSFUL, id}}));
}

TEST_F(MediaBackendTest, AReadErrorDuringPlayFails)
{
    const MciDeviceId_t id = backend.Open("media/long.wav", kMciWaveAudio, false);
    ASSERT_NE(id, 0u);
    // Set before Play, so Play still returns true and the failure arrives later as a notice.
    broken = true;
    ASSERT_TRUE(backend.Play(id, kWindow));
    EXPECT_EQ(events.WaitForNotices(1), (std::vector<Notice>{{kWindow, MCI_NOTIFY_FAILURE, id}}));
    EXPECT_FALSE(backend.Play(id, kWindow)) << "a failed device plays no more";
    // A seek opens the file anew; while it stays unreadable the device cannot play.
    EXPECT_FALSE(backend.SeekToStart(id));
    broken = false;
    EXPECT_TRUE(backend.SeekToStart(id));
    EXPECT_TRUE(backend.Play(id, kWindow));
}

TEST_F(MediaBackendTest, AVideoShowsItsPicturesWhileItsDeviceIsOpen)
{
    const MciDeviceId_t id = backend.Open("media/clip.avi", kMciMpegVideo, true);
    ASSERT_NE(id, 0u) << backend.GetLastError();
    EXPECT_EQ(events.opened, (std::vector<MciDeviceId_t>{id}));
    ASSERT_TRUE(backend.Play(id, kWindow));
    ASSERT_TRUE(events.WaitForFramePost());
    // A frame can be taken once the backend has posted that one is ready.
    auto frame = backend.TakeVideoFrame(id);
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->width, 160);
    EXPECT_EQ(frame->height, 120);
    ASSERT_EQ(frame->pixels.size(), 160u * 120u);
    // Checks the pixel at the centre of the 160 x 120 frame, each channel within 12 of the
    // generated clip's colour and the top byte at 0xFF.
    const uint32_t pixel = frame->pixels[60 * 160 + 80];
    EXPECT_NEAR(double((pixel >> 16) & 0xFF), 0x20, 12);
    EXPECT_NEAR(double((pixel >> 8) & 0xFF), 0x80, 12);
    EXPECT_NEAR(double(pixel & 0xFF), 0xE0, 12);
    EXPECT_EQ(pixel >> 24, 0xFFu);
    EXPECT_EQ(events.WaitForNotices(1), (std::vector<Notice>{{kWindow, MCI_NOTIFY_SUCCESSFUL, id}}));
    EXPECT_TRUE(backend.Close(id));
    EXPECT_EQ(events.closed, (std::vector<MciDeviceId_t>{id}));

    // The same file without the video window is only its sound.
    const MciDeviceId_t sound = backend.Open("media/clip.avi", kMciMpegVideo, false);
    ASSERT_NE(sound, 0u);
    // Opening without the video window must not call VideoOpened again, so the list keeps only the
    // first id.
    EXPECT_EQ(events.opened.size(), 1u);
}

TEST_F(MediaBackendTest, AVideoWithoutSoundEndsByTheClock)
{
    const MciDeviceId_t id = backend.Open("media/silent.avi", kMciMpegVideo, true);
    ASSERT_NE(id, 0u) << backend.GetLastError();
    const auto start = std::chrono::steady_clock::now();
    ASSERT_TRUE(backend.Play(id, kWindow));
    EXPECT_EQ(events.WaitForNotices(1), (std::vector<Notice>{{kWindow, MCI_NOTIFY_SUCCESSFUL, id}}));
    // The soundless clip is 0.4 s long; with no audio to pace it, only the clock can end it, so at
    // least 300 ms must pass.
    EXPECT_GE(std::chrono::steady_clock::now() - start, 300ms);
    EXPECT_GE(events.FramePosts(), 1u);
}

// With the loopback device the test mixes the sound itself: what the player feeds is heard, and a pause
// holds the position.
TEST_F(MediaBackendTest, TheMusicReachesTheLoopbackDeviceAndAPauseResumesWhereItStopped)
{
    constexpr int kRate = 44100;
    ASSERT_TRUE(AudioDevice_t::Get().OpenLoopback(kRate));
    const MciDeviceId_t id = backend.Open("media/tone.mp3", kMciMpegVideo, false);
    ASSERT_NE(id, 0u) << backend.GetLastError();

    constexpr size_t kBlock = 256;
    size_t loudBlocks = 0;
    std::vector<int16_t> block(kBlock * 2);
    // Each call renders kBlock stereo frames, kBlock * 2 samples in all. A block counts as loud
    // when its root-mean-square level exceeds 1000.
    auto mix = [&] {
        AudioDevice_t::Get().RenderLoopback(block.data(), kBlock);
        double sum = 0.0;
        for (int16_t s : block)
            sum += double(s) * s;
        const bool loud = std::sqrt(sum / double(block.size())) > 1000.0;
        loudBlocks += loud ? 1 : 0;
        // Give the player's thread its turn to feed the voice.
        std::this_thread::sleep_for(200us);
        return loud;
    };

    ASSERT_TRUE(backend.Play(id, kWindow));
    const auto deadline = std::chrono::steady_clock::now() + kPatience;
    // 80 loud blocks are 80 * 256 / 44100, about 0.46 s of tone, so the pause comes roughly
    // halfway through the one-second file.
    while (loudBlocks < 80 && std::chrono::steady_clock::now() < deadline)
        mix();
    ASSERT_TRUE(backend.Pause(id));
    for (int i = 0; i < 8; ++i)   // the mixer fades the voice out
        mix();
    const size_t loudBeforeResume = loudBlocks;
    for (int i = 0; i < 100; ++i)
        EXPECT_FALSE(mix()) << "a paused player is silent";
    EXPECT_EQ(loudBlocks, loudBeforeResume);

    // Resuming with a new Play aborts the first Play's pending notice, and the second Play then
    // ends successfully.
    ASSERT_TRUE(backend.Play(id, kWindow));
    while (events.Notices().size() < 2 && std::chrono::steady_clock::now() < deadline)
        mix();
    EXPECT_EQ(events.Notices(),
              (std::vector<Notice>{{kWindow, MCI_NOTIFY_ABORTED, id}, {kWindow, MCI_NOTIFY_SUCCESSFUL, id}}));
    // About one second of tone was heard in all: the pause neither skipped nor repeated any of it.
    EXPECT_NEAR(double(loudBlocks * kBlock) / kRate, 1.0, 0.1);
}

}  // namespace
