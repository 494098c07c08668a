#pragma once
// What the program's profile holds, read from its text.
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
