#pragma once
// The application's settings profile (options, journey position, high scores) kept in one ini file,
// by default ${XDG_CONFIG_HOME:-~/.config}/<company>/<application>.ini. Section names may hold
// backslashes ("Korvel\Options"); names compare without regard to ASCII case; values are stored exactly,
// any byte but a line feed. Every write replaces the whole file atomically, so a failed write leaves the
// old file whole; inside a ProfileBatch_t on the file the writes of one save are gathered and replace it
// once. Each call reads the file afresh (or the open batch), so two objects on the same file always agree.

#include <string>

class RegistryProfile_t {
public:
    explicit RegistryProfile_t(std::string path) : m_path(std::move(path)) {}

    // ${XDG_CONFIG_HOME}/<company>/<application>.ini; ~/.config in place of an unset or empty
    // XDG_CONFIG_HOME (or a relative one, which the XDG rules ignore).
    static std::string DefaultPath(const std::string& company, const std::string& application);

    const std::string& GetPath() const { return m_path; }

    // The stored value, or defaultValue when the file, the section or the name is missing.
    std::string GetString(const std::string& section, const std::string& name,
                          const std::string& defaultValue = std::string()) const;
    // The stored value when it is a decimal integer in the int range (blanks around it allowed);
    // defaultValue when it is missing or anything else.
    int GetInt(const std::string& section, const std::string& name, int defaultValue) const;

    // Stores value (zero bytes included). False when the text cannot be stored (see IniDocument_t::Set)
    // or the file cannot be read or replaced; the file is then unchanged and GetLastError says why.
    bool WriteString(const std::string& section, const std::string& name, const std::string& value);
    // The framework's form: a null value removes the name, a null name removes the section.
    bool WriteString(const std::string& section, const char* name, const char* value);
    bool WriteInt(const std::string& section, const std::string& name, int value);
    // Removing what is not there succeeds without touching the file.
    bool RemoveName(const std::string& section, const std::string& name);
    bool RemoveSection(const std::string& section);

    // Why the last failed call failed (also a damaged file that could not be read).
    const std::string& GetLastError() const { return m_lastError; }

private:
    bool Write(const std::string& section, const std::string* name, const std::string* value);

    std::string m_path;
    mutable std::string m_lastError;
};
