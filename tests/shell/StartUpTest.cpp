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
    EXPECT_EQ(layer.frameStyle & WS_THICKFRAME, 0u);
    EXPECT_TRUE(layer.frameVisible);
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
    for (const std::string& call : layer.calls)
        shows += call == "ShowWindow frame show";
    EXPECT_EQ(shows, 2);
}

TEST_F(StartUp, CaptionIsEmptyUntilTheApplicationNamesIt)
{
    ASSERT_TRUE(app->InitInstance());
    EXPECT_EQ(layer.calls.front(), "CreateFrame ");
    EXPECT_EQ(layer.calls.back(), "SetWindowText Velmora");
}

TEST_F(StartUp, ApplicationFolderIsTheExecutablesFolderWithATrailingSlash)
{
    Start();
    char self[4096] = {};
    ASSERT_GT(readlink("/proc/self/exe", self, sizeof self - 1), 0);
    const std::string folder = std::filesystem::path(self).parent_path().string() + "/";
    EXPECT_EQ(app->m_strAppFolder, folder);
}

TEST_F(StartUp, SecondInstanceEndsAtOnceWithoutAWindow)
{
    SingleInstance_t first;
    ASSERT_EQ(first.Acquire(), SingleInstance_t::Result_e::First);
    EXPECT_FALSE(app->InitInstance());
    EXPECT_EQ(app->ExitInstance(), 0);
    EXPECT_TRUE(layer.calls.empty());
    EXPECT_EQ(form, nullptr);
}

TEST_F(StartUp, NoPlaceForTheLockIsLoggedAndTheProgramRunsAsTheFirst)
{
    const std::string saved = std::getenv("XDG_RUNTIME_DIR");
    unsetenv("XDG_RUNTIME_DIR");
    ::testing::internal::CaptureStderr();
    const bool started = app->InitInstance();
    const std::string err = ::testing::internal::GetCapturedStderr();
    setenv("XDG_RUNTIME_DIR", saved.c_str(), 1);
    EXPECT_TRUE(started);
    EXPECT_TRUE(layer.frameExists);
    EXPECT_NE(err.find("Cannot check for another running instance"), std::string::npos) << err;
    EXPECT_NE(err.find("XDG_RUNTIME_DIR"), std::string::npos) << err;
    std::ifstream log("console.log");
    std::string line, found;
    while (std::getline(log, line)) {
        if (line.find("Cannot check for another running instance") != std::string::npos)
            found = line;
    }
    EXPECT_EQ(found.rfind("! Cannot check for another running instance (XDG_RUNTIME_DIR is not set)", 0), 0u) << found;
}

TEST_F(StartUp, NoWindowEndsTheProgramWithAFailureCode)
{
    layer.failCreateFrame = true;
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(app->InitInstance());
    const std::string err = ::testing::internal::GetCapturedStderr();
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
    EXPECT_EQ(app->GetProfileInt("Korvel\\Options", "FullScreen", 7), 7);
    EXPECT_TRUE(app->WriteProfileInt("Korvel\\Options", "FullScreen", 0));
    EXPECT_TRUE(app->WriteProfileString("Korvel\\Options", "Music", "-2"));
    EXPECT_EQ(app->GetProfileInt("korvel\\options", "fullscreen", 7), 0);
    EXPECT_EQ(app->GetProfileInt("Korvel\\Options", "Music", 7), -2);
    EXPECT_EQ(app->GetProfileString("Korvel\\Options", "Music"), "-2");
    EXPECT_TRUE(app->WriteProfileString("Korvel\\Options", nullptr, nullptr));
    EXPECT_EQ(app->GetProfileString("Korvel\\Options", "Music", "gone"), "gone");
}

TEST_F(StartUp, AFailedSaveIsShownInOneWarningBoxAndTheGameGoesOn)
{
    Start();
    const std::string profile = app->GetProfilePath();
    ASSERT_TRUE(SaveScoreTable({"Ann"}, {"120"}, "Ann"));
    const std::string before = ReadFixture(profile);
    {
        // The high scores, then the options, cannot be written, as on a full disk.
        const FileSizeLimit_t full;
        ASSERT_TRUE(full.IsSet());
        EXPECT_FALSE(SaveScoreTable({"Bob", "Ann"}, {"300", "120"}, "Bob"));
        form->SaveOptions();
    }
    ASSERT_EQ(layer.messageBoxes.size(), 1u);
    // Broken into lines that fit a screen (the box does not break them), a path alone on its line.
    std::string text = layer.messageBoxes[0].text;
    size_t lineStart = 0;
    for (size_t end = text.find('\n'); lineStart < text.size(); end = text.find('\n', lineStart)) {
        const std::string line = text.substr(lineStart, end == std::string::npos ? std::string::npos : end - lineStart);
        EXPECT_TRUE(line.size() <= 60 || line.find(' ') == std::string::npos) << line;
        lineStart = end == std::string::npos ? text.size() : end + 1;
    }
    std::replace(text.begin(), text.end(), '\n', ' ');
    EXPECT_EQ(text, "The high scores and options cannot be saved: cannot write \"" + profile + "\": File too large");
    EXPECT_EQ(layer.messageBoxes[0].caption, "Velmora");
    EXPECT_EQ(layer.messageBoxes[0].flags, MB_OK | MB_ICONWARNING);
    EXPECT_EQ(ReadFixture(profile), before);
    EXPECT_EQ(form->m_bReady, 1);
    EXPECT_TRUE(layer.frameExists);
    EXPECT_TRUE(layer.Queued(WM_CLOSE).empty());
}

} // namespace
