/*
 * Wraps one POSIX file descriptor with move-only ownership. The open functions make the
 * descriptor, Read, Write, Seek and Size work on it, and Close or the destructor gives it back.
 * Each call that a signal can interrupt is retried on EINTR, and reads and writes loop in pieces
 * of at most kMaxPiece. A closed or failed object holds -1, which each operation checks first and
 * answers with false (Close with true).
 */
#include "storage/NativeFile.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace {

// Largest piece handed to one system call; the system caps single transfers near 2 GiB anyway.
constexpr size_t kMaxPiece = 1u << 30;

} // namespace

NativeFile_t::~NativeFile_t()
{
    Close();
}

// The moved-from object is left at -1, so its destructor closes nothing.
NativeFile_t::NativeFile_t(NativeFile_t&& other) noexcept : m_Fd(std::exchange(other.m_Fd, -1)) {}

NativeFile_t& NativeFile_t::operator=(NativeFile_t&& other) noexcept
{
    // Without this guard a self-move would close the descriptor it is about to take back.
    if (this != &other) {
        Close();
        m_Fd = std::exchange(other.m_Fd, -1);
    }
    return *this;
}

NativeFile_t NativeFile_t::OpenRead(const std::string& path)
{
    // Opened without blocking, so a pipe found under a data name cannot hang the program; pipes
    // and sockets are no files here, and neither is a directory.
    int fd;
    do
        fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    while (fd < 0 && errno == EINTR);
    // Wrapping before the checks lets file.Close release the descriptor when any check fails; a
    // failed open stays at -1.
    NativeFile_t file(fd);
    struct stat st;
    // The non-blocking flag is cleared only after the type checks, so later reads wait for data as
    // usual; if clearing fails, the file is closed.
    if (fd >= 0 && (fstat(fd, &st) != 0 || S_ISDIR(st.st_mode) || S_ISFIFO(st.st_mode) ||
                    S_ISSOCK(st.st_mode) || fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0))
        file.Close();
    return file;
}

NativeFile_t NativeFile_t::OpenWrite(const std::string& path)
{
    auto attempt = [&path] {
        int fd;
        do
            fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, 0666);
        while (fd < 0 && errno == EINTR);
        // Same flag handling as OpenRead: opened without waiting, then switched back to blocking.
        if (fd >= 0 && fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0) {
            close(fd);
            fd = -1;
        }
        return fd;
    };
    int fd = attempt();
    struct stat st;
    // Retried only when the path exists, is no directory and lacks the owner-write bit. For
    // example, st_mode 0100444 & 07777 gives 0444, and with S_IWUSR (0200) that becomes 0644; the
    // & 07777 drops the file-type bits that chmod does not take.
    if (fd < 0 && stat(path.c_str(), &st) == 0 && !S_ISDIR(st.st_mode) && !(st.st_mode & S_IWUSR)) {
        if (chmod(path.c_str(), (st.st_mode & 07777) | S_IWUSR) == 0)
            fd = attempt();
    }
    return NativeFile_t(fd);
}

bool NativeFile_t::Read(void* buffer, uint32_t count, uint32_t& done)
{
    done = 0;
    if (m_Fd < 0)
        return false;
    auto* at = static_cast<unsigned char*>(buffer);
    while (done < count) {
        // For example, count 0xC0000000 (3 GiB) is read as three pieces of 1 GiB when each read
        // comes back full.
        size_t piece = std::min<size_t>(count - done, kMaxPiece);
        ssize_t n = read(m_Fd, at + done, piece);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        // End of file gives true with done below count; the caller compares the two.
        if (n == 0)
            break;
        done += static_cast<uint32_t>(n);
    }
    return true;
}

bool NativeFile_t::Write(const void* buffer, uint32_t count, uint32_t& done)
{
    done = 0;
    if (m_Fd < 0)
        return false;
    const auto* at = static_cast<const unsigned char*>(buffer);
    while (done < count) {
        size_t piece = std::min<size_t>(count - done, kMaxPiece);
        ssize_t n = write(m_Fd, at + done, piece);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        // A write of zero bytes counts as failure, so the loop cannot spin forever.
        if (n == 0)
            return false;
        done += static_cast<uint32_t>(n);
    }
    return true;
}

bool NativeFile_t::Seek(int32_t origin, int32_t offset, uint32_t& position)
{
    if (m_Fd < 0)
        return false;
    // Any origin other than 1 or 2 counts from the start.
    int whence = origin == 1 ? SEEK_CUR : origin == 2 ? SEEK_END : SEEK_SET;
    // The old position is kept so that a target beyond 32 bits can be undone.
    off_t before = lseek(m_Fd, 0, SEEK_CUR);
    if (before < 0)
        return false;
    off_t after = lseek(m_Fd, offset, whence);
    if (after < 0)
        return false;
    // For example, seeking to the end of a 5 GiB file lands past UINT32_MAX: the position is
    // restored, and `position` is left untouched.
    if (after > static_cast<off_t>(UINT32_MAX)) {
        lseek(m_Fd, before, SEEK_SET);
        return false;
    }
    position = static_cast<uint32_t>(after);
    return true;
}

bool NativeFile_t::Size(uint64_t& size) const
{
    struct stat st;
    if (m_Fd < 0 || fstat(m_Fd, &st) != 0)
        return false;
    size = static_cast<uint64_t>(st.st_size);
    return true;
}

bool NativeFile_t::Close()
{
    if (m_Fd < 0)
        return true;
    // Clearing m_Fd first means a failed close still leaves the object closed, so a later Close
    // returns true.
    int fd = std::exchange(m_Fd, -1);
    // The descriptor is gone after close even when it reports EINTR; it is never closed twice.
    return close(fd) == 0 || errno == EINTR;
}
