// The order in which the program ends, as one call log of the window layer, the game's sound engine,
// the graphics device and the view.
#include "ShellFixture.h"

#include "game/GameOptions.h"
#include "game/Settings.h"
#include "platform/window/VirtualKeys.h"
#include "tests/shell/ReadFile.h"

#include <filesystem>
#include <fstream>

namespace {

class Shutdown : public ShellFixture
{
protected:
    // The window layer's calls and the game's calls in one log.
    CallLog Merged() const
    {
        CallLog merged;
        for (const std::string& call : layer.calls) {
            if (call.rfind("DestroyWindow", 0) == 0 || call == "frame gone")
                merged.push_back(call);
        }
        return merged;
    }

    void RecordWindowCalls()
    {
        m_FrameProc = layer.SetWindowProc(kFrameWindow, [this](WindowHandle_t h, uint32_t m, uintptr_t w, intptr_t l) {
            if (m == WM_DESTROY)
                log.push_back("frame WM_DESTROY");
            if (m == WM_NCDESTROY)
                log.push_back("frame WM_NCDESTROY");
            return m_FrameProc(h, m, w, l);
        });
    }

    WindowProc_t m_FrameProc;
};

TEST_F(Shutdown, CloseFromAWindowStopsTheSoundOnceBeforeTheWindowGoes)
{
    Start();
    RecordWindowCalls();
    layer.PostMessage(kFrameWindow, WM_SYSCOMMAND, SC_CLOSE, 0);
    EXPECT_EQ(app->Run(), 0);
    const CallLog expected = {
        "sound engine stopped", // the close command, while the window still exists
        "frame WM_DESTROY",     // the frame's destroy handling (the player would be stopped here)
        "frame WM_NCDESTROY",   // the view object goes with the window
        "view deleted",
        "device released",      // the view's teardown of the 3D environment
    };
    EXPECT_EQ(log, expected);
    EXPECT_EQ(g_pAppForm, nullptr);
    EXPECT_FALSE(layer.frameExists);
    EXPECT_EQ(app->GetMainWnd(), nullptr);
}

TEST_F(Shutdown, CloseWithoutTheCloseCommandLeavesTheSoundToTheGame)
{
    // SIGTERM, SIGINT and fatal errors post WM_CLOSE straight to the frame.
    Start();
    RecordWindowCalls();
    layer.PostMessage(kFrameWindow, WM_CLOSE, 0, 0);
    EXPECT_EQ(app->Run(), 0);
    const CallLog expected = {"frame WM_DESTROY", "frame WM_NCDESTROY", "view deleted", "device released",
                              "sound engine stopped"};
    EXPECT_EQ(log, expected);
}

TEST_F(Shutdown, ClosingPutsTheViewsFrameworkProcedureBack)
{
    Start();
    // The game's procedure replaces the view's, as the view does at start-up.
    CallLog gameSaw;
    g_pfnOldViewProc = layer.SetWindowProc(kViewWindow, [&](WindowHandle_t, uint32_t m, uintptr_t, intptr_t) -> intptr_t {
        gameSaw.push_back(std::to_string(m));
        return m == WM_CLOSE ? 1 : 0;
    });
    ASSERT_TRUE(g_pfnOldViewProc);
    layer.SendMessage(kViewWindow, WM_APP, 0, 0);
    ASSERT_EQ(gameSaw.size(), 1u);

    layer.PostMessage(kFrameWindow, WM_CLOSE, 0, 0);
    EXPECT_EQ(app->Run(), 0);
    // The view's last messages (its destroy messages) went to the framework's procedure.
    EXPECT_EQ(gameSaw.size(), 1u);
    g_pfnOldViewProc = {};
}

TEST_F(Shutdown, CloseCommandInFullScreenIsTheGamesQuitCommand)
{
    Start();
    form->m_bWindowed = 0;
    form->SetState(8); // playing: the quit question comes first
    layer.SendMessage(kFrameWindow, WM_SYSCOMMAND, SC_CLOSE, 0);
    EXPECT_EQ(form->GetState(), 6);
    EXPECT_TRUE(layer.frameExists);
    EXPECT_TRUE(log.empty()); // the sound engine still runs
    EXPECT_TRUE(layer.Queued(WM_CLOSE).empty());

    form->SetState(0); // main menu: quits at once
    layer.SendMessage(kFrameWindow, WM_SYSCOMMAND, SC_CLOSE, 0);
    EXPECT_EQ(form->m_bWindowed, 1);
    EXPECT_EQ(layer.Queued(WM_CLOSE).size(), 1u);
    EXPECT_EQ(app->Run(), 0);
    EXPECT_FALSE(layer.frameExists);
    EXPECT_EQ(log, (CallLog{"view deleted", "device released", "sound engine stopped"}));
}

TEST_F(Shutdown, PaintingDisplayChangesAndPowerEventsCloseNothing)
{
    Start();
    layer.SendMessage(kFrameWindow, WM_PAINT, 0, 0);
    EXPECT_EQ(layer.SendMessage(kFrameWindow, WM_ERASEBKGND, 0, 0), 1);
    EXPECT_TRUE(layer.frameExists);
    EXPECT_EQ(layer.SendMessage(kFrameWindow, WM_DISPLAYCHANGE, 0, 0), 1);
    EXPECT_EQ(layer.SendMessage(kFrameWindow, WM_POWERBROADCAST, 4, 0), 1);
    EXPECT_TRUE(layer.frameExists);
}

// The ways the program ends, each with the player's choices made since the options were read: the game
// style (F2/F3 in the menu) and the tutorial done. All but a close during the intro keep them.
struct EndCase_t
{
    const char* name;
    bool fullScreen;
    bool intro; // the intro still plays: the options have not been read
    std::function<void(FakeWindowLayer_t&)> end;
};

class ShutdownKeeps : public ShellFixture, public ::testing::WithParamInterface<EndCase_t>
{
};

TEST_P(ShutdownKeeps, TheOptionsInEffectWhateverEndsTheProgram)
{
    const EndCase_t& c = GetParam();
    Start();
    // What the profile held when the options were read.
    ASSERT_TRUE(app->WriteProfileInt("Korvel\\Options", "PushPull", 0));
    ASSERT_TRUE(app->WriteProfileInt("Korvel\\Options", "FirstTutor", 1));
    g_PushPull = 1;
    g_FirstTutor = 0;
    form->m_bWindowed = c.fullScreen ? 0 : 1;
    form->SetState(0); // the main menu
    g_IntroPlaying = c.intro ? 1 : 0;
    c.end(layer);
    EXPECT_EQ(app->Run(), 0);
    EXPECT_FALSE(layer.frameExists);
    EXPECT_EQ(app->GetProfileInt("Korvel\\Options", "PushPull", -9), c.intro ? 0 : 1);
    EXPECT_EQ(app->GetProfileInt("Korvel\\Options", "FirstTutor", -9), c.intro ? 1 : 0);
    g_IntroPlaying = 0;
}

INSTANTIATE_TEST_SUITE_P(
    Ends, ShutdownKeeps,
    ::testing::Values(
        EndCase_t{"TheCloseButtonInAWindow", false, false,
                  [](FakeWindowLayer_t& l) { l.PostMessage(kFrameWindow, WM_SYSCOMMAND, SC_CLOSE, 0); }},
        EndCase_t{"AltF4InAWindow", false, false,
                  [](FakeWindowLayer_t& l) {
                      l.PostMessage(kViewWindow, WM_SYSKEYDOWN, VK_F4, intptr_t{1} << 29);
                  }},
        // SIGTERM, SIGINT and SIGHUP post WM_CLOSE to the frame.
        EndCase_t{"AnEndSignalInAWindow", false, false,
                  [](FakeWindowLayer_t& l) { l.PostMessage(kFrameWindow, WM_CLOSE, 0, 0); }},
        EndCase_t{"AnEndSignalInFullScreen", true, false,
                  [](FakeWindowLayer_t& l) { l.PostMessage(kFrameWindow, WM_CLOSE, 0, 0); }},
        // In full screen the close button is the game's quit, which in the menu quits at once.
        EndCase_t{"TheCloseButtonInFullScreen", true, false,
                  [](FakeWindowLayer_t& l) { l.PostMessage(kFrameWindow, WM_SYSCOMMAND, SC_CLOSE, 0); }},
        EndCase_t{"AnEndSignalDuringTheIntro", false, true,
                  [](FakeWindowLayer_t& l) { l.PostMessage(kFrameWindow, WM_CLOSE, 0, 0); }}),
    [](const ::testing::TestParamInfo<EndCase_t>& info) { return std::string(info.param.name); });

TEST_F(Shutdown, ASaveThatFailsAtTheEndIsLoggedOnceAndHoldsNothing)
{
    Start();
    // A file where the profile's folder should be: no save can replace the profile, root's neither.
    const std::filesystem::path blocker = std::filesystem::temp_directory_path() /
                                          ("velmora-blocked-" + std::to_string(::getpid()));
    std::ofstream(blocker) << "not a folder";
    SetSettingsProfilePath((blocker / "Velmora.ini").string());
    const size_t logged = ReadFile("console.log").size();
    layer.PostMessage(kFrameWindow, WM_CLOSE, 0, 0);
    EXPECT_EQ(app->Run(), 0);
    EXPECT_FALSE(layer.frameExists);
    EXPECT_TRUE(layer.messageBoxes.empty());
    const std::string added = ReadFile("console.log").substr(logged);
    EXPECT_EQ(std::count(added.begin(), added.end(), '\n'), 1) << added;
    EXPECT_NE(added.find("The options cannot be saved: "), std::string::npos) << added;
    std::filesystem::remove(blocker);
}

} // namespace
