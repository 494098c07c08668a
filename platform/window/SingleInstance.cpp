#include "platform/window/SingleInstance.h"

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

constexpr char kRequest[] = "restore\n";

std::string DefaultFolder()
{
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime == nullptr || runtime[0] == '\0')
        return {};
    return std::string(runtime) + "/velmora";
}

std::string SystemError(const std::string& what)
{
    return what + ": " + std::strerror(errno);
}

bool SocketAddress(const std::string& path, sockaddr_un& address)
{
    std::memset(&address, 0, sizeof address);
    address.sun_family = AF_UNIX;
    if (path.size() >= sizeof address.sun_path)
        return false;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    return true;
}

// The process number the holder wrote into the lock file; 0 when it wrote none (yet).
int ReadOwner(int fd)
{
    char text[16] = {};
    const ssize_t n = ::pread(fd, text, sizeof text - 1, 0);
    if (n <= 0)
        return 0;
    char* end = nullptr;
    const long pid = std::strtol(text, &end, 10);
    return end != text && *end == '\n' && pid > 0 && pid <= INT32_MAX ? static_cast<int>(pid) : 0;
}

} // namespace

SingleInstance_t::SingleInstance_t() : SingleInstance_t(DefaultFolder()) {}

SingleInstance_t::SingleInstance_t(std::string folder) : m_Folder(std::move(folder)) {}

SingleInstance_t::~SingleInstance_t()
{
    Stop();
    if (m_bOwnsSocket)
        ::unlink((m_Folder + "/instance.sock").c_str());
    // The lock file stays: removing it could let a starting instance lock a file nobody else sees.
    if (m_LockFd >= 0)
        ::close(m_LockFd);
}

SingleInstance_t::Result_e SingleInstance_t::Acquire()
{
    if (m_LockFd >= 0)
        return Result_e::First;
    if (m_Folder.empty()) {
        m_Error = "XDG_RUNTIME_DIR is not set";
        return Result_e::Unavailable;
    }
    if (::mkdir(m_Folder.c_str(), 0700) != 0 && errno != EEXIST) {
        m_Error = SystemError("cannot make " + m_Folder);
        return Result_e::Unavailable;
    }
    const std::string lockPath = m_Folder + "/instance.lock";
    const int fd = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) {
        m_Error = SystemError("cannot open " + lockPath);
        return Result_e::Unavailable;
    }
    // The lock goes with the process that holds it: a file left by an instance that ended (however it
    // ended) is free to take.
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
        m_LockFd = fd;
        // Who holds it, for a second start to name.
        const std::string pid = std::to_string(::getpid()) + "\n";
        if (::ftruncate(fd, 0) != 0 || ::pwrite(fd, pid.data(), pid.size(), 0) != static_cast<ssize_t>(pid.size()))
            m_Error = SystemError("cannot write " + lockPath);
        return Result_e::First;
    }
    const int lockErrno = errno;
    m_OwnerPid = ReadOwner(fd);
    ::close(fd);
    if (lockErrno != EWOULDBLOCK) {
        errno = lockErrno;
        m_Error = SystemError("cannot lock " + lockPath);
        return Result_e::Unavailable;
    }

    // Another instance runs: ask it to come to the front. When it does not listen (yet), there is
    // nothing more to do.
    sockaddr_un address{};
    if (!SocketAddress(m_Folder + "/instance.sock", address))
        return Result_e::Second;
    const int sock = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (sock < 0)
        return Result_e::Second;
    if (::connect(sock, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0)
        (void)!::send(sock, kRequest, sizeof kRequest - 1, MSG_NOSIGNAL);
    ::close(sock);
    return Result_e::Second;
}

bool SingleInstance_t::Listen(std::function<void()> onRequest)
{
    if (m_LockFd < 0) {
        m_Error = "the instance lock is not held";
        return false;
    }
    if (m_ListenFd >= 0)
        return true;
    const std::string path = m_Folder + "/instance.sock";
    sockaddr_un address{};
    if (!SocketAddress(path, address)) {
        m_Error = "the socket path is too long: " + path;
        return false;
    }
    const int sock = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (sock < 0) {
        m_Error = SystemError("cannot make a socket");
        return false;
    }
    // We hold the lock, so a socket file left there belongs to an instance that is gone.
    ::unlink(path.c_str());
    if (::bind(sock, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 || ::listen(sock, 4) != 0) {
        m_Error = SystemError("cannot listen on " + path);
        ::close(sock);
        return false;
    }
    m_bOwnsSocket = true;
    m_StopFd = ::eventfd(0, EFD_CLOEXEC);
    if (m_StopFd < 0) {
        m_Error = SystemError("cannot make an event");
        ::close(sock);
        return false;
    }
    m_ListenFd = sock;
    m_OnRequest = std::move(onRequest);
    m_Listener = std::thread([this] { ListenLoop(); });
    return true;
}

void SingleInstance_t::ListenLoop()
{
    for (;;) {
        pollfd fds[2] = {{m_ListenFd, POLLIN, 0}, {m_StopFd, POLLIN, 0}};
        if (::poll(fds, 2, -1) < 0) {
            if (errno == EINTR)
                continue;
            return;
        }
        if (fds[1].revents != 0)
            return;
        if ((fds[0].revents & POLLIN) == 0)
            continue;
        const int client = ::accept4(m_ListenFd, nullptr, nullptr, SOCK_CLOEXEC);
        if (client < 0)
            continue;
        // A request is one short line; a client that sends nothing within a second is dropped.
        char buffer[32] = {};
        size_t got = 0;
        pollfd in{client, POLLIN, 0};
        while (got < sizeof buffer - 1 && ::poll(&in, 1, 1000) > 0) {
            const ssize_t n = ::recv(client, buffer + got, sizeof buffer - 1 - got, 0);
            if (n <= 0)
                break;
            got += static_cast<size_t>(n);
            if (std::memchr(buffer, '\n', got) != nullptr)
                break;
        }
        ::close(client);
        if (got == sizeof kRequest - 1 && std::memcmp(buffer, kRequest, got) == 0 && m_OnRequest)
            m_OnRequest();
    }
}

void SingleInstance_t::Stop()
{
    if (m_Listener.joinable()) {
        const uint64_t one = 1;
        (void)!::write(m_StopFd, &one, sizeof one);
        m_Listener.join();
    }
    if (m_ListenFd >= 0)
        ::close(m_ListenFd);
    if (m_StopFd >= 0)
        ::close(m_StopFd);
    m_ListenFd = m_StopFd = -1;
}
