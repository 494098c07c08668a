/*
 * Tests the program's start-up against ShellFixture's window layer, which records each call as a
 * string in layer.calls and keeps the frame's title, style, rectangle, message boxes and queued
 * messages. Each test runs Start or app->InitInstance, then reads that record along with the form
 * and the app. A derived fixture unsets XDG_RUNTIME_DIR and points XDG_CACHE_HOME at a scratch
 * folder to reach the single-instance lock's fallback paths, restoring both variables afterwards.
 * Other tests cover a second instance's request, profile values and the warning shown when saves
 * fail.
 */
#include "ShellFixture.h"

#include "game/Settings.h"
#include "platform/fs/AppFolder.h"
#include "platform/window/SingleInstance.h"
#include "screens/ScoreStorage.h"
#include "tests/platform/profile/ProfileFixture.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <utility>
#include <unistd.h>

namespace {

using StartUp = ShellFixture;

TEST_F(StartUp, OpensAFixedSizeFrameTitledVelmoraPlacedOnTheScreen)
{
    layer.screen = {800, 600};
    layer.border = {8, 34};
    Start();
    EXPECT_EQ(layer.title, "Velmora");
    EXPECT_EQ(layer.frameStyle, WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX);
    // Having no WS_THICKFRAME is what makes the frame fixed in size; this states that rule apart
    // from the exact style above.
    EXPECT_EQ(layer.frameStyle & WS_THICKFRAME, 0u);
    EXPECT_TRUE(layer.frameVisible);
    // The frame must lie within the 800x600 screen set above: 760 wide and 598 high.
    EXPECT_EQ(layer.frameRect, (WindowRect_t{20, 1, 780, 599}));
    EXPECT_EQ(g_StartScreenSize, (WindowSize_t{800, 600}));
    EXPECT_EQ(form->m_bReady, 1);
    EXPECT_EQ(form->m_bWindowed, 1);
    EXPECT_EQ(form->m_hwndView, kViewWindow);
    EXPECT_TRUE(form->GetSound().IsRunning());
    EXPECT_TRUE(layer.messageBoxes.empty());
}

TEST_F(StartUp, FrameIsShownOnceMoreOnlyWhenFullScreenIsOff)
{
    g_FullScreen = 0;
    ASSERT_TRUE(app->InitInstance());
    int shows = 0;
    // Only show calls are counted, not their order: with full screen off the frame is shown once
    // beyond the first time, two in all.
    for (const std::string& call : layer.calls)
        shows += call == "ShowWindow frame show";
    EXPECT_EQ(shows, 2);
}

TEST_F(StartUp, CaptionIsEmptyUntilTheApplicationNamesIt)
{
    ASSERT_TRUE(app->InitInstance());
    // The frame is made with an empty caption (nothing after the space), and naming it is the last
    // call of the start-up.
    EXPECT_EQ(layer.calls.front(), "CreateFrame ");
    EXPECT_EQ(layer.calls.back(), "SetWindowText Velmora");
}

TEST_F(StartUp, ApplicationFolderIsTheExecutablesFolderWithATrailingSlash)
{
    Start();
    char self[4096] = {};
    // readlink writes no terminating zero; reading at most size - 1 bytes into the zeroed buffer
    // keeps one.
    ASSERT_GT(readlink("/proc/self/exe", self, sizeof self - 1), 0);
    const std::string folder = std::filesystem::path(self).parent_path().string() + "/";
    EXPECT_EQ(app->m_strAppFolder, folder);
}

TEST_F(StartUp, SecondInstanceEndsAtOnceWithoutAWindow)
{
    SingleInstance_t first;
    // This process takes the lock first, so the application's own attempt finds itself the second
    // instance.
    ASSERT_EQ(first.Acquire(), SingleInstance_t::Result_e::First);
    EXPECT_FALSE(app->InitInstance());
    EXPECT_EQ(app->ExitInstance(), 0);
    // The second instance ends before it touches the window layer at all, so no call is recorded
    // and no form exists.
    EXPECT_TRUE(layer.calls.empty());
    EXPECT_EQ(form, nullptr);
}

// Without a runtime folder the lock goes to the cache folder; when that cannot be had either, the
// program says why, on stderr and in the log, and runs as the only one.
class StartUpWithoutRuntimeFolder : public ShellFixture
{
protected:
    void SetUp() override
    {
        ShellFixture::SetUp();
        // The variables' values are saved before they are changed; nullopt marks one that was
        // unset.
        for (auto& [name, value] : m_Saved) {
            const char* now = std::getenv(name);
            value = now ? std::optional<std::string>(now) : std::nullopt;
        }
        cache = (std::filesystem::current_path() / "startup-cache").string();
        // A folder left by an earlier run would change which failure the lock meets.
        std::filesystem::remove_all(cache);
        unsetenv("XDG_RUNTIME_DIR");
        setenv("XDG_CACHE_HOME", cache.c_str(), 1);
    }
    void TearDown() override
    {
        // Each variable is set back or unset as it was, so later tests see the original
        // environment.
        for (const auto& [name, value] : m_Saved) {
            if (value)
                setenv(name, value->c_str(), 1);
            else
                unsetenv(name);
        }
        std::filesystem::remove_all(cache);
        ShellFixture::TearDown();
    }
    void ExpectRunsUncheckedSaying(const std::string& said)
    {
        ::testing::internal::CaptureStderr();
        const bool started = app->InitInstance();
        const std::string err = ::testing::internal::GetCapturedStderr();
        EXPECT_TRUE(started);
        EXPECT_TRUE(layer.frameExists);
        const std::string line = "Cannot check for another running instance (XDG_RUNTIME_DIR is not set; " + said +
                                 "); running as the only one";
        EXPECT_NE(err.find(line), std::string::npos) << err;
        std::ifstream log("console.log");
        std::string logged, found;
        // The last matching line is kept, so lines that earlier runs left in the log do not count.
        while (std::getline(log, logged)) {
            if (logged.find("Cannot check for another running instance") != std::string::npos)
                found = logged;
        }
        EXPECT_EQ(found, "! " + line);
    }

