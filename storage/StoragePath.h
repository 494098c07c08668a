// Storage names: normalising, splitting and classifying the names a storage is given.
//
// Inside a storage every name is kept in one normalised form: "/" becomes a backslash, A to Z
// become lower case and one trailing backslash is dropped. Full paths of storages, names of
// sub-storages and names of opened files are all in that form.
#pragma once

#include <deque>
#include <string>
#include <string_view>

// Lower-cases A to Z only, whatever the process locale says.
char StgLowerAscii(char c);
std::string StgLowerAscii(std::string_view text);

// True when the two texts are equal once A to Z are lower-cased.
bool StgEqualIgnoringCase(std::string_view a, std::string_view b);

// "/" becomes a backslash, A to Z lower case; one trailing backslash is removed (a second stays).
void NormalizePath(std::string& path);

// Cuts a path into its components at every backslash but one in the first position, which stays
// part of the first component. With `last` given, the final component goes there and the others
// come back in path order; without it every component is in the result. Empty components (from
// doubled or trailing separators) are kept. An empty path gives an empty list and an empty last.
std::deque<std::string> SplitPath(const std::string& path, std::string* last);

// 1 when ".cdf" occurs anywhere in the text, else 2 when ".cda" does, else 0. Callers pass
// normalised (lower-case) names.
int GetCompressionKind(const std::string& path);

// True when ".svn" occurs nowhere in the text.
bool IsNotSvnPath(std::string_view path);

// Whether one component of a name may be looked up inside a storage. ".", "..", a component
// holding ":", "/" or a zero byte, and one beginning with a backslash (a rooted name) would reach
// outside the storage's own tree; such names count as missing. The empty component is not judged
// here: callers refuse it in their own way.
bool IsSafeComponent(std::string_view component);
