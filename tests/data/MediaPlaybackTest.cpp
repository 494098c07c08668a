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

    // Opens a staged file by the Windows-style name the program uses and reads its length.
    MciDeviceId_t OpenStaged(const char* name, bool video, uint32_t& lengthMs)
    {
        const MciDeviceId_t id = player.Open(datatest::StageFolder() + name, kMciMpegVideo, video);
        EXPECT_NE(id, 0u) << name << ": " << player.GetLastError();
        lengthMs = 0;
        EXPECT_TRUE(id == 0 || player.GetLength(id, lengthMs)) << name;
        return id;
    }

    Reports_t reports;
    FfmpegMediaBackend_t player{reports};
};

TEST_F(MediaPlayback, TheIntroPlaysToItsSuccessfulEndShowingItsPictures)
{
    uint32_t length = 0;
    const MciDeviceId_t id = OpenStaged("Sound\\START.avi", true, length);
    ASSERT_NE(id, 0u);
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
    uint32_t length = 0;
    const MciDeviceId_t id = OpenStaged("Sound\\1a2b34c.mp3", false, length);
    ASSERT_NE(id, 0u);
    EXPECT_NEAR(static_cast<double>(length), mediagen::kThemeSeconds * 1000.0, 100.0);
    EXPECT_TRUE(player.Close(id));
}

} // namespace
