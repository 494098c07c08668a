// The journey map's behaviour on a desk clock stepped by hand: the map picture and the scenery it wakes,
// the track points and the pulse of the next target, the start button at the journey's end, the scenery
// loops, the trophy view and a won trophy's flight into its groove.
#include "core/Random15.h"
#include "elements/MapScenery.h"
#include "game/Game.h"
#include "game/KindTextures.h"
#include "platform/fs/AppFolder.h"
#include "screens/DeskTextures.h"
#include "screens/EMapTrak.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <string>
#include <vector>

namespace {

// Six tracks: 3, 2, 3, 2, 2 points and the journey's end; every point of size 1.
const char* const kJourney = "[track01]\nx00=100\ny00=100\np00=1\ns00=0\nx01=150\ny01=120\np01=1\ns01=100\n"
                             "x02=200\ny02=140\np02=1\ns02=200\n"
                             "[track02]\nx00=250\ny00=160\np00=1\ns00=300\nx01=300\ny01=180\np01=1\ns01=400\n"
                             "[track03]\nx00=350\ny00=200\np00=1\ns00=500\nx01=400\ny01=220\np01=1\ns01=600\n"
                             "x02=450\ny02=240\np02=1\ns02=700\n"
                             "[track04]\nx00=500\ny00=260\np00=1\ns00=800\nx01=550\ny01=280\np01=1\ns01=900\n"
                             "[track05]\nx00=600\ny00=300\np00=1\ns00=1000\nx01=650\ny01=320\np01=1\ns01=1100\n"
                             "[track06]\nx00=700\ny00=340\np00=1\ns00=1200\n";

// Reports no surface for any path and records each load as "+path" and each release as "-path", in
// call order.
class RecordingTextures : public DeskTextures_t
{
public:
    bool HasSurface(const char*) override { return false; }
    void Load(const char* path) override { calls.push_back("+" + std::string(path)); }
    void Release(const char* path) override { calls.push_back("-" + std::string(path)); }
    std::vector<std::string> calls;
};

class MapBehaviour : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The folder name carries the process id, so separate test processes use separate folders.
        // Anything left from an earlier run is removed first.
        folder = std::filesystem::temp_directory_path() / ("velmora-mapmove-" + std::to_string(::getpid()));
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        // The journey text goes into map.ini in the folder that becomes the app folder on the next
        // line.
        std::ofstream(folder / "map.ini") << kJourney;
        FsSetAppFolder(folder.string());
        // Called here and again in TearDown, so each test starts and ends with the scenery reset.
        // Seed 1 makes the random scenery repeat from run to run.
        ResetMapScenery();
        SeedRand15(1);
        game.OneTimeInit();
        map.m_bActive = 1;
        // The map reads its time from this lambda, so the desk time is whatever clock held at the
        // last Tick.
        map.SetTimeSource([this] { return clock; });
        map.Restart();
        map.m_nTrack = 1;
        map.m_nPoint = 0;
        // The desk clock starts at 10 s, which is why the first pulse below starts at 10.
        At(10.0);
    }
    void TearDown() override
    {
        ResetMapScenery();
        FsSetAppFolder("");
        std::filesystem::remove_all(folder);
    }

    // Sets the desk clock to a time and ticks it.
    void At(double t)
    {
        clock = t;
        // Without the Tick the desk would keep its old time even though clock has changed. MoveAt
        // relies on this order so the element sees time t.
        map.Tick();
    }
    CColumnE& Column(int type)
    {
        for (int i = 0; i < map.GetSize(); ++i)
            if (map.GetAt(i)->m_nType == type)
                return *map.GetAt(i);
        // A missing column throws, which gtest reports as a failed test rather than a null
        // dereference.
        throw std::logic_error("no column of type " + std::to_string(type));
    }
    CElement& Picture() { return *Column(16).GetAt(0); }
    // Points are found by m_nIndex. The tests use 100 times the track plus the point, so 201 is
    // track 2's second point.
    CElement& TrackPoint(int index)
    {
        CColumnE& points = Column(18);
        for (int i = 0; i < points.GetSize(); ++i)
            if (points.GetAt(i)->m_nIndex == index)
                return *points.GetAt(i);
        throw std::logic_error("no track point " + std::to_string(index));
    }
    // Runs an element's behaviour at desk time t.
    void MoveAt(CElement& element, double t)
    {
        At(t);
        element.FrameMove();
    }
    // Reads the diagonal entries _11 and _22 of the world matrix as the x and y scale, within
    // 1e-5.
    static void ExpectScale(const CElement& e, float x, float y, const char* what)
    {
        EXPECT_NEAR(e.m_matWorld._11, x, 1e-5f) << what;
        EXPECT_NEAR(e.m_matWorld._22, y, 1e-5f) << what;
    }

    std::filesystem::path folder;
    CGame game;
    // Declared after game, so the reference binds to a game that is already constructed.
    CDeskMap& map = game.m_DeskMap;
    double clock = 0.0;
};

