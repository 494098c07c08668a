/*
 * Maps normalised storage names onto a POSIX directory tree. ResolveEntry finds one entry by its
 * exact name, falling back to the file layer's case-ignoring resolution. The path-resolving,
 * directory-making and listing functions build on it one component at a time. ReadNativeDirectory
 * supplies the sorted entries that listing and tree deletion both use, with MatchPattern filtering
 * the listings. Every path is built from a caller's directory with NativeJoin, never from the
 * current directory.
 */
#include "storage/NativeDir.h"

#include "platform/fs/ResolvePath.h"
#include "storage/StoragePath.h"

#include <algorithm>
#include <cerrno>
#include <dirent.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace {

struct DirCloser
{
    // Closes the directory stream when the handle leaves scope, including on an early return.
    void operator()(DIR* d) const { closedir(d); }
};

using DirHandle = std::unique_ptr<DIR, DirCloser>;

bool IsDotOrDotDot(const char* name)
{
    // Only "." and ".." match; ".x" and "..x" do not.
    return name[0] == '.' && (name[1] == 0 || (name[1] == '.' && name[2] == 0));
}

} // namespace

std::string NativeJoin(const std::string& dir, std::string_view entry)
{
    std::string out = dir;
    // "/" plus "a" gives "/a", and "/x" plus "a" gives "/x/a".
    if (out.empty() || out.back() != '/')
        out += '/';
    out += entry;
    return out;
}

std::optional<std::string> ResolveEntry(const std::string& dirNative, const std::string& name)
{
    // The name holds no separator (callers pass one safe component), so the file layer's
    // resolution changes only its last component; the directory is taken as it is on disk.
    std::string path = NativeJoin(dirNative, name);
    struct stat st;
    // lstat, not stat, so an exact name that is a dangling link is still found.
    if (lstat(path.c_str(), &st) == 0)
        return name;
    path = FsResolvePath(path);
    if (lstat(path.c_str(), &st) != 0)
        return std::nullopt;
    // Only the last component can have changed, so the part after the last '/' is the entry's name
    // on disk.
    return path.substr(path.rfind('/') + 1);
}

bool ResolveNativePath(const std::string& baseNative, const std::deque<std::string>& names,
                       std::string& native)
{
    std::string at = baseNative;
    for (const std::string& name : names) {
        if (name.empty() || !IsSafeComponent(name))
            return false;
        std::optional<std::string> entry = ResolveEntry(at, name);
        if (!entry)
            return false;
        // Each step continues from the name as found on disk, so later components are looked up in
        // the directory that really exists.
        at = NativeJoin(at, *entry);
    }
    native = std::move(at);
    return true;
}

std::string ResolveRootDirectory(const std::string& absolute)
{
    // Only absolute paths are accepted; a relative one gives an empty result, as does one that
    // resolves to no directory.
    if (absolute.empty() || absolute.front() != '/')
        return {};
    if (IsNativeDirectory(absolute))
        return absolute;
    std::string resolved = FsResolvePath(absolute);
    return IsNativeDirectory(resolved) ? resolved : std::string();
}

bool IsNativeDirectory(const std::string& native)
{
    struct stat st;
    // stat follows links, and X_OK requires that the directory can be entered, not just seen.
    return stat(native.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && access(native.c_str(), X_OK) == 0;
}

bool EnsureDirectory(const std::string& baseNative, const std::string& name, bool create,
                     std::string& native)
{
    if (name.empty() || !IsSafeComponent(name))
        return false;
    if (std::optional<std::string> entry = ResolveEntry(baseNative, name)) {
        // An entry of that name in another case counts as the same name: when it is no
        // directory, none is made beside it.
        std::string path = NativeJoin(baseNative, *entry);
        if (!IsNativeDirectory(path))
            return false;
        native = std::move(path);
        return true;
    }
    if (!create)
        return false;
    std::string lower = StgLowerAscii(name);
    std::string path = NativeJoin(baseNative, lower);
    // mkdir's mode is reduced by the process umask. The new directory is checked again, so one
    // that was made but cannot be entered counts as a failure.
    if (mkdir(path.c_str(), 0777) != 0 || !IsNativeDirectory(path))
        return false;
    native = std::move(path);
    return true;
}

bool CreateDirectoryChain(const std::string& baseNative, const std::deque<std::string>& names,
                          bool create)
{
    if (!IsNativeDirectory(baseNative))
        return false;
    std::string at = baseNative;
    for (const std::string& name : names) {
        std::string next;
        if (!EnsureDirectory(at, name, create, next))
            return false;
        at = std::move(next);
    }
    return true;
}

bool MatchPattern(std::string_view pattern, std::string_view name)
{
    // Special-cased because the general match would require a dot: with this, "*.*" also matches
    // "makefile".
    if (pattern == "*.*")
        return true;
    // A greedy match that backtracks to the last "*". For "a*c" against "abbc", the star first
    // takes nothing and fails on "b", then takes "b", then "bb", until "c" matches the last byte.
    size_t p = 0, n = 0;
    size_t starP = std::string_view::npos, starN = 0;
    while (n < name.size()) {
        if (p < pattern.size() && pattern[p] == '*') {
            starP = p++;
            starN = n;
        } else if (p < pattern.size() &&
                   (pattern[p] == '?' || StgLowerAscii(pattern[p]) == StgLowerAscii(name[n]))) {
            ++p;
            ++n;
        } else if (starP != std::string_view::npos) {
            p = starP + 1;
            n = ++starN;
        } else {
            return false;
        }
    }
    // Trailing stars match the empty rest, so "ab*" matches "ab".
    while (p < pattern.size() && pattern[p] == '*')
        ++p;
    return p == pattern.size();
}

std::vector<NativeEntry_t> ReadNativeDirectory(const std::string& dirNative)
{
    std::vector<NativeEntry_t> entries;
    DirHandle dir(opendir(dirNative.c_str()));
    if (!dir)
        return entries;
    while (dirent* e = readdir(dir.get())) {
        if (IsDotOrDotDot(e->d_name))
            continue;
        NativeEntry_t entry;
        entry.name = e->d_name;
        std::string path = NativeJoin(dirNative, entry.name);
        struct stat st;
        // lstat marks the link itself; the stat that follows decides by the link's target.
        if (lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode))
            entry.isLink = true;
        // A link counts as what it points to; a dangling one is not a directory.
        entry.isDir = stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
        entries.push_back(std::move(entry));
    }
    // readdir gives no set order, so sorting makes listings and deletions repeatable: "B", "a",
    // "b" become "a", "B", "b".
    std::sort(entries.begin(), entries.end(), [](const NativeEntry_t& a, const NativeEntry_t& b) {
        std::string la = StgLowerAscii(a.name), lb = StgLowerAscii(b.name);
        return la != lb ? la < lb : a.name < b.name;
    });
    return entries;
}

void ListDirectory(const std::string& dirNative, const std::string& pattern, bool files,
                   bool directories, std::vector<std::string>& out)
{
    for (const NativeEntry_t& e : ReadNativeDirectory(dirNative)) {
        // Every entry that is not a directory counts as a file, dangling links included.
        if (!(e.isDir ? directories : files))
            continue;
        if (MatchPattern(pattern, e.name))
            out.push_back(StgLowerAscii(e.name));
    }
}
