/*
 * Maps a name written with backslashes and any letter case onto the real file system by walking it
 * one component at a time. A component that is missing is replaced by a case-insensitive match
 * found by listing its parent folder. Opening a file and checking that it exists both go through
 * this resolution.
 */
#include "platform/fs/ResolvePath.h"

#include <algorithm>
#include <dirent.h>
#include <sys/stat.h>
#include <vector>

namespace {

char LowerAscii(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool EqualNoCase(const std::string& a, const char* b)
{
    size_t i = 0;
    for (; i < a.size(); ++i) {
        if (b[i] == '\0' || LowerAscii(a[i]) != LowerAscii(b[i]))
            return false;
    }
    // The strings are equal only when b ends exactly where a does, so a prefix match is rejected.
    return b[i] == '\0';
}

bool PathExists(const std::string& path)
{
    struct stat st;
    // lstat does not follow the link, so a dangling symbolic link still counts as present.
    return lstat(path.c_str(), &st) == 0;
}

// The first entry of the folder, in byte order, that equals the component without regard to case.
bool FindNoCase(const std::string& folder, const std::string& component, std::string& found)
{
    // An empty folder, the result so far of a relative name, means the current folder.
    DIR* dir = opendir(folder.empty() ? "." : folder.c_str());
    if (!dir)
        return false;
    std::vector<std::string> matches;
    while (const dirent* entry = readdir(dir)) {
        if (EqualNoCase(component, entry->d_name))
            matches.emplace_back(entry->d_name);
    }
    closedir(dir);
    if (matches.empty())
        return false;
    // Taking the smallest match in byte order makes the choice independent of readdir order when
    // several entries differ only in case.
    found = *std::min_element(matches.begin(), matches.end());
    return true;
}

} // namespace

std::string FsResolvePath(const std::string& name)
{
    std::string path = name;
    std::replace(path.begin(), path.end(), '\\', '/');

    std::string result;
    size_t pos = 0;
    if (!path.empty() && path[0] == '/') {
        result.push_back('/');
        pos = 1;
    }
    // Cleared by the first component with no match; after that, components are appended as
    // written.
    bool searching = true;
    // The loop runs to <= size so that a last component without a trailing slash is still handled.
    while (pos <= path.size()) {
        size_t slash = path.find('/', pos);
        size_t end = slash == std::string::npos ? path.size() : slash;
        std::string component = path.substr(pos, end - pos);
        if (!component.empty()) {
            // "." and ".." are kept as written and never searched for.
            if (searching && component != "." && component != ".." && !PathExists(result + component)) {
                std::string found;
                if (FindNoCase(result, component, found))
                    component = found;
                else
                    searching = false;
            }
            result += component;
        }
        if (slash == std::string::npos)
            break;
        // Empty components from "//" add nothing, and this check keeps separators from doubling.
        if (!result.empty() && result.back() != '/')
            result += '/';
        pos = slash + 1;
    }
    return result;
}

FILE* FsOpenFile(const std::string& name, const char* mode)
{
    return std::fopen(FsResolvePath(name).c_str(), mode);
}

bool FsExists(const std::string& name)
{
    return PathExists(FsResolvePath(name));
}
