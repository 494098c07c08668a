#include "platform/window/EndSignals.h"

#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace {

// The pipe the handler writes to; -1 while no watcher lives. An atomic int is safe to read in a handler.
std::atomic<int> g_WriteFd{-1};

// Zero asks the watcher's thread to end; no signal has the number 0.
constexpr unsigned char kStop = 0;

// Set once an end signal has come: the program is ending, and every later one is absorbed.
std::atomic<bool> g_Ending{false};

void OnEndSignal(int signal)
{
    const int savedErrno = errno;
    g_Ending = true;
    const unsigned char number = static_cast<unsigned char>(signal);
    const int fd = g_WriteFd.load();
    // A full pipe holds signals enough already: the program ends on the first.
    if (fd >= 0)
        (void)!::write(fd, &number, 1);
    errno = savedErrno;
}

} // namespace

std::string EndSignalName(int signal)
{
    switch (signal) {
    case SIGTERM:
        return "SIGTERM";
    case SIGINT:
        return "SIGINT";
    case SIGHUP:
        return "SIGHUP";
    default:
        return "signal " + std::to_string(signal);
    }
}

EndSignals_t::EndSignals_t(std::function<void(int signal)> onSignal) : m_OnSignal(std::move(onSignal))
{
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0)
        return;
    g_Ending = false;
    m_ReadFd = fds[0];
    m_WriteFd = fds[1];
    // The handler must never wait on a full pipe.
    ::fcntl(m_WriteFd, F_SETFL, ::fcntl(m_WriteFd, F_GETFL) | O_NONBLOCK);
    m_Watcher = std::thread([this] { Watch(); });
    g_WriteFd = m_WriteFd;
    struct sigaction action{};
    action.sa_handler = OnEndSignal;
    sigemptyset(&action.sa_mask);
    // Interrupted calls go on: the program learns of the signal through its queue.
    action.sa_flags = SA_RESTART;
    for (size_t i = 0; i < std::size(kSignals); ++i)
        ::sigaction(kSignals[i], &action, &m_Saved[i]);
}

EndSignals_t::~EndSignals_t()
{
    if (!m_Watcher.joinable())
        return;
    // An end begun is an end: after one of these signals, a second (a logout sends more than one,
    // Ctrl+C pressed twice) must not kill the program while it ends in order. They are ignored until
    // the process exits; otherwise the handlers go back to what they were.
    struct sigaction ignore{};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    for (size_t i = 0; i < std::size(kSignals); ++i)
        ::sigaction(kSignals[i], g_Ending ? &ignore : &m_Saved[i], nullptr);
    g_WriteFd = -1;
    // Blocking now: the stop must reach the thread even behind signals it has not read yet.
    ::fcntl(m_WriteFd, F_SETFL, ::fcntl(m_WriteFd, F_GETFL) & ~O_NONBLOCK);
    (void)!::write(m_WriteFd, &kStop, 1);
    m_Watcher.join();
    ::close(m_ReadFd);
    ::close(m_WriteFd);
}

void EndSignals_t::Watch()
{
    for (;;) {
        unsigned char number = kStop;
        const ssize_t n = ::read(m_ReadFd, &number, 1);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0 || number == kStop)
            return;
        if (m_OnSignal)
            m_OnSignal(number);
    }
}
