// The journey position kept by the map desk: settling and advancing it over small journeys, the map
// picture it names, and the pictures the map loads when it is switched on.
#include "game/Game.h"
#include "game/KindTextures.h"
#include "game/Settings.h"
#include "platform/fs/AppFolder.h"
#include "platform/profile/RegistryProfile.h"
#include "screens/DeskTextures.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

class RecordingTextures : public DeskTextures_t
{
public:
    bool HasSurface(const char*) override { return false; }
    void Load(const char* path) override { loads.push_back(Kind(path)); pauses.push_back(desk->m_nPauseDepth); }
    void Release(const char* path) override { releases.push_back(Kind(path)); pauses.push_back(desk->m_nPauseDepth); }
    static int Kind(const char* path) { return std::stoi(std::string(path).substr(4)); }

    const CDesk* desk = nullptr;
    std::vector<int> loads, releases, pauses;
};

std::vector<int> Join(std::vector<int> a, const std::vector<int>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

std::vector<int> Range(int first, int last)
{
    std::vector<int> values;
    for (int v = first; v <= last; ++v)
        values.push_back(v);
    return values;
}

class JourneyPosition : public ::testing::Test
{
protected:
    void SetUp() override
    {
        folder = std::filesystem::temp_directory_path() / ("velmora-position-" + std::to_string(::getpid()));
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        FsSetAppFolder(folder.string());
        SetSettingsProfilePath((folder / "profile.ini").string());
    }
    void TearDown() override
    {
        SetSettingsProfilePath(std::string());
        FsSetAppFolder("");
        std::filesystem::remove_all(folder);
    }
    // A game whose journey is this "map.ini".
    CDeskMap& Journey(const std::string& text)
    {
        std::ofstream(folder / "map.ini") << text;
        game = std::make_unique<CGame>();
        game->OneTimeInit();
        return game->m_DeskMap;
    }
    std::string Stored(const char* key) { return RegistryProfile_t((folder / "profile.ini").string()).GetString("Korvel\\Map", key); }

    std::filesystem::path folder;
    std::unique_ptr<CGame> game;
};

// Track 1: an unscored start, 100, an unscored point, 300; track 2: 400, 500.
const char* const kJourney = "[track01]\nx00=1\ny00=1\nx01=2\ny01=2\ns01=100\nx02=3\ny02=3\nx03=4\ny03=4\ns03=300\n"
                             "[track02]\nx00=5\ny00=5\ns00=400\nx01=6\ny01=6\ns01=500\n";

TEST_F(JourneyPosition, SettlingAndAdvancing)
{
    CDeskMap& map = Journey(kJourney);
    struct Case
    {
        int track, point;
        bool advancing;
        int found, endTrack, endPoint;
        double start, target;
    };
    const Case cases[] = {
        {1, 0, false, 100, 1, 0, 0.0, 100.0},   // the unscored first point stays the position
        {1, 2, false, 103, 1, 3, 300.0, 400.0}, // an unscored later point is never one
        {1, 1, true, 103, 1, 3, 300.0, 400.0},
        {1, 3, true, 200, 2, 0, 400.0, 500.0},
        {2, 1, false, 201, 2, 1, 500.0, -1.0},  // the last point: no target follows
        {2, 1, true, 0, 2, 1, -1.0, -1.0},      // past the last point nothing changes
        {50, 0, false, 100, 1, 0, 0.0, 100.0},  // off the journey: it starts again
        {1, 99, false, 200, 2, 0, 400.0, 500.0},
    };
    // Only a move along the journey is saved; settling where the position stands is not.
    std::string storedTrack, storedPoint;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.track) + "/" + std::to_string(c.point) + (c.advancing ? " advancing" : ""));
        map.m_nTrack = c.track;
        map.m_nPoint = c.point;
        map.m_dStartScore = -1.0;
        map.m_dTarget = -1.0;
        EXPECT_EQ(map.FindCurrentTarget(c.advancing), c.found);
        EXPECT_EQ(map.m_nTrack, c.endTrack);
        EXPECT_EQ(map.m_nPoint, c.endPoint);
        EXPECT_EQ(map.m_dStartScore, c.start);
        EXPECT_EQ(map.m_dTarget, c.target);
        if (c.advancing) {
            storedTrack = std::to_string(c.endTrack);
            storedPoint = std::to_string(c.endPoint);
        }
        EXPECT_EQ(Stored("i"), storedTrack);
        EXPECT_EQ(Stored("j"), storedPoint);
    }
}

