#include "platform/profile/ProfileFile.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

constexpr size_t kTempSuffixLength = 6;

// The most links followed from the profile to its file, as many as the system follows in one path.
constexpr int kMostLinks = 40;

void SetError(std::string* error, const std::string& what, const std::string& path, int err)
{
    if (error)
        *error = what + " \"" + path + "\": " + std::strerror(err);
}

// The same for the file that a profile reached through links leads to: both are named.
void SetError(std::string* error, const std::string& what, const std::string& file, const std::string& path, int err)
{
    if (file == path)
        SetError(error, what, file, err);
    else if (error)
        *error = what + " \"" + file + "\" (the profile \"" + path + "\" links to it): " + std::strerror(err);
}

// mkdir -p of the folder part of path.
bool MakeParentFolders(const std::string& path, std::string* error)
{
    for (size_t slash = path.find('/', 1); slash != std::string::npos; slash = path.find('/', slash + 1)) {
        std::string folder = path.substr(0, slash);
        if (mkdir(folder.c_str(), 0755) != 0 && errno != EEXIST) {
            SetError(error, "cannot create the folder", folder, errno);
            return false;
        }
    }
    return true;
}

bool WriteAll(int fd, const std::string& bytes)
{
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

// The folder part of path ("." for a bare name) and the file name.
std::pair<std::string, std::string> SplitPath(const std::string& path)
{
    const size_t slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return {".", path};
    return {slash == 0 ? "/" : path.substr(0, slash), path.substr(slash + 1)};
}

// The file that path leads to through its symbolic links, followed one after the other (a relative link
// counts from its own folder) to the first name that is no link, whether that file exists or not: a
// dangling link leads to the file it names. What cannot be looked at ends the chain there, and the
// writing that follows says why. False, with errno set, for a chain too long (a loop of links) or a link
// that cannot be read.
bool FollowLinks(const std::string& path, std::string& file)
{
    file = path;
    for (int hop = 0; hop <= kMostLinks; ++hop) {
        struct stat info;
        if (lstat(file.c_str(), &info) != 0 || !S_ISLNK(info.st_mode))
            return true;
        if (hop == kMostLinks)
            break;
        std::vector<char> text(static_cast<size_t>(info.st_size > 0 ? info.st_size : 255) + 2);
        const ssize_t length = readlink(file.c_str(), text.data(), text.size());
        if (length < 0)
            return false;
        if (length == 0 || static_cast<size_t>(length) >= text.size()) {
            // Empty, or changed while it was read.
            errno = EINVAL;
            return false;
        }
        const std::string target(text.data(), static_cast<size_t>(length));
        if (target[0] == '/') {
            file = target;
        } else {
            const std::string folder = SplitPath(file).first;
            file = folder.back() == '/' ? folder + target : folder + "/" + target;
        }
    }
    errno = ELOOP;
    return false;
}

// Whether name is what mkostemp makes of "<file>.XXXXXX".
bool IsTempName(const std::string& name, const std::string& file)
{
    if (name.size() != file.size() + 1 + kTempSuffixLength || name.compare(0, file.size(), file) != 0 ||
        name[file.size()] != '.')
        return false;
    for (size_t i = file.size() + 1; i < name.size(); ++i) {
        const char c = name[i];
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')))
            return false;
    }
    return true;
}

// A new temporary file beside path, locked while it is ours: a writer that is killed loses its lock, and
// the next save sees its file as a leftover. A file that a cleaner removed before it was locked is made
// anew. -1 on failure, with errno set.
int CreateLockedTemp(const std::string& path, std::string& name)
{
    for (int attempt = 0; attempt < 5; ++attempt) {
        std::vector<char> pattern(path.begin(), path.end());
        pattern.push_back('.');
        pattern.insert(pattern.end(), kTempSuffixLength, 'X');
        pattern.push_back('\0');
        const int fd = mkostemp(pattern.data(), O_CLOEXEC);
        if (fd < 0)
            return -1;
        struct stat info;
        if (flock(fd, LOCK_EX) == 0 && fstat(fd, &info) == 0 && info.st_nlink > 0) {
            name = pattern.data();
            return fd;
        }
        const int err = errno;
        close(fd);
        unlink(pattern.data());
        errno = err == 0 ? EAGAIN : err;
    }
    return -1;
}

// Flushes the folder's entry of a renamed file, so that the rename outlives a power cut.
void SyncFolder(const std::string& folder)
{
    const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    fsync(fd);
    close(fd);
}

// The leftovers beside file itself (its links already followed).
void RemoveLeftoversBeside(const std::string& path)
{
    const auto [folder, file] = SplitPath(path);
    DIR* dir = opendir(folder.c_str());
    if (!dir)
        return;
    const int dirFd = dirfd(dir);
    std::vector<std::string> names;
    while (const dirent* entry = readdir(dir)) {
        if (IsTempName(entry->d_name, file))
            names.push_back(entry->d_name);
    }
    for (const std::string& name : names) {
        // A file still locked is a save in progress in another process.
        const int fd = openat(dirFd, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            continue;
        struct stat info;
        if (fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && flock(fd, LOCK_EX | LOCK_NB) == 0)
            unlinkat(dirFd, name.c_str(), 0);
        close(fd);
    }
    closedir(dir);
}

} // namespace

void ProfileRemoveLeftovers(const std::string& path)
{
    std::string file;
    if (FollowLinks(path, file))
        RemoveLeftoversBeside(file);
}

ProfileRead_e ProfileReadFile(const std::string& path, std::string& bytes, std::string* error)
{
    bytes.clear();
    int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT || errno == ENOTDIR)
            return ProfileRead_e::Missing;
        SetError(error, "cannot open", path, errno);
        return ProfileRead_e::Failed;
    }
    char chunk[16384];
    for (;;) {
        ssize_t n = read(fd, chunk, sizeof chunk);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            SetError(error, "cannot read", path, errno);
            close(fd);
            bytes.clear();
            return ProfileRead_e::Failed;
        }
        if (n == 0)
            break;
        bytes.append(chunk, static_cast<size_t>(n));
    }
    close(fd);
    return ProfileRead_e::Ok;
}