TEST_F(MapBehaviour, TheFirstFrameSetsThePictureAndTheSceneryEvenWhenTheKindMatches)
{
    ASSERT_EQ(Picture().m_nKind, 42);
    // Restart and the first Tick have not yet set the picture.
    ASSERT_EQ(g_nMapPictureSets, 0);
    for (CElement* e : {g_pMapDrop, g_pMapSteam, g_pMapCamel, g_pMapFish, g_pMapDropSplash1})
        e->m_bVisible = 1;
    // The first frame sets the picture even though its kind already equals 42, and it hides the
    // five scenery elements shown above.
    Picture().FrameMove();
    EXPECT_EQ(g_nMapPictureSets, 1);
    for (CElement* e : {g_pMapDrop, g_pMapSteam, g_pMapCamel, g_pMapFish, g_pMapDropSplash1})
        EXPECT_FALSE(e->m_bVisible);
    // The kind still matches: nothing more is set.
    g_pMapDrop->m_bVisible = 1;
    Picture().FrameMove();
    EXPECT_EQ(g_nMapPictureSets, 1);
    EXPECT_TRUE(g_pMapDrop->m_bVisible);
    // The overlay follows the track but never counts or switches the scenery.
    map.m_nTrack = 5;
    g_pMapOverlay->FrameMove();
    // Track 5 turns the overlay to kind 46.
    EXPECT_EQ(g_pMapOverlay->m_nKind, 46);
    EXPECT_EQ(g_nMapPictureSets, 1);
    EXPECT_TRUE(g_pMapDrop->m_bVisible);
}

TEST_F(MapBehaviour, EachMapPictureWakesItsScenery)
{
    struct Case
    {
        int track, point, picture;
        bool drop, steam, camel, fish, man;
    };
    // Track 1 point 2 already shows picture 43, the same as track 2's start. Each later picture
    // wakes one more piece of scenery, and the overlay shows exactly when the fish does.
    const Case cases[] = {
        {1, 0, 42, false, false, false, false, false}, {1, 2, 43, true, false, false, false, false},
        {2, 0, 43, true, false, false, false, false},  {3, 0, 44, true, true, false, false, false},
        {4, 0, 45, true, true, true, false, false},    {5, 0, 46, true, true, true, true, false},
        {6, 0, 47, true, true, true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.picture);
        map.m_nTrack = c.track;
        map.m_nPoint = c.point;
        g_nMapPictureSets = 0;
        // Splashes and glints shown: the early pictures hide them, the later ones leave them alone.
        for (CElement* e : {g_pMapDropSplash1, g_pMapDropSplash2, g_pMapFishSplash1, g_pMapFishSplash2,
                            g_pMapFishSplash3, g_pMapFishSplash4, g_pMapManGlint1, g_pMapManGlint2})
            e->m_bVisible = 1;
        // The drop splashes are hidden for every picture. The fish splashes stay shown from
        // picture 46 on and the man's glints from 47 on.
        Picture().FrameMove();
        EXPECT_EQ(Picture().m_nKind, c.picture);
        EXPECT_EQ(g_pMapDrop->m_bVisible, c.drop);
        EXPECT_EQ(g_pMapSteam->m_bVisible, c.steam);
        EXPECT_EQ(g_pMapCamel->m_bVisible, c.camel);
        EXPECT_EQ(g_pMapFish->m_bVisible, c.fish);
        EXPECT_EQ(g_pMapOverlay->m_bVisible, c.fish);
        EXPECT_EQ(g_pMapMan->m_bVisible, c.man);
        EXPECT_FALSE(g_pMapDropSplash1->m_bVisible);
        EXPECT_FALSE(g_pMapDropSplash2->m_bVisible);
        EXPECT_EQ(g_pMapFishSplash1->m_bVisible, c.picture >= 46);
        EXPECT_EQ(g_pMapFishSplash4->m_bVisible, c.picture >= 46);
        EXPECT_EQ(g_pMapManGlint1->m_bVisible, c.picture >= 47);
        EXPECT_EQ(g_pMapManGlint2->m_bVisible, c.picture >= 47);
    }
}

