// An end begun is an end: a session's end often sends more than one signal (a logout, Ctrl+C pressed
// twice, a terminal closed and then a kill). However many come, and however close together, the program
// ends in order with code 0, in the menu and in a game. The program runs as a process of its own on an X
// server of the test's own.
#include <gtest/gtest.h>
// After gtest: Xlib defines macros (Bool, None) that gtest's names would collide with.
#include "tests/shell/PrivateXServer.h"
#include "tests/shell/VelmoraProcess.h"
#include "tests/shell/WindowOnScreen.h"
#include "tests/shell/process/PlayerInput.h"
#include "tests/shell/process/SideBySide.h"

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace {

// Whether the running (not yet ended) process has SIGTERM at its default action: neither caught nor
// ignored. False once it has ended or cannot be read.
bool TermAtDefault(int pid)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    unsigned long long caught = 0, ignored = 0;
    bool running = false, read = false;
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("State:", 0) == 0)
            running = line.find('Z') == std::string::npos && line.find('X') == std::string::npos;
        else if (line.rfind("SigIgn:", 0) == 0)
            ignored = std::stoull(line.substr(7), nullptr, 16);
        else if (line.rfind("SigCgt:", 0) == 0)
            caught = std::stoull(line.substr(7), nullptr, 16), read = true;
    }
    const unsigned long long term = 1ull << (SIGTERM - 1);
    return running && read && !(caught & term) && !(ignored & term);
}

TEST(EndSignalsInTheProgram, SecondAndLaterEndSignalsEndItWithCodeZeroToo)
{
    const struct
    {
        const char* name;
        bool inAGame;
        std::vector<int> signals; // sent 30 ms apart; empty: SIGTERM every few ms until the program has ended
    } cases[] = {
        {"two SIGTERMs in the menu", false, {SIGTERM, SIGTERM}},
        {"SIGHUP then SIGTERM in the menu", false, {SIGHUP, SIGTERM}},
        {"SIGINT twice in a game", true, {SIGINT, SIGINT}},
        {"a burst of SIGTERMs in the menu", false, {}},
        {"a burst of SIGTERMs in a game", true, {}},
    };
    SideBySide(std::size(cases), [&cases](size_t index) -> std::string {
        const auto& c = cases[index];
        const std::string label = std::string("\n") + c.name + ": ";
        const PrivateXServer server(WindowManager_e::NoManager);
        if (!server.Ready())
            return label + "no X server";
        VelmoraProcess velmora(server.Name(), "signals-" + std::to_string(index),
                               "FirstTutor=0\nFirstHint=0\nFullScreen=0\n");
        OnScreen_t settled;
        std::string wrong;
        if (IntoTheMenuInAWindow(server.Name(), server.X(), false, settled, wrong) == 0)
            return label + wrong;
        // Space in the menu starts a quick game.
        if (c.inAGame) {
            PressKeys(server.Name(), "space");
            std::this_thread::sleep_for(std::chrono::milliseconds(500));
        }
        ChildProcess& process = velmora.Process();
        int code = -1;
        if (!c.signals.empty()) {
            for (const int signal : c.signals) {
                process.Signal(signal);
                std::this_thread::sleep_for(std::chrono::milliseconds(30));
            }
            code = process.Wait(std::chrono::seconds(30));
        } else {
            // Until it has ended, whatever it is doing then: closer together than a logout's, so that one
            // lands in each moment of the end.
            std::atomic<bool> ended{false}, atDefault{false};
            const int pid = process.Pid();
            std::thread burst([&ended, pid] {
                while (!ended) {
                    ::kill(pid, SIGTERM);
                    std::this_thread::sleep_for(std::chrono::milliseconds(2));
                }
            });
            // A signal lands in the moment the default action is back only now and then: that moment is
            // looked for as well, as often as the process's status can be read.
            std::thread watch([&ended, &atDefault, pid] {
                while (!ended && !atDefault)
                    atDefault = TermAtDefault(pid);
            });
            code = process.Wait(std::chrono::seconds(30));
            ended = true;
            burst.join();
            watch.join();
            if (atDefault)
                return label + "SIGTERM was back at its default action while the program ended";
        }
        return code == 0 ? "" : label + "ended with " + (code < 0 ? std::string("a signal") : std::to_string(code));
    });
}

} // namespace
