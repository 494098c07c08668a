#include "platform/profile/RegistryProfile.h"

#include "platform/profile/IniDocument.h"
#include "platform/profile/ProfileFile.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <pwd.h>
#include <unistd.h>

std::string RegistryProfile_t::DefaultPath(const std::string& company, const std::string& application)
{
    std::string base;
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    if (xdg && xdg[0] == '/') {
        base = xdg;
    } else {
        const char* home = std::getenv("HOME");
        if (!home || !home[0]) {
            const passwd* pw = getpwuid(getuid());
            home = pw ? pw->pw_dir : "";
        }
        base = std::string(home) + "/.config";
    }
    if (base.empty() || base.back() != '/')
        base += '/';
    return base + company + "/" + application + ".ini";
}

bool RegistryProfile_t::Read(std::string& bytes) const
{
    std::string error;
    if (ProfileReadFile(m_path, bytes, &error) == ProfileRead_e::Failed) {
        m_lastError = error;
        return false;
    }
    return true;
}

std::string RegistryProfile_t::GetString(const std::string& section, const std::string& name,
                                         const std::string& defaultValue) const
{
    std::string bytes;
    if (!Read(bytes))
        return defaultValue;
    IniDocument_t doc(bytes);
    const std::string* value = doc.Find(section, name);
    return value ? *value : defaultValue;
}

int RegistryProfile_t::GetInt(const std::string& section, const std::string& name, int defaultValue) const
{
    std::string text = GetString(section, name, std::string());
    size_t start = text.find_first_not_of(" \t");
    size_t end = text.find_last_not_of(" \t");
    if (start == std::string::npos)
        return defaultValue;
    std::string number = text.substr(start, end - start + 1);
    errno = 0;
    char* stop = nullptr;
    long long value = std::strtoll(number.c_str(), &stop, 10);
    if (errno != 0 || stop == number.c_str() || stop != number.c_str() + number.size() || value < INT_MIN || value > INT_MAX)
        return defaultValue;
    return static_cast<int>(value);
}

bool RegistryProfile_t::Replace(const IniDocument_t& doc)
{
    std::string error;
    if (!ProfileReplaceFile(m_path, doc.Serialize(), &error)) {
        m_lastError = error;
        return false;
    }
    return true;
}

bool RegistryProfile_t::WriteString(const std::string& section, const std::string& name, const std::string& value)
{
    std::string bytes;
    if (!Read(bytes))
        return false;
    IniDocument_t doc(bytes);
    if (!doc.Set(section, name, value)) {
        m_lastError = "cannot store [" + section + "] " + name + " in \"" + m_path + "\"";
        return false;
    }
    return Replace(doc);
}

bool RegistryProfile_t::WriteString(const std::string& section, const char* name, const char* value)
{
    if (!name)
        return RemoveSection(section);
    if (!value)
        return RemoveName(section, name);
    return WriteString(section, std::string(name), std::string(value));
}

bool RegistryProfile_t::RemoveName(const std::string& section, const std::string& name)
{
    std::string bytes;
    if (!Read(bytes))
        return false;
    IniDocument_t doc(bytes);
    return !doc.Remove(section, name) || Replace(doc);
}

bool RegistryProfile_t::RemoveSection(const std::string& section)
{
    std::string bytes;
    if (!Read(bytes))
        return false;
    IniDocument_t doc(bytes);
    return !doc.RemoveSection(section) || Replace(doc);
}

bool RegistryProfile_t::WriteInt(const std::string& section, const std::string& name, int value)
{
    return WriteString(section, name, std::to_string(value));
}