    std::string cache;

private:
    // Names of the variables this fixture changes, each paired with its value before SetUp.
    std::pair<const char*, std::optional<std::string>> m_Saved[2] = {{"XDG_RUNTIME_DIR", {}}, {"XDG_CACHE_HOME", {}}};
};

TEST_F(StartUpWithoutRuntimeFolder, ACacheFolderThatCannotBeMadeIsLogged)
{
    // A plain file at the cache path makes creating the velmora folder inside it fail with "Not a
    // directory".
    std::ofstream(cache) << "a file where the folder should be";
    ExpectRunsUncheckedSaying("cannot make " + cache + "/velmora: Not a directory");
}

TEST_F(StartUpWithoutRuntimeFolder, ALockFolderOpenToOthersIsRefusedAndLogged)
{
    std::filesystem::create_directories(cache + "/velmora");
    // perms::all gives mode 0777, which the lock refuses in favour of 0700.
    std::filesystem::permissions(cache + "/velmora", std::filesystem::perms::all);
    ExpectRunsUncheckedSaying(cache + "/velmora is open to other users (mode 0777, 0700 wanted)");
}

TEST_F(StartUp, NoWindowEndsTheProgramWithAFailureCode)
{
    layer.failCreateFrame = true;
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(app->InitInstance());
    const std::string err = ::testing::internal::GetCapturedStderr();
    // A start that made no frame makes ExitInstance return 1 rather than 0.
    EXPECT_EQ(app->ExitInstance(), 1);
    EXPECT_NE(err.find("no display"), std::string::npos) << err;
}

TEST_F(StartUp, RequestOfASecondInstanceBringsTheProgramBackWhateverItWasMinimisedFrom)
{
    struct Case_t
    {
        const char* name;
        bool popup;
        bool minimized;
    } cases[] = {
        {"full screen and minimised", true, true},
        {"full screen, not minimised", true, false},
        {"windowed and minimised", false, true},
        {"windowed", false, false},
    };
    Start();
    for (const Case_t& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.popup)
            layer.CreatePopup();
        form->m_hwndFullscreen = c.popup ? kPopupWindow : kNoWindow;
        layer.minimized = c.minimized;
        // Clearing first leaves only the calls the request itself makes to compare.
        layer.calls.clear();
        layer.SendMessage(kFrameWindow, WM_APP_INSTANCE_REQUEST, 0, 0);
        EXPECT_EQ(layer.calls, std::vector<std::string>{"ShowWindow frame restore"});
        EXPECT_FALSE(layer.minimized);
    }
}

