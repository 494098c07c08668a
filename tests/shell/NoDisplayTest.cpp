// The program on a machine without a display: it says so, on stderr and in its log, and ends at once
// with a non-zero code instead of playing unseen.
#include "ChildProcess.h"
#include "ReadFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

TEST(NoDisplay, EndsAtOnceWithAMessageAndANonZeroCode)
{
    std::filesystem::remove("console.log");
    ChildProcess velmora(VELMORA_STAGE_DIR "/velmora", {},
                         {"DISPLAY=", "WAYLAND_DISPLAY=", "SDL_VIDEODRIVER="}, true);
    ASSERT_TRUE(velmora.Started());
    const std::string output = velmora.ReadRest();
    // A generous guard: the program ends before it loads anything the window would show.
    EXPECT_EQ(velmora.Wait(std::chrono::seconds(5)), 1);
    EXPECT_NE(output.find("no display: set DISPLAY or WAYLAND_DISPLAY"), std::string::npos) << output;
    EXPECT_NE(ReadFile("console.log").find("no display: set DISPLAY or WAYLAND_DISPLAY"), std::string::npos);
}

} // namespace
