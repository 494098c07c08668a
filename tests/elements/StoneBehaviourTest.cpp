// Stones of the gem columns: falling onto their place, landing sounds, the lowering of a column with a
// pending move, stones carried by a rising bottom stone, and a stopped clock.
#include "tests/elements/BoardFixture.h"

#include "screens/ColumnE.h"

#include <algorithm>

namespace {

class StoneBehaviour : public BoardFixture
{
};

TEST_F(StoneBehaviour, ADroppedStoneFallsOntoItsPlaceAndLandsOnce)
{
    ASSERT_EQ(board.AddStone(3, 2), 1);
    CElement* stone = Gem(3).GetAt(0);
    ASSERT_TRUE(StepUntil([&] { return stone->m_vVel.y == 0.0f; }));
    EXPECT_EQ(stone->m_vPos, (Vec3{24.479166f, -82.0f, 0.0f}));
    EXPECT_EQ(stone->m_matWorld._41, 24.479166f);
    EXPECT_EQ(stone->m_matWorld._42, -82.0f);
    Step(30);
    EXPECT_EQ(stone->m_vPos.y, -82.0f);
    EXPECT_EQ(SoundNames(), std::vector<std::string>{SoundName(3)});
    EXPECT_EQ(stone->m_nLandings, 1);
}

// A stone that reaches its regular height while falling, in a column of a given size.
TEST_F(StoneBehaviour, LandingSoundsByKindPlaceAndHistory)
{
    struct Case_t
    {
        const char* what;
        int kind;
        int index;
        int size;
        int landings;
        int sound; // -1: none
    };
    const Case_t cases[] = {
        {"plain stone on the floor", 2, 0, 1, 0, 3},
        {"joker", 5, 0, 1, 0, 15},
        {"mine", 6, 0, 2, 0, 14},
        {"watch", 8, 0, 1, 0, 16},
        {"index 3 of 8", 1, 3, 8, 0, 5},
        {"index 6 of 8", 1, 6, 8, 0, 3},
        {"index 7 of 8", 4, 7, 8, 0, 3},
        {"falling again", 2, 0, 1, 1, 5},
    };
    for (const Case_t& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        // An outer column in Collect Gems: the special stones there behave as plain stones.
        g_PushPull = 0;
        for (int i = 0; i < c.size; ++i)
            Stack(1, {i == c.index ? c.kind : i % 2});
        CElement* stone = Gem(1).GetAt(c.index);
        stone->m_nLandings = c.landings;
        stone->m_vVel.y = -1.0f;
        // Well after the desk clock's start, which counts as the last stone-at-rest sound.
        AdvanceClock(1.0);
        Step();
        EXPECT_EQ(stone->m_vVel.y, 0.0f);
        EXPECT_EQ(stone->m_nLandings, c.landings + 1);
        ASSERT_EQ(sounds.size(), 1u);
        EXPECT_EQ(sounds[0].name, SoundName(c.sound));
        TearDown();
    }
}

TEST_F(StoneBehaviour, APendingMoveLowersTheSourceColumnInEitherStyle)
{
    struct Case_t
    {
        int style;
        int key;
        std::vector<int> lowered; // column keys whose stones sit one pitch lower
    };
    const Case_t cases[] = {{0, 2, {2}}, {-1, 2, {2}}, {1, 2, {0}}, {-2, 4, {0}}};
    for (const Case_t& c : cases) {
        SCOPED_TRACE(c.style);
        SetUp();
        g_PushPull = c.style;
        for (int key = 0; key < 5; ++key)
            Stack(key, {0, 1});
        // A move that cannot happen yet: the pending counter alone lowers the column.
        board.m_nPendingMoves[c.key] = 1;
        // Only the elements move: the board rules would carry the move out once the stone rests low.
        for (int frame = 0; frame < 40; ++frame) {
            AdvanceClock();
            board.Tick();
            for (int key = 0; key < 5; ++key)
                Gem(key).FrameMoveAll();
        }
        for (int key = 0; key < 5; ++key) {
            const bool lowered = key == c.lowered[0];
            EXPECT_EQ(Gem(key).GetAt(0)->m_vPos.y, lowered ? -92.0f : -82.0f) << "key " << key;
            EXPECT_EQ(Gem(key).GetAt(1)->m_vPos.y, lowered ? -82.0f : -72.0f) << "key " << key;
        }
        // Settling lower is no landing.
        EXPECT_TRUE(sounds.empty());
        TearDown();
    }
}

TEST_F(StoneBehaviour, ARisingBottomStoneCarriesTheStonesAbove)
{
    g_PushPull = 1;
    Stack(2, {1, 3});
    // As a move pushes it in under the two.
    auto pushed = std::make_unique<CElement>(&Gem(2), 0, 0);
    CElement* bottom = pushed.get();
    bottom->m_vPos = Vec3{-25.0f, -91.99f, 0.0f};
    bottom->m_vVel.y = 120.0f;
    Gem(2).InsertAt(0, std::move(pushed));
    Gem(2).Renumber();
    CElement* top = Gem(2).GetAt(2);
    float highest = top->m_vPos.y;
    for (int i = 0; i < 10; ++i) {
        Step();
        highest = std::max(highest, top->m_vPos.y);
        EXPECT_EQ(top->m_vPos.y - Gem(2).GetAt(1)->m_vPos.y, 10.0f);
        EXPECT_EQ(Gem(2).GetAt(1)->m_vVel.y, 0.0f);
    }
    EXPECT_GT(highest, -62.0f);
    EXPECT_TRUE(sounds.empty());
    ASSERT_TRUE(StepUntil([&] {
        return bottom->m_vVel.y == 0.0f && top->m_vVel.y == 0.0f && Gem(2).GetAt(1)->m_vVel.y == 0.0f;
    }));
    EXPECT_EQ(bottom->m_vPos.y, -82.0f);
    EXPECT_EQ(Gem(2).GetAt(1)->m_vPos.y, -72.0f);
    EXPECT_EQ(top->m_vPos.y, -62.0f);
    // The bottom stone lands first, with the sound of a stone landing under others.
    ASSERT_FALSE(sounds.empty());
    EXPECT_EQ(sounds[0].name, SoundName(5));
}

TEST_F(StoneBehaviour, AStoppedClockMovesNothing)
{
    board.AddStone(1, 2);
    Step(5);
    CElement* stone = Gem(1).GetAt(0);
    const Vec3 pos = stone->m_vPos;
    const Vec3 vel = stone->m_vVel;
    board.Pause(true);
    Step(10);
    EXPECT_EQ(board.m_fElapsed, 0.0f);
    EXPECT_EQ(stone->m_vPos.y, pos.y);
    EXPECT_EQ(stone->m_vVel, vel);
}

} // namespace
