// A newcomer's quick game, in process: the real game behind the shell on the window layer's double and
// the fake 3D device, the program's own data, a fresh profile, the clock stepped 1/60 s per frame and
// fixed seeds. Space in the menu, no key while the game runs, the name typed into the high-score table;
// and a game stopped for half a minute between two frames.
#include "ShellFixture.h"

#include "core/Random15.h"
#include "game/BoardPlayState.h"
#include "game/ScreenState.h"
#include "platform/fs/AppFolder.h"
#include "render/Timer.h"
#include "screens/EditName.h"
#include "tests/game/OptionGlobals.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

constexpr intptr_t kPress = 1;
constexpr int64_t kFrameNs = 1'000'000'000 / 60;

int64_t g_NowNs = 0;

std::string FileText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

class QuickGameInProcess : public ShellFixture
{
protected:
    void SetUp() override
    {
        ShellFixture::SetUp();
        // The program's start-up values of what other tests change and the profile sets again.
        m_Saved = OptionGlobals_t{};
        g_StoryMode = 0;
        g_NowNs = 1'000'000'000;
        TimerSetClock(TimerClock_t{[](int64_t& f) {
                                       f = 1'000'000'000;
                                       return true;
                                   },
                                   [] { return g_NowNs; },
                                   [] { return static_cast<uint32_t>(g_NowNs / 1'000'000); }});
        FsSetAppFolder(VELMORA_STAGE_DIR);
        app->m_CreateView = [this] {
            auto view = std::make_unique<CAppForm>();
            game = view.get();
            return std::unique_ptr<CAppForm>(std::move(view));
        };
        g_IntroPlaying = 1;
    }
    // The profile the program names, written before the intro ends and the options are read.
    void WriteProfile()
    {
        profile = app->GetProfilePath();
        std::filesystem::create_directories(std::filesystem::path(profile).parent_path());
        std::ofstream(profile) << "[Korvel\\Options]\nFirstTutor=0\nSpeed=9\nStartPos=9\nFullScreen=0\n";
    }
    void TearDown() override
    {
        ShellFixture::TearDown();
        m_Saved.Restore();
        FsSetAppFolder("");
        TimerSetClock(TimerClock_t{});
        std::filesystem::remove(profile);
    }

    // Thousands of frames pass before the game is over; what the fake device and the layer record of
    // them is not looked at, and kept it would cost most of the test's time and memory.
    void Frame()
    {
        g_NowNs += kFrameNs;
        app->OnIdle(0);
        device->fake->calls.clear();
        log.clear();
    }
    // Frames until the game is in a state, at most a given number.
    bool FramesUntil(int state, int frames)
    {
        for (int i = 0; i < frames && game->GetState() != state; ++i)
            Frame();
        return game->GetState() == state;
    }
    void Key(int key) { layer.SendMessage(kViewWindow, WM_KEYDOWN, static_cast<uintptr_t>(key), kPress); }
    void Type(const std::string& text)
    {
        for (char c : text)
            layer.SendMessage(kViewWindow, WM_CHAR, static_cast<uintptr_t>(static_cast<unsigned char>(c)), kPress);
    }

    // The intro ended by a key, the menu, Space: a quick game at the profile's top speed, in play.
    void StartQuickGame()
    {
        ASSERT_TRUE(app->InitInstance());
        ASSERT_NE(game, nullptr);
        WriteProfile();
        Frame();
        Key(' ');
        SeedRand15(1);
        Frame();
        ASSERT_EQ(game->GetState(), MainMenu);
        Key(' ');
        ASSERT_TRUE(FramesUntil(Playing, 60 * 5)) << "the lid did not open";
    }

    CAppForm* game = nullptr;
    std::string profile;

private:
    OptionGlobals_t m_Saved;
};

