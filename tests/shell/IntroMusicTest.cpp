// The frame's intro and music control on a fake media player, window layer and view.
#include "core/AppFolder.h"
#include "game/GameOptions.h"
#include "platform/media/FakeMediaBackend.h"
#include "platform/window/FakeWindowLayer.h"
#include "shell/AppForm.h"
#include "shell/AppFrameMedia.h"
#include "shell/AppFrameWnd.h"
#include "shell/AppGlobals.h"
#include "shell/MCI_Sound.h"
#include "shell/MediaWindowEvents.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using Calls = std::vector<std::string>;
using namespace std::chrono_literals;

// The view logs options loading, full-screen window creation and the full-screen switch, the three
// steps that the end of the intro is checked against. GoFullscreen only logs and returns 0, so no
// real switch takes place.
class IntroForm : public CAppForm
{
public:
    explicit IntroForm(Calls& log) : m_Log(log) {}
    void LoadOptions() override { m_Log.push_back("LoadOptions"); }
    void CreateFullscreenWindow() override
    {
        m_Log.push_back("CreateFullscreenWindow");
        CAppForm::CreateFullscreenWindow();
    }
    int32_t GoFullscreen() override
    {
        m_Log.push_back("GoFullscreen");
        return 0;
    }

private:
    Calls& m_Log;
};

class IntroMusic : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The fake layer and media backend are installed globally, and the previous ones are kept
        // to be restored in TearDown. The idle clock reads the fixture's now, so time passes only
        // when a test moves it.
        m_previousLayer = SetWindowLayer(&layer);
        m_previousMedia = SetMediaBackend(&media);
        g_MediaIdleClock = [this] { return now; };
        Fresh();
    }

    void TearDown() override
    {
        // Frame and form are released while the fakes are still installed, so anything they do on
        // destruction reaches the fakes.
        frame.reset();
        form.reset();
        g_MediaIdleClock = [] { return std::chrono::steady_clock::now(); };
        SetMediaBackend(m_previousMedia);
        SetWindowLayer(m_previousLayer);
    }

    // A frame and view at the start of the program: the intro to play, the music and full screen on, the
    // view's popup over the screen.
    void Fresh()
    {
        frame.reset();
        form.reset();
        // Assigning a fresh fake drops the calls, devices and failure settings left by the
        // previous loop case.
        media = FakeMediaBackend_t{};
        // The frame and the popup persist across Fresh calls within one test. They are made only
        // when missing, for example after the intro has destroyed the popup.
        if (!layer.frameExists) {
            ASSERT_TRUE(layer.CreateFrame(FrameCreate_t{}));
        }
        g_IntroPlaying = 1;
        g_Music = 1;
        g_FullScreen = 1;
        g_MusicRestartCount = 0;
        g_MusicRetryAt = {};
        form = std::make_unique<IntroForm>(log);
        frame = std::make_unique<CAppFrameWnd>();
        if (!layer.popupExists) {
            ASSERT_TRUE(layer.CreatePopup());
        }
        // The view starts with the popup as its full-screen window, which the first pass takes
        // down for the video.
        form->m_hwndFullscreen = kPopupWindow;
        layer.programHasFocus = true;
        layer.calls.clear();
        log.clear();
    }

    CMCI_Sound& Player() { return *dynamic_cast<CMCI_Sound*>(frame->GetPlayer()); }
    // Device() is the id the fake gave to the player's open file, and 0 when none is open.
    MciDeviceId_t Device() { return Player().m_nDeviceId; }
    std::string Intro() const { return GetAppFolder() + "Sound\\START.avi"; }
    std::string Music() const { return GetAppFolder() + "Sound\\1a2b34c.mp3"; }
    void Passes(int count)
    {
        for (int i = 0; i < count; ++i)
            frame->MediaIdle();
    }
    // Starts the intro and ends it with a key, as at the start of every music case.
    void IntoTheMusic()
    {
        // The first pass plays the video and FinishIntro ends it as a key would. The seventh pass
        // after that starts the music, so the logs are cleared only once it plays.
        frame->MediaIdle();
        frame->FinishIntro();
        Passes(7);
        ASSERT_TRUE(Player().m_bPlaying);
        media.calls.clear();
        log.clear();
    }
    bool Played(const std::string& call) const
    {
        return std::find(media.calls.begin(), media.calls.end(), call) != media.calls.end();
    }

    FakeWindowLayer_t layer;
    FakeMediaBackend_t media;
    Calls log;
    std::chrono::steady_clock::time_point now{};
    std::unique_ptr<IntroForm> form;
    std::unique_ptr<CAppFrameWnd> frame;