bool ProfileReplaceFile(const std::string& path, const std::string& bytes, std::string* error)
{
    if (!MakeParentFolders(path, error))
        return false;
    // A profile kept as a link stays one: the file it leads to is replaced, from beside that file, so that
    // the rename stays within one folder. The folders of a dangling link's file are not made: a missing
    // one is more likely a drive not mounted than a folder to create.
    std::string file;
    if (!FollowLinks(path, file)) {
        SetError(error, "cannot follow the links of", path, errno);
        return false;
    }
    // What killed saves left goes first, so that there is never more than one temporary file.
    RemoveLeftoversBeside(file);
    std::string name;
    const int fd = CreateLockedTemp(file, name);
    if (fd < 0) {
        SetError(error, "cannot create a temporary file beside", file, path, errno);
        return false;
    }
    // Keep the mode of the file being replaced.
    struct stat old;
    if (stat(file.c_str(), &old) == 0)
        fchmod(fd, old.st_mode & 07777);
    else
        fchmod(fd, 0644);
    bool ok = WriteAll(fd, bytes) && fsync(fd) == 0;
    int err = errno;
    // The lock is held until the file has its new name: a cleaner never takes a file being written. Once
    // the data is on disk, closing cannot lose it.
    if (ok && rename(name.c_str(), file.c_str()) != 0) {
        ok = false;
        err = errno;
    }
    close(fd);
    if (!ok) {
        unlink(name.c_str());
        SetError(error, "cannot write", file, path, err);
        return false;
    }
    SyncFolder(SplitPath(file).first);
    return true;
}
