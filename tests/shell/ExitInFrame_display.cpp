// An exit() called in the middle of a frame of the running program (by a library, or an error path)
// ends it at once with that code: no teardown of half-used global objects, so no crash and no
// sanitizer report, and one line in its log that says so.
#include "ChildProcess.h"
#include "ReadFile.h"

#include <gtest/gtest.h>
// After gtest: Xlib defines macros (Bool, None) that gtest's names would collide with.
#include "XWindows.h"

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

TEST(ExitInFrame, EndsAtOnceWithItsCodeAndNoTeardown)
{
    IgnoreVanishedWindowErrors();
    std::filesystem::remove("console.log");
    const DisplayPtr display(XOpenDisplay(nullptr));
    ASSERT_NE(display, nullptr) << "no X server";
    // The test hook: the first frame after the intro calls exit(3).
    ChildProcess velmora(VELMORA_STAGE_DIR "/velmora", {}, {"VELMORA_TEST_EXIT_IN_FRAME=3"}, true);
    const Window window = WaitForWindow(display.get(), "Velmora");
    ASSERT_NE(window, 0u) << "no window titled Velmora";
    const std::string key = "xdotool windowfocus --sync " + std::to_string(window) + " key space";
    ASSERT_EQ(std::system(key.c_str()), 0);

    // Code 3, not a signal: neither a crash nor a sanitizer's abort.
    EXPECT_EQ(velmora.Wait(std::chrono::seconds(20)), 3);
    const std::string output = velmora.ReadRest();
    EXPECT_EQ(output.find("AddressSanitizer"), std::string::npos) << output;
    EXPECT_EQ(output.find("LeakSanitizer"), std::string::npos) << output;
    EXPECT_EQ(output.find("runtime error"), std::string::npos) << output;
    EXPECT_NE(ReadFile("console.log").find("exit(3) was called while the game ran"), std::string::npos);
}

} // namespace
