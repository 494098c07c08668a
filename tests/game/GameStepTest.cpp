// The game step on the real board, built by the one-time set-up and shown on the fake 3D device with
// every kind's picture and both fonts made on it, as the program runs it: the level and drop interval
// from the score, the stone kinds and columns from the three streams, the forced drops of a start, the
// watch's time, the column alarms, the empty-centre bonus and the journey target, and the sounds of
// each, recorded at the game's sound object.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <iterator>
#include <sstream>
#include <memory>
#include <string>
#include <vector>

#include "core/Random15.h"
#include "elements/BoardElements.h"
#include "elements/Element.h"
#include "elements/SoundIds.h"
#include "game/BoardPlayState.h"
#include "game/Game.h"
#include "game/GameOptions.h"
#include "game/GameStepState.h"
#include "game/KindTextures.h"
#include "game/RandomStreams.h"
#include "platform/fs/AppFolder.h"
#include "render/TextureManager.h"
#include "render/Timer.h"
#include "tests/render/TextureTestSupport.h"

namespace {

class StepGame : public CGame
{
public:
    using CGame::DropStone;
    using CGame::PayCentreBonus;
    using CGame::WatchColumns;
    void SetState(int state) override
    {
        states.push_back(state);
        CGame::SetState(state);
    }
    std::vector<int> states;
};

// The board clock and the application timer on a counter that the test moves on.
int64_t g_Nanoseconds = 1;

class GameStep : public texturetest::TextureTest
{
protected:
    void SetUp() override
    {
        TextureTest::SetUp();
        g_LoadedTextures.clear();
        std::filesystem::create_directories(Path("app"));
        FsSetAppFolder(Path("app"));
        // A picture for every kind, so that each element the step makes or moves has its surface.
        for (const char* name : g_KindTextureNames)
            Put("app/" + std::string(name), texturetest::Targa32(1, 1, {0x808080FFu}));
        g_Nanoseconds = 1;
        TimerSetClock({[](int64_t& f) {
                           f = 1000000000;
                           return true;
                       },
                       [] { return g_Nanoseconds; }, nullptr});
        g_StoryMode = 0;
        g_PushPull = 0;
        g_Speed = 0;
        g_StartPos = 0;
        g_ForcedDrops = 0;
        g_ForcedDropKey = 0;
        g_DropInterval = 1.5f;
        g_CentrePeak = 0;
        ResetBoardPlayState();
        g_FirstFrameDone = 1; // every frame drawn here draws the desks
        // As at start-up: the set-up, then the device; then the board shows in place of the menu and
        // makes its surfaces.
        game.OneTimeInit();
        dev.Create();
        game.InitDeviceObjects(0, dev.Device());
        game.m_DeskMenu.SetActive(0);
        game.m_DeskBoard.SetActive(1);
        game.m_nState = game.m_nNextState = 8;
        // After the device, which seeds the colour stream.
        g_RandSpecial = g_RandColour = g_RandColumn = 1;
        game.GetSound().m_OnPlay = [this](const std::string& name, float, float, float) {
            played.push_back(name);
            return handleToGive == kNoSound ? kNoSound : ++handleToGive;
        };
        game.GetSound().m_OnSetPosition = [this](SoundHandle_t handle, float x, float y, float z) {
            moves.push_back({handle, x, y, z});
        };
        game.GetSound().m_OnStop = [this](SoundHandle_t handle) { stops.push_back(handle); };
    }
    void TearDown() override
    {
        game.GetSound().m_OnPlay = nullptr;
        game.GetSound().m_OnSetPosition = nullptr;
        game.GetSound().m_OnStop = nullptr;
        game.DeleteDeviceObjects();
        g_FirstFrameDone = 0;
        TimerSetClock({});
        FsSetAppFolder("");
        g_LoadedTextures.clear();
        g_StoryMode = 0;
        g_PushPull = 0;
        g_Speed = 0;
        g_StartPos = 0;
        g_ForcedDrops = 0;
        ResetBoardPlayState();
        TextureTest::TearDown();
    }
    // Moves the clock on and runs one frame.
    void Frame(double seconds = 0.02)
    {
        g_Nanoseconds += static_cast<int64_t>(seconds * 1e9);
        game.FrameMove();
    }
    CColumnE* Gem(int key) { return game.m_DeskBoard.GetAt(game.m_DeskBoard.m_nFirstGemColumn + key); }
    // Stones at rest in a gem column.
    void Fill(int key, int count)
    {
        CColumnE* column = Gem(key);
        while (column->GetSize() < count)
            column->Add(std::make_unique<CElement>(column, 2, 0));
        while (column->GetSize() > count)
            column->RemoveAt(column->GetSize() - 1);
    }
    std::string HeadCaption()
    {
        CColumnE* extra = game.m_DeskBoard.m_pExtraColumn;
        return extra && extra->GetSize() > 0 ? extra->GetAt(0)->m_strCaption : std::string();
    }
    // The names under which sound ids reach the sound object.
    static std::vector<std::string> Sounds(std::initializer_list<int> ids)
    {
        std::vector<std::string> names;
        for (int id : ids) {
            const std::string file = g_SoundIdFiles[id];
            names.push_back(file.substr(0, file.size() - 4));
        }
        return names;
    }
    void ClearSounds()
    {
        played.clear();
        moves.clear();
        stops.clear();
    }