TEST_F(JourneyPosition, APositionTheDamagedFileCannotPlaceIsNotWrittenOver)
{
    // Four tracks; the stored position lies on the third, which each damaged file has lost in part.
    const std::string head = std::string(kJourney) + "[track03]\nx00=7\ny00=7\ns00=600\nx01=8\ny01=8\ns01=700\n";
    const std::string track4 = "[track04]\nx00=11\ny00=11\ns00=900\nx01=12\ny01=12\ns01=990\n";
    const std::string whole = head + "x02=9\ny02=9\ns02=750\nx03=10\ny03=10\ns03=800\n" + track4;
    const std::string pointLost = head + "x02=9\n" + track4;
    const struct
    {
        const char* damage;
        std::string file;
        const char* storedPoint;
        int track, point;
    } cases[] = {
        // The file cut to half: the journey starts again.
        {"half", whole.substr(0, whole.size() / 2), "1", 1, 0},
        // Point 3/2 keeps only its x and 3/3 is gone: the journey goes on from the next point there is.
        {"point lost", pointLost, "2", 4, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.damage);
        RegistryProfile_t((folder / "profile.ini").string()).WriteString("Korvel\\Map", "i", "3");
        RegistryProfile_t((folder / "profile.ini").string()).WriteString("Korvel\\Map", "j", c.storedPoint);
        Journey(c.file);
        game->LoadMapPosition();
        EXPECT_EQ(game->m_DeskMap.m_nTrack, c.track);
        EXPECT_EQ(game->m_DeskMap.m_nPoint, c.point);
        EXPECT_TRUE(game->m_DeskMap.KeepsStoredPosition());
        // An options save, the journey settled again (the story question's "continue") and the save of
        // the quit keep the stored position.
        game->SaveOptions();
        game->m_DeskMap.FindCurrentTarget(false);
        game->SaveOptions();
        EXPECT_EQ(Stored("i"), "3");
        EXPECT_EQ(Stored("j"), c.storedPoint);

        // The repaired file finds the player where they were.
        Journey(whole);
        game->LoadMapPosition();
        EXPECT_EQ(game->m_DeskMap.m_nTrack, 3);
        EXPECT_EQ(game->m_DeskMap.m_nPoint, std::stoi(c.storedPoint));
        EXPECT_FALSE(game->m_DeskMap.KeepsStoredPosition());

        // A leg won on the damaged journey is a real move, and is saved.
        Journey(c.file);
        game->LoadMapPosition();
        game->m_DeskMap.FindCurrentTarget(true);
        EXPECT_FALSE(game->m_DeskMap.KeepsStoredPosition());
        EXPECT_EQ(Stored("i"), std::to_string(game->m_DeskMap.m_nTrack));
        EXPECT_EQ(Stored("j"), std::to_string(game->m_DeskMap.m_nPoint));
    }
}

TEST_F(JourneyPosition, NoStoredPositionSettlesOnTheFirstPointAndSavesIt)
{
    Journey(kJourney);
    game->LoadMapPosition();
    EXPECT_EQ(game->m_DeskMap.m_nTrack, 1);
    EXPECT_EQ(game->m_DeskMap.m_nPoint, 0);
    EXPECT_FALSE(game->m_DeskMap.KeepsStoredPosition());
    game->SaveOptions();
    EXPECT_EQ(Stored("i"), "1");
    EXPECT_EQ(Stored("j"), "0");
}

TEST_F(JourneyPosition, AnEmptyJourneyFindsNothing)
{
    CDeskMap& map = Journey("");
    map.m_nTrack = 3;
    map.m_nPoint = 4;
    EXPECT_EQ(map.FindCurrentTarget(false), 0);
    EXPECT_EQ(map.m_nTrack, 3);
    EXPECT_EQ(map.m_nPoint, 4);
    EXPECT_EQ(map.TrackTextureIndex(), 44);
}

TEST_F(JourneyPosition, TheMapPictureOfEachPosition)
{
    std::string text = "[track01]\nx00=1\ny00=1\n[track02]\n";
    for (int n = 0; n < 5; ++n)
        text += "x0" + std::to_string(n) + "=1\ny0" + std::to_string(n) + "=1\n";
    for (int t = 3; t <= 6; ++t)
        text += "[track0" + std::to_string(t) + "]\nx00=1\ny00=1\nx01=1\ny01=1\n";
    CDeskMap& map = Journey(text);
    struct Case
    {
        int track, point, kind;
    };
    const Case cases[] = {
        {2, 0, 43}, {2, 3, 43}, {2, 4, 44}, {6, 0, 47}, {6, 1, 47}, {5, 1, 47},
        // Outside the journey's pictures (an empty journey's 0, a stored track 8, a huge point).
        {0, 0, 42}, {8, 0, 47}, {-5, 0, 42}, {1, 2147483647, 42}, {2147483647, 0, 47},
    };
    for (const Case& c : cases) {
        map.m_nTrack = c.track;
        map.m_nPoint = c.point;
        EXPECT_EQ(map.TrackTextureIndex(), c.kind) << c.track << "/" << c.point;
    }
}

TEST_F(JourneyPosition, SwitchedOnTheMapLoadsOnlyThePicturesItsStageShows)
{
    g_LoadedTextures.clear();
    for (int kind = 0; kind < kKindCount; ++kind)
        g_LoadedTextures.push_back("kind" + std::to_string(kind));
    RecordingTextures textures;
    DeskTextures_t* previous = SetDeskTextures(&textures);
    CDeskMap& map = Journey(kJourney);
    textures.desk = &map;
    map.m_bActive = 0;

    // The first track: its picture, the points and everything after them.
    map.m_nTrack = 1;
    map.m_nPoint = 0;
    map.SetActive(1);
    EXPECT_EQ(textures.loads, Join({42}, Range(69, 133)));
    EXPECT_EQ(textures.releases, Range(43, 68));
    for (int depth : textures.pauses)
        EXPECT_EQ(depth, 1);
    EXPECT_EQ(map.m_nPauseDepth, 0);

    // Twice does nothing.
    textures.loads.clear();
    textures.releases.clear();
    map.SetActive(1);
    EXPECT_TRUE(textures.loads.empty());
    EXPECT_TRUE(textures.releases.empty());

    // Off releases 42 to 133.
    map.SetActive(0);
    EXPECT_TRUE(textures.loads.empty());
    EXPECT_EQ(textures.releases, Range(42, 133));

    // The journey's end: the last picture with all its scenery.
    textures.releases.clear();
    map.m_nTrack = 6;
    map.SetActive(1);
    EXPECT_EQ(textures.loads, Range(47, 133));
    EXPECT_EQ(textures.releases, Range(42, 46));
    SetDeskTextures(previous);
    g_LoadedTextures.clear();
}

} // namespace