private:
    WindowLayer_t* m_previousLayer = nullptr;
    MediaBackend_t* m_previousMedia = nullptr;
};

TEST_F(IntroMusic, TheFirstPassStartsTheVideoInPlaceOfThePopup)
{
    frame->MediaIdle();
    EXPECT_EQ(Player().m_strFile, Intro());
    // The video opens as device 1 with a video window, then its length is read and it plays on
    // that same device.
    EXPECT_EQ(media.calls, (Calls{"Open " + Intro() + " MPEGVideo video", "Length 1", "Play 1"}));
    EXPECT_TRUE(Player().m_bPlaying);
    EXPECT_EQ(Player().m_hNotifyWnd, kFrameWindow);
    EXPECT_EQ(form->m_hwndFullscreen, kNoWindow);
    EXPECT_FALSE(layer.popupExists);
    EXPECT_EQ(g_IntroPlaying, 1);
    // While the video plays further passes do nothing.
    Passes(20);
    // These are still only the three calls of the first pass.
    EXPECT_EQ(media.calls.size(), 3u);
    EXPECT_TRUE(log.empty());
}

TEST_F(IntroMusic, AVideoThatCannotStartEndsTheIntro)
{
    // Both failures take the same path as a key: options, full-screen window, then the switch. The
    // music file is selected but not opened, so the device id is 0.
    for (bool openFails : {true, false}) {
        SCOPED_TRACE(openFails ? "the video does not open" : "the video does not play");
        Fresh();
        if (openFails)
            media.unopenable.insert(Intro());
        else
            media.failPlay = true;
        frame->MediaIdle();
        EXPECT_EQ(g_IntroPlaying, 0);
        EXPECT_EQ(log, (Calls{"LoadOptions", "CreateFullscreenWindow", "GoFullscreen"}));
        EXPECT_EQ(Player().m_strFile, Music());
        EXPECT_EQ(Player().m_nDeviceId, 0u);
        EXPECT_TRUE(media.devices.empty());
        // The popup was taken down for the video, then made again for full screen.
        EXPECT_EQ(layer.calls, (Calls{"DestroyWindow popup", "CreatePopup", "ShowWindow popup show"}));
    }
}

TEST_F(IntroMusic, AKeyEndsTheIntroAndTheMusicStartsOnTheSeventhPass)
{
    frame->MediaIdle();
    media.calls.clear();
    // Ending the intro stops and closes the video's device 1 at once.
    frame->FinishIntro();
    EXPECT_EQ(g_IntroPlaying, 0);
    EXPECT_EQ(media.calls, (Calls{"Stop 1", "Close 1"}));
    EXPECT_EQ(log, (Calls{"LoadOptions", "CreateFullscreenWindow", "GoFullscreen"}));
    EXPECT_EQ(Player().m_strFile, Music());
    media.calls.clear();
    // Six more passes do nothing. The seventh opens the music, which plays on device 2.
    Passes(6);
    EXPECT_TRUE(media.calls.empty());
    frame->MediaIdle();
    EXPECT_EQ(media.calls, (Calls{"Open " + Music() + " MPEGVideo", "Length 2", "Play 2"}));
    EXPECT_TRUE(Player().m_bPlaying);
    EXPECT_EQ(g_MusicRestartCount, 0);
}

