// The journey's track points (column type 18 of the journey map desk), read from "map.ini" beside the
// executable: section trackNN per track from 01, keys xNN, yNN (pixels of the 800 x 600 screen), sNN (the
// score to reach) and pNN (the marker's size factor) per point from 00. A track ends at the first point
// without both coordinates; the journey ends at the first track without points.
#include "core/ConsoleLog.h"
#include "core/DataFileReport.h"
#include "core/ScanNumber.h"
#include "platform/fs/AppFolder.h"
#include "platform/fs/ResolvePath.h"
#include "platform/profile/PrivateProfile.h"
#include "screens/ColumnContents.h"
#include "screens/DeskMap.h"
#include "screens/EMapTrak.h"

#include <climits>
#include <cmath>
#include <cstdio>
#include <string>

namespace {

constexpr int kOpenPointKind = 70;
// The desk counts the points of tracks 1 to 9; a section above track09 is never read.
constexpr int kLastTrack = 9;
constexpr int kPointsPerTrack = 100;
// At most 99 characters of a value count.
constexpr unsigned kValueBuffer = 100;

struct JourneyFile_t
{
    std::string path;
    char section[16] = {};
    // What shows the file damaged, when something does.
    mutable std::string damage;

    // The key's text ("" when absent or empty), cut to 99 characters.
    std::string Fetch(const char* key, const char* defaultValue) const
    {
        char buffer[kValueBuffer] = {};
        PrivateProfileGetString(section, key, defaultValue, buffer, kValueBuffer, path);
        return buffer;
    }

    // A "%f" value; anything that is not a finite number reads as 0, and one that only a finite reading
    // turns into 0 (inf, nan, out of range) is reported.
    float Decimal(const char* key, const std::string& text) const
    {
        const std::optional<double> value = ScanLeadingFloat(text.c_str());
        if (!value)
            return 0.0f;
        const float single = static_cast<float>(*value);
        if (!std::isfinite(single)) {
            ConsoleWarningF("map.ini [%s] %s: \"%s\" is no usable number and reads as 0", section, key,
                            text.c_str());
            return 0.0f;
        }
        return single;
    }

    // A "%d" value, clamped to 32 bits (reported when it had to be).
    int Integer(const char* key, const std::string& text) const
    {
        const std::optional<int64_t> value = ScanLeadingInt(text.c_str());
        if (!value)
            return 0;
        if (*value > INT_MAX || *value < INT_MIN) {
            ConsoleWarningF("map.ini [%s] %s: \"%s\" does not fit 32 bits and is clamped", section, key,
                            text.c_str());
            return *value > INT_MAX ? INT_MAX : INT_MIN;
        }
        return static_cast<int>(*value);
    }
};

// Reads point n of the file's current section into a new element of the column: false when the track
// ends before it.
bool ReadPoint(CColumnE& column, const JourneyFile_t& file, int track, int n)
{
    char xKey[8], yKey[8], sKey[8], pKey[8];
    std::snprintf(xKey, sizeof xKey, "x%02d", n);
    std::snprintf(yKey, sizeof yKey, "y%02d", n);
    std::snprintf(sKey, sizeof sKey, "s%02d", n);
    std::snprintf(pKey, sizeof pKey, "p%02d", n);
    const std::string x = file.Fetch(xKey, "");
    const std::string y = file.Fetch(yKey, "");
    const std::string s = file.Fetch(sKey, "0");
    const std::string p = file.Fetch(pKey, "");
    if (x.empty() || y.empty()) {
        if (!x.empty() || !y.empty())
            file.damage = "point " + std::to_string(n) + " of [" + file.section + "] has one coordinate";
        return false;
    }

    CEMapTrak* point = AppendElement<CEMapTrak>(column, kOpenPointKind, 0);
    point->m_nIndex = track * 100 + n;
    point->m_vPos.x = (file.Decimal(xKey, x) - 400.0f) * 133.33333f / 400.0f;
    point->m_vPos.y = (300.0f - file.Decimal(yKey, y)) * 100.0f / 300.0f;
    if (!p.empty()) {
        const float size = file.Decimal(pKey, p);
        point->m_vSize.x = size;
        point->m_vSize.y = size;
    }
    point->m_dTarget = file.Integer(sKey, s);
    return true;
}

// Whether the file's last byte ends a line, as every whole journey file's does.
bool EndsWithLineEnd(const std::string& path)
{
    FILE* f = FsOpenFile(path, "rb");
    if (!f)
        return false;
    int last = EOF;
    if (std::fseek(f, -1, SEEK_END) == 0)
        last = std::fgetc(f);
    std::fclose(f);
    return last == '\n' || last == '\r';
}

} // namespace

void FillTrackPoints(CColumnE& column)
{
    CDeskMap* map = dynamic_cast<CDeskMap*>(column.m_pDesk);
    JourneyFile_t file;
    file.path = FsAppFolder() + "map.ini";
    // Without the file the journey map has no tracks.
    const bool readable = ReportDataFileUnopenable(file.path);
    int points = 0;

    for (int track = 1; track <= kLastTrack; ++track) {
        std::snprintf(file.section, sizeof file.section, "track%02d", track);
        int n = 0;
        while (n < kPointsPerTrack && ReadPoint(column, file, track, n))
            ++n;
        points += n;
        if (map)
            map->m_nTrackPoints[track] = n;
        if (n == 0)
            break;
    }
    if (!readable)
        return;
    if (points == 0)
        file.damage = "no track points";
    else if (file.damage.empty() && !EndsWithLineEnd(file.path))
        file.damage = "cut off in its last line";
    if (!file.damage.empty())
        ReportDataFile(file.path, DataFault_e::Damaged, file.damage);
}
