// The program on a machine without a display, or with one named that does not answer: it says so,
// naming the display it could not open, on stderr and in its log, and ends at once with a non-zero code
// instead of playing unseen.
#include "ChildProcess.h"
#include "ReadFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

TEST(NoDisplay, EndsAtOnceWithAMessageThatNamesTheDisplayAndANonZeroCode)
{
    // No X server listens on display 479 (nor is there a Wayland socket of that name).
    ASSERT_FALSE(std::filesystem::exists("/tmp/.X11-unix/X479"));
    struct Case_t
    {
        const char* display;
        const char* wayland;
        const char* message;
    } cases[] = {
        {"", "", "no display: set DISPLAY or WAYLAND_DISPLAY"},
        {":479", "", "no display: cannot open the display \":479\" (DISPLAY)"},
        {"", "velmora-none-479", "no display: cannot open the display \"velmora-none-479\" (WAYLAND_DISPLAY)"},
    };
    for (const Case_t& c : cases) {
        SCOPED_TRACE(std::string("DISPLAY=") + c.display + " WAYLAND_DISPLAY=" + c.wayland);
        std::filesystem::remove("console.log");
        ChildProcess velmora(VELMORA_STAGE_DIR "/velmora", {},
                             {std::string("DISPLAY=") + c.display, std::string("WAYLAND_DISPLAY=") + c.wayland,
                              "SDL_VIDEODRIVER="},
                             true);
        ASSERT_TRUE(velmora.Started());
        const std::string output = velmora.ReadRest();
        // A generous guard: the program ends before it loads anything the window would show.
        EXPECT_EQ(velmora.Wait(std::chrono::seconds(5)), 1);
        EXPECT_NE(output.find(c.message), std::string::npos) << output;
        EXPECT_NE(ReadFile("console.log").find(c.message), std::string::npos);
    }
}

} // namespace
