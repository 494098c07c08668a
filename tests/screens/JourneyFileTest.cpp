// The journey's track points read from "map.ini": where tracks and the journey end, the point fields and
// their defaults, the limits, a missing file and hostile values.
#include "core/ConsoleLog.h"
#include "elements/MapScenery.h"
#include "platform/fs/AppFolder.h"
#include "screens/DeskMap.h"
#include "screens/EMapTrak.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

// Every console message the spy hands over ends up here. SetUp clears it, so a test sees only the
// warnings raised while it ran.
std::vector<std::string> g_Warnings;

// The level is ignored, so a message of any level counts toward the warning totals the tests
// check.
void CollectWarning(MsgLevel_e, const char* text)
{
    g_Warnings.emplace_back(text);
}

class JourneyFile : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The folder name carries the process id and the test name, so separate tests and
        // concurrent runs never share a map.ini. The remove_all clears anything an earlier run
        // with the same pid left behind.
        folder = std::filesystem::temp_directory_path() /
                 ("velmora-journey-" + std::to_string(::getpid()) + "-" + info->name());
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        // Build writes map.ini into this folder, and the desk reads it from here.
        FsSetAppFolder(folder.string());
        g_Warnings.clear();
        ConsoleSetSpy(&CollectWarning);
    }
    void TearDown() override
    {
        ConsoleSetSpy(nullptr);
        ResetMapScenery();
        FsSetAppFolder("");
        std::filesystem::remove_all(folder);
    }

    // Writes map.ini and builds the journey map desk from it; the column of track points.
    CColumnE& Build(const std::string& text)
    {
        // The temporary ofstream is flushed and closed at the end of this statement, so the whole
        // file is on disk before BuildDesk reads it.
        std::ofstream(folder / "map.ini") << text;
        return BuildDesk();
    }
    // A fresh desk each time: its counts start at 0 as after its constructor.
    CColumnE& BuildDesk()
    {
        // Replacing the desk destroys the previous one, and any column reference taken from it
        // dangles. Each case must therefore take its column again from the latest Build.
        desk = std::make_unique<CDeskMap>();
        desk->m_nMode = 4;
        desk->Build();
        for (int i = 0; i < desk->GetSize(); ++i) {
            // The track point column is found by its type, not by its position among the desk's
            // columns.
            if (desk->GetAt(i)->m_nType == 18)
                return *desk->GetAt(i);
        }
        // A desk without the column fails the test through the exception rather than handing back
        // a bad reference.
        throw std::logic_error("no track point column");
    }
    // A dynamic_cast to a reference throws std::bad_cast, so an element that is not a CEMapTrak
    // fails the test loudly.
    CEMapTrak& Point(CColumnE& column, int position) { return dynamic_cast<CEMapTrak&>(*column.GetAt(position)); }
    std::vector<int> Indexes(CColumnE& column)
    {
        std::vector<int> indexes;
        for (int i = 0; i < column.GetSize(); ++i)
            indexes.push_back(column.GetAt(i)->m_nIndex);
        return indexes;
    }
    // A section of points 0 to count - 1, each at (100 + n, 200) with target 10 * n.
    static std::string Track(int track, int count)
    {
        char header[32];
        // The %02d keeps section and key names two digits wide, so track 3 gives "[track03]" and
        // point 7 gives "x07". Counts up to 100 stay within two digits.
        std::snprintf(header, sizeof header, "[track%02d]\n", track);
        std::string text = header;
        for (int n = 0; n < count; ++n) {
            char line[96];
            // Track(2, 2), for example, gives "[track02]", then x00=100, y00=200, s00=0, x01=101,
            // y01=200 and s01=10.
            std::snprintf(line, sizeof line, "x%02d=%d\ny%02d=200\ns%02d=%d\n", n, 100 + n, n, n, 10 * n);
            text += line;
        }
        return text;
    }

    std::filesystem::path folder;
    // The only owner of the latest desk; the columns returned by Build live inside it.
    std::unique_ptr<CDeskMap> desk;
};

