// The program losing its display: its window killed or destroyed from outside, or the X server ended
// under it. It says so in one line on stderr and in its log and ends at once with a non-zero code,
// without a crash, a hang or a sanitizer report; the next start runs normally (the single-instance lock
// went with it).
#include "ChildProcess.h"
#include "ReadFile.h"

#include <gtest/gtest.h>
// After gtest: Xlib defines macros (Bool, None) that gtest's names would collide with.
#include "PrivateXServer.h"
#include "XWindows.h"

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

namespace {

constexpr char kLost[] = "The display connection was lost";
constexpr char kDestroyed[] = "The window was destroyed by another program";

class DisplayLoss : public ::testing::Test
{
protected:
    void SetUp() override
    {
        IgnoreVanishedWindowErrors();
        std::filesystem::remove("console.log");
        m_X.reset(XOpenDisplay(nullptr));
        ASSERT_NE(m_X, nullptr) << "no X server";
    }

    static std::unique_ptr<ChildProcess> Start(const std::string& display)
    {
        return std::make_unique<ChildProcess>(VELMORA_STAGE_DIR "/velmora", std::vector<std::string>{},
                                              std::vector<std::string>{"DISPLAY=" + display}, true);
    }

    // The program ended as it should on a lost display: code 1 (no signal, so no crash and no
    // sanitizer's abort), within a guard that only a hang reaches, and it said why, in its own words only.
    static void ExpectEndOnLoss(ChildProcess& velmora, const std::string& why = kLost,
                                std::chrono::seconds guard = std::chrono::seconds(5))
    {
        EXPECT_EQ(velmora.Wait(guard), 1);
        const std::string output = velmora.ReadRest();
        EXPECT_NE(output.find("! " + why), std::string::npos) << output;
        EXPECT_EQ(output.find("X Error"), std::string::npos) << output;
        EXPECT_EQ(output.find("AddressSanitizer"), std::string::npos) << output;
        EXPECT_EQ(output.find("runtime error"), std::string::npos) << output;
        EXPECT_NE(ReadFile("console.log").find(why), std::string::npos);
    }

    // The program started on the test's display, once its window is there.
    void StartOnTestDisplay(std::unique_ptr<ChildProcess>& velmora, Window& window)
    {
        velmora = Start(DisplayString(X()));
        window = WaitForWindow(X(), "Velmora");
        ASSERT_NE(window, 0u) << "no window titled Velmora";
    }

    // The program started on a server of the test's own without a window manager, once its window is
    // there.
    static void StartOnOwnServer(const PrivateXServer& server, std::unique_ptr<ChildProcess>& velmora, Window& window)
    {
        ASSERT_TRUE(server.Ready()) << "Xvfb did not start";
        velmora = Start(server.Name());
        window = WaitForWindow(server.X(), "Velmora");
        ASSERT_NE(window, 0u) << "no window titled Velmora";
    }

    // A following start on the test's display opens its window and ends normally on a close request.
    void ExpectNormalStart()
    {
        std::unique_ptr<ChildProcess> next;
        Window window = 0;
        ASSERT_NO_FATAL_FAILURE(StartOnTestDisplay(next, window));
        RequestClose(X(), window);
        EXPECT_EQ(next->Wait(std::chrono::seconds(30)), 0);
    }

    Display* X() const { return m_X.get(); }

private:
    DisplayPtr m_X;
};

TEST_F(DisplayLoss, WindowKilledFromOutside)
{
    std::unique_ptr<ChildProcess> velmora;
    Window window = 0;
    ASSERT_NO_FATAL_FAILURE(StartOnTestDisplay(velmora, window));
    // What xkill and xdotool windowkill do: the server drops the program's connection.
    XKillClient(X(), window);
    XSync(X(), False);
    ExpectEndOnLoss(*velmora);
    ExpectNormalStart();
}

TEST_F(DisplayLoss, WindowDestroyedFromOutside)
{
    std::unique_ptr<ChildProcess> velmora;
    Window window = 0;
    ASSERT_NO_FATAL_FAILURE(StartOnTestDisplay(velmora, window));
    // A key ends the intro: the menu draws frame after frame.
    const std::string key = "xdotool windowfocus --sync " + std::to_string(window) + " key space";
    ASSERT_EQ(std::system(key.c_str()), 0);
    // What xdotool windowclose does: another client destroys the window; the program's connection stays.
    XDestroyWindow(X(), window);
    XSync(X(), False);
    ExpectEndOnLoss(*velmora, kDestroyed, std::chrono::seconds(3));
}

TEST_F(DisplayLoss, XServerEnded)
{
    std::unique_ptr<ChildProcess> velmora;
    {
        const PrivateXServer server(WindowManager_e::NoManager, 800, 600);
        Window window = 0;
        ASSERT_NO_FATAL_FAILURE(StartOnOwnServer(server, velmora, window));
    } // the server ends
    ExpectEndOnLoss(*velmora);
    ExpectNormalStart();
}

// How a compositor's X server ends: its window manager, which keeps the program's window in a frame of
// its own and no save-set, goes first and takes the window along; the connection breaks about a tenth of
// a second later (measured under Xwayland). The window's end is part of the display's.
TEST_F(DisplayLoss, XServerEndedRightAfterItsWindowManagerTookTheWindow)
{
    std::unique_ptr<ChildProcess> velmora;
    {
        const PrivateXServer server(WindowManager_e::NoManager, 800, 600);
        Window window = 0;
        ASSERT_NO_FATAL_FAILURE(StartOnOwnServer(server, velmora, window));
        Display* watcher = server.X();
        XSelectInput(watcher, window, StructureNotifyMask);
        XSync(watcher, False);
        {
            const DisplayPtr manager(XOpenDisplay(server.Name().c_str()));
            ASSERT_NE(manager, nullptr);
            const Window frame =
                XCreateSimpleWindow(manager.get(), DefaultRootWindow(manager.get()), 0, 0, 820, 640, 0, 0, 0);
            XReparentWindow(manager.get(), window, frame, 10, 30);
            XMapWindow(manager.get(), frame);
            XSync(manager.get(), False);
        } // the manager goes, and its frame with the program's window in it
        // Once the server has destroyed the window, the program has been told.
        XEvent event{};
        bool destroyed = false;
        for (int i = 0; i < 1000 && !destroyed; ++i) {
            if (XCheckTypedWindowEvent(watcher, window, DestroyNotify, &event))
                destroyed = true;
            else
                usleep(10 * 1000);
        }
        ASSERT_TRUE(destroyed) << "the window outlived its frame";
        // The gap between the two, as the compositor's server leaves it: not a wait for anything.
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    } // the server ends
    ExpectEndOnLoss(*velmora);
}

} // namespace