    struct Move
    {
        SoundHandle_t handle;
        float x, y, z;
    };
    // Every play, by name, gets the next handle (none while this is kNoSound).
    SoundHandle_t handleToGive = 100;
    std::vector<std::string> played;
    std::vector<Move> moves;
    std::vector<SoundHandle_t> stops;
    // Made before the game and gone after it: the game's fonts hold surfaces of its display.
    texturetest::DeviceRig dev;
    StepGame game;
};

TEST_F(GameStep, LevelIntervalAndColoursFollowTheScore)
{
    struct Case
    {
        double score;
        int level;
        float interval;
        int colours;
    };
    for (const Case& c : {Case{299, 0, 1.5f, 4}, Case{300, 1, 1.3f, 4}, Case{900, 2, 1.1f, 4},
                          Case{1800, 3, 1.3f, 5}, Case{2400, 3, 1.18407f, 5}, Case{16500, 9, 0.4f, 5},
                          Case{1e9, 9, 0.4f, 5}}) {
        game.m_nLevel = 0;
        game.m_nColors = 4;
        game.m_dScore = c.score;
        game.DropStone(1.0f);
        EXPECT_EQ(game.m_nLevel, c.level) << c.score;
        EXPECT_NEAR(g_DropInterval, c.interval, 1e-5f) << c.score;
        EXPECT_EQ(game.m_nColors, c.colours) << c.score;
    }
}

TEST_F(GameStep, SpeedSetsTheLevelFromTheStartAndStaysWithinTheTables)
{
    g_Speed = 5;
    game.ResetGame();
    EXPECT_EQ(game.m_nLevel, 5);
    EXPECT_EQ(game.m_nColors, 5);
    game.DropStone(1.0f);
    EXPECT_EQ(game.m_nLevel, 5);
    EXPECT_FLOAT_EQ(g_DropInterval, 0.8776383f);
    EXPECT_EQ(HeadCaption(), "") << "no level-up when the reset set the level";
    EXPECT_EQ(played, Sounds({})) << "nor its sound";

    // A Speed that only an edited profile holds.
    g_Speed = 50;
    game.ResetGame();
    EXPECT_EQ(game.m_nLevel, 9);
    game.DropStone(2.0f);
    EXPECT_EQ(game.m_nLevel, 9);
    EXPECT_FLOAT_EQ(g_DropInterval, 0.4f);
}

TEST_F(GameStep, StoryLevelComesNearTheLegsTarget)
{
    g_StoryMode = 1;
    game.m_DeskMap.m_nTrack = 1;
    game.m_DeskMap.m_nPoint = 3;
    game.m_DeskMap.m_dTarget = 1000.0;
    game.m_dScore = 699;
    game.DropStone(1.0f);
    EXPECT_EQ(game.m_nLevel, 0);
    game.m_dScore = 700;
    game.DropStone(2.0f);
    EXPECT_EQ(game.m_nLevel, 3);
    EXPECT_FLOAT_EQ(g_DropInterval, 1.3f);
}

TEST_F(GameStep, ALevelUpShowsItsTextAndSendsTheOverlaysUp)
{
    game.m_Texts[0] = "Level %d!";
    game.m_dScore = 300;
    game.DropStone(4.0f);
    EXPECT_EQ(HeadCaption(), "Level 2!");
    EXPECT_EQ(played, Sounds({20}));
    ASSERT_NE(g_pFireworks[19], nullptr);
    for (int i : {0, 1, 19}) {
        const CElement& overlay = *g_pFireworks[i];
        EXPECT_EQ(overlay.m_bVisible, 1);
        EXPECT_EQ(overlay.m_fStartTime, 4.0f);
        EXPECT_EQ(overlay.m_fDuration, 2.5f);
        const float x = i % 2 ? 280.0f : 232.0f;
        EXPECT_EQ(overlay.m_vFromPos, (Vec3{x, 200.0f * (i / 2) - 2000.0f, 0.0f}));
        EXPECT_EQ(overlay.m_vToPos, (Vec3{x, 200.0f * (i / 2) + 512.0f, 0.0f}));
        EXPECT_EQ(overlay.m_vToSize, (Vec3{16.0f, 16.0f, 0.0f}));
    }

    // A text from the file that is not a one-number format is shown as it stands.
    game.m_Texts[0] = "%s %n";
    game.m_dScore = 900;
    game.DropStone(5.0f);
    EXPECT_EQ(HeadCaption(), "%s %n");
    EXPECT_EQ(played, Sounds({20, 20}));
    // A drop that raises nothing is silent.
    game.DropStone(6.0f);
    EXPECT_EQ(played, Sounds({20, 20}));
    EXPECT_EQ(FormatWithInteger("%d%% of %d", 7), "7%% of %d");
}

TEST_F(GameStep, StoneKindsAndTheStreams)
{
    struct Case
    {
        int r, level, kind;
    };
    for (const Case& c : {Case{0, 0, 5}, Case{16400, 0, 6}, Case{32760, 0, 7}, Case{32760, 9, 8}, Case{41, 0, -1},
                          Case{16393, 9, 6}})
        EXPECT_EQ(SpecialStoneKind(c.r, c.level), c.kind) << c.r << " at level " << c.level;
    uint32_t stream = 1;
    for (int expected : {41, 18467, 6334, 26500, 19169})
        EXPECT_EQ(Rand15Next(stream), expected);
}

TEST_F(GameStep, ColumnWeights)
{
    const int none[10] = {};
    int pending[10] = {};
    pending[3] = 2;
    EXPECT_EQ(DropWeights({0, 0, 0, 16}, false, none), (std::array<int, 4>{289, 289, 289, 1}));
    EXPECT_EQ(DropWeights({3, 5, 7, 9}, true, none), (std::array<int, 4>{4, 16, 36, 64}));
    EXPECT_EQ(DropWeights({17, 17, 17, 17}, false, none), (std::array<int, 4>{1, 1, 1, 1}));
    EXPECT_EQ(DropWeights({17, 17, 17, 17}, false, pending), (std::array<int, 4>{0, 0, 1, 0}));
}

TEST_F(GameStep, AFullColumnRefusesTheDropWhichStillCounts)
{
    Fill(0, 19);
    g_PushPull = 1; // every free drop into the centre
    game.DropStone(3.0f);
    EXPECT_EQ(Gem(0)->GetSize(), 19);
    EXPECT_EQ(g_LastDropTime, 3.0f);
    int dropped = 0;
    for (const auto& byKey : game.m_nDropped)
        for (int n : byKey)
            dropped += n;
    EXPECT_EQ(dropped, 0);
}

TEST_F(GameStep, AStartDropsItsRowsOnePerFrame)
{
    for (int style : {0, -1}) {
        g_PushPull = style;
        g_StartPos = 1;
        game.StartGame();
        EXPECT_EQ(g_ForcedDrops, 8);
        for (int i = 0; i < 8; ++i)
            Frame();
        EXPECT_EQ(g_ForcedDrops, 0);
        for (int key = 1; key <= 4; ++key)
            EXPECT_EQ(Gem(key)->GetSize(), 2) << key;
        EXPECT_EQ(Gem(0)->GetSize(), 0);
        EXPECT_NEAR(game.m_dScore, 8.01, 1e-9);
    }
    for (int style : {1, -2}) {
        g_PushPull = style;
        g_StartPos = 1;
        game.StartGame();
        EXPECT_EQ(g_ForcedDrops, 2);
        Frame();
        Frame();
        EXPECT_EQ(Gem(0)->GetSize(), 2);
    }
    g_PushPull = 0;
    g_StartPos = -3;
    game.StartGame();
    EXPECT_EQ(g_StartPos, 2);
    EXPECT_EQ(g_ForcedDrops, 12);
    g_StartPos = 1000000000;
    game.StartGame();
    EXPECT_EQ(game.m_nStartRows, 9);
    EXPECT_EQ(g_ForcedDrops, 40);

    g_StoryMode = 1;
    game.m_DeskMap.m_nTrack = 9;
    game.m_DeskMap.m_nPoint = 5;
    game.m_DeskMap.m_dStartScore = 1234.0;
    game.m_DeskMap.m_dTarget = 5000.0;
    game.StartGame();
    EXPECT_EQ(game.m_nStartRows, 9);
    EXPECT_EQ(game.m_dScore, 1234.0);
}

TEST_F(GameStep, TheFactorCountsTheStartRowsOnceTheForcedDropsAreMade)
{
    game.m_nLevel = 2;
    game.m_nStartRows = 3;
    g_ForcedDrops = 1;
    EXPECT_EQ(game.GetPointsFactor(), 3.0);
    g_ForcedDrops = 0;
    EXPECT_EQ(game.GetPointsFactor(), 3.03);
}

TEST_F(GameStep, TheLegsTargetEndsTheFrameAtItsScore)
{
    g_StoryMode = 1;
    game.m_DeskMap.m_dTarget = 1000.0;
    game.m_dScore = 999.0;
    g_LastDropTime = 1e6f; // no drop in the first frame
    Frame();
    EXPECT_EQ(game.m_nState, 8);
    EXPECT_EQ(played, Sounds({}));
    game.m_dScore = 1003.5;
    g_ForcedDrops = 3;
    Frame();
    EXPECT_EQ(game.m_dScore, 1000.0);
    EXPECT_EQ(g_ForcedDrops, 3) << "nothing dropped";
    EXPECT_EQ(game.m_nState, 38);
    EXPECT_EQ(played, Sounds({13}));
}

TEST_F(GameStep, AScoringCentreWarnsThenCountsDownThenEndsTheGame)
{
    for (int style : {0, -1}) {
        g_PushPull = style;
        game.ResetGame();
        game.m_nState = game.m_nNextState = 8;
        g_LastDropTime = 0.0f;
        Fill(0, 16);
        game.WatchColumns(10.0f);
        EXPECT_EQ(g_AlarmTimer[0], -1.0f);
        ASSERT_NE(g_pAlarms[0], nullptr);
        EXPECT_EQ(g_pAlarms[0]->m_bVisible, 1);
        Fill(0, 19);
        game.WatchColumns(11.0f);
        EXPECT_EQ(g_AlarmTimer[0], 11.0f);
        // Back to 18: the countdown stops and the warning goes on.
        Fill(0, 18);
        game.WatchColumns(11.5f);
        EXPECT_EQ(g_AlarmTimer[0], -1.0f);
        Fill(0, 19);
        game.WatchColumns(12.0f);
        game.WatchColumns(13.0f);
        EXPECT_EQ(game.m_nState, 8) << "T + 1.0 is not yet before now";
        game.WatchColumns(13.01f);
        EXPECT_EQ(game.m_nState, 11);
    }
}

TEST_F(GameStep, TheCentreEmptiedAfterTenOrMorePaysItsBonus)
{
    game.m_Texts[24] = "A";
    game.m_Texts[25] = "B";
    game.m_Texts[26] = "C";
    g_BonusPraise = 0;
    game.m_nLevel = 2;
    game.m_nStartRows = 3;
    Fill(0, 12);
    game.WatchColumns(5.0f);
    Fill(0, 0);
    game.WatchColumns(5.1f);
    EXPECT_NEAR(game.m_dScore, 36.36, 1e-9);
    EXPECT_EQ(HeadCaption(), "B +36");
    EXPECT_EQ(g_CentrePeak, 0);
    EXPECT_EQ(played, Sounds({25}));
    for (const char* praise : {"C +36", "A +36"}) {
        Fill(0, 12);
        game.WatchColumns(6.0f);
        Fill(0, 0);
        game.WatchColumns(6.1f);
        EXPECT_EQ(HeadCaption(), praise);
    }

    // Nine pay nothing until a later fill reaches ten.
    const double score = game.m_dScore;
    Fill(0, 9);
    game.WatchColumns(7.0f);
    Fill(0, 0);
    game.WatchColumns(7.1f);
    EXPECT_EQ(game.m_dScore, score);
    EXPECT_EQ(g_CentrePeak, 9);
    EXPECT_EQ(played, Sounds({25, 25, 25}));
    Fill(0, 10);
    game.WatchColumns(8.0f);
    Fill(0, 0);
    game.WatchColumns(8.1f);
    EXPECT_NEAR(game.m_dScore, score + 30.3, 1e-9);
    EXPECT_EQ(played, Sounds({25, 25, 25, 25}));
}

TEST_F(GameStep, AnOuterColumnOverItsHeightCountsDownThreeSecondsGettingLouder)
{
    for (int style : {0, -1}) {
        g_PushPull = style;
        game.ResetGame();
        game.m_nState = game.m_nNextState = 8;
        Fill(2, 1);
        CElement* top = Gem(2)->GetAt(0);
        CElement* alarm = g_pAlarms[2];
        ASSERT_NE(alarm, nullptr);
        // A falling top stone starts nothing, one at rest over the height does.
        top->m_vPos.y = 82.5f;
        top->m_vVel = Vec3{0.0f, -10.0f, 0.0f};
        game.WatchColumns(20.0f);
        EXPECT_EQ(g_AlarmTimer[2], 0.0f);
        top->m_vVel = Vec3{};
        g_LastDropTime = 21.0f; // a countdown starts from a last drop that lies ahead
        game.WatchColumns(20.0f);
        EXPECT_EQ(g_AlarmTimer[2], 21.0f);
        EXPECT_EQ(alarm->m_bVisible, 1);
        struct Case
        {
            float now;
            uint32_t volume;
        };
        for (const Case& c : {Case{21.0f, 65}, Case{22.5f, 90}, Case{24.0f, 100}}) {
            game.WatchColumns(c.now);
            EXPECT_EQ(alarm->m_dwSoundParams[5], c.volume) << c.now;
        }
        EXPECT_EQ(game.m_nState, 8);
        // Back under the height: silent and hidden at once.
        top->m_vPos.y = 80.0f;
        game.WatchColumns(23.0f);
        EXPECT_EQ(g_AlarmTimer[2], 0.0f);
        EXPECT_EQ(alarm->m_bVisible, 0);
    }
}

// An alarm sounds once when it is raised and holds its sound; while it stays up, each frame moves that sound
// towards the listener at the camera as it gets louder, from the lamp's side (the centre's from the middle);
// it stops when its column comes back.
TEST_F(GameStep, AnAlarmSoundsOnceAndComesNearerAsItGetsLouder)
{
    constexpr float kLampX = 40.0f;
    struct Look
    {
        int count;  // stones in the column; 0: a single stone, raised over the height or not
        bool over;  // only for that single stone
        float now;
        int volume; // of the move this frame; 0: no move
    };
    // Counted: the warning from 16 stones, the countdown from 19.
    const std::vector<Look> counted = {{16, true, 10.0f, 0},  {17, true, 10.2f, 65},  {18, true, 10.3f, 80},
                                       {19, true, 10.4f, 0},  {19, true, 10.9f, 95},  {20, true, 11.0f, 100},
                                       {15, true, 11.1f, 0}};
    // By height: a three-second countdown from the first look.
    const std::vector<Look> byHeight = {{0, true, 20.0f, 0}, {0, true, 21.5f, 90}, {0, true, 23.0f, 100},
                                        {0, false, 23.1f, 0}};
    struct Case
    {
        int style, key;
        const std::vector<Look>* looks;
    };
    for (const Case& c : {Case{0, 0, &counted}, Case{-1, 0, &counted}, Case{1, 3, &counted}, Case{-2, 1, &counted},
                          Case{0, 2, &byHeight}, Case{-1, 4, &byHeight}, Case{1, 0, &byHeight},
                          Case{-2, 0, &byHeight}}) {
        SCOPED_TRACE(testing::Message() << "style " << c.style << " key " << c.key);
        g_PushPull = c.style;
        game.ResetGame();
        game.m_nState = game.m_nNextState = 8;
        g_LastDropTime = 0.0f;
        ClearSounds();
        handleToGive = 100;
        CElement* alarm = g_pAlarms[c.key];
        ASSERT_NE(alarm, nullptr);
        alarm->m_vPos.x = kLampX;
        const float x = c.key == 0 ? 0.0f : kLampX;
        for (const Look& look : *c.looks) {
            SCOPED_TRACE(look.now);
            Fill(c.key, look.count ? look.count : 1);
            if (!look.count)
                Gem(c.key)->GetAt(0)->m_vPos.y = look.over ? 90.0f : 80.0f;
            const size_t movesBefore = moves.size();
            game.WatchColumns(look.now);
            if (look.volume == 0) {
                EXPECT_EQ(moves.size(), movesBefore);
                continue;
            }
            ASSERT_EQ(moves.size(), movesBefore + 1);
            const Move& move = moves.back();
            const float v = static_cast<float>(look.volume) / 100.0f;
            EXPECT_EQ(move.handle, 101u);
            EXPECT_FLOAT_EQ(move.x, x * v);
            EXPECT_EQ(move.y, 0.0f);
            EXPECT_FLOAT_EQ(move.z, g_fCameraZ * v);
        }
        EXPECT_EQ(game.m_nState, 8);
        EXPECT_EQ(played, Sounds({6}));
        EXPECT_EQ(stops, std::vector<SoundHandle_t>{101u}) << "silenced when its column came back";
        EXPECT_EQ(alarm->m_bVisible, 0);
    }

    // An alarm whose sound did not start is raised and counts down all the same; nothing is moved.
    handleToGive = kNoSound;
    g_PushPull = 0;
    game.ResetGame();
    ClearSounds();
    Fill(2, 1);
    Gem(2)->GetAt(0)->m_vPos.y = 90.0f;
    game.WatchColumns(20.0f);
    game.WatchColumns(21.5f);
    EXPECT_EQ(played, Sounds({6}));
    EXPECT_EQ(g_pAlarms[2]->m_bVisible, 1);
    EXPECT_EQ(g_AlarmTimer[2], 20.0f);
    EXPECT_EQ(g_pAlarms[2]->m_dwSoundParams[5], 90u);
    EXPECT_TRUE(moves.empty());
}

// The step reaches the alarm lamps and the level-up overlays through the board's globals: one that has gone
// from the board must not be reached there.
TEST_F(GameStep, AnAlarmLampOrOverlayTakenOffTheBoardIsReachedNoMore)
{
    for (CElement* gone : {g_pAlarms[2], g_pFireworks[5]}) {
        ASSERT_NE(gone, nullptr);
        CColumnE* column = gone->m_pColumn;
        int index = 0;
        while (column->GetAt(index) != gone)
            ++index;
        column->RemoveAt(index).reset();
    }
    EXPECT_EQ(g_pAlarms[2], nullptr);
    EXPECT_EQ(g_pFireworks[5], nullptr);
    EXPECT_NE(g_pAlarms[1], nullptr) << "the others stay";
    EXPECT_NE(g_pFireworks[4], nullptr);

    // A reset, a level-up and a column over its height go on without them.
    game.ResetGame();
    game.m_dScore = 300;
    game.DropStone(4.0f);
    EXPECT_EQ(g_pFireworks[6]->m_fStartTime, 4.0f);
    Fill(2, 0); // the drop's stone may have fallen there
    Fill(2, 1);
    Gem(2)->GetAt(0)->m_vPos.y = 90.0f;
    game.WatchColumns(5.0f);
    game.WatchColumns(6.0f);
    EXPECT_EQ(g_AlarmTimer[2], 5.0f);

    // The whole board taken down leaves none.
    game.m_DeskBoard.DeleteColumns();
    for (CElement* alarm : g_pAlarms)
        EXPECT_EQ(alarm, nullptr);
    for (CElement* overlay : g_pFireworks)
        EXPECT_EQ(overlay, nullptr);
}

TEST_F(GameStep, NothingIsWatchedInTheFirstSecond)
{
    game.StartGame();
    g_ForcedDrops = 0;
    game.m_nState = game.m_nNextState = 8;
    g_LastDropTime = 1e6f; // no drop in these frames
    // An alarm of an empty column goes at the first look.
    g_AlarmTimer[1] = 0.5f;
    Frame(0.5);
    EXPECT_EQ(g_AlarmTimer[1], 0.5f);
    Frame(0.6);
    EXPECT_EQ(g_AlarmTimer[1], 0.0f);
}

TEST_F(GameStep, TwoColumnsTimingOutInOneFrameEndTheGameOnce)
{
    for (int story : {0, 1}) {
        g_StoryMode = story;
        game.m_nState = game.m_nNextState = 8;
        for (int key : {1, 3}) {
            Fill(key, 1);
            Gem(key)->GetAt(0)->m_vPos.y = 90.0f;
            g_AlarmTimer[key] = 0.5f;
        }
        game.states.clear();
        game.WatchColumns(10.0f);
        EXPECT_EQ(game.states, (std::vector<int>{story ? 29 : 11}));
    }
}

TEST_F(GameStep, AWatchFromAScoringColumnBuysTime)
{
    struct Case
    {
        int style, key;
        float lastDrop, expectedDrop, flight;
    };
    // Both values of each style, from a scoring column and from another.
    for (const Case& c : {Case{0, 0, 9.6f, 17.0f, 7.0f}, Case{-1, 0, 12.0f, 19.0f, 9.0f}, Case{1, 2, 9.6f, 17.0f, 7.0f},
                          Case{-2, 4, 12.0f, 19.0f, 9.0f}, Case{0, 2, 9.6f, 9.6f, 1.0f}, Case{-1, 3, 9.6f, 9.6f, 1.0f},
                          Case{1, 0, 9.6f, 9.6f, 1.0f}, Case{-2, 0, 12.0f, 12.0f, 1.0f}}) {
        SCOPED_TRACE(testing::Message() << "style " << c.style << " key " << c.key);
        g_PushPull = c.style;
        game.ResetGame();
        ClearSounds();
        game.m_DeskBoard.m_fAppTime = 10.0f;
        g_LastDropTime = c.lastDrop;
        g_AlarmTimer[1] = 8.0f;
        g_AlarmTimer[3] = -1.0f;
        CColumnE* column = Gem(c.key);
        column->Add(std::make_unique<CElement>(column, 8, 0));
        game.TakeStone(&game.m_DeskBoard, column, 0);
        const CElement& watch = *game.m_DeskBoard.m_pExtraColumn->GetAt(0);
        EXPECT_EQ(g_LastDropTime, c.expectedDrop);
        EXPECT_FLOAT_EQ(watch.m_fDuration, c.flight);
        const bool bought = c.flight > 1.0f;
        EXPECT_EQ(g_AlarmTimer[1], bought ? 15.0f : 8.0f);
        EXPECT_EQ(g_AlarmTimer[3], -1.0f);
        EXPECT_EQ(watch.m_nKind, bought ? 20 : 8);
        // A bought watch sounds, and holds its sound for the hand to stop when its count-down ends.
        EXPECT_EQ(played, bought ? Sounds({7}) : Sounds({}));
        EXPECT_EQ(watch.m_hSound, bought ? handleToGive : kNoSound);
    }
}

// A whole game with fixed seeds and no key pressed, frame by frame at 50 frames a second, each frame's step
// followed by its drawing: every drop (time, kind, key), level-up, alarm start, the state the step ended
// the game in and its time, and the score, against the trace kept beside this file (run the test program
// with --update to write it again after an intended change).
std::string PlayWholeGame(StepGame& game, int style, const std::function<void(double)>& step,
                          const std::function<void()>& draw)
{
    g_PushPull = style;
    g_StartPos = 0;
    g_Speed = 0;
    g_RandSpecial = 11;
    g_RandColour = 22;
    g_RandColumn = 33;
    game.StartGame();
    game.m_nState = game.m_nNextState = 8;
    std::ostringstream trace;
    int dropped[10][5] = {};
    int level = game.m_nLevel;
    float alarms[10] = {};
    int state = game.m_nState;
    for (int i = 0; i < 50 * 600 && state == 8; ++i) {
        step(0.02);
        // The drawing of the frame that ends the game moves on from the step's state (the score board
        // takes a new high score's name), so the step's own is kept.
        state = game.m_nState;
        const float now = game.m_DeskBoard.m_fAppTime;
        for (int kind = 0; kind < 10; ++kind)
            for (int key = 0; key < 5; ++key)
                for (; dropped[kind][key] < game.m_nDropped[kind][key]; ++dropped[kind][key])
                    trace << "drop " << now << " kind " << kind << " key " << key << "\n";
        if (game.m_nLevel != level)
            trace << "level " << now << " " << (level = game.m_nLevel) << "\n";
        for (int k = 0; k < 5; ++k) {
            if (g_AlarmTimer[k] != alarms[k] && g_AlarmTimer[k] != 0.0f)
                trace << "alarm " << now << " column " << k << " at " << g_AlarmTimer[k] << "\n";
            alarms[k] = g_AlarmTimer[k];
        }
        draw();
    }
    trace << "end " << game.m_DeskBoard.m_fAppTime << " state " << state << " score " << game.GetScore() << "\n";
    return trace.str();
}

// Each style on a game of its own, from the program's start-up state.
class WholeGame : public GameStep, public ::testing::WithParamInterface<int>
{
};

TEST_P(WholeGame, WithoutKeysFollowsItsTrace)
{
    // The first drops by hand: the four forced drops of a start into keys 1 to 4, each stone's kind from
    // stream A (a special stone when r is a multiple of 40) or else stream B.
    uint32_t a = 11, b = 22;
    int firstKinds[4];
    for (int& kind : firstKinds) {
        kind = SpecialStoneKind(Rand15Next(a), 0);
        if (kind < 0)
            kind = (Rand15Next(b) * 4) >> 15;
    }
    // The board shows on the device with its pictures and fonts, and each frame is drawn after its step,
    // as in the program: the drawing must change nothing the trace sees.
    ASSERT_TRUE(game.m_pFont && game.m_pFont->m_atlas);
    ASSERT_TRUE(game.m_pFontMono && game.m_pFontMono->m_atlas);
    int shown = 0;
    for (int c = 0; c < game.m_DeskBoard.GetSize(); ++c) {
        const CColumnE* column = game.m_DeskBoard.GetAt(c);
        for (int e = 0; e < column->GetSize(); ++e) {
            const CElement* element = column->GetAt(e);
            if (!element || !element->m_bVisible || !KindTexturePath(element->m_nKind))
                continue;
            ++shown;
            EXPECT_TRUE(TextureManager_GetSurface(KindTexturePath(element->m_nKind))) << element->m_nKind;
        }
    }
    EXPECT_GT(shown, 0);
    const int style = GetParam();
    {
        int frames = 0, framesDrawn = 0;
        const std::string trace = PlayWholeGame(
            game, style, [this](double s) { Frame(s); },
            [&] {
                dev.fake->calls.clear();
                ++frames;
                if (game.Render() == gfx::S_OK && dev.fake->Count(gfx::FakeCall_t::Draw) > 0)
                    ++framesDrawn;
            });
        EXPECT_EQ(framesDrawn, frames) << "style " << style;
        // The game-over frame drew the score board, which asked for the new high score's name.
        EXPECT_EQ(game.m_nState, 12);
        if (style == 0) {
            std::istringstream lines(trace);
            for (int i = 0; i < 4; ++i) {
                std::string word, kindWord, keyWord;
                float time = 0;
                int kind = -1, key = -1;
                lines >> word >> time >> kindWord >> kind >> keyWord >> key;
                EXPECT_EQ(word, "drop");
                EXPECT_EQ(kind, firstKinds[i]) << i;
                EXPECT_EQ(key, i + 1);
            }
        }
        EXPECT_NE(trace.find("state 11"), std::string::npos) << "the game ends by itself";
        const std::string path =
            std::string(VELMORA_SOURCE_DIR) + "/tests/game/golden/game_trace_" + std::to_string(style) + ".txt";
        bool update = false;
        for (const std::string& arg : ::testing::internal::GetArgvs())
            update = update || arg == "--update";
        if (update) {
            std::ofstream(path) << trace;
            return;
        }
        std::ifstream in(path);
        ASSERT_TRUE(in) << "missing " << path << " (run the test program with --update)";
        const std::string golden((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_EQ(trace, golden) << "style " << style;
    }
}

INSTANTIATE_TEST_SUITE_P(Styles, WholeGame, ::testing::Values(0, 1));

} // namespace
