// A newcomer's quick game with the real program: the intro ended by a key, Space in the main menu, no
// key while the game runs until it is over, the name typed into the high-score table and stored in the
// profile; then the close button ends the program normally.
#include "../shell/ChildProcess.h"
#include "../shell/ProfileText.h"
#include "../shell/ReadFile.h"

#include <gtest/gtest.h>
// After gtest: Xlib defines macros (Bool, None) that gtest's names would collide with.
#include "../shell/XWindows.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

namespace fs = std::filesystem;

TEST(QuickGame, FromTheIntroToANameInTheHighScoreTable)
{
    IgnoreVanishedWindowErrors();
    const DisplayPtr display(XOpenDisplay(nullptr));
    ASSERT_NE(display, nullptr) << "no X server";
    Display* x = display.get();

    // The test's own profile: a window, no tutorial, the fastest drops from the highest start rows.
    const char* config = std::getenv("XDG_CONFIG_HOME");
    ASSERT_NE(config, nullptr);
    ASSERT_NE(std::getenv("XDG_RUNTIME_DIR"), nullptr);
    const fs::path profile = fs::path(config) / "Quarnefel" / "Velmora.ini";
    fs::create_directories(profile.parent_path());
    std::ofstream(profile) << "[Korvel\\Options]\nFirstTutor=0\nSpeed=9\nStartPos=9\nFullScreen=0\n";

    ChildProcess velmora(fs::path(VELMORA_STAGE_DIR).append("velmora").string(), {}, {"VELMORA_HEADLESS=1"});
    ASSERT_TRUE(velmora.Started());
    const Window window = WaitForWindow(x, "Velmora");
    ASSERT_NE(window, 0u) << "no window titled Velmora";

    // One burst of keys, sent at once so that the program reads it between two frames: Space ends the
    // intro or starts a quick game from the menu and does nothing while one runs (it is no column key,
    // nor are the rest); in the name entry the back spaces take away the space and any name offered, and
    // Enter stores the name typed (after a score too low for the table Enter only starts a new game).
    // The program is left to play on its own between bursts; a name that an entry opening in the middle
    // of a burst cut short is typed again at the next game's end.
    const std::string burst = "xdotool windowfocus --sync " + std::to_string(window) +
                              " key --delay 0 space BackSpace BackSpace BackSpace BackSpace BackSpace"
                              " BackSpace BackSpace BackSpace E 2 E Return";
    const auto limit = std::chrono::steady_clock::now() + std::chrono::minutes(8);
    int bursts = 0;
    std::string stored;
    while (std::chrono::steady_clock::now() < limit) {
        ASSERT_EQ(std::system(burst.c_str()), 0) << burst;
        ++bursts;
        stored = NameIn(ReadFile(profile), "scorePush\\score01");
        if (stored == "E2E")
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
    }
    RecordProperty("bursts", bursts);
    EXPECT_EQ(stored, "E2E") << ReadFile(profile);

    RequestClose(x, FindWindow(x, DefaultRootWindow(x), "Velmora"));
    EXPECT_EQ(velmora.Wait(std::chrono::seconds(30)), 0);
}
