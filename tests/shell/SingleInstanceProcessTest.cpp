// Two real processes: a first instance in a chosen state and velmora started as the second.
#include "ChildProcess.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

// A first instance in a state (see the probe), then velmora started as the second, both with the test's
// environment plus the additions: the second ends at once with its one line, the first comes to the front.
void ExpectSecondEndsAndFirstComesToTheFront(const char* window, const char* state,
                                             const std::vector<std::string>& environment = {})
{
    ChildProcess first(VELMORA_INSTANCE_PROBE, {window, state}, environment);
    ASSERT_TRUE(first.Started());
    ASSERT_EQ(first.ReadLine(), "ready");

    // The second instance needs no display: it ends before it opens any window, and before it
    // opens the audio device, whose library would say so at the log level asked for here.
    std::vector<std::string> secondEnvironment{"DISPLAY=", "SDL_VIDEODRIVER=offscreen", "ALSOFT_LOGLEVEL=3"};
    secondEnvironment.insert(secondEnvironment.end(), environment.begin(), environment.end());
    ChildProcess second(VELMORA_STAGE_DIR "/velmora", {}, secondEnvironment, true);
    ASSERT_TRUE(second.Started());
    // It says so in one line, naming the first, and says nothing else.
    EXPECT_EQ(second.ReadRest(), "Velmora is already running (process " + std::to_string(first.Pid()) +
                                     "); it was asked to come to the front.\n");
    EXPECT_EQ(second.Wait(), 0);

    EXPECT_EQ(first.ReadLine(), "restored");
    EXPECT_EQ(first.Wait(), 0);
}

TEST(SingleInstanceProcesses, SecondEndsAtOnceAndTheFirstComesToTheFrontFromAnyState)
{
    // Where the first copy is: its window, full screen, or a window that full screen was dropped for
    // (the restore goes back to it); minimised or not.
    struct Case_t
    {
        const char* window;
        const char* state;
    } cases[] = {
        {"popup", "minimized"},  {"popup", "normal"},  {"dropped", "minimized"},
        {"dropped", "normal"},   {"window", "minimized"}, {"window", "normal"},
    };
    for (const Case_t& c : cases) {
        SCOPED_TRACE(std::string(c.window) + " " + c.state);
        ExpectSecondEndsAndFirstComesToTheFront(c.window, c.state);
    }
}

// Started where XDG_RUNTIME_DIR is not set (su, sudo, a root shell, cron), both find each other through the
// cache folder.
TEST(SingleInstanceProcesses, WithoutARuntimeFolderTheSecondStillEndsAndTheFirstComesToTheFront)
{
    const std::string cache = std::filesystem::current_path() / "no-runtime-cache";
    std::filesystem::remove_all(cache);
    ExpectSecondEndsAndFirstComesToTheFront("window", "minimized", {"XDG_RUNTIME_DIR=", "XDG_CACHE_HOME=" + cache});
    EXPECT_TRUE(std::filesystem::exists(cache + "/velmora/instance.lock"));
    std::filesystem::remove_all(cache);
}

} // namespace
