/*
 * Implements a settings profile over one ini file path that caches no contents. Every getter
 * parses the file, or the open batch's document, afresh through ProfileReadDocument. Every writer
 * goes through Write and ProfileEditFile. Failures are kept in the mutable m_lastError, which
 * const getters also set, and typed getters and writers convert to and from the stored strings.
 */
#include "platform/profile/RegistryProfile.h"

#include "platform/profile/ProfileEdit.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <pwd.h>
#include <unistd.h>

std::string RegistryProfile_t::DefaultPath(const std::string& company, const std::string& application)
{
    std::string base;
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    // Only an absolute XDG_CONFIG_HOME is used; an unset, empty or relative one falls back to the
    // home folder.
    if (xdg && xdg[0] == '/') {
        base = xdg;
    } else {
        const char* home = std::getenv("HOME");
        if (!home || !home[0]) {
            const passwd* pw = getpwuid(getuid());
            // With neither HOME nor a password entry, home is empty and the base becomes
            // "/.config".
            home = pw ? pw->pw_dir : "";
        }
        base = std::string(home) + "/.config";
    }
    // Adds the separator only when missing: "/x" gives "/x/Co/App.ini", while "/x/" is kept as it
    // is.
    if (base.empty() || base.back() != '/')
        base += '/';
    return base + company + "/" + application + ".ini";
}

bool RegistryProfile_t::Write(const std::string& section, const std::string* name, const std::string* value)
{
    std::string error;
    bool ok = ProfileEditFile(
        m_path, [&](IniDocument_t& doc) { return ProfileWriteEdit(doc, section, name, value); }, &error);
    // A successful write leaves m_lastError holding the previous failure.
    if (!ok)
        m_lastError = error;
    return ok;
}

std::string RegistryProfile_t::GetString(const std::string& section, const std::string& name,
                                         const std::string& defaultValue) const
{
    IniDocument_t doc;
    std::string error;
    if (!ProfileReadDocument(m_path, doc, &error)) {
        m_lastError = error;
        return defaultValue;
    }
    const std::string* value = doc.Find(section, name);
    return value ? *value : defaultValue;
}

int RegistryProfile_t::GetInt(const std::string& section, const std::string& name, int defaultValue) const
{
    // A missing value reads as empty, which has no non-blank character and returns defaultValue.
    std::string text = GetString(section, name, std::string());
    size_t start = text.find_first_not_of(" \t");
    size_t end = text.find_last_not_of(" \t");
    if (start == std::string::npos)
        return defaultValue;
    std::string number = text.substr(start, end - start + 1);
    errno = 0;
    char* stop = nullptr;
    long long value = std::strtoll(number.c_str(), &stop, 10);
    // Trailing text, nothing parsed, long long overflow or a value outside int all give
    // defaultValue; for example " 42 " trims to "42" and returns 42, while "42x" stops at x and
    // returns defaultValue.
    if (errno != 0 || stop == number.c_str() || stop != number.c_str() + number.size() || value < INT_MIN || value > INT_MAX)
        return defaultValue;
    return static_cast<int>(value);
}

bool RegistryProfile_t::WriteString(const std::string& section, const std::string& name, const std::string& value)
{
    return Write(section, &name, &value);
}

bool RegistryProfile_t::WriteString(const std::string& section, const char* name, const char* value)
{
    // The copies exist only so their addresses can be passed; the null checks decide whether Write
    // sets a value, removes a name or removes a section.
    std::string n = name ? name : "";
    std::string v = value ? value : "";
    return Write(section, name ? &n : nullptr, value ? &v : nullptr);
}

bool RegistryProfile_t::RemoveName(const std::string& section, const std::string& name)
{
    return Write(section, &name, nullptr);
}

bool RegistryProfile_t::RemoveSection(const std::string& section)
{
    return Write(section, nullptr, nullptr);
}

bool RegistryProfile_t::WriteInt(const std::string& section, const std::string& name, int value)
{
    // Stored as decimal text, so -7 becomes "-7", which GetInt reads back.
    return WriteString(section, name, std::to_string(value));
}