TEST_F(QuickGameInProcess, FromTheMenuToTheHighScoreTable)
{
    ASSERT_TRUE(app->InitInstance());
    ASSERT_NE(game, nullptr);
    WriteProfile();
    // The intro's first pass, then a key ends it and the options come from the profile.
    Frame();
    Key(' ');
    ASSERT_EQ(g_IntroPlaying, 0);
    SeedRand15(1);

    // The first frame turns the first hint, switched off by the options, into the main menu.
    g_OptionsShown = 0;
    Frame();
    EXPECT_EQ(game->GetState(), MainMenu);
    EXPECT_EQ(game->m_nNextState, MainMenu);
    EXPECT_EQ(g_OptionsShown, -1); // the menu's entry actions ran
    EXPECT_EQ(game->m_DeskMenu.m_bActive, 1);
    Key(' ');
    EXPECT_EQ(game->GetState(), MenuOpensToBoard);
    ASSERT_TRUE(FramesUntil(Playing, 60 * 5)) << "the lid did not open";
    EXPECT_EQ(game->m_bGameBegun, 1);

    // No key: the columns overflow, the game is over and the score board opens the name entry.
    ASSERT_TRUE(FramesUntil(NameEntry, 60 * 600)) << "state " << game->GetState();
    ASSERT_NE(g_pEditName, nullptr);
    EXPECT_EQ(g_pEditName->m_bVisible, 1);
    Type("E2E");
    Key(0x0D);
    EXPECT_EQ(game->GetState(), Playing);
    EXPECT_EQ(g_pEditName->m_bVisible, 0);

    const std::string text = FileText(profile);
    const size_t section = text.find("[scorePush\\score01]\n");
    ASSERT_NE(section, std::string::npos) << text;
    const std::string rows = text.substr(section, text.find('[', section + 1) - section);
    EXPECT_NE(rows.find("\nname=E2E\n"), std::string::npos) << text;
    // A new game: it starts on the board with the score of its first drops only.
    Frame();
    EXPECT_EQ(game->GetState(), Playing);
    EXPECT_EQ(game->m_DeskBoard.m_bActive, 1);
    EXPECT_LT(game->GetScore(), 100);
}

// The session ends while the player types a name (SIGTERM, SIGINT and SIGHUP close the frame as WM_CLOSE
// does): the score is stored under the name as it stands, as Enter would store it.
TEST_F(QuickGameInProcess, TheNameBeingTypedIsStoredWhenTheProgramCloses)
{
    StartQuickGame();
    ASSERT_TRUE(FramesUntil(NameEntry, 60 * 600)) << "state " << game->GetState();
    const int score = game->GetScore();
    Type("Sig");
    layer.PostMessage(kFrameWindow, WM_CLOSE, 0, 0);
    EXPECT_EQ(app->Run(), 0);

    const std::string text = FileText(profile);
    const size_t section = text.find("[scorePush\\score01]\n");
    ASSERT_NE(section, std::string::npos) << text;
    const std::string rows = text.substr(section, text.find('[', section + 1) - section);
    EXPECT_NE(rows.find("\nname=Sig\n"), std::string::npos) << text;
    EXPECT_NE(text.find("[scorePush\\lastname]\nname=Sig\n"), std::string::npos) << text;
    EXPECT_GT(score, 0);
}

// The board's clock and the stones dropped on it.
struct BoardLook_t
{
    float clock = 0.0f;
    int dropped = 0;
};

BoardLook_t Look(const CAppForm& game)
{
    BoardLook_t look;
    look.clock = game.m_DeskBoard.m_fAppTime;
    for (const auto& kind : game.m_nDropped)
        for (int n : kind)
            look.dropped += n;
    return look;
}

TEST_F(QuickGameInProcess, AGameStoppedForHalfAMinuteGoesOnWhereItStopped)
{
    StartQuickGame();
    // No key at the top speed: the columns fill until a column's alarm runs; the process stops then.
    int alarm = -1;
    for (int i = 0; i < 60 * 120 && alarm < 0 && game->GetState() == Playing; ++i) {
        Frame();
        for (int k = 0; k < 10; ++k)
            if (g_AlarmTimer[k] > 0.0f)
                alarm = k;
    }
    ASSERT_GE(alarm, 0) << "no alarm ran; state " << game->GetState();
    const BoardLook_t before = Look(*game);

    // Continued half a minute later, then 0.2 s of frames.
    g_NowNs += 30'000'000'000;
    Frame();
    const BoardLook_t gap = Look(*game);
    for (int i = 0; i < 12; ++i)
        Frame();
    const BoardLook_t after = Look(*game);

    // The gap played at most a step of it: the alarm still runs, at most one drop in the step.
    EXPECT_EQ(game->GetState(), Playing);
    EXPECT_GT(g_AlarmTimer[alarm], 0.0f);
    constexpr float step = 0.25f; // the longest step a gap may play
    EXPECT_LE(gap.clock - before.clock, step + 1.0f / 60.0f + 1e-3f);
    EXPECT_LE(after.clock - before.clock, step + 13.0f / 60.0f + 1e-3f);
    // One stone every 0.4 s at the top speed: at most two in those 0.45 s.
    EXPECT_LE(after.dropped - before.dropped, 2);
}

} // namespace