TEST_F(MapBehaviour, ReachedPointsAreRedAndTheNextTargetPulses)
{
    // One frame of the map gives point 100, the current one, kind 69 and every later point kind
    // 70, and it puts the current point at point 100's position.
    map.FrameMove();
    EXPECT_EQ(TrackPoint(100).m_nKind, 69);
    for (int index : {101, 102, 200, 201, 300, 600})
        EXPECT_EQ(TrackPoint(index).m_nKind, 70) << index;
    EXPECT_EQ(map.m_vCurrentPoint.x, TrackPoint(100).m_vPos.x);
    EXPECT_EQ(map.m_vCurrentPoint.y, TrackPoint(100).m_vPos.y);

    // The first frame started the pulse with no offset.
    CElement& next = TrackPoint(101);
    const float restY = next.m_vPos.y;
    EXPECT_EQ(next.m_fStartTime, 10.0f);
    EXPECT_EQ(next.m_matWorld._42, restY);
    struct Sample
    {
        double e;
        float offset, scaleX, scaleY;
    };
    // The pulse is symmetric about 0.75 s: 0.675 and 0.825 give the same offset and squash, and
    // 0.3 and 1.2 both sink by 3. At the low point the squash is 5% (x 1.05, y 0.95); 0.075 s to
    // either side it is half that (1.0375 and 0.9625).
    const Sample samples[] = {
        {0.3, -3.0f, 1.0f, 1.0f},          // sinking
        {0.675, -12.75f, 1.0375f, 0.9625f}, // bouncing down with a squash
        {0.75, -13.0f, 1.05f, 0.95f},      // the lowest point
        {0.825, -12.75f, 1.0375f, 0.9625f}, // and up again
        {1.2, -3.0f, 1.0f, 1.0f},          // back to its rest
    };
    for (const Sample& s : samples) {
        SCOPED_TRACE(s.e);
        MoveAt(next, 10.0 + s.e);
        EXPECT_NEAR(next.m_matWorld._42 - restY, s.offset, 1e-4f);
        EXPECT_EQ(next.m_matWorld._41, next.m_vPos.x);
        ExpectScale(next, s.scaleX, s.scaleY, "pulse");
    }
    // After 1.5 s it starts over.
    MoveAt(next, 11.5);
    // Restarting sets the start time to 11.5 and puts the point back at its rest height.
    EXPECT_EQ(next.m_fStartTime, 11.5f);
    EXPECT_EQ(next.m_matWorld._42, restY);
    // A reached point does not pulse.
    MoveAt(TrackPoint(100), 11.8);
    // Point 100 was reached, so its start time stays at 0 even when it is moved at 11.8 s.
    EXPECT_EQ(TrackPoint(100).m_fStartTime, 0.0f);
}

TEST_F(MapBehaviour, TheJourneysEndTurnsTheStartButtonForGood)
{
    // Element 1 of column 21 is the start button. On an ordinary track it has kind 72 and is made
    // visible again.
    CElement& start = *Column(21).GetAt(1);
    start.m_bVisible = 0;
    start.FrameMove();
    EXPECT_EQ(start.m_nKind, 72);
    EXPECT_TRUE(start.m_bVisible);
    // Track 6 is the last track of kJourney. It turns the button to kind 75 and moves it to a
    // fixed place.
    map.m_nTrack = 6;
    start.FrameMove();
    EXPECT_EQ(start.m_nKind, 75);
    EXPECT_EQ(start.m_vPos, (Vec3{0.5208333f, 0.390625f, 0.0f}));
    // Going back to track 1 keeps kind 75, and the matrix translation follows the new position, so
    // the change lasts.
    map.m_nTrack = 1;
    start.FrameMove();
    EXPECT_EQ(start.m_nKind, 75);
    EXPECT_EQ(start.m_matWorld._41, 0.5208333f);
    EXPECT_EQ(start.m_matWorld._42, 0.390625f);
}

