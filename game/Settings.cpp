#include "game/Settings.h"

#include "core/ConsoleLog.h"
#include "core/ScanNumber.h"
#include "platform/profile/ProfileBatch.h"
#include "platform/profile/ProfileFile.h"
#include "platform/profile/RegistryProfile.h"

#include <algorithm>
#include <climits>
#include <cstring>

namespace {

std::string& ProfilePath()
{
    static std::string path;
    return path;
}

// A profile that cannot be read fails every read the same way: it is reported once, and again only
// after it has been read well or another profile has been named.
std::string& ReportedReadFailure()
{
    static std::string reason;
    return reason;
}

void ReportUnreadableProfile(const std::string& reason)
{
    if (reason == ReportedReadFailure())
        return;
    ReportedReadFailure() = reason;
    ConsoleWarningF("The settings cannot be read: %s", reason.c_str());
}

// The reason the save in progress has given already: its writes and its commit fail alike, and the save
// says so once. Every save that fails says so, even for the reason the last one gave: a player who finds
// a setting lost looks in the log for each save that did not go through.
std::string& ReportedWriteFailure()
{
    static std::string reason;
    return reason;
}

// What the outermost open save stores, named in its line of the log.
std::string& SaveSubject()
{
    static std::string subject;
    return subject;
}

// Who shows the player the first failed save of the run, and whether it has been shown.
SettingsSaveFailureHandler_t& SaveFailureHandler()
{
    static SettingsSaveFailureHandler_t handler = nullptr;
    return handler;
}

bool& SaveFailureShown()
{
    static bool shown = false;
    return shown;
}

// Settings saves open now: a value they gather has not reached the file yet.
int& OpenSaves()
{
    static int count = 0;
    return count;
}

// Writes that failed since the start: a save failed when one of its writes did.
unsigned& FailedWrites()
{
    static unsigned count = 0;
    return count;
}

bool NoteWrite(bool ok, const std::string& reason)
{
    if (ok)
        return true;
    ++FailedWrites();
    if (OpenSaves() > 0) {
        if (reason == ReportedWriteFailure())
            return false;
        ReportedWriteFailure() = reason;
    }
    // The player is told once; the message box goes to the log too. Later failures only to the log.
    if (SaveFailureHandler() && !SaveFailureShown()) {
        SaveFailureShown() = true;
        SaveFailureHandler()(reason);
    } else {
        const std::string subject = OpenSaves() > 0 ? SaveSubject() : "The settings";
        ConsoleWarningF("%s cannot be saved: %s", subject.c_str(), reason.c_str());
    }
    return false;
}

} // namespace

void SetSettingsProfilePath(const std::string& path)
{
    ProfilePath() = path;
    ReportedReadFailure().clear();
    SaveFailureShown() = false;
    if (!path.empty())
        ProfileRemoveLeftovers(path);
}

const std::string& GetSettingsProfilePath()
{
    return ProfilePath();
}

void SetSettingsSaveFailureHandler(SettingsSaveFailureHandler_t handler)
{
    SaveFailureHandler() = handler;
}

std::string SettingsSection(const std::string& section, const std::string& path)
{
    const size_t slash = path.find_last_of("/\\");
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    const size_t dot = name.find('.');
    const std::string base = dot == std::string::npos ? std::string() : name.substr(0, dot);
    return base + "\\" + section;
}

bool WriteSetting(const std::string& section, const std::string& key, const std::string& value,
                  const std::string& path)
{
    if (ProfilePath().empty())
        return NoteWrite(false, "no profile file is known yet");
    RegistryProfile_t profile(ProfilePath());
    const bool ok = profile.WriteString(SettingsSection(section, path), key, value);
    return NoteWrite(ok, profile.GetLastError());
}

CSettingsSave::CSettingsSave(const char* subject) : m_failedWritesAtOpen(FailedWrites())
{
    if (OpenSaves()++ == 0) {
        ReportedWriteFailure().clear();
        SaveSubject() = subject;
    }
    if (!ProfilePath().empty())
        m_batch = std::make_unique<ProfileBatch_t>(ProfilePath());
}

CSettingsSave::~CSettingsSave()
{
    Commit();
}

bool CSettingsSave::Commit()
{
    if (m_committed)
        return m_stored;
    m_committed = true;
    // Without a profile every write of the save failed already.
    bool stored = true;
    if (m_batch) {
        const std::unique_ptr<ProfileBatch_t> batch = std::move(m_batch);
        stored = NoteWrite(batch->Commit(), batch->GetLastError());
    }
    --OpenSaves();
    // A value refused alone leaves the rest saved, but the save is not whole.
    m_stored = stored && FailedWrites() == m_failedWritesAtOpen;
    return m_stored;
}

std::string ReadSetting(const std::string& section, const std::string& key, const std::string& defaultValue,
                        char* buffer, int size, const std::string& path)
{
    std::string value = defaultValue;
    if (!ProfilePath().empty()) {
        RegistryProfile_t profile(ProfilePath());
        value = profile.GetString(SettingsSection(section, path), key, defaultValue);
        if (profile.GetLastError().empty())
            ReportedReadFailure().clear();
        else
            ReportUnreadableProfile(profile.GetLastError());
    }
    if (buffer && size > 0) {
        const size_t count = std::min(value.size(), static_cast<size_t>(size - 1));
        std::memcpy(buffer, value.data(), count);
        buffer[count] = '\0';
    }
    return value;
}

int ReadSettingInt(const std::string& section, const std::string& key, int defaultValue, const std::string& path)
{
    char buffer[256];
    ReadSetting(section, key, std::to_string(defaultValue), buffer, sizeof buffer, path);
    const std::optional<int64_t> value = ScanLeadingInt(buffer);
    if (!value)
        return 0;
    if (*value < INT_MIN || *value > INT_MAX) {
        ConsoleWarningF("The setting %s of %s does not fit 32 bits and reads as 0", key.c_str(), section.c_str());
        return 0;
    }
    return static_cast<int>(*value);
}
