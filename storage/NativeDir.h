// The directory side of a storage on the POSIX file system.
//
// A storage keeps its names normalised (lower case, backslashes) but its directory on disk keeps
// whatever case the files there have. These functions find a storage's entries on disk, make
// and list directories, always relative to a directory given by the caller: the process's current
// directory is never read or changed.
#pragma once

#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// dir + "/" + entry (no doubled "/" after the root directory).
std::string NativeJoin(const std::string& dir, std::string_view entry);

// The entry of the directory that stands for `name`: the exact name when it exists (a dangling
// link counts), else the first entry in byte order that equals it ignoring ASCII case; nothing
// when neither exists.
std::optional<std::string> ResolveEntry(const std::string& dirNative, const std::string& name);

// Resolves the components one after another below `baseNative`. Fails for a missing component,
// and for an empty or unsafe one (see IsSafeComponent).
bool ResolveNativePath(const std::string& baseNative, const std::deque<std::string>& names,
                       std::string& native);

// An absolute directory as a root storage sees it: the path as given when it is a directory,
// else resolved component by component (exact, else ignoring case). Empty when there is none.
std::string ResolveRootDirectory(const std::string& absolute);

// A directory that can be entered (a link to one counts).
bool IsNativeDirectory(const std::string& native);

// Finds the directory `name` below `baseNative`, making it under its normalised name when it is
// missing and `create` is set. On success `native` is its path on disk. An empty or unsafe name
// is neither found nor made, nor is a directory made beside a file of the same name in any case.
bool EnsureDirectory(const std::string& baseNative, const std::string& name, bool create,
                     std::string& native);

// EnsureDirectory of each name in turn, each inside the one before, starting at the base.
// Directories made before a failing one stay.
bool CreateDirectoryChain(const std::string& baseNative, const std::deque<std::string>& names,
                          bool create);

// Whether a name matches a listing pattern: "*" any run, "?" one byte, ASCII case ignored;
// "*.*" matches every name.
bool MatchPattern(std::string_view pattern, std::string_view name);

struct NativeEntry_t
{
    std::string name;   // as on disk
    bool isDir = false; // a directory, or a link to one
    bool isLink = false;
};

// Every entry but "." and "..", sorted by lower-case name (ties in byte order). A missing or
// unreadable directory gives nothing.
std::vector<NativeEntry_t> ReadNativeDirectory(const std::string& dirNative);

// Appends the lower-cased names of the entries of the directory that match the pattern:
// directories when `directories` is set, every other entry when `files` is set.
void ListDirectory(const std::string& dirNative, const std::string& pattern, bool files,
                   bool directories, std::vector<std::string>& out);