TEST_F(MapBehaviour, TheDropSwellsFallsAndSplashes)
{
    CElement& drop = *g_pMapDrop;
    const Vec3 home = drop.m_vPos;
    // A frame at 20 s restarts the loop, with the drop at scale 0.
    MoveAt(drop, 20.0);
    EXPECT_EQ(drop.m_fStartTime, 20.0f);
    ExpectScale(drop, 0.0f, 0.0f, "restart");
    struct Sample
    {
        double e;
        float scale, fall;
        bool splash1, splash2;
    };
    // The drop swells as 1.2 * (1 - (1 - e / 3.6)^2). At e = 1 this is 1.2 * (1 - 0.7222^2), about
    // 0.574; at e = 2.4 it is 1.2 * 8 / 9, about 1.067.
    const float swell = 1.2f * (1.0f - (1.0f - 1.0f / 3.6f) * (1.0f - 1.0f / 3.6f));
    // At full size the fall samples fit 32.666668 * ((e - 2.5) / 0.2)^2: at 2.6 s this is 0.25 of
    // 32.666668, and at 2.65 s it is 0.5625.
    const Sample samples[] = {
        {1.0, swell, 0.0f, false, false},
        {2.4, 1.2f * (1.0f - (1.0f - 2.4f / 3.6f) * (1.0f - 2.4f / 3.6f)), 0.0f, false, false},
        {2.6, 1.0f, 0.25f * 32.666668f, false, false},
        {2.65, 1.0f, 0.5625f * 32.666668f, false, false},
        {2.8, 0.0f, 0.0f, true, false},
        {2.9, 0.0f, 0.0f, false, true},
    };
    for (const Sample& s : samples) {
        SCOPED_TRACE(s.e);
        MoveAt(drop, 20.0 + s.e);
        ExpectScale(drop, s.scale, s.scale, "drop");
        EXPECT_NEAR(drop.m_matWorld._42, home.y - s.fall, 1e-4f);
        EXPECT_EQ(g_pMapDropSplash1->m_bVisible, s.splash1);
        EXPECT_EQ(g_pMapDropSplash2->m_bVisible, s.splash2);
    }
    // At 3.1 s after the start the loop has begun again, and the second splash is gone.
    MoveAt(drop, 23.1);
    EXPECT_EQ(drop.m_fStartTime, 23.1f);
    EXPECT_FALSE(g_pMapDropSplash2->m_bVisible);
    // A hidden drop stands still.
    drop.m_bVisible = 0;
    MoveAt(drop, 30.0);
    EXPECT_EQ(drop.m_fStartTime, 23.1f);
}