TEST_F(IntroMusic, TheFirstKeyMessageEndsTheIntroAndGoesNoFurther)
{
    frame->MediaIdle();
    // Mouse messages return false and leave the intro playing.
    EXPECT_FALSE(frame->EndIntroOnKey(WM_MOUSEMOVE));
    EXPECT_FALSE(frame->EndIntroOnKey(WM_LBUTTONDOWN));
    EXPECT_EQ(g_IntroPlaying, 1);
    for (uint32_t message : {WM_KEYDOWN, WM_KEYUP, WM_CHAR}) {
        SCOPED_TRACE(message);
        Fresh();
        frame->MediaIdle();
        // A key-down, key-up or character each return true, end the intro and close the video.
        EXPECT_TRUE(frame->EndIntroOnKey(message));
        EXPECT_EQ(g_IntroPlaying, 0);
        EXPECT_FALSE(Player().IsDeviceOpen());
        // The key-up and character of the same keystroke are handled as after the intro.
        EXPECT_FALSE(frame->EndIntroOnKey(WM_KEYUP));
        EXPECT_FALSE(frame->EndIntroOnKey(WM_CHAR));
    }
}

TEST_F(IntroMusic, FinishIntroActsOnlyOnce)
{
    frame->MediaIdle();
    frame->FinishIntro();
    const size_t calls = media.calls.size();
    frame->FinishIntro();
    frame->OnMciNotify(MCI_NOTIFY_SUCCESSFUL, 1);   // the video's end arriving after the key
    EXPECT_EQ(log, (Calls{"LoadOptions", "CreateFullscreenWindow", "GoFullscreen"}));
    // The video device is closed only once, even though FinishIntro ran twice and the late end
    // notice arrived.
    EXPECT_EQ(std::count(media.calls.begin(), media.calls.end(), "Close 1"), 1);
    EXPECT_GE(media.calls.size(), calls);
}

TEST_F(IntroMusic, WithFullScreenOffTheIntroEndsInTheWindow)
{
    frame->MediaIdle();
    // Full screen is turned off after the video started, so only the options load and the popup,
    // gone for the video, is not made again.
    g_FullScreen = 0;
    frame->FinishIntro();
    EXPECT_EQ(log, (Calls{"LoadOptions"}));
    EXPECT_EQ(form->m_hwndFullscreen, kNoWindow);
    EXPECT_FALSE(layer.popupExists);
}

TEST_F(IntroMusic, NotificationsDuringTheIntro)
{
    // Each case pairs a notice for the video's device 1 with whether it ends the intro. Superseded
    // leaves the video playing, while aborted, failure and success end it. OnMciNotify returns 1
    // for every case.
    struct Case
    {
        uint32_t code;
        bool endsIntro;
    };
    for (const Case& c : {Case{MCI_NOTIFY_SUPERSEDED, false}, Case{MCI_NOTIFY_ABORTED, true},
                          Case{MCI_NOTIFY_FAILURE, true}, Case{MCI_NOTIFY_SUCCESSFUL, true}}) {
        SCOPED_TRACE(c.code);
        Fresh();
        frame->MediaIdle();
        EXPECT_EQ(frame->OnMciNotify(c.code, 1), 1);
        EXPECT_EQ(g_IntroPlaying, c.endsIntro ? 0 : 1);
        EXPECT_EQ(Player().m_bPlaying, !c.endsIntro);
        EXPECT_EQ(log.empty(), !c.endsIntro);
    }
}

TEST_F(IntroMusic, LosingTheFocusEndsTheIntro)
{
    frame->MediaIdle();
    // Losing the focus during the video ends the intro on the next pass, as a key would.
    layer.programHasFocus = false;
    frame->MediaIdle();
    EXPECT_EQ(g_IntroPlaying, 0);
    EXPECT_EQ(log, (Calls{"LoadOptions", "CreateFullscreenWindow", "GoFullscreen"}));
    // Without the focus the music waits.
    media.calls.clear();
    Passes(20);
    EXPECT_TRUE(media.calls.empty());
}

TEST_F(IntroMusic, WithoutTheFocusTheMusicPausesAndResumesWhereItStopped)
{
    IntoTheMusic();
    const MciDeviceId_t device = Device();
    // Without the focus, the next pass pauses the same device instead of closing it, and further
    // passes add no calls.
    media.Advance(device, 400);
    layer.programHasFocus = false;
    frame->MediaIdle();
    EXPECT_EQ(media.calls, (Calls{"Pause " + std::to_string(device)}));
    EXPECT_FALSE(Player().m_bPlaying);
    Passes(10);
    EXPECT_EQ(media.calls.size(), 1u);

    layer.programHasFocus = true;
    // With the focus back, play resumes on the seventh pass, on the same device and at position
    // 400 rather than from the start.
    Passes(6);
    EXPECT_EQ(media.calls.size(), 1u);
    frame->MediaIdle();
    EXPECT_EQ(media.calls.back(), "Play " + std::to_string(device));
    EXPECT_EQ(Device(), device);
    EXPECT_EQ(media.devices.at(device).position, 400u);
}

