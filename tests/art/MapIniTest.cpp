// The staged "map.ini" read as the journey map reads it: tracks of 5, 5, 5, 6, 6 points and the
// journey's end, every point sized, the scores rising with each leg longer than the stretch in
// which the level climbs, and no point on a button or on the map's moving scenery.

#include "platform/profile/PrivateProfile.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

struct Point_t {
    int index;  // track x 100 + point
    double x, y;
    int score;
    bool sized;
    double size;
};

std::string Get(const char* section, const std::string& key, const char* fallback)
{
    char buffer[100];
    const std::string path = std::string(VELMORA_STAGE_DIR) + "/map.ini";
    PrivateProfileGetString(section, key.c_str(), fallback, buffer, sizeof buffer, path);
    return buffer;
}

// The journey file's reading: track after track until one has no point; within a track, point
// after point until the x or the y key is missing or empty.
std::vector<std::vector<Point_t>> ReadJourney()
{
    std::vector<std::vector<Point_t>> tracks;
    for (int t = 1; t <= 9; ++t) {
        char section[16];
        std::snprintf(section, sizeof section, "track%02d", t);
        std::vector<Point_t> points;
        for (int n = 0; n < 100; ++n) {
            char number[8];
            std::snprintf(number, sizeof number, "%02d", n);
            const std::string x = Get(section, std::string("x") + number, "");
            const std::string y = Get(section, std::string("y") + number, "");
            if (x.empty() || y.empty())
                break;
            const std::string s = Get(section, std::string("s") + number, "0");
            const std::string p = Get(section, std::string("p") + number, "");
            points.push_back({t * 100 + n, std::atof(x.c_str()), std::atof(y.c_str()), std::atoi(s.c_str()), !p.empty(),
                              std::atof(p.c_str())});
        }
        if (points.empty())
            break;
        tracks.push_back(points);
    }
    return tracks;
}

TEST(JourneyFile, TracksHaveTheirPointCountsAndEndAtTheJourneysEnd)
{
    const auto tracks = ReadJourney();
    std::vector<std::size_t> counts;
    for (const auto& t : tracks)
        counts.push_back(t.size());
    EXPECT_EQ(counts, (std::vector<std::size_t>{5, 5, 5, 6, 6, 1}));
    ASSERT_FALSE(tracks.empty());
    EXPECT_EQ(tracks.back().back().index, 600);
}

TEST(JourneyFile, EveryPointIsSizedAndLiesOnTheScreen)
{
    for (const auto& track : ReadJourney())
        for (const Point_t& p : track) {
            SCOPED_TRACE("point " + std::to_string(p.index));
            EXPECT_TRUE(p.sized);
            EXPECT_GT(p.size, 0.15);
            EXPECT_LT(p.size, 0.8);
            const double half = 64 * p.size;  // the marker is 128 x size pixels square
            EXPECT_GE(p.x - half, 0);
            EXPECT_LE(p.x + half, 800);
            EXPECT_GE(p.y - half, 0);
            EXPECT_LE(p.y + half, 600);
        }
}

TEST(JourneyFile, ScoresRiseLegByLegBeyondTheLevelClimb)
{
    // From the journey point number p (counted over all tracks) to the next point, the level
    // climbs in the last K points below the target: each leg must be longer than K.
    const std::vector<int> climb = {0,   100, 200, 300, 400, 0,    200,  400,  600,  800,  0,    300,  600, 900,
                                    1200, 0,  400, 800, 1200, 1600, 2000, 0,   500,  1000, 1500, 2000, 0};
    std::vector<Point_t> journey;
    for (const auto& track : ReadJourney())
        journey.insert(journey.end(), track.begin(), track.end());
    ASSERT_EQ(journey.size(), 28u);
    EXPECT_GE(journey[0].score, 0) << "the first point may start from nothing";
    for (std::size_t p = 0; p + 1 < journey.size(); ++p) {
        const int leg = journey[p + 1].score - journey[p].score;
        EXPECT_GT(leg, 0) << "after point " << journey[p].index;
        EXPECT_GT(leg, climb[p]) << "after point " << journey[p].index;
    }
}

TEST(JourneyFile, NoPointLiesOnAButtonOrTheScenery)
{
    struct Rect_t {
        const char* what;
        double l, t, r, b;
    };
    const Rect_t keepClear[] = {
        {"main menu button", 616, 543, 762, 580}, {"start button", -14, 376, 242, 632},
        {"trophies button", 616, 499, 762, 536},  {"story button", 616, 455, 762, 492},
        {"drop", 615, 289, 647, 321},             {"drop splash", 571, 374, 699, 438},
        {"drop splash", 552, 373, 680, 437},      {"fish splashes", 19, 217, 150, 255},
        {"steam", 23, 88, 278, 344},              {"camel", 378, 175, 506, 303},
        {"fish's leap", 29, 118, 149, 310},       {"figure", 650, 193, 682, 225},
        {"glints", 629, 146, 720, 181},
    };
    for (const auto& track : ReadJourney())
        for (const Point_t& p : track) {
            const double half = 64 * p.size;
            for (const Rect_t& r : keepClear)
                EXPECT_FALSE(p.x + half > r.l && p.x - half < r.r && p.y + half > r.t && p.y - half < r.b)
                    << "point " << p.index << " on the " << r.what;
        }
}

} // namespace