TEST_F(MapBehaviour, TheFishJumpsNoseUpLevelThenNoseDownWithItsSplashes)
{
    CElement& fish = *g_pMapFish;
    const Vec3 home = fish.m_vPos;
    MoveAt(fish, 20.0);
    ASSERT_EQ(fish.m_fStartTime, 20.0f);
    // A is the sideways move to the top of the jump, about 9.333, and H is its height, about
    // 42.667.
    const float A = 56.0f * 100.0f * 1.3333334f / 800.0f;
    const float H = 128.0f * 100.0f / 300.0f;
    const float half = std::numbers::pi_v<float> / 2.0f;
    struct Sample
    {
        double f;
        float angle, dx, dy;
        int splash; // 1 to 4, 0 none
    };
    // Samples are seconds after 22.0, that is 2 s into the loop. Going up, u = f / 0.4 gives dx =
    // u^2 * A, dy = (1 - (1 - u)^2) * H and an angle of (1 - u^2) * pi / 2; at f = 0.2, u = 0.5
    // gives 0.25 A, 0.75 H and 0.75 of a right angle. The way down mirrors this with u = (f - 0.4)
    // / 0.4, and the pose at 0.78 (u = 0.95) is still the pose at 0.85.
    const Sample samples[] = {
        {0.2, half * 0.75f, 0.25f * A, 0.75f * H, 1},
        {0.4, 0.0f, A, H, 2},
        {0.6, -half * 0.75f, 1.75f * A, 0.75f * H, 0},
        {0.78, -half * (1.0f - 0.05f * 0.05f), A + A * (1.0f - 0.05f * 0.05f), H - 0.95f * 0.95f * H, 0},
        {0.85, -half * (1.0f - 0.05f * 0.05f), A + A * (1.0f - 0.05f * 0.05f), H - 0.95f * 0.95f * H, 3},
    };
    for (const Sample& s : samples) {
        SCOPED_TRACE(s.f);
        MoveAt(fish, 22.0 + s.f);
        EXPECT_NEAR(std::atan2(fish.m_matWorld._12, fish.m_matWorld._11), s.angle, 1e-3f);
        EXPECT_NEAR(fish.m_matWorld._41, home.x + s.dx, 1e-3f);
        EXPECT_NEAR(fish.m_matWorld._42, home.y + s.dy, 1e-3f);
        CElement* splashes[] = {g_pMapFishSplash1, g_pMapFishSplash2, g_pMapFishSplash3, g_pMapFishSplash4};
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(splashes[i]->m_bVisible, s.splash == i + 1) << "splash " << i + 1;
    }
    // After the jump it keeps its last pose; the last splash comes and goes.
    const Mat4 last = fish.m_matWorld;
    MoveAt(fish, 23.0);
    EXPECT_EQ(fish.m_matWorld._41, last._41);
    EXPECT_TRUE(g_pMapFishSplash4->m_bVisible);
    // At 3.12 s the loop starts over.
    MoveAt(fish, 23.2);
    EXPECT_EQ(fish.m_fStartTime, 23.2f);
    EXPECT_FALSE(g_pMapFishSplash4->m_bVisible);
}

TEST_F(MapBehaviour, TheFigureAppearsAfterItsGlintsAndFades)
{
    CElement& figure = *g_pMapMan;
    CElement& glint1 = *g_pMapManGlint1;
    CElement& glint2 = *g_pMapManGlint2;
    // Woken by the last map picture.
    figure.m_bVisible = 1;
    MoveAt(figure, 40.0);
    ExpectScale(figure, 0.0f, 0.0f, "restart");
    // The glints come first. Glint 1 is at half size 0.5 s in and shrinks to 0.25 by 1.75 s; glint
    // 2 is at half size at 2.5 s, while the figure stays at scale 0.
    MoveAt(figure, 40.5);
    ExpectScale(glint1, 0.5f, 0.5f, "glint 1 growing");
    EXPECT_TRUE(glint1.m_bVisible);
    EXPECT_FALSE(glint2.m_bVisible);
    EXPECT_EQ(glint1.m_matWorld._41, glint1.m_vPos.x);
    MoveAt(figure, 41.75);
    ExpectScale(glint1, 0.25f, 0.25f, "glint 1 shrinking");
    MoveAt(figure, 42.5);
    ExpectScale(glint2, 0.5f, 0.5f, "glint 2 growing");
    EXPECT_TRUE(glint2.m_bVisible);
    ExpectScale(figure, 0.0f, 0.0f, "while the glints shine");
    // By 4.25 s both glints are hidden and the figure has grown to half size.
    MoveAt(figure, 44.25);
    EXPECT_FALSE(glint1.m_bVisible);
    EXPECT_FALSE(glint2.m_bVisible);
    ExpectScale(figure, 0.5f, 0.5f, "growing");
    // Its frames follow the desk time, a step each 0.2 s: steps 227, 228 and 231 are entries 3, 4 and 7.
    MoveAt(figure, 45.5);
    EXPECT_EQ(figure.m_nKind, 64 + 1);
    MoveAt(figure, 45.7);
    EXPECT_EQ(figure.m_nKind, 64 + 2);
    MoveAt(figure, 46.3);
    EXPECT_EQ(figure.m_nKind, 64 + 3);
    ExpectScale(figure, 1.0f, 1.0f, "shown");
    // The figure is at full size 6.3 s after the start and back at half size at 7.55 s as it
    // fades.
    MoveAt(figure, 47.55);
    ExpectScale(figure, 0.5f, 0.5f, "fading");
    EXPECT_EQ(figure.m_matWorld._41, figure.m_vPos.x);
}

