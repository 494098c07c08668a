#include "platform/window/SingleInstance.h"

#include <cerrno>
#include <cstdio>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <pwd.h>
#include <sys/eventfd.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

constexpr char kRequest[] = "restore\n";

// The user's cache folder, where the desktop libraries put runtime files when there is no runtime folder:
// $XDG_CACHE_HOME, else ~/.cache. Empty when no home is known.
std::string CacheFolder()
{
    const char* cache = std::getenv("XDG_CACHE_HOME");
    if (cache != nullptr && cache[0] == '/')
        return cache;
    const char* home = std::getenv("HOME");
    if (home == nullptr || home[0] != '/') {
        const passwd* user = ::getpwuid(::geteuid());
        home = user != nullptr ? user->pw_dir : nullptr;
    }
    if (home == nullptr || home[0] != '/')
        return {};
    return std::string(home) + "/.cache";
}

// Why the runtime folder cannot be used; empty when it can.
std::string RuntimeFolderProblem(const char* runtime)
{
    if (runtime == nullptr || runtime[0] == '\0')
        return "XDG_RUNTIME_DIR is not set";
    struct stat info{};
    if (::stat(runtime, &info) != 0 || !S_ISDIR(info.st_mode) || ::access(runtime, W_OK | X_OK) != 0)
        return "XDG_RUNTIME_DIR (" + std::string(runtime) + ") is no folder this user can write to";
    return {};
}

// Makes the folders of a path that do not exist yet, each open to its owner only; one that cannot be made
// shows when the lock's folder in it cannot be.
void MakeFolders(const std::string& path)
{
    for (size_t slash = path.find('/', 1); slash != std::string::npos; slash = path.find('/', slash + 1))
        ::mkdir(path.substr(0, slash).c_str(), 0700);
    ::mkdir(path.c_str(), 0700);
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

SingleInstance_t::SingleInstance_t()
{
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    m_Fallback = RuntimeFolderProblem(runtime);
    if (m_Fallback.empty()) {
        m_Folder = std::string(runtime) + "/velmora";
        return;
    }
    // Without a runtime folder (su, sudo, a root shell, cron) the lock goes to the cache folder, so that
    // a second start still finds the first.
    const std::string cache = CacheFolder();
    if (!cache.empty())
        m_Folder = cache + "/velmora";
}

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
        m_Error = m_Fallback + ", and no cache folder is known (neither XDG_CACHE_HOME nor a home)";
        return Result_e::Unavailable;
    }
    if (!UsableFolder()) {
        if (!m_Fallback.empty())
            m_Error = m_Fallback + "; " + m_Error;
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
    if (!SocketAddress(m_Folder + "/instance.sock", address)) {
        m_Error = TooLongSocketPath();
        return Result_e::Second;
    }
    const int sock = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (sock < 0)
        return Result_e::Second;
    if (::connect(sock, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0)
        (void)!::send(sock, kRequest, sizeof kRequest - 1, MSG_NOSIGNAL);
    ::close(sock);
    return Result_e::Second;
}

// The lock and the socket are the user's alone: a folder that another user owns, or that others may write
// to, could hand the lock to someone else's program or let it pose as the running instance.
bool SingleInstance_t::UsableFolder()
{
    // The folders above it are made as the desktop libraries make the cache folder: the user's alone.
    const size_t slash = m_Folder.find_last_of('/');
    if (slash != std::string::npos && slash > 0)
        MakeFolders(m_Folder.substr(0, slash));
    if (::mkdir(m_Folder.c_str(), 0700) != 0 && errno != EEXIST) {
        m_Error = SystemError("cannot make " + m_Folder);
        return false;
    }
    struct stat info{};
    if (::lstat(m_Folder.c_str(), &info) != 0) {
        m_Error = SystemError("cannot look at " + m_Folder);
        return false;
    }
    if (!S_ISDIR(info.st_mode)) {
        m_Error = m_Folder + " is not a folder";
        return false;
    }
    if (info.st_uid != ::geteuid()) {
        m_Error = m_Folder + " belongs to another user (uid " + std::to_string(info.st_uid) + ")";
        return false;
    }
    if ((info.st_mode & 077) != 0) {
        char mode[8];
        std::snprintf(mode, sizeof mode, "%04o", static_cast<unsigned>(info.st_mode & 07777));
        m_Error = m_Folder + " is open to other users (mode " + mode + ", 0700 wanted)";
        return false;
    }
    return true;
}

std::string SingleInstance_t::TooLongSocketPath() const
{
    const std::string path = m_Folder + "/instance.sock";
    return "the socket path is too long (" + std::to_string(path.size()) + " bytes, at most " +
           std::to_string(sizeof(sockaddr_un::sun_path) - 1) + "): " + path;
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
        m_Error = TooLongSocketPath();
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