TEST_F(StartUp, SecondInstanceStartedInProcessReachesTheFirstThroughItsQueue)
{
    Start();
    SingleInstance_t second;
    EXPECT_EQ(second.Acquire(), SingleInstance_t::Result_e::Second);
    // The request reaches the layer's queue some time after Acquire returns; this waits up to
    // about 2 s in 1 ms steps.
    for (int i = 0; i < 2000 && layer.Queued(WM_APP_INSTANCE_REQUEST).empty(); ++i)
        usleep(1000);
    const auto requests = layer.Queued(WM_APP_INSTANCE_REQUEST);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].window, kFrameWindow);
}

TEST_F(StartUp, ProfileCallsKeepValuesInTheSettingsFile)
{
    Start();
    const std::string config = std::getenv("XDG_CONFIG_HOME");
    EXPECT_EQ(app->GetProfilePath(), config + "/Quarnefel/Velmora.ini");
    // The start-up may have saved the game's options already: begin without them.
    EXPECT_TRUE(app->WriteProfileString("Korvel\\Options", nullptr, nullptr));
    // An absent key gives back the default, 7 here.
    EXPECT_EQ(app->GetProfileInt("Korvel\\Options", "FullScreen", 7), 7);
    EXPECT_TRUE(app->WriteProfileInt("Korvel\\Options", "FullScreen", 0));
    EXPECT_TRUE(app->WriteProfileString("Korvel\\Options", "Music", "-2"));
    // The section and key are found in lower case too: the names match without regard to case.
    EXPECT_EQ(app->GetProfileInt("korvel\\options", "fullscreen", 7), 0);
    EXPECT_EQ(app->GetProfileInt("Korvel\\Options", "Music", 7), -2);
    EXPECT_EQ(app->GetProfileString("Korvel\\Options", "Music"), "-2");
    // A null key and value remove the whole section, so the next read falls back to its default.
    EXPECT_TRUE(app->WriteProfileString("Korvel\\Options", nullptr, nullptr));
    EXPECT_EQ(app->GetProfileString("Korvel\\Options", "Music", "gone"), "gone");
}

TEST_F(StartUp, AFailedSaveIsShownInOneWarningBoxAndTheGameGoesOn)
{
    Start();
    const std::string profile = app->GetProfilePath();
    // A first save that succeeds gives the file a content to compare after the failing ones.
    ASSERT_TRUE(SaveScoreTable({"Ann"}, {"120"}, "Ann"));
    const std::string before = ReadFixture(profile);
    {
        // The high scores, then the options, cannot be written, as on a full disk.
        const FileSizeLimit_t full;
        // Without the size limit in force the saves would succeed and the test would prove
        // nothing.
        ASSERT_TRUE(full.IsSet());
        EXPECT_FALSE(SaveScoreTable({"Bob", "Ann"}, {"300", "120"}, "Bob"));
        form->SaveOptions();
    }
    // Both failures, scores then options, are reported in a single box.
    ASSERT_EQ(layer.messageBoxes.size(), 1u);
    // Broken into lines that fit a screen (the box does not break them), a path alone on its line.
    std::string text = layer.messageBoxes[0].text;
    size_t lineStart = 0;
    // Each line must be at most 60 characters, unless it holds no space, as a path standing alone
    // on its line.
    for (size_t end = text.find('\n'); lineStart < text.size(); end = text.find('\n', lineStart)) {
        const std::string line = text.substr(lineStart, end == std::string::npos ? std::string::npos : end - lineStart);
        EXPECT_TRUE(line.size() <= 60 || line.find(' ') == std::string::npos) << line;
        lineStart = end == std::string::npos ? text.size() : end + 1;
    }
    // Lines are joined with spaces so the whole message can be compared at once.
    std::replace(text.begin(), text.end(), '\n', ' ');
    EXPECT_EQ(text, "The high scores and options cannot be saved: cannot write \"" + profile + "\": File too large");
    EXPECT_EQ(layer.messageBoxes[0].caption, "Velmora");
    EXPECT_EQ(layer.messageBoxes[0].flags, MB_OK | MB_ICONWARNING);
    // The failed saves leave the file exactly as the first save wrote it.
    EXPECT_EQ(ReadFixture(profile), before);
    EXPECT_EQ(form->m_bReady, 1);
    EXPECT_TRUE(layer.frameExists);
    // No close was queued: the failure does not end the game.
    EXPECT_TRUE(layer.Queued(WM_CLOSE).empty());
}

} // namespace
