#include "tools/artgen/MapTracks.h"

#include <array>
#include <cstdio>
#include <stdexcept>

namespace artgen {

namespace {

struct Place_t {
    double x, y;
};

// The route winds from the village at the bottom left (the start button) to the spring at the
// right, back to the steaming basin at the left, up past the dunes, along the top toward the lake
// and over to the lamp-keeper's hill, where it ends.
const std::array<std::vector<Place_t>, 6> kPlaces = {{
    {{292, 556}, {354, 520}, {416, 548}, {478, 512}, {548, 498}},
    {{494, 452}, {430, 472}, {366, 454}, {304, 442}, {298, 384}},
    {{346, 336}, {406, 356}, {468, 342}, {526, 330}, {566, 262}},
    {{572, 196}, {540, 132}, {476, 118}, {412, 132}, {348, 116}, {290, 48}},
    {{358, 38}, {426, 52}, {494, 36}, {562, 50}, {630, 36}, {700, 62}},
    {{760, 196}},
}};

// The score each leg adds, leg by leg along the whole journey (journey point 0 to 26). Each leg
// is longer than the distance below its target at which the level starts to climb.
constexpr std::array<int, 27> kLegs = {300,  400,  500,  700,  900,  600,  700,  1000, 1300,
                                       1600, 900,  1000, 1400, 1900, 2400, 1200, 1200, 1800,
                                       2500, 3200, 3800, 1500, 1600, 2400, 3200, 4000, 5000};

constexpr double kPointSize = 0.3;    // 38 pixels
constexpr double kMilestone = 0.36;   // a track's last point, 46 pixels
constexpr double kJourneyEnd = 0.5;   // 64 pixels

std::vector<Track_t> Build()
{
    std::vector<Track_t> tracks;
    int score = 0;
    std::size_t leg = 0;
    for (std::size_t t = 0; t < kPlaces.size(); ++t) {
        Track_t track;
        for (std::size_t i = 0; i < kPlaces[t].size(); ++i) {
            const bool last = i + 1 == kPlaces[t].size();
            const double size = t + 1 == kPlaces.size() ? kJourneyEnd : (last ? kMilestone : kPointSize);
            track.push_back({kPlaces[t][i].x, kPlaces[t][i].y, size, score});
            if (leg < kLegs.size())
                score += kLegs[leg++];
        }
        tracks.push_back(track);
    }
    if (leg != kLegs.size())
        throw std::logic_error("journey legs and points disagree");
    for (const Track_t& track : tracks)
        for (const TrackPoint_t& p : track) {
            const double half = 64 * p.size;
            for (const ScreenRect_t& r : MapKeepClear())
                if (p.x + half > r.left && p.x - half < r.right && p.y + half > r.top && p.y - half < r.bottom)
                    throw std::logic_error("a journey point covers a button or the scenery");
        }
    return tracks;
}

std::string Number(const char* format, double v)
{
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, format, v);
    return buffer;
}

} // namespace

const std::vector<Track_t>& JourneyTracks()
{
    static const std::vector<Track_t> tracks = Build();
    return tracks;
}

std::string MapIniText()
{
    std::string out = "; The journey across the valley: one section per track, one point per number.\r\n"
                      "; x, y: place on the 800x600 screen; s: score to reach; p: marker size.\r\n";
    const std::vector<Track_t>& tracks = JourneyTracks();
    for (std::size_t t = 0; t < tracks.size(); ++t) {
        char section[32];
        std::snprintf(section, sizeof section, "\r\n[track%02zu]\r\n", t + 1);
        out += section;
        for (std::size_t i = 0; i < tracks[t].size(); ++i) {
            const TrackPoint_t& p = tracks[t][i];
            char key[24];
            std::snprintf(key, sizeof key, "%02zu", i);
            out += std::string("x") + key + "=" + Number("%.0f", p.x) + "\r\n";
            out += std::string("y") + key + "=" + Number("%.0f", p.y) + "\r\n";
            out += std::string("s") + key + "=" + std::to_string(p.score) + "\r\n";
            out += std::string("p") + key + "=" + Number("%.2f", p.size) + "\r\n";
        }
    }
    return out;
}

const std::vector<ScreenRect_t>& MapKeepClear()
{
    static const std::vector<ScreenRect_t> rects = {
        {616, 543, 762, 580},   // main menu button
        {-14, 376, 242, 632},   // start button
        {616, 499, 762, 536},   // trophies button
        {616, 455, 762, 492},   // story button
        {615, 289, 647, 321},   // drop
        {571, 374, 699, 438},   // its splashes
        {552, 373, 680, 437},
        {19, 217, 150, 255},    // the fish's splashes
        {23, 88, 278, 344},     // steam
        {378, 175, 506, 303},   // camel
        {29, 118, 149, 310},    // the fish's leap (its quad turns as it jumps)
        {650, 193, 682, 225},   // figure
        {629, 146, 720, 181},   // its glints
    };
    return rects;
}

} // namespace artgen
