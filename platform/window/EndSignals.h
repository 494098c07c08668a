#pragma once
// The signals that end a session from outside the program: SIGTERM (a logout, a shutdown, kill), SIGINT
// (Ctrl+C) and SIGHUP (the terminal the program was started from closed). Each becomes the program's
// orderly end rather than the default action, which kills the process with nothing kept. The handler only
// writes the signal's number into a pipe; a thread of the watcher reads it and hands it to onSignal, which
// may post a message to the program's queue. The handlers go back to what they were when the watcher ends.
#include <csignal>
#include <functional>
#include <iterator>
#include <string>
#include <thread>

// "SIGTERM", "SIGINT", "SIGHUP", or "signal <n>" for any other.
std::string EndSignalName(int signal);

class EndSignals_t
{
public:
    explicit EndSignals_t(std::function<void(int signal)> onSignal);
    ~EndSignals_t();
    EndSignals_t(const EndSignals_t&) = delete;
    EndSignals_t& operator=(const EndSignals_t&) = delete;

    // False when the pipe could not be made: the signals keep their default action.
    bool IsWatching() const { return m_Watcher.joinable(); }

    static constexpr int kSignals[] = {SIGTERM, SIGINT, SIGHUP};

private:
    void Watch();

    std::function<void(int)> m_OnSignal;
    int m_ReadFd = -1;
    int m_WriteFd = -1;
    struct sigaction m_Saved[std::size(kSignals)] = {};
    std::thread m_Watcher;
};
