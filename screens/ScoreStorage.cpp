/*
 * Reads and writes the high-score table of the current game style in that style's own settings
 * file, one section per place. Loading reads each place's name and code, then decodes the code
 * against that same name, so a place whose code fails comes back with empty digits. Saving encodes
 * each row again and writes the whole table inside one profile replacement, which is committed at
 * the end. Both choose the file from ScoreStyle() at the time of the call, so a load and a save
 * made under different styles touch different files.
 */
#include "screens/ScoreStorage.h"

#include "core/AppFolder.h"
#include "game/Settings.h"
#include "screens/ScoreCode.h"

#include <cstdio>

namespace {

// Every value read is held to 99 characters.
constexpr int kValueBuffer = 100;

// Places 1 to 10 give the sections "score01" to "score10".
std::string PlaceSection(int place)
{
    char section[16];
    std::snprintf(section, sizeof section, "score%02d", place);
    return section;
}

std::string ReadValue(const std::string& section, const std::string& key, const std::string& path)
{
    char buffer[kValueBuffer];
    // A missing value comes back as the empty default, which LoadScoreTable treats as a free
    // place.
    ReadSetting(section, key, std::string(), buffer, kValueBuffer, path);
    return buffer;
}

void SetRow(std::vector<std::string>& rows, size_t row, std::string value)
{
    // The vector grows only when it is too short, and longer vectors keep their extra rows; for
    // example, a vector of 3 rows given row 5 becomes 6 rows, with rows 3 and 4 empty.
    if (rows.size() <= row)
        rows.resize(row + 1);
    rows[row] = std::move(value);
}

} // namespace

std::string ScoreSettingsPath(int style)
{
    return GetAppFolder() + "score" + ScoreStyleWord(style) + ".ini";
}

void LoadScoreTable(std::vector<std::string>& names, std::vector<std::string>& scores, std::string& lastName)
{
    const std::string path = ScoreSettingsPath(ScoreStyle());
    // A name already entered in this run wins over the stored one.
    if (lastName.empty())
        lastName = ReadValue("lastname", "name", path);
    for (int place = 1; place <= kScorePlaces; ++place) {
        const std::string section = PlaceSection(place);
        std::string name = ReadValue(section, "name", path);
        // A code stored with another name does not decode under this one, so the place reads as
        // free.
        std::string digits = DecodeScore(name, ReadValue(section, "score", path));
        SetRow(names, place - 1, std::move(name));
        SetRow(scores, place - 1, std::move(digits));
    }
}

bool SaveScoreTable(const std::vector<std::string>& names, const std::vector<std::string>& scores,
                    const std::string& lastName)
{
    const std::string path = ScoreSettingsPath(ScoreStyle());
    // One replacement of the profile: a stored score decodes only with its own name, so a table half
    // written would lose entries.
    CSettingsSave save("The high scores");
    if (!lastName.empty())
        WriteSetting("lastname", "name", lastName, path);
    for (int place = 1; place <= kScorePlaces; ++place) {
        const size_t row = place - 1;
        // A missing row becomes an empty name and empty digits; EncodeScore turns empty digits
        // into the empty code, which loads as a free place.
        const std::string name = row < names.size() ? names[row] : std::string();
        const std::string digits = row < scores.size() ? scores[row] : std::string();
        const std::string section = PlaceSection(place);
        WriteSetting(section, "name", name, path);
        // The high bits of the code are random, so every save writes new codes, even for scores
        // that did not change.
        WriteSetting(section, "score", EncodeScore(name, digits), path);
    }
    // Nothing reaches the profile before Commit; on false the profile keeps its old table.
    return save.Commit();
}