TEST_F(IntroMusic, TheMusicFollowsItsOption)
{
    IntoTheMusic();
    const MciDeviceId_t device = Device();
    struct Case
    {
        int music;
        bool on;
    };
    // Of these values only 1 and -2 count as on. A pass seeing any option pauses at once, and an
    // on value plays again only after six more passes.
    for (const Case& c : {Case{0, false}, Case{1, true}, Case{-1, false}, Case{-2, true}, Case{2, false}}) {
        SCOPED_TRACE(c.music);
        g_Music = c.music;
        frame->MediaIdle();   // turning it off pauses at once
        EXPECT_EQ(Player().m_bPlaying, false) << "an option turned on resumes only on the seventh pass";
        Passes(6);
        EXPECT_EQ(Player().m_bPlaying, c.on);
        if (!c.on)
            continue;
        // Back to paused for the next case.
        g_Music = 0;
        frame->MediaIdle();
    }
    // The device is never reopened across all the cases.
    EXPECT_EQ(Device(), device);
}

TEST_F(IntroMusic, ASuccessfulEndRewindsAndPlaysAgain)
{
    IntoTheMusic();
    const MciDeviceId_t device = Device();
    // Advancing to the full length makes the fake post a successful end notice.
    media.Advance(device, media.lengthMs);
    ASSERT_EQ(media.notifications.back().code, MCI_NOTIFY_SUCCESSFUL);
    EXPECT_EQ(frame->OnMciNotify(MCI_NOTIFY_SUCCESSFUL, device), 1);
    const std::string id = std::to_string(device);
    // The frame stops the same device, seeks it to position 0 and plays it again.
    EXPECT_EQ(media.calls, (Calls{"Stop " + id, "Seek " + id, "Play " + id}));
    EXPECT_TRUE(Player().m_bPlaying);
    EXPECT_EQ(media.devices.at(device).position, 0u);

    // Other codes after the intro leave the music alone.
    media.calls.clear();
    for (uint32_t code : {MCI_NOTIFY_SUPERSEDED, MCI_NOTIFY_ABORTED, MCI_NOTIFY_FAILURE})
        frame->OnMciNotify(code, device);
    EXPECT_TRUE(media.calls.empty());
}

TEST_F(IntroMusic, AMissingMusicIsTriedAgainAtMostOnceASecond)
{
    // The music cannot open, so the seventh pass tries it once and the next try waits on the test
    // clock.
    media.unopenable.insert(Music());
    g_IntroPlaying = 0;
    Passes(7);
    EXPECT_EQ(std::count(media.calls.begin(), media.calls.end(), "Open " + Music() + " MPEGVideo"), 1);
    // Idle passes come at frame rate: many passes within the second try nothing.
    Passes(500);
    now += 999ms;
    Passes(500);
    EXPECT_EQ(std::count(media.calls.begin(), media.calls.end(), "Open " + Music() + " MPEGVideo"), 1);
    // 999 ms after the failed try, nothing has been tried again. At exactly 1000 ms the next pass
    // tries once more.
    now += 1ms;
    frame->MediaIdle();
    EXPECT_EQ(std::count(media.calls.begin(), media.calls.end(), "Open " + Music() + " MPEGVideo"), 2);
    // Once the file is there the music starts at the next try.
    media.unopenable.clear();
    // A second after that, the next try opens the file and the music plays within seven passes.
    now += 1s;
    Passes(7);
    EXPECT_TRUE(Player().m_bPlaying);
}

