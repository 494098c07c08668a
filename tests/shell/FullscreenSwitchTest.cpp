// The switch between the window and full screen over the window layer's double, a fake device and a
// game that writes what it is told: the toggle and its failures, Esc, the options screen, minimising
// and restoring, maximising, quitting and closing, and a device that cannot be made again.
#include "InputFixture.h"

#include "game/GameOptions.h"
#include "game/ScreenState.h"
#include "platform/window/VirtualKeys.h"
#include "screens/OControls.h"

#include <algorithm>
#include <functional>

namespace {

class FullscreenSwitch : public InputFixture
{
public:
    // The transition table's events act on the fixture from outside it.
    using InputFixture::Pump;
    using InputFixture::Send;
    using InputFixture::Toggle;
    using InputFixture::faults;
    using InputFixture::input;
    using InputFixture::layer;

    bool ToggleQueued() const
    {
        for (const WindowMessage_t& m : layer.Queued(WM_COMMAND))
            if (m.window == kFrameWindow && m.wParam == kToggleFullscreenCommand)
                return true;
        return false;
    }
    bool CloseQueued() const { return !layer.Queued(WM_CLOSE).empty(); }
    void ExpectWindowed()
    {
        EXPECT_TRUE(input->IsWindowed());
        EXPECT_FALSE(layer.IsWindow(kPopupWindow));
        EXPECT_EQ(input->GetFullscreenWindow(), kNoWindow);
        ASSERT_NE(input->m_pD3DDevice, nullptr);
        EXPECT_FALSE(input->m_pGraphicsDevice->IsFullscreen());
        EXPECT_EQ(input->GetRenderWindow(), kViewWindow);
    }
    void ExpectFullscreen()
    {
        EXPECT_FALSE(input->IsWindowed());
        EXPECT_TRUE(layer.popupVisible);
        EXPECT_EQ(input->GetRenderWindow(), kPopupWindow);
        ASSERT_NE(input->m_pD3DDevice, nullptr);
        EXPECT_TRUE(input->m_pGraphicsDevice->IsFullscreen());
        EXPECT_EQ(input->lastInitWindow, kPopupWindow);
    }
};

struct Transition_t
{
    const char* name;
    bool fromFullscreen;
    int fullscreenActive; // g_FullscreenActive before the event
    std::function<void(class TransitionTable&)> event;
    bool fullscreen;      // afterwards
    bool minimised;
    int fullscreenActiveAfter;
    CallLog game;
};

class TransitionTable : public FullscreenSwitch
{
public:
    void Run(const Transition_t& t);
};

void TransitionTable::Run(const Transition_t& t)
{
    SCOPED_TRACE(t.name);
    if (t.fromFullscreen)
        GoFullscreen();
    g_FullscreenActive = t.fullscreenActive;
    g_ResumePending = 0;
    g_FullScreen = 0;
    game.clear();
    layer.calls.clear();
    t.event(*this);
    if (t.fullscreen)
        ExpectFullscreen();
    else
        ExpectWindowed();
    EXPECT_EQ(layer.minimized, t.minimised);
    EXPECT_EQ(g_FullscreenActive, t.fullscreenActiveAfter);
    EXPECT_EQ(game, t.game);
    EXPECT_EQ(g_bResolutionPosted, 0);
}

const CallLog kToWindow{"GoWindowed", "Pause", "SaveOptions"};

TEST_F(TransitionTable, Transitions)
{
    const auto toggle = [](TransitionTable& f) { f.Toggle(); };
    const auto failingToggle = [](TransitionTable& f) {
        f.faults.Fail(gfx::Op_e::CreateDevice, gfx::E_FAIL);
        f.Toggle();
    };
    const auto esc = [](TransitionTable& f) { f.Send(kPopupWindow, WM_KEYDOWN, VK_ESCAPE, 1); };
    const CallLog failed{"GoFullscreen", "GoWindowed", "Pause", "SaveOptions"};
    const Transition_t table[] = {
        {"toggle in a window", false, 0, toggle, true, false, 1, {"GoFullscreen"}},
        {"toggle in a window, full screen wanted", false, 1, toggle, true, false, 1, {"GoFullscreen"}},
        // No full-screen device: back to the window, not minimised, and full screen no longer wanted,
        // so that the next restore does not try, fail and minimise again.
        {"toggle fails", false, 0, failingToggle, false, false, 0, failed},
        {"toggle fails, full screen wanted", false, 1, failingToggle, false, false, 0, failed},
        // Leaving full screen minimises while full screen is wanted; the options screen clears the
        // wish before it toggles, so its switch stays in a plain window.
        {"toggle in full screen", true, 1, toggle, false, true, 1, kToWindow},
        {"options turn full screen off", true, 0, toggle, false, false, 0, kToWindow},
        {"Esc in full screen", true, 1, esc, false, true, 1, kToWindow},
        // Maximising never maximises: in a window it is the toggle, posted.
        {"maximise command", false, 0,
         [](TransitionTable& f) {
             f.Send(kFrameWindow, WM_SYSCOMMAND, SC_MAXIMIZE);
             EXPECT_TRUE(f.ToggleQueued());
             f.Pump();
         },
         true, false, 1, {"GoFullscreen"}},
        {"maximised size", false, 0,
         [](TransitionTable& f) {
             f.Send(kFrameWindow, WM_SIZE, SIZE_MAXIMIZED, MakeLParam(1024, 768));
             EXPECT_TRUE(f.ToggleQueued());
             f.Pump();
         },
         true, false, 1, {"GoFullscreen"}},
        {"maximise command while minimised", false, 0,
         [](TransitionTable& f) {
             f.layer.minimized = true;
             f.Send(kFrameWindow, WM_SYSCOMMAND, SC_MAXIMIZE);
             EXPECT_FALSE(f.ToggleQueued());
             f.layer.minimized = false;
         },
         false, false, 0, {}},
        // Restoring a frame that left full screen goes full screen again.
        {"restore command", false, 1,
         [](TransitionTable& f) {
             f.layer.minimized = true;
             f.Send(kFrameWindow, WM_SYSCOMMAND, SC_RESTORE);
         },
         true, false, 1, {"GoFullscreen"}},
        {"restore command, full screen not wanted", false, 0,
         [](TransitionTable& f) {
             f.layer.minimized = true;
             f.Send(kFrameWindow, WM_SYSCOMMAND, SC_RESTORE);
         },
         false, false, 0, {}},
        {"first size message after a minimise", false, 1,
         [](TransitionTable& f) {
             f.Send(kFrameWindow, WM_SIZE, SIZE_MINIMIZED);
             f.Send(kFrameWindow, WM_SIZE, SIZE_RESTORED, MakeLParam(800, 600));
         },
         true, false, 1, {"Pause", "PauseGroup 5", "Resume", "ResumeGroup 5", "GoFullscreen"}},
        // A frame minimised while full screen has lost full screen as one that lost the focus has.
        {"minimised in full screen", true, 1,
         [](TransitionTable& f) {
             f.layer.minimized = true;
             f.Send(kFrameWindow, WM_SIZE, SIZE_MINIMIZED);
             EXPECT_FALSE(f.layer.IsWindow(kPopupWindow));
         },
         false, true, 1, {"Pause", "PauseGroup 5", "GoWindowed", "Pause", "SaveOptions"}},
        // Full screen is what the window manager says: begun by it, the program's own; ended by it, a
        // plain window, not minimised. The options show it, and the profile keeps it.
        {"the manager begins full screen", false, 0,
         [](TransitionTable& f) {
             f.Send(kFrameWindow, WM_APP_FULLSCREEN_BY_MANAGER, 1);
             EXPECT_EQ(g_FullScreen, 1);
         },
         true, false, 1, {"GoFullscreen", "SaveOptions"}},
        {"the manager ends full screen under the options", true, 1,
         [](TransitionTable& f) {
             g_FullScreen = 1;
             COControls options;
             options.m_bVisible = 1;
             options.m_Options[COControls::RowFullScreen] = 1;
             g_pOptions = &options;
             f.Send(kFrameWindow, WM_APP_FULLSCREEN_BY_MANAGER, 0);
             g_pOptions = nullptr;
             EXPECT_EQ(g_FullScreen, 0);
             EXPECT_EQ(options.m_Options[COControls::RowFullScreen], 0) << "the options show the mode";
         },
         false, false, 0, kToWindow},
        {"the manager says the mode the program is in", true, 1,
         [](TransitionTable& f) { f.Send(kFrameWindow, WM_APP_FULLSCREEN_BY_MANAGER, 1); }, true, false, 1, {}},
        // The intro's full screen is the video's: the options are read as it ends.
        {"the manager ends full screen during the intro", true, 1,
         [](TransitionTable& f) {
             g_IntroPlaying = 1;
             f.Send(kFrameWindow, WM_APP_FULLSCREEN_BY_MANAGER, 0);
             g_IntroPlaying = 0;
         },
         true, false, 1, {}},
        {"close command in full screen while playing", true, 1,
         [](TransitionTable& f) {
             f.input->CGame::SetState(8);
             f.Send(kFrameWindow, WM_SYSCOMMAND, SC_CLOSE);
             EXPECT_FALSE(f.CloseQueued());
             EXPECT_EQ(f.input->GetState(), 6);
         },
         true, false, 1, {"OnCommand 6", "SetState 6"}},
    };
    Start();
    for (const Transition_t& t : table) {
        Run(t);
        // Back to a plain window for the next row.
        layer.minimized = false;
        if (!input->IsWindowed()) {
            g_FullscreenActive = 0;
            Toggle();
        }
        g_bMinimizePaused = 0;
        while (layer.QueuedMessages())
            Pump();
    }
}

TEST_F(FullscreenSwitch, QuittingFromTheGameClosesWithoutAnotherDevice)
{
    Start();
    GoFullscreen();
    input->CGame::SetState(0);
    input->OnCommand(6);
    EXPECT_EQ(game, (CallLog{"OnCommand 6", "SetState 0"}));
    EXPECT_EQ(g_FullscreenActive, 0);
    EXPECT_TRUE(input->IsWindowed());
    EXPECT_TRUE(log.empty()) << "the device stays as it is";
    EXPECT_TRUE(CloseQueued());
    EXPECT_EQ(app->Run(), 0);
    EXPECT_FALSE(layer.frameExists);
    // The close that follows keeps the options, once.
    EXPECT_EQ(game, (CallLog{"OnCommand 6", "SetState 0", "SaveOptions"}));
}

TEST_F(FullscreenSwitch, EntryCreatesThePopupDrawsOnItAndRemembersTheChoice)
{
    Start();
    g_bResolutionPosted = 1;
    g_FullScreen = 0;
    layer.cursor = Cursor_e::Hand;
    Toggle();
    ExpectFullscreen();
    EXPECT_EQ(g_FullScreen, 1);
    EXPECT_EQ(g_bResolutionPosted, 0);
    EXPECT_EQ(layer.cursor, Cursor_e::Arrow);
    EXPECT_EQ(g_LastCursorId, kArrowCursorId);
    EXPECT_EQ(log, (CallLog{"DeleteDeviceObjects", "device released", "device made", "InitDeviceObjects"}));
    EXPECT_TRUE(switchSleeps.empty());
    // The popup is served by the game's window procedure.
    input->CGame::SetState(8);
    Send(kPopupWindow, WM_KEYDOWN, 'Z', 1);
    EXPECT_EQ(game.back(), "OnKeyDown 90");
    // A second entry changes nothing but the resolution flag.
    g_bResolutionPosted = 1;
    log.clear();
    input->GoFullscreen();
    EXPECT_EQ(g_bResolutionPosted, 0);
    EXPECT_TRUE(log.empty());
}

TEST_F(FullscreenSwitch, FailedEntryWaitsAndFallsBackToTheWindowWithTheFrameHiddenMeanwhile)
{
    Start();
    g_FullscreenActive = 1;
    faults.Fail(gfx::Op_e::CreateDevice, gfx::E_FAIL);
    Toggle();
    EXPECT_EQ(switchSleeps, (std::vector<unsigned>{kFullscreenRetryPauseMs}));
    EXPECT_EQ(layer.calls, (std::vector<std::string>{"CreatePopup", "ShowWindow popup show", "ShowWindow frame hide",
                                                     "DestroyWindow popup", "ShowWindow frame show"}));
    EXPECT_TRUE(layer.messageBoxes.empty());
    // The next restore stays in the window.
    Send(kFrameWindow, WM_SYSCOMMAND, SC_RESTORE);
    EXPECT_TRUE(input->IsWindowed());
}

TEST_F(FullscreenSwitch, MinimisingPausesOnceAndTheNextSizeMessageResumesOnce)
{
    Start();
    for (int i = 0; i < 3; ++i)
        Send(kFrameWindow, WM_SIZE, i == 1 ? SIZE_MAXHIDE : SIZE_MINIMIZED);
    EXPECT_EQ(game, (CallLog{"Pause", "PauseGroup 5"}));
    EXPECT_EQ(input->GetPauseCount(), 1);
    EXPECT_EQ(g_bMinimizePaused, 1);
    game.clear();
    Send(kFrameWindow, WM_SIZE, SIZE_RESTORED, MakeLParam(800, 600));
    Send(kFrameWindow, WM_SIZE, SIZE_RESTORED, MakeLParam(800, 600));
    EXPECT_EQ(game, (CallLog{"Resume", "ResumeGroup 5"}));
    EXPECT_EQ(input->GetPauseCount(), 0);
    EXPECT_EQ(g_bMinimizePaused, 0);
    EXPECT_TRUE(input->IsWindowed()) << "full screen is not wanted";
}

// Esc in full screen under a window manager that does not minimise (a tiling one, or none): the
// program is left in a window, as still as a minimised one. A game in play goes to its pause, every
// sound waits for the player's next key, and full screen is off for the options and the next start.
TEST_F(FullscreenSwitch, ARefusedMinimiseLeavesTheGamePausedInAWindowUntilThePlayersNextKey)
{
    struct Case_t
    {
        const char* name;
        int state;
        int stateAfter;
    } cases[] = {
        {"a game in play", Playing, Paused},
        {"the main menu", MainMenu, MainMenu},
    };
    Start();
    for (const Case_t& c : cases) {
        SCOPED_TRACE(c.name);
        g_FullScreen = 1;
        GoFullscreen();
        State(c.state);
        Send(kPopupWindow, WM_KEYDOWN, VK_ESCAPE);
        ASSERT_TRUE(input->IsWindowed());
        ASSERT_EQ(g_FullscreenActive, 1);
        // The manager never minimised the window: the layer says so.
        layer.minimized = false;
        game.clear();
        Send(kFrameWindow, WM_APP_MINIMIZE_REFUSED);
        EXPECT_EQ(input->GetState(), c.stateAfter);
        EXPECT_NE(std::find(game.begin(), game.end(), "PauseGroup 5"), game.end());
        EXPECT_NE(std::find(game.begin(), game.end(), "SaveOptions"), game.end()) << "full screen off is saved";
        EXPECT_EQ(g_FullscreenActive, 0);
        EXPECT_EQ(g_FullScreen, 0);
        // A second report pauses nothing twice.
        game.clear();
        Send(kFrameWindow, WM_APP_MINIMIZE_REFUSED);
        EXPECT_EQ(std::count(game.begin(), game.end(), "PauseGroup 5"), 0);
        // The player's next key brings the sounds back and goes on to the game (P ends its pause).
        game.clear();
        Send(kViewWindow, WM_KEYDOWN, 'P');
        EXPECT_EQ(game, (CallLog{"ResumeGroup 5", "OnKeyDown 80"}));
        EXPECT_EQ(g_bSoundsHeld, 0);
    }
}

// A switch to another program whose minimise the manager did not carry out in time is still the player's:
// the game waits paused in its window with full screen kept as the mode (in the profile too), and the way
// back, before any minimise, is full screen again. A minimise of Esc's that lands after it was counted
// refused is the one asked for: full screen, taken away by the refusal, is the mode again, and the restore
// goes back to it.
TEST_F(FullscreenSwitch, ASwitchAwayKeepsFullScreenHoweverLateTheManagerAnswers)
{
    const auto countOf = [this](const char* call) { return std::count(game.begin(), game.end(), call); };
    Start();
    g_FullScreen = 1;
    GoFullscreen();
    State(Playing);
    // The focus went to another program: the frame loop left full screen for a minimise.
    Send(kPopupWindow, WM_KEYDOWN, VK_ESCAPE);
    ASSERT_TRUE(input->IsWindowed());
    layer.minimized = false;
    game.clear();
    Send(kFrameWindow, WM_APP_MINIMIZE_REFUSED, 1);
    EXPECT_EQ(input->GetState(), Paused);
    EXPECT_EQ(countOf("PauseGroup 5"), 1);
    EXPECT_EQ(countOf("SaveOptions"), 0) << "the mode in the profile stays full screen";
    EXPECT_EQ(g_FullscreenActive, 1);
    EXPECT_EQ(g_FullScreen, 1);
    // A late minimise changes nothing of the mode; the restore goes back to full screen.
    layer.minimized = true;
    Send(kFrameWindow, WM_APP_MINIMIZED_LATE);
    Send(kFrameWindow, WM_SIZE, SIZE_MINIMIZED);
    EXPECT_EQ(g_FullscreenActive, 1);
    layer.minimized = false;
    Send(kFrameWindow, WM_SIZE, SIZE_RESTORED, MakeLParam(800, 600));
    ExpectFullscreen();

    // Away again (full screen left for a minimise, as the frame loop does when the focus goes), and back
    // before the manager minimised the window.
    ASSERT_EQ(g_FullscreenActive, 1);
    Toggle();
    layer.minimized = false;
    Send(kFrameWindow, WM_APP_MINIMIZE_REFUSED, 1);
    Send(kFrameWindow, WM_APP_SWITCH_ENDED);
    ExpectFullscreen();
    EXPECT_EQ(g_FullScreen, 1);
    EXPECT_EQ(layer.GetFocus(), kPopupWindow);

    // Esc's minimise refused, then landing late: full screen is the mode again once it lands.
    ASSERT_EQ(g_FullscreenActive, 1);
    Toggle();
    layer.minimized = false;
    Send(kFrameWindow, WM_APP_MINIMIZE_REFUSED, 0);
    ASSERT_EQ(g_FullScreen, 0);
    game.clear();
    layer.minimized = true;
    Send(kFrameWindow, WM_APP_MINIMIZED_LATE);
    Send(kFrameWindow, WM_SIZE, SIZE_MINIMIZED);
    EXPECT_EQ(g_FullscreenActive, 1);
    EXPECT_EQ(g_FullScreen, 1);
    EXPECT_EQ(countOf("SaveOptions"), 1);
    layer.minimized = false;
    Send(kFrameWindow, WM_SIZE, SIZE_RESTORED, MakeLParam(800, 600));
    ExpectFullscreen();

    // Nothing is given back twice, nor where the refusal took nothing: the switch's end with full screen
    // not wanted (the options turned it off meanwhile) stays in the window.
    g_FullscreenActive = 0;
    Toggle();
    ASSERT_TRUE(input->IsWindowed());
    game.clear();
    Send(kFrameWindow, WM_APP_MINIMIZED_LATE);
    Send(kFrameWindow, WM_APP_SWITCH_ENDED);
    EXPECT_TRUE(input->IsWindowed());
    EXPECT_EQ(g_FullscreenActive, 0);
    EXPECT_EQ(countOf("SaveOptions"), 0);
}

TEST_F(FullscreenSwitch, TheSwitchToAWindowPausesUntilTheNextFrameIsDrawn)
{
    Start();
    // Not the first frame of the run, which only clears and resumes nothing.
    g_FirstFrameDone = 1;
    GoFullscreen();
    g_FullscreenActive = 0;
    Toggle();
    EXPECT_EQ(input->GetPauseCount(), 1);
    EXPECT_EQ(g_ResumePending, 1);
    // Another switch before a frame is drawn pauses no further.
    input->m_bWindowed = 0;
    input->GoWindowed();
    EXPECT_EQ(input->GetPauseCount(), 1);
    EXPECT_TRUE(app->OnIdle(0));
    EXPECT_EQ(input->GetPauseCount(), 0);
    EXPECT_EQ(g_ResumePending, 0);
    EXPECT_TRUE(app->OnIdle(0));
    EXPECT_EQ(input->GetPauseCount(), 0);
}

TEST_F(FullscreenSwitch, AWindowDeviceThatCannotBeMadeIsTriedAgainEachFrameAndThenGivesUp)
{
    Start();
    GoFullscreen();
    g_FullscreenActive = 0;
    faults.Fail(gfx::Op_e::CreateDevice, gfx::E_FAIL, 0, 3);
    Toggle();
    EXPECT_EQ(input->m_pD3DDevice, nullptr);
    // No frame is drawn without a device; each pass tries once more, and the third attempt works.
    log.clear();
    EXPECT_TRUE(app->OnIdle(0));
    EXPECT_TRUE(app->OnIdle(0));
    EXPECT_EQ(std::count(log.begin(), log.end(), "Render"), 0);
    EXPECT_EQ(switchSleeps, (std::vector<unsigned>{kDeviceRetryPauseMs, kDeviceRetryPauseMs}));
    EXPECT_TRUE(app->OnIdle(0));
    ASSERT_NE(input->m_pD3DDevice, nullptr);
    EXPECT_EQ(input->lastInitWindow, kViewWindow);
    log.clear();
    EXPECT_TRUE(app->OnIdle(0));
    EXPECT_EQ(std::count(log.begin(), log.end(), "Render"), 1);
    EXPECT_TRUE(layer.messageBoxes.empty());

    // A device that never comes back: after the last attempt the failure is shown and the program
    // closes, and nothing is drawn in between.
    GoFullscreen();
    g_FullscreenActive = 0;
    faults.Fail(gfx::Op_e::CreateDevice, gfx::E_FAIL, 0, 1000);
    Toggle();
    log.clear();
    switchSleeps.clear();
    for (int i = 0; i < kDeviceRetryLimit + 5; ++i)
        app->OnIdle(0);
    EXPECT_EQ(std::count(log.begin(), log.end(), "Render"), 0);
    EXPECT_EQ(switchSleeps.size(), static_cast<size_t>(kDeviceRetryLimit - 1));
    ASSERT_EQ(layer.messageBoxes.size(), 1u);
    EXPECT_NE(layer.messageBoxes[0].text.find("This program will now exit."), std::string::npos);
    EXPECT_EQ(input->m_bReady, 0);
    EXPECT_TRUE(CloseQueued());
}

} // namespace
