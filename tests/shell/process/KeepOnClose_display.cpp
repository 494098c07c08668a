// Whatever ends the program, what the player chose is kept: the game style picked with F3 in the menu
// and the tutorial done are in the profile after the close button or SIGTERM, as after the menu's Exit.
// An end signal ends the program with code 0 even while a message box waits for an answer. The program
// runs as a process of its own on X servers of the test's own.
#include <gtest/gtest.h>
// After gtest: Xlib defines macros (Bool, None) that gtest's names would collide with.
#include "tests/shell/PrivateXServer.h"
#include "tests/shell/ProfileText.h"
#include "tests/shell/ReadFile.h"
#include "tests/shell/VelmoraProcess.h"
#include "tests/shell/WindowOnScreen.h"
#include "tests/shell/process/PictureWatch.h"
#include "tests/shell/process/PlayerInput.h"
#include "tests/shell/process/SideBySide.h"

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

namespace {

// The tutorial's line "Press Esc to skip to a real game", orange across the top of the board in the
// 800x600 picture: how many of its pixels show; -1 when there is no such picture to look at.
int SkipLinePixels(const Picture_t& picture)
{
    if (picture.width != 800 || picture.height != 600)
        return -1;
    int shown = 0;
    for (int y = 135; y < 166; ++y)
        for (int x = 250; x < 550; ++x) {
            const uint32_t p = picture.pixels[static_cast<size_t>(y) * 800 + x];
            const unsigned r = p >> 16 & 0xFF, g = p >> 8 & 0xFF, b = p & 0xFF;
            shown += r > 245 && g > 120 && g < 215 && b > 70 && b < 140 ? 1 : 0;
        }
    return shown;
}

// Waits until the line shows (about 560 pixels; none of the menu's gold comes near its colour) or has
// gone, in two looks one after the other; false at the guard.
bool WaitForSkipLine(Display* x, Window window, bool shown, std::chrono::seconds guard)
{
    const auto end = std::chrono::steady_clock::now() + guard;
    int looks = 0;
    while (std::chrono::steady_clock::now() < end) {
        const int pixels = SkipLinePixels(LookAtPicture(x, window));
        const bool seen = shown ? pixels > 400 : pixels >= 0 && pixels < 50;
        looks = seen ? looks + 1 : 0;
        if (looks == 2)
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return false;
}

enum class End_e { CloseButton, Sigterm };

TEST(KeepOnClose, WhatThePlayerChoseIsInTheProfileAfterTheCloseButtonOrSigterm)
{
    const struct
    {
        const char* name;
        bool tutorial; // Space opens the tutorial, Esc skips it; else F3 picks the second game style
        End_e end;
        const char* option;
    } cases[] = {
        {"F3 in the menu, then the close button", false, End_e::CloseButton, "PushPull"},
        {"F3 in the menu, then SIGTERM", false, End_e::Sigterm, "PushPull"},
        {"the tutorial skipped with Esc, then the close button", true, End_e::CloseButton, "FirstTutor"},
    };
    SideBySide(std::size(cases), [&cases](size_t index) -> std::string {
        const auto& c = cases[index];
        const std::string label = std::string("\n") + c.name + ": ";
        const PrivateXServer server(WindowManager_e::NoManager);
        if (!server.Ready())
            return label + "no X server";
        VelmoraProcess velmora(server.Name(), "keep-" + std::to_string(index),
                               std::string("FirstHint=0\nFullScreen=0\nPushPull=0\nFirstTutor=") +
                                   (c.tutorial ? "1" : "0") + "\n");
        Display* x = server.X();
        OnScreen_t settled;
        std::string failed;
        const Window window = IntoTheMenuInAWindow(server.Name(), x, false, settled, failed);
        if (window == 0)
            return label + failed;
        if (c.tutorial) {
            PressKeys(server.Name(), "space");
            // The menu's lid opens on the tutorial, which says that Esc skips it.
            if (!WaitForSkipLine(x, window, true, std::chrono::seconds(30)))
                return label + "the tutorial did not open";
            // Esc skips it into a game: the line goes. A press while the lid still moves is not the
            // tutorial's yet: pressed again.
            bool skipped = false;
            for (int press = 0; press < 4 && !skipped; ++press) {
                PressKeys(server.Name(), "Escape");
                skipped = WaitForSkipLine(x, window, false, std::chrono::seconds(3));
            }
            if (!skipped)
                return label + "Esc did not skip the tutorial";
        } else if (c.end == End_e::CloseButton) {
            // The key reaches the program before the close does: both come through the X server to its
            // one event queue.
            PressKeys(server.Name(), "F3");
        } else {
            // A signal takes another way, and could overtake the key: F1 after it opens the instructions,
            // and once they show, F3 has been taken too.
            const Picture_t menu = LookAtPicture(x, window);
            PressKeys(server.Name(), "F3 F1");
            if (WaitForNewPicture(x, window, menu, 0.05).pixels.empty())
                return label + "F1 did not open the instructions";
        }
        if (c.end == End_e::CloseButton)
            RequestClose(x, window);
        else
            velmora.Process().Signal(SIGTERM);
        std::string wrong = velmora.WaitForItsEnd();
        const std::string profile = ReadFile(velmora.Profile());
        const int expected = c.tutorial ? 0 : 1;
        if (OptionIn(profile, c.option) != expected)
            wrong += std::string(c.option) + " is not " + std::to_string(expected) + " in the profile:\n" + profile;
        return wrong.empty() ? "" : label + wrong;
    });
}

// Waits until a window titled Velmora besides the game's own shows: the message box.
bool WaitForBox(Display* x, std::chrono::seconds guard)
{
    const auto end = std::chrono::steady_clock::now() + guard;
    while (std::chrono::steady_clock::now() < end) {
        if (WindowsTitled(x, DefaultRootWindow(x), "Velmora") >= 2)
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
}

// The high-score dialog's line "Type your name, then Enter", gold on the dialog's dark blue under the
// table, shows: the name entry is open. Counted on the picture at any size (full screen scales it). In
// play, the board's gold rails cross the place with a tenth of the line's gold and the columns cover most
// of it; in the menu, the Exit button's gold lid lies there, with none of the dialog's blue.
bool NameEntryShows(const Picture_t& picture)
{
    if (picture.width <= 0 || picture.height <= 0 ||
        picture.pixels.size() != static_cast<size_t>(picture.width) * static_cast<size_t>(picture.height))
        return false;
    const int left = 287 * picture.width / 800, right = 514 * picture.width / 800;
    const int top = 508 * picture.height / 600, bottom = 534 * picture.height / 600;
    long gold = 0, dialog = 0;
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x) {
            const uint32_t p = picture.pixels[static_cast<size_t>(y) * static_cast<size_t>(picture.width) + x];
            const unsigned r = p >> 16 & 0xFF, g = p >> 8 & 0xFF, b = p & 0xFF;
            gold += r > 200 && g > 140 && g < 225 && b < 140 ? 1 : 0;
            dialog += r < 30 && g < 30 && b >= 30 && b < 55 ? 1 : 0;
        }
    const long area = static_cast<long>(right - left) * (bottom - top);
    return gold * 800 * 600 > 300L * picture.width * picture.height && dialog * 2 > area;
}

// A quick game in full screen runs out into the name entry; the player types a name, then closes the
// window (the close button, Alt+F4). In full screen the close is the game's quit, which goes through the
// menu: the score must be in the table under the name typed all the same.
TEST(KeepOnClose, AScoreNamedInFullScreenIsStoredAtTheCloseButtonAndAltF4)
{
    const struct
    {
        const char* name;
        bool altF4;
    } cases[] = {{"the close button", false}, {"Alt+F4", true}};
    SideBySide(std::size(cases), [&cases](size_t index) -> std::string {
        const auto& c = cases[index];
        const std::string label = std::string("\n") + c.name + ": ";
        const PrivateXServer server(WindowManager_e::Openbox);
        if (!server.Ready())
            return label + "no X server with openbox";
        // The top speed from the highest start rows: with no key pressed, a game runs out in under a minute.
        VelmoraProcess velmora(server.Name(), "keep-name-" + std::to_string(index),
                               "FirstHint=0\nFirstTutor=0\nFullScreen=1\nPushPull=0\nSpeed=9\nStartPos=9\n");
        Display* x = server.X();
        std::string failed;
        const Window window = IntoTheMenuInFullScreen(server.Name(), x, failed);
        if (window == 0)
            return label + failed;
        // Space in the menu starts a quick game; one that came while the menu still opened is pressed again.
        const auto guard = std::chrono::steady_clock::now() + std::chrono::seconds(180);
        auto nextSpace = std::chrono::steady_clock::now();
        int looks = 0;
        while (looks < 2 && std::chrono::steady_clock::now() < guard) {
            if (std::chrono::steady_clock::now() >= nextSpace) {
                PressKeys(server.Name(), "space");
                nextSpace += std::chrono::seconds(10);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(250));
            looks = NameEntryShows(LookAtPicture(x, window)) ? looks + 1 : 0;
        }
        if (looks < 2)
            return label + "the game did not run out into the name entry";
        PressKeys(server.Name(), "BackSpace BackSpace BackSpace BackSpace BackSpace BackSpace BackSpace BackSpace "
                                 "BackSpace BackSpace BackSpace BackSpace shift+f u l");
        // The keys reach the program before the close does: both come through the X server to its one
        // event queue.
        if (c.altF4)
            PressKeys(server.Name(), "alt+F4");
        else
            RequestClose(x, window);
        std::string wrong = velmora.WaitForItsEnd();
        const std::string profile = ReadFile(velmora.Profile());
        if (NameIn(profile, "scorePush\\score01") != "Ful")
            wrong += "the name typed is not stored with the score:\n" + profile;
        return wrong.empty() ? "" : label + wrong;
    });
}

// The processes still running that show a box on this display: zenity, SDL's other way to show one,
// run by the program when its own box went (a box's fork runs the program's own image, and goes with it).
std::vector<int> ZenitiesOn(const std::string& display)
{
    std::vector<int> found;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/proc", error)) {
        std::string name;
        std::getline(std::ifstream(entry.path() / "comm"), name);
        if (name != "zenity")
            continue;
        // The environment holds NUL-separated entries; a zombie's reads as empty.
        const std::string environment = ReadFile(entry.path() / "environ");
        if (environment.find(std::string("DISPLAY=") + display + '\0') != std::string::npos)
            found.push_back(std::atoi(entry.path().filename().c_str()));
    }
    return found;
}

TEST(KeepOnClose, AnEndSignalWhileAMessageBoxIsUpEndsTheProgramWithCodeZeroAndTakesTheBoxAlong)
{
    // Where zenity is installed, SDL shows the box with it once the box's own process has gone: each
    // signal's run checks that nothing of the box is left, and that the program did not wait on it.
    const int signals[] = {SIGTERM, SIGINT, SIGHUP};
    SideBySide(std::size(signals), [&signals](size_t index) -> std::string {
        const std::string label = std::string("\n") + strsignal(signals[index]) + ": ";
        const PrivateXServer server(WindowManager_e::NoManager);
        if (!server.Ready())
            return label + "no X server";
        // The profile can be neither read nor written: the program starts with its own options, full
        // screen among them, and the first save shows its failure in a box, which waits for the player.
        VelmoraProcess velmora(server.Name(), "keep-box-" + std::to_string(index), VelmoraProcess::kBlockedProfile,
                               {"VELMORA_HEADLESS=0"});
        Display* x = server.X();
        if (WaitForWindow(x, "Velmora") == 0)
            return label + "no window titled Velmora";
        // The first Esc ends the intro into the menu in full screen; one after it leaves full screen, which
        // saves the options. No key is pressed once the box is up: it would answer it.
        bool box = false;
        for (int press = 0; press < 4 && !box; ++press) {
            PressKeys(server.Name(), "Escape");
            box = WaitForBox(x, std::chrono::seconds(5));
        }
        if (!box)
            return label + "no message box showed";
        velmora.Process().Signal(signals[index]);
        std::string wrong = velmora.WaitForItsEnd(std::chrono::seconds(20));
        if (WindowsTitled(x, DefaultRootWindow(x), "Velmora") != 0)
            wrong += "a window outlived the program; ";
        if (!ZenitiesOn(server.Name()).empty())
            wrong += "a zenity box outlived the program; ";
        return wrong.empty() ? "" : label + wrong;
    });
}

} // namespace
