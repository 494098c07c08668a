#pragma once
// What the program's profile holds, read from its text.
#include <cstdlib>
#include <optional>
#include <sstream>
#include <string>

// The name stored in a section of the profile's text, or nothing when the section has none.
inline std::string NameIn(const std::string& profile, const std::string& section)
{
    const size_t at = profile.find("[" + section + "]\n");
    if (at == std::string::npos)
        return {};
    const std::string rows = profile.substr(at, profile.find('[', at + 1) - at);
    const size_t name = rows.find("\nname=");
    if (name == std::string::npos)
        return {};
    const size_t from = name + 6;
    return rows.substr(from, rows.find('\n', from) - from);
}

// An option stored in the profile's text, as the game means it: the options screen may store a value as
// its complement (-1 - v), which means v. Nothing when the profile has no such line.
inline std::optional<int> OptionIn(const std::string& profile, const std::string& name)
{
    std::istringstream lines(profile);
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind(name + "=", 0) == 0) {
            const int value = std::atoi(line.c_str() + name.size() + 1);
            return value < 0 ? -1 - value : value;
        }
    }
    return std::nullopt;
}
