/*
 * Text helpers for the names a storage keeps: ASCII-only lower-casing and case-blind comparison,
 * normalising a path in place, cutting it at backslashes, and classifying a name by substrings it
 * holds. SplitPath cuts only at backslashes and the substring tests match lower-case text, so
 * names pass through NormalizePath first.
 */
#include "storage/StoragePath.h"

char StgLowerAscii(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

std::string StgLowerAscii(std::string_view text)
{
    std::string out(text);
    for (char& c : out)
        c = StgLowerAscii(c);
    return out;
}

bool StgEqualIgnoringCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (StgLowerAscii(a[i]) != StgLowerAscii(b[i]))
            return false;
    return true;
}

void NormalizePath(std::string& path)
{
    for (char& c : path)
        c = (c == '/') ? '\\' : StgLowerAscii(c);
    if (!path.empty() && path.back() == '\\')
        path.pop_back();
}

std::deque<std::string> SplitPath(const std::string& path, std::string* last)
{
    std::deque<std::string> parts;
    if (path.empty()) {
        if (last)
            last->clear();
        return parts;
    }
    // A separator at position 0 belongs to the first component, so only positions 1.. cut.
    size_t start = 0;
    // For example "\a\b" gives "\a" from this loop and "b" after it.
    for (size_t i = 1; i < path.size(); ++i) {
        if (path[i] == '\\') {
            parts.push_back(path.substr(start, i - start));
            start = i + 1;
        }
    }
    parts.push_back(path.substr(start));
    if (last) {
        *last = std::move(parts.back());
        parts.pop_back();
    }
    return parts;
}

int GetCompressionKind(const std::string& path)
{
    // ".cdf" is tested first, so a name holding both endings gives 1.
    if (path.find(".cdf") != std::string::npos)
        return 1;
    if (path.find(".cda") != std::string::npos)
        return 2;
    return 0;
}

bool IsNotSvnPath(std::string_view path)
{
    return path.find(".svn") == std::string_view::npos;
}

bool IsSafeComponent(std::string_view component)
{
    if (component == "." || component == "..")
        return false;
    if (!component.empty() && component.front() == '\\')
        return false;
    // "/" cannot survive normalising, but a list of names may come from elsewhere.
    return component.find_first_of(std::string_view(":/\0", 3)) == std::string_view::npos;
}
