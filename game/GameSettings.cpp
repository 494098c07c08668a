// The options and the journey position in the profile: the fourteen options in section Options, the
// journey position of each game style in Map or MapJ. Everything goes through the settings functions
// under "Korvel.ini" in the application folder, a name that only gives the sections their prefix.
#include "core/AppFolder.h"
#include "core/ConsoleLog.h"
#include "game/Game.h"
#include "game/GameOptions.h"
#include "game/Settings.h"
#include "screens/ScoreBoard.h"
#include "screens/KeyNames.h"

#include <string>
#include <utility>

namespace {

constexpr const char* kOptions = "Options";
constexpr const char* kColumnKeys[4] = {"KeyCodeColumn1", "KeyCodeColumn2", "KeyCodeColumn3", "KeyCodeColumn4"};

std::string SettingsPath()
{
    return GetAppFolder() + "Korvel.ini";
}

// Section of the journey position of the current game style: MapJ for "Spread Gems" (1, pending -2).
const char* MapSection()
{
    return g_PushPull == 1 || g_PushPull == -2 ? "MapJ" : "Map";
}

// An option that no screen can hold, in its plain or pending form, reads as missing: the current value.
int ReadOption(const char* key, int current, int lowest, int highest, const std::string& path)
{
    const int value = ReadSettingInt(kOptions, key, current, path);
    if (value >= lowest && value <= highest)
        return value;
    ConsoleWarningF("The stored option %s (%d) is out of range and keeps %d", key, value, current);
    return current;
}

} // namespace

void CGame::SaveOptions()
{
    const std::string path = SettingsPath();
    // The options and the journey position go to the profile in one replacement of it.
    CSettingsSave save("The options");
    const std::pair<const char*, int> options[] = {
        {"StartPos", g_StartPos},   {"Colors", g_Colors},     {"Speed", g_Speed},         {"Players", g_Players},
        {"Music", g_Music},         {"SoundFX", g_SoundFX},   {"FirstHint", g_FirstHint}, {"FirstTutor", g_FirstTutor},
        {"PushPull", g_PushPull},   {kColumnKeys[0], g_KeyCodeColumn[0]}, {kColumnKeys[1], g_KeyCodeColumn[1]},
        {kColumnKeys[2], g_KeyCodeColumn[2]}, {kColumnKeys[3], g_KeyCodeColumn[3]}, {"FullScreen", g_FullScreen},
    };
    for (const auto& [key, value] : options)
        WriteSetting(kOptions, key, std::to_string(value), path);
    SaveMapPosition();
}

void CGame::LoadOptions()
{
    const std::string path = SettingsPath();
    // The start position and level are held pending until the next game starts.
    g_StartPos = ReadOption("StartPos", g_StartPos, -10, 9, path);
    if (g_StartPos >= 0)
        g_StartPos = -1 - g_StartPos;
    m_nColors = g_Colors;
    g_Speed = ReadOption("Speed", g_Speed, -10, 9, path);
    if (g_Speed >= 0)
        g_Speed = -1 - g_Speed;
    g_Players = ReadSettingInt(kOptions, "Players", g_Players, path);
    g_Music = ReadOption("Music", g_Music, -2, 1, path);
    g_SoundFX = ReadOption("SoundFX", g_SoundFX, -2, 1, path);
    // The first-time hint is never offered again once options have been loaded.
    ReadSettingInt(kOptions, "FirstHint", g_FirstHint, path);
    g_FirstHint = 0;
    g_FirstTutor = ReadSettingInt(kOptions, "FirstTutor", g_FirstTutor, path);
    g_TutorPending = g_FirstTutor;
    g_PushPull = ReadOption("PushPull", g_PushPull, -2, 1, path);
    for (int c = 0; c < 4; ++c) {
        const int code = ReadSettingInt(kOptions, kColumnKeys[c], g_KeyCodeColumn[c], path);
        // Only a key the options can name can be a column key.
        if (code > 2 && code < 256 && !KeyName(code).empty())
            g_KeyCodeColumn[c] = code;
    }
    g_FullScreen = ReadOption("FullScreen", g_FullScreen, 0, 1, path);
    // The score board read its table, and the last name entered with it, when it was built, before the
    // stored style was known.
    if (g_pScoreBoard)
        g_pScoreBoard->m_strName.clear();
    LoadStyleRecords();
}

void CGame::LoadStyleRecords()
{
    if (g_pScoreBoard)
        g_pScoreBoard->LoadScores();
    LoadMapPosition();
}

void CGame::LoadMapPosition()
{
    const std::string path = SettingsPath();
    const char* section = MapSection();
    m_DeskMap.m_nTrack = 0;
    m_DeskMap.m_nPoint = 0;
    m_DeskMap.m_nTrack = ReadSettingInt(section, "i", 0, path);
    m_DeskMap.m_nPoint = ReadSettingInt(section, "j", 0, path);
    m_DeskMap.ForgetStoredPosition();
    m_DeskMap.FindCurrentTarget(false);
}

void CGame::SaveMapPosition()
{
    // A journey restarted because its data could not place the stored position leaves that position be.
    if (m_DeskMap.KeepsStoredPosition())
        return;
    const std::string path = SettingsPath();
    const char* section = MapSection();
    CSettingsSave save("The journey position");
    WriteSetting(section, "i", std::to_string(m_DeskMap.m_nTrack), path);
    WriteSetting(section, "j", std::to_string(m_DeskMap.m_nPoint), path);
}
