/*
 * Finds the application folder from the executable's link under /proc, unless a process-wide
 * override replaces it. The override and a generation counter are shared under one mutex, so
 * readers can notice each time the override is set.
 */
#include "platform/fs/AppFolder.h"

#include <mutex>
#include <unistd.h>
#include <vector>

namespace {

std::mutex g_folderLock;
std::string g_folderOverride;
uint64_t g_generation = 0;

} // namespace

std::string FsReadLink(const std::string& link)
{
    // readlink does not say how long the target is, so grow the buffer until the answer fits.
    std::vector<char> buffer(256);
    // Example: a 300-byte target fills the 256-byte buffer, so the loop retries with 512 bytes and
    // returns at the first read shorter than the buffer.
    for (;;) {
        ssize_t n = readlink(link.c_str(), buffer.data(), buffer.size());
        if (n < 0)
            return std::string();
        if (static_cast<size_t>(n) < buffer.size())
            return std::string(buffer.data(), static_cast<size_t>(n));
        buffer.resize(buffer.size() * 2);
    }
}

std::string FsExecutablePath()
{
    return FsReadLink("/proc/self/exe");
}

std::string FsFolderOf(const std::string& path)
{
    size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return std::string();
    // The slash is kept: /opt/game/bin gives /opt/game/.
    return path.substr(0, slash + 1);
}

std::string FsAppFolder()
{
    {
        std::lock_guard<std::mutex> lock(g_folderLock);
        if (!g_folderOverride.empty())
            return g_folderOverride;
    }
    // Without an override, the executable's folder is read again on every call, outside the lock.
    return FsFolderOf(FsExecutablePath());
}

void FsSetAppFolder(const std::string& folder)
{
    std::lock_guard<std::mutex> lock(g_folderLock);
    g_folderOverride = folder;
    // The count grows even when the same folder is set again.
    ++g_generation;
    if (!g_folderOverride.empty() && g_folderOverride.back() != '/')
        g_folderOverride += '/';
}

uint64_t FsAppFolderGeneration()
{
    std::lock_guard<std::mutex> lock(g_folderLock);
    return g_generation;
}
