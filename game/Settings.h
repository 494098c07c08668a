#pragma once
// The settings I/O every stored value of the game goes through: one string per key in the application's
// profile (platform/profile's RegistryProfile_t on the file the shell names at start-up).
//
// Each call names a settings file by its path, which only chooses the section prefix: the file name
// (what follows the last '/' or '\') cut before its first '.', then a backslash, then the section given.
// So "<folder>/scorePush.ini" and section "score01" reach the profile section "scorePush\score01"; a file
// name without a dot gives an empty prefix ("\score01"). No settings file is ever opened.
#include <memory>
#include <string>

class ProfileBatch_t;

// The profile file the settings go to; the shell hands over its profile path at start-up, tests a
// temporary file. Until then every read gives its default and every write fails. Naming a profile
// removes the temporary files that killed saves of it left.
void SetSettingsProfilePath(const std::string& path);
const std::string& GetSettingsProfilePath();

// Shows the player why a save failed (the shell's message box): called for the first failed save after
// the profile was named, with the profile's reason; later failures only go to the log. Without one every
// failure goes to the log.
using SettingsSaveFailureHandler_t = void (*)(const std::string& reason);
void SetSettingsSaveFailureHandler(SettingsSaveFailureHandler_t handler);

// The profile section that a call with this section and settings path reaches.
std::string SettingsSection(const std::string& section, const std::string& path);

// Stores value under key. False when the profile cannot be written; the old file then stays whole and
// the profile's reason is told (see SetSettingsSaveFailureHandler) or goes to the log, every time. Inside a
// CSettingsSave the value is only gathered.
bool WriteSetting(const std::string& section, const std::string& key, const std::string& value,
                  const std::string& path);

// The stored value, or defaultValue when there is none (or the profile cannot be read, which is logged
// once). The same text, cut to size - 1 bytes, is copied into buffer with a terminating zero when buffer
// is not null and size is positive.
std::string ReadSetting(const std::string& section, const std::string& key, const std::string& defaultValue,
                        char* buffer, int size, const std::string& path);

// The stored value read as "%d" reads it: blanks, a sign and the digits it begins with ("12abc" is 12, a
// text without a number 0); defaultValue when nothing is stored. A number too large for 32 bits reads
// as 0.
int ReadSettingInt(const std::string& section, const std::string& key, int defaultValue, const std::string& path);

// One save of several settings (a score table, the options with the journey position): while it is open,
// WriteSetting gathers the values, and the profile file is replaced once, when Commit is called or the
// object ends; a kill at any moment leaves the profile wholly before or wholly after the save. Saves
// opened inside one join it. A save that fails says so once, naming its subject ("The options"): the
// outermost save's.
class CSettingsSave {
public:
    explicit CSettingsSave(const char* subject = "The settings");
    ~CSettingsSave();
    CSettingsSave(const CSettingsSave&) = delete;
    CSettingsSave& operator=(const CSettingsSave&) = delete;

    // Writes what was gathered; false when the profile could not be written (told like WriteSetting) or
    // a write of the save failed. Later calls give the same answer.
    bool Commit();

private:
    std::unique_ptr<ProfileBatch_t> m_batch;
    unsigned m_failedWritesAtOpen = 0;
    bool m_committed = false;
    bool m_stored = false;
};
