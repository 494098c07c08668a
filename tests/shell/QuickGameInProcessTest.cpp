// A newcomer's quick game, in process: the real game behind the shell on the window layer's double and
// the fake 3D device, the program's own data, a fresh profile, the clock stepped 1/60 s per frame and
// fixed seeds. Space in the menu, no key while the game runs, the name typed into the high-score table.
#include "ShellFixture.h"

#include "core/Random15.h"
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

} // namespace
