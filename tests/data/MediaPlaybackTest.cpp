// The media player plays the staged intro to its end and knows the music's length, opening both by
// the names the program uses.

#include "tests/data/StagedText.h"
#include "tools/mediagen/MenuTheme.h"

#include "platform/audio/AudioDevice.h"
#include "platform/media/FfmpegMediaBackend.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <vector>

namespace {

using namespace std::chrono_literals;

// A hang guard only: the intro lasts 6 to 10 s and ends with its notification.
constexpr auto kPatience = 60s;
constexpr MediaWindow_t kWindow = 3;

class Reports_t final : public MediaEvents_t {
public:
    void PostNotify(MediaWindow_t window, uint32_t code, MciDeviceId_t) override
    {
        std::lock_guard guard(m_lock);
        m_codes.push_back(code);
        m_window = window;
        m_changed.notify_all();
    }
    void PostVideoFrame(MciDeviceId_t) override
    {
        std::lock_guard guard(m_lock);
        ++m_pictures;
    }
    void VideoOpened(MciDeviceId_t) override {}
    void VideoClosed(MciDeviceId_t) override {}

    std::vector<uint32_t> WaitForNotice()
    {
        std::unique_lock lock(m_lock);
        m_changed.wait_for(lock, kPatience, [&] { return !m_codes.empty(); });
        return m_codes;
    }
    int Pictures()
    {
        std::lock_guard guard(m_lock);
        return m_pictures;
    }
    MediaWindow_t Window()
    {
        std::lock_guard guard(m_lock);
        return m_window;
    }

private:
    std::mutex m_lock;
    std::condition_variable m_changed;
    std::vector<uint32_t> m_codes;
    MediaWindow_t m_window = 0;
    int m_pictures = 0;
};

class MediaPlayback : public ::testing::Test {
protected:
    // Without a sound device the player's voice is paced by the clock, as on a machine without one.
    void SetUp() override { AudioDevice_t::Get().Close(); }
    void TearDown() override { AudioDevice_t::Get().Close(); }
};

TEST_F(MediaPlayback, TheIntroPlaysToItsSuccessfulEndShowingItsPictures)
{
    Reports_t reports;
    FfmpegMediaBackend_t player(reports);
    const MciDeviceId_t id = player.Open(datatest::StageFolder() + "Sound\\START.avi", kMciMpegVideo, true);
    ASSERT_NE(id, 0u) << player.GetLastError();
    uint32_t length = 0;
    ASSERT_TRUE(player.GetLength(id, length));
    EXPECT_GE(length, 6000u);
    EXPECT_LE(length, 10000u);

    ASSERT_TRUE(player.Play(id, kWindow));
    const std::vector<uint32_t> codes = reports.WaitForNotice();
    EXPECT_EQ(codes, std::vector<uint32_t>{MCI_NOTIFY_SUCCESSFUL});
    EXPECT_EQ(reports.Window(), kWindow);
    EXPECT_GT(reports.Pictures(), 0);
    EXPECT_TRUE(player.Close(id));
}

TEST_F(MediaPlayback, TheMusicLastsAsPlanned)
{
    Reports_t reports;
    FfmpegMediaBackend_t player(reports);
    const MciDeviceId_t id = player.Open(datatest::StageFolder() + "Sound\\1a2b34c.mp3", kMciMpegVideo, false);
    ASSERT_NE(id, 0u) << player.GetLastError();
    uint32_t length = 0;
    ASSERT_TRUE(player.GetLength(id, length));
    EXPECT_NEAR(static_cast<double>(length), mediagen::kThemeSeconds * 1000.0, 100.0);
    EXPECT_TRUE(player.Close(id));
}

} // namespace
