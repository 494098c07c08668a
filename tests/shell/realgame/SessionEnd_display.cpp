// The session ends under the whole game in a real window: the signals a logout, a shutdown or a closed
// terminal send reach the program as its orderly end. At the name entry the score is stored under the
// name as it stands, as Enter would store it; elsewhere the program ends with code 0, the options in
// effect kept.
#include "game/Game.h"
#include "game/GameOptions.h"
#include "game/ScreenState.h"
#include "render/Timer.h"
#include "screens/EditName.h"
#include "tests/shell/ProfileText.h"
#include "tests/shell/ReadFile.h"
#include "tests/shell/realgame/RealGameTest.h"

#include <chrono>
#include <csignal>
#include <string>

namespace {

class SessionEnd : public RealGameTest<::testing::Test>
{
protected:
    void SetUp() override
    {
        // The game's clocks run ten times as fast as the machine's, so that a game runs out in seconds.
        TimerSetClock(TimerClock_t{[](int64_t& frequency) {
                                       frequency = 1'000'000'000;
                                       return true;
                                   },
                                   [] { return kPace * MachineNs(); },
                                   [] { return static_cast<uint32_t>(kPace * MachineNs() / 1'000'000); }});
        StartGame();
        if (HasFatalFailure())
            return;
        // The first frame takes the game from its first state to the menu (no first hint, no tutorial).
        g_FirstHint = 0;
        g_TutorPending = 0;
        g_StoryMode = 0;
        g_PushPull = 0;
        ASSERT_TRUE(PumpUntil([] { return g_pGame->GetState() == MainMenu && g_pGame->m_nNextState == MainMenu; }));
    }
    void TearDown() override
    {
        StopGame();
        TimerSetClock(TimerClock_t{});
    }

    static constexpr int64_t kPace = 10;
    static int64_t MachineNs()
    {
        return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
            .count();
    }
};

TEST_F(SessionEnd, SigtermAtTheNameEntryStoresTheScoreUnderTheNameTyped)
{
    // A quick game at the top speed from the highest start rows, with no key pressed, runs out soon.
    g_Speed = 9;
    g_StartPos = 9;
    const Window window = NameWindow("Velmora session end");
    ASSERT_NE(window, 0u);
    ASSERT_TRUE(Shell("xdotool windowfocus --sync " + std::to_string(window) + " key space"));
    ASSERT_TRUE(PumpUntil([] { return g_pGame->GetState() == NameEntry; }, std::chrono::seconds(120)))
        << "state " << g_pGame->GetState();
    // The player types a name after the one offered, then the session ends.
    ASSERT_TRUE(Shell("xdotool windowfocus --sync " + std::to_string(window) + " key BackSpace BackSpace BackSpace"
                      " BackSpace BackSpace BackSpace BackSpace BackSpace BackSpace BackSpace BackSpace BackSpace"
                      " S i g"));
    ASSERT_TRUE(PumpUntil([] { return g_pEditName && g_pEditName->m_strText == "Sig"; }));
    ASSERT_EQ(::raise(SIGTERM), 0);
    EXPECT_EQ(app->Run(), 0);

    const std::string text = ReadFile(profile);
    EXPECT_EQ(NameIn(text, "scorePush\\score01"), "Sig") << text;
    EXPECT_EQ(NameIn(text, "scorePush\\lastname"), "Sig") << text;
}

TEST_F(SessionEnd, SighupInTheMenuEndsTheProgramWithCodeZeroKeepingTheStyleChosen)
{
    // F3 in the menu: the second game style, held as its complement until the menu shows it.
    g_PushPull = -2;
    ASSERT_EQ(::raise(SIGHUP), 0);
    EXPECT_EQ(app->Run(), 0);
    EXPECT_EQ(app->GetMainWnd(), nullptr);
    const std::string text = ReadFile(profile);
    EXPECT_NE(text.find("\nPushPull=-2\n"), std::string::npos) << text;
}

} // namespace
