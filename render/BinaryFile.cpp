/*
 * Wraps a POSIX file descriptor, where an m_fd of -1 means no file is open and every method checks
 * it first. Open resolves the name through FsResolvePath and opens the file. Read and Write loop
 * until the whole count has moved and throw FileError_e on a system error, and Close or Abort end
 * the file.
 */
#include "render/BinaryFile.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/fs/ResolvePath.h"

BinaryFile_t::~BinaryFile_t()
{
    Abort();
}

bool BinaryFile_t::Open(const std::string& name, Mode_e mode, OpenError_e* error)
{
    // An open file is dropped without errors first, so a failed Open leaves no file open.
    Abort();
    const std::string path = FsResolvePath(name);
    const int flags = mode == Mode_e::Read ? O_RDONLY : (O_WRONLY | O_CREAT | O_TRUNC);
    do {
        m_fd = ::open(path.c_str(), flags | O_CLOEXEC, 0644);
    } while (m_fd < 0 && errno == EINTR);
    if (m_fd >= 0) {
        struct stat st;
        // A directory can be opened read-only, so it is refused here and reported through errno
        // EISDIR, which the switch below maps to Other.
        if (::fstat(m_fd, &st) == 0 && S_ISDIR(st.st_mode)) {
            Abort();
            errno = EISDIR;
        }
    }
    if (error) {
        *error = OpenError_e::None;
        if (m_fd < 0) {
            switch (errno) {
            case ENOENT:
            case ENOTDIR: *error = OpenError_e::NotFound; break;
            case EACCES:
            case EPERM:
            case EROFS: *error = OpenError_e::AccessDenied; break;
            default: *error = OpenError_e::Other; break;
            }
        }
    }
    return m_fd >= 0;
}

uint64_t BinaryFile_t::GetLength() const
{
    if (m_fd < 0)
        return 0;
    struct stat st;
    if (::fstat(m_fd, &st) != 0)
        throw FileError_e{errno};
    return st.st_size > 0 ? static_cast<uint64_t>(st.st_size) : 0;
}

size_t BinaryFile_t::Read(void* buffer, size_t count)
{
    if (m_fd < 0)
        throw FileError_e{EBADF};
    size_t done = 0;
    auto* bytes = static_cast<uint8_t*>(buffer);
    while (done < count) {
        const ssize_t n = ::read(m_fd, bytes + done, count - done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            throw FileError_e{errno};
        }
        if (n == 0)
            break;
        done += static_cast<size_t>(n);
    }
    return done;
}

void BinaryFile_t::Write(const void* buffer, size_t count)
{
    if (m_fd < 0)
        throw FileError_e{EBADF};
    size_t done = 0;
    const auto* bytes = static_cast<const uint8_t*>(buffer);
    while (done < count) {
        const ssize_t n = ::write(m_fd, bytes + done, count - done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            throw FileError_e{errno};
        }
        // A write that takes no bytes would loop forever, so it is thrown as error 0.
        if (n == 0)
            throw FileError_e{0};
        done += static_cast<size_t>(n);
    }
}

void BinaryFile_t::Close()
{
    if (m_fd < 0)
        return;
    const int fd = m_fd;
    // Cleared before the close, so a throw below still leaves no file open and the descriptor is
    // never closed twice.
    m_fd = -1;
    if (::close(fd) != 0 && errno != EINTR)
        throw FileError_e{errno};
}

void BinaryFile_t::Abort()
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
}
