// The music of the frame's player on the real media player: heard through the loopback device, and
// looped by the frame's notification handling with no audio device at all.
#include "platform/audio/AudioDevice.h"
#include "platform/fs/AppFolder.h"
#include "platform/media/FfmpegMediaBackend.h"
#include "platform/window/FakeWindowLayer.h"
#include "shell/AppFrameMedia.h"
#include "shell/AppFrameWnd.h"
#include "shell/AppGlobals.h"
#include "shell/MCI_Sound.h"
#include "shell/MediaWindowEvents.h"
#include "game/GameOptions.h"
#include "tests/platform/media/support/TestMedia.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <thread>

namespace {

using namespace std::chrono_literals;

class MusicPlayback : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_previousLayer = SetWindowLayer(&layer);
        ASSERT_TRUE(layer.CreateFrame(FrameCreate_t{}));
        g_IntroPlaying = 0;
        g_Music = 1;
        g_MusicRestartCount = 0;
        g_MusicRetryAt = {};
    }

    void TearDown() override
    {
        frame.reset();
        SetMediaBackend(m_previousMedia);
        backend.reset();
        AudioDevice_t::Get().Close();
        FsSetAppFolder("");
        SetWindowLayer(m_previousLayer);
    }

    // The real player, reporting to the fake window's queue, and the frame that owns the music's player.
    void StartPlayer()
    {
        backend = std::make_unique<FfmpegMediaBackend_t>(events);
        m_previousMedia = SetMediaBackend(backend.get());
        frame = std::make_unique<CAppFrameWnd>();
    }

    CMCI_Sound& Player() { return *dynamic_cast<CMCI_Sound*>(frame->GetPlayer()); }

    // Runs idle passes until the music plays.
    void StartMusic()
    {
        for (int i = 0; i < 7; ++i)
            frame->MediaIdle();
        ASSERT_TRUE(Player().m_bPlaying);
    }

    FakeWindowLayer_t layer;
    MediaWindowEvents_t events;
    std::unique_ptr<FfmpegMediaBackend_t> backend;
    std::unique_ptr<CAppFrameWnd> frame;

private:
    WindowLayer_t* m_previousLayer = nullptr;
    MediaBackend_t* m_previousMedia = nullptr;
};

TEST_F(MusicPlayback, WithoutAnAudioDeviceTheMusicStillEndsAndLoops)
{
    std::filesystem::create_directories("app/Sound");
    std::string reason;
    ASSERT_TRUE(WriteTestTone("app/Sound/1a2b34c.mp3", TestTone_t{0.3}, &reason)) << reason;
    FsSetAppFolder(std::filesystem::absolute("app").string());
    AudioDevice_t::Get().Close();
    StartPlayer();
    StartMusic();
    const MciDeviceId_t device = Player().m_nDeviceId;

    // Each end reaches the frame as a posted notification; the frame plays the music again from its start.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        WindowMessage_t message;
        layer.WaitMessage(message);
        ASSERT_EQ(message.message, MM_MCINOTIFY);
        EXPECT_EQ(message.window, kFrameWindow);
        EXPECT_EQ(message.wParam, MCI_NOTIFY_SUCCESSFUL);
        EXPECT_EQ(message.lParam, static_cast<intptr_t>(device));
        frame->OnMciNotify(message.wParam, message.lParam);
        EXPECT_TRUE(Player().m_bPlaying);
        EXPECT_EQ(Player().m_nDeviceId, device);
    }
}

TEST_F(MusicPlayback, TheProgramsMusicIsHeardThroughTheLoopbackDevice)
{
    FsSetAppFolder(VELMORA_STAGE_DIR);
    ASSERT_TRUE(std::filesystem::exists(std::string(VELMORA_STAGE_DIR) + "/Sound/1a2b34c.mp3"));
    constexpr int kRate = 44100;
    ASSERT_TRUE(AudioDevice_t::Get().OpenLoopback(kRate));
    StartPlayer();
    StartMusic();

    // Two seconds of the music, mixed as the test asks for it.
    constexpr size_t kBlock = 512;
    std::vector<int16_t> block(kBlock * 2);
    double loudest = 0.0;
    size_t mixed = 0;
    const auto deadline = std::chrono::steady_clock::now() + 30s;
    while (mixed < 2 * kRate && std::chrono::steady_clock::now() < deadline) {
        ASSERT_TRUE(AudioDevice_t::Get().RenderLoopback(block.data(), kBlock));
        double sum = 0.0;
        for (int16_t s : block)
            sum += double(s) * s;
        const double rms = std::sqrt(sum / double(block.size()));
        loudest = std::max(loudest, rms);
        // Blocks the player had not fed yet are silence; count only what was heard.
        if (rms > 0.0)
            mixed += kBlock;
        std::this_thread::sleep_for(1ms);
    }
    EXPECT_GE(mixed, size_t(2 * kRate));
    EXPECT_GT(loudest, 500.0);
    frame->MediaIdle();
    EXPECT_TRUE(Player().m_bPlaying);
}

} // namespace