TEST_F(JourneyFile, TracksEndAtTheFirstPointWithoutBothCoordinatesAndTheJourneyAtTheFirstEmptyTrack)
{
    struct Case
    {
        const char* name;
        std::string file;
        std::vector<int> indexes;
        // These are compared with m_nTrackPoints[1] to [3]; slot 0 is checked separately and must
        // stay 0.
        std::vector<int> counts; // tracks 1, 2, 3
    };
    const Case cases[] = {
        {"a gap after point 01", "[track01]\nx00=1\ny00=1\nx01=2\ny01=2\nx03=3\ny03=3\n", {100, 101}, {2, 0, 0}},
        {"track03 without track02", Track(1, 1) + Track(3, 2), {100}, {1, 0, 0}},
        {"an empty y", "[track01]\nx00=5\ny00=6\nx01=7\ny01=\nx02=8\ny02=9\n", {100}, {1, 0, 0}},
        {"an x without its y", "[track01]\nx00=5\ny00=6\nx01=7\n", {100}, {1, 0, 0}},
        {"two tracks", Track(1, 2) + Track(2, 3), {100, 101, 200, 201, 202}, {2, 3, 0}},
        {"no track01", Track(2, 3), {}, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        CColumnE& points = Build(c.file);
        EXPECT_EQ(Indexes(points), c.indexes) << c.name;
        // The pointer range m_nTrackPoints + 1 to + 4 copies entries 1, 2 and 3.
        EXPECT_EQ(std::vector<int>(desk->m_nTrackPoints + 1, desk->m_nTrackPoints + 4), c.counts) << c.name;
        EXPECT_EQ(desk->m_nTrackPoints[0], 0) << c.name;
    }
}

TEST_F(JourneyFile, APointCarriesItsWorldPlaceTargetAndSize)
{
    CColumnE& points = Build(Track(1, 1) + Track(2, 1) +
                             "[track03]\nx00=0\ny00=0\np00=1.5\ns00=150\nx01=1\ny01=1\nx02=2\ny02=2\n"
                             "x03=3\ny03=3\nx04=4\ny04=4\nx05=400\ny05=300\n");
    // 1 point from track01, 1 from track02 and 6 from track03 make 8.
    ASSERT_EQ(points.GetSize(), 8);
    const CEMapTrak& corner = Point(points, 2);
    EXPECT_EQ(corner.m_nIndex, 300);
    EXPECT_EQ(corner.m_nKind, 70);
    EXPECT_EQ(corner.m_nParam, 0);
    // The expected values imply world x = (x - 400) * 133.33333 / 400 and y = (300 - y) * 100 /
    // 300. File point (0, 0) gives (-133.33, 100), and (400, 300) gives (0, 0).
    EXPECT_EQ(corner.m_vPos, (Vec3{-400.0f * 133.33333f / 400.0f, 100.0f, 0.0f}));
    EXPECT_EQ(corner.m_vSize, (Vec3{1.5f, 1.5f, 0.0f}));
    EXPECT_EQ(corner.m_dTarget, 150.0);
    // Without s and p keys: target 0 and the constructor's size.
    const CEMapTrak& centre = Point(points, 7);
    EXPECT_EQ(centre.m_nIndex, 305);
    EXPECT_EQ(centre.m_vPos, (Vec3{0.0f, 0.0f, 0.0f}));
    EXPECT_EQ(centre.m_vSize, (Vec3{}));
    EXPECT_EQ(centre.m_dTarget, 0.0);
    // Values that do not start with a number read as 0; what follows a number is ignored.
    CColumnE& again = Build("[track01]\nx00=abc\ny00= 12.5px\ns00=7 points\np00=big\n");
    const CEMapTrak& loose = Point(again, 0);
    // Here x "abc" reads as 0, giving -133.33, and y " 12.5px" reads as 12.5, giving (300 - 12.5)
    // * 100 / 300 = 95.83.
    EXPECT_EQ(loose.m_vPos, (Vec3{-133.33333f, (300.0f - 12.5f) * 100.0f / 300.0f, 0.0f}));
    EXPECT_EQ(loose.m_dTarget, 7.0);
    EXPECT_EQ(loose.m_vSize, (Vec3{}));
}

TEST_F(JourneyFile, ATrackHoldsAtMostOneHundredPointsAndTheJourneyNineTracks)
{
    std::string text;
    for (int track = 1; track <= 10; ++track)
        text += Track(track, track == 1 ? 100 : track);
    CColumnE& points = Build(text);
    EXPECT_EQ(desk->m_nTrackPoints[1], 100);
    for (int track = 2; track <= 9; ++track)
        EXPECT_EQ(desk->m_nTrackPoints[track], track);
    // Track 10 is never read.
    EXPECT_EQ(points.GetSize(), 100 + 44);
    EXPECT_EQ(points.GetAt(99)->m_nIndex, 199);
    // Entry 99 is track 1's last point, 99. The final entry is point 8 of track 9, the last track
    // read.
    EXPECT_EQ(points.GetAt(points.GetSize() - 1)->m_nIndex, 908);
    // The indexes ascend in file order.
    for (int i = 1; i < points.GetSize(); ++i)
        EXPECT_LT(points.GetAt(i - 1)->m_nIndex, points.GetAt(i)->m_nIndex);
}

TEST_F(JourneyFile, AMissingFileGivesAnEmptyJourneyAndOneWarning)
{
    // No map.ini is written, so the desk is built from a missing file.
    CColumnE& points = BuildDesk();
    EXPECT_EQ(points.GetSize(), 0);
    // The range loop covers every slot, slot 0 included.
    for (int count : desk->m_nTrackPoints)
        EXPECT_EQ(count, 0);
    ASSERT_EQ(g_Warnings.size(), 1u);
    EXPECT_NE(g_Warnings[0].find("map.ini"), std::string::npos) << g_Warnings[0];
}

TEST_F(JourneyFile, HostileNumbersGiveOnlyFiniteValues)
{
    CColumnE& points = Build("[track01]\n"
                             "x00=inf\ny00=nan\np00=1e999\ns00=99999999999\n"
                             "x01=-1e39\ny01=-inf\np01=NAN(123)\ns01=-99999999999999999999999\n"
                             "x02=1e-999\ny02=0x10\np02=2\ns02=12\n");
    ASSERT_EQ(points.GetSize(), 3);
    for (int i = 0; i < 2; ++i) {
        const CEMapTrak& point = Point(points, i);
        // Infinite, NaN and out-of-float-range (-1e39) coordinates all land where (0, 0) does, and
        // the two p values leave the size at Vec3{}.
        EXPECT_EQ(point.m_vPos, (Vec3{-133.33333f, 100.0f, 0.0f})) << i;
        EXPECT_EQ(point.m_vSize, (Vec3{})) << i;
    }
    // 99999999999 clamps to the int maximum, and the huge negative value to the int minimum.
    EXPECT_EQ(Point(points, 0).m_dTarget, 2147483647.0);
    EXPECT_EQ(Point(points, 1).m_dTarget, -2147483648.0);
    // A number too small is 0 and stays quiet; a hexadecimal one reads as "%f" reads it.
    EXPECT_EQ(Point(points, 2).m_vPos, (Vec3{-133.33333f, (300.0f - 16.0f) * 100.0f / 300.0f, 0.0f}));
    // Each value made finite is reported once, with its section and key.
    ASSERT_EQ(g_Warnings.size(), 8u);
    for (const char* key : {"x00", "y00", "p00", "s00", "x01", "y01", "p01", "s01"}) {
        size_t n = 0;
        for (const std::string& line : g_Warnings)
            n += line.find(std::string("[track01] ") + key) != std::string::npos ? 1 : 0;
        EXPECT_EQ(n, 1u) << key;
    }
}

} // namespace