TEST_F(IntroMusic, LoopingPlayersAreRewoundAndPlayedAgainByTheirLoopMode)
{
    IntoTheMusic();
    // Play with its second argument true lists each player in g_LoopingPlayers. again has loop
    // mode 2, and once keeps its default.
    CMCI_Sound again;
    again.m_strFile = "again.wav";
    again.m_nLoopMode = 2;
    again.Play(kFrameWindow, true);
    CMCI_Sound once;
    once.m_strFile = "once.wav";
    once.Play(kFrameWindow, true);
    ASSERT_EQ(g_LoopingPlayers.size(), 2u);
    media.calls.clear();

    // An aborted one stays listed.
    frame->OnMciNotify(MCI_NOTIFY_ABORTED, once.m_nDeviceId);
    EXPECT_EQ(g_LoopingPlayers.size(), 2u);
    EXPECT_TRUE(media.calls.empty());

    const std::string o = std::to_string(once.m_nDeviceId);
    // A failure notice stops and rewinds once and takes it off the list without playing it again.
    frame->OnMciNotify(MCI_NOTIFY_FAILURE, once.m_nDeviceId);
    EXPECT_EQ(media.calls, (Calls{"Stop " + o, "Seek " + o}));
    EXPECT_EQ(g_LoopingPlayers, (std::vector<CMCI_Sound*>{&again}));
    EXPECT_FALSE(once.m_bPlaying);

    media.calls.clear();
    const std::string a = std::to_string(again.m_nDeviceId);
    const std::string m = std::to_string(Device());
    frame->OnMciNotify(MCI_NOTIFY_SUCCESSFUL, again.m_nDeviceId);
    // The frame's own player restarts first: a successful end from any device does that.
    EXPECT_EQ(media.calls, (Calls{"Stop " + m, "Seek " + m, "Play " + m, "Stop " + a, "Seek " + a, "Play " + a}));
    // again is rewound and played by its loop mode, and it leaves the list too.
    EXPECT_TRUE(g_LoopingPlayers.empty());
    EXPECT_TRUE(again.m_bPlaying);
}

TEST_F(IntroMusic, TheFrameStopsThePlayerWhenDestroyedAndPausesItOnSuspend)
{
    IntoTheMusic();
    const std::string id = std::to_string(Device());
    // This power broadcast pauses the music. OnDestroy then stops and closes it, leaving no device
    // open in the fake.
    frame->OnPowerBroadcast(4, 0);
    EXPECT_EQ(media.calls, (Calls{"Pause " + id}));
    frame->OnDestroy();
    EXPECT_EQ(media.calls, (Calls{"Pause " + id, "Stop " + id, "Close " + id}));
    EXPECT_TRUE(media.devices.empty());
}

TEST(MediaWindowEvents, ReportsBecomeMessagesAndTheVideoCoversTheScreen)
{
    FakeWindowLayer_t layer;
    WindowLayer_t* previous = SetWindowLayer(&layer);
    ASSERT_TRUE(layer.CreateFrame(FrameCreate_t{}));
    MediaWindowEvents_t events;
    // The notice is queued to the frame as MM_MCINOTIFY, with the code in wParam and the device in
    // lParam. The video frame is queued as WM_APP_VIDEO_FRAME, with its argument in wParam.
    events.PostNotify(kFrameWindow, MCI_NOTIFY_SUCCESSFUL, 7);
    events.PostVideoFrame(9);
    const auto notices = layer.Queued(MM_MCINOTIFY);
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0].window, kFrameWindow);
    EXPECT_EQ(notices[0].wParam, MCI_NOTIFY_SUCCESSFUL);
    EXPECT_EQ(notices[0].lParam, 7);
    const auto pictures = layer.Queued(WM_APP_VIDEO_FRAME);
    ASSERT_EQ(pictures.size(), 1u);
    EXPECT_EQ(pictures[0].wParam, 9u);

    // The video stays shown until both opened ids have closed. Closing id 3, never opened, leaves
    // it hidden.
    events.VideoOpened(1);
    EXPECT_TRUE(layer.videoShown);
    events.VideoOpened(2);
    events.VideoClosed(1);
    EXPECT_TRUE(layer.videoShown) << "another video is still open";
    events.VideoClosed(2);
    EXPECT_FALSE(layer.videoShown);
    events.VideoClosed(3);
    EXPECT_FALSE(layer.videoShown);
    SetWindowLayer(previous);
}

}  // namespace