TEST_F(MapBehaviour, TheCamelWalksByItsTableAndTheSteamFlickersOneStepAtATime)
{
    CElement& camel = *g_pMapCamel;
    // The times are 0.2 * (70 + step) + 0.1, the middle of desk step 70 + step. Since 70 is 5 *
    // 14, the loop's step 0 falls on entry 0 of the table.
    const int table[14] = {0, 0, 0, 1, 2, 3, 4, 5, 6, 5, 6, 5, 6, 7};
    for (int step = 0; step < 28; ++step) {
        MoveAt(camel, 0.2 * (step + 70) + 0.1);
        EXPECT_EQ(camel.m_nKind, 55 + table[step % 14]) << step;
    }
    // A hidden camel keeps its frame.
    camel.m_bVisible = 0;
    // Step 73 would be entry 3 (kind 56), but the hidden camel keeps kind 62 from entry 13.
    MoveAt(camel, 0.2 * 73 + 0.1);
    EXPECT_EQ(camel.m_nKind, 55 + table[13]);

    CElement& steam = *g_pMapSteam;
    // Each run reseeds the random numbers and resets the steam, so the same seed must give the
    // same 200 kinds.
    auto run = [&](uint32_t seed) {
        SeedRand15(seed);
        steam.m_nKind = 51;
        steam.m_fStartTime = 0.0f;
        std::vector<int> kinds;
        for (int frame = 0; frame < 200; ++frame) {
            MoveAt(steam, 50.0 + frame / 64.0);
            kinds.push_back(steam.m_nKind);
        }
        return kinds;
    };
    const std::vector<int> kinds = run(7);
    EXPECT_EQ(run(7), kinds);
    int changes = 0, forward = 0;
    for (size_t i = 1; i < kinds.size(); ++i) {
        ASSERT_GE(kinds[i], 51);
        ASSERT_LE(kinds[i], 54);
        // Kinds 51 to 54 wrap around, so a step from 54 to 51 counts as forward: (51 - 54 + 4) % 4
        // = 1. A backward step gives 3, and a jump of two fails the test.
        const int step = (kinds[i] - kinds[i - 1] + 4) % 4;
        ASSERT_TRUE(step == 0 || step == 1 || step == 3) << i;
        changes += step != 0;
        forward += step == 1;
    }
    // About every 0.2 s (13 frames of 1/64 s), both ways.
    EXPECT_GE(changes, 14);
    EXPECT_LE(changes, 16);
    EXPECT_GT(forward, 0);
    EXPECT_LT(forward, changes);
}

TEST_F(MapBehaviour, TheTrophyViewShowsTheTrophiesWonSoFar)
{
    // Filling the loaded-texture list with kind0, kind1 and so on makes each recorded call name
    // its kind.
    g_LoadedTextures.clear();
    for (int kind = 0; kind < kKindCount; ++kind)
        g_LoadedTextures.push_back("kind" + std::to_string(kind));
    RecordingTextures textures;
    DeskTextures_t* previous = SetDeskTextures(&textures);
    // Column 22 holds 55 elements: 0 to 27 are the holder and the grooves, and 28 to 54 are the 27
    // trophies.
    CColumnE& holder = Column(22);
    auto shownTrophies = [&] {
        int n = 0;
        for (int i = 28; i < 55; ++i)
            n += holder.GetAt(i)->m_bVisible;
        return n;
    };
    struct Case
    {
        int track, point, shown;
    };
    // Tracks 6, 9 and 100 all show the full 27 trophies, while tracks 0 and -4 show as many as the
    // point number.
    const Case cases[] = {{3, 2, 12}, {6, 0, 27}, {1, 0, 0}, {2, 4, 9}, {0, 3, 3}, {-4, 1, 1}, {9, 0, 27}, {100, 0, 27}};
    // State 26 shows the view; state 25, set below, hides it.
    game.m_nState = 26;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.track);
        map.m_nTrack = c.track;
        map.m_nPoint = c.point;
        holder.FrameMoveAll();
        EXPECT_EQ(shownTrophies(), c.shown);
        for (int i = 28; i < 28 + c.shown; ++i)
            EXPECT_TRUE(holder.GetAt(i)->m_bVisible) << i;
        // The holder and the grooves are all there.
        for (int i = 0; i < 28; ++i)
            EXPECT_TRUE(holder.GetAt(i)->m_bVisible) << i;
        EXPECT_EQ(holder.GetAt(40)->m_matWorld._41, holder.GetAt(40)->m_vPos.x);
    }
    // Only the changes reach the textures: track 3 point 2 loaded the holder, 27 grooves and 12 trophies.
    EXPECT_EQ(textures.calls[0], "+kind133");
    EXPECT_EQ(textures.calls[28], "+kind106");
    EXPECT_EQ(textures.calls[39], "+kind117");
    textures.calls.clear();
    game.m_nState = 25;
    holder.FrameMoveAll();
    // The last case showed the holder, 27 grooves and 27 trophies, so hiding them releases 55
    // textures, the holder first.
    EXPECT_EQ(textures.calls.size(), 55u);
    EXPECT_EQ(textures.calls[0], "-kind133");
    for (int i = 0; i < 55; ++i)
        EXPECT_FALSE(holder.GetAt(i)->m_bVisible) << i;
    SetDeskTextures(previous);
    g_LoadedTextures.clear();
}

TEST_F(MapBehaviour, AWonTrophyFliesIntoItsGrooveAndAsksOnceForTheFade)
{
    // Only the board desk is used here, on the same hand-set clock.
    CDesk& board = game.m_DeskBoard;
    board.m_bActive = 1;
    board.SetTimeSource([this] { return clock; });
    board.Restart();
    CColumnE* places = nullptr;
    for (int i = 0; i < board.GetSize(); ++i)
        if (board.GetAt(i)->m_nType == 5)
            places = board.GetAt(i);
    ASSERT_NE(places, nullptr);
    // Element 8 of the column of type 5 is the trophy; its velocity holds the groove it flies to.
    CElement& trophy = *places->GetAt(6 + 2);
    const Vec3 from{92.0f, -32.0f, 0.0f}, to{-103.3f, -1.3333f, 0.0f};
    trophy.m_vPos = from;
    trophy.m_vVel = to;
    clock = 5.0;
    // The tick at 5 s makes the board time 5, the start of the flight; 3 s is 192 frames of 1/64
    // s.
    board.Tick();
    trophy.m_fStartTime = board.m_fAppTime;
    trophy.m_fDuration = 3.0f;
    game.m_nNextState = 38;

    int requests = 0;
    float lastX = from.x;
    for (int frame = 1; frame <= 64 * 4; ++frame) {
        clock = 5.0 + frame / 64.0;
        board.Tick();
        // The next state is set back to 38 every frame, so a frame counts only when that frame's
        // FrameMove changed it to 22. The whole flight must ask exactly once.
        game.m_nNextState = 38;
        trophy.FrameMove();
        if (game.m_nNextState == 22)
            ++requests;
        if (frame == 96) {
            // Halfway in time, halfway in space.
            EXPECT_NEAR(trophy.m_matWorld._41, (from.x + to.x) / 2.0f, 1e-3f);
        }
        // Before frame 192, x may only fall, because the groove lies left of the start. Frame 8 is
        // 0.125 s, when the trophy must still be within 5% of the way.
        if (frame < 192) {
            // It only ever moves towards its groove, slowly at first.
            EXPECT_LE(trophy.m_matWorld._41, lastX);
            lastX = trophy.m_matWorld._41;
        }
        if (frame == 8) {
            EXPECT_GT(trophy.m_matWorld._41, from.x - 0.05f * (from.x - to.x));
        }
    }
    EXPECT_EQ(requests, 1);
    // Four seconds outlast the flight. The trophy ends exactly at its groove, with its velocity,
    // start time and duration cleared.
    EXPECT_EQ(trophy.m_vPos, to);
    EXPECT_EQ(trophy.m_vVel, Vec3{});
    EXPECT_EQ(trophy.m_fStartTime, 0.0f);
    EXPECT_EQ(trophy.m_fDuration, 0.0f);
    EXPECT_EQ(trophy.m_matWorld._41, to.x);
    EXPECT_EQ(trophy.m_matWorld._42, to.y);
}

} // namespace
