// The special stones in the gem columns (bomb, joker, mine, watch) and the flare on resting stones.
#include "tests/elements/BoardFixture.h"

#include "screens/ColumnE.h"

#include <algorithm>
#include <set>

namespace {

// Fixture for the special-stone tests: it adds RunBomb, which steps the board while watching the
// extra column, and the two sets that RunBomb fills for the checks after it.
class SpecialStones : public BoardFixture
{
protected:
    // Steps until the column holds no bomb any more; the texts and blasts seen on the way.
    void RunBomb(int key)
    {
        // The predicate runs after each step. It first records every text (kind -1) and blast
        // (kinds 14 to 18) found in the extra column. Then it reports done once no kind-7 bomb is
        // left in the given gem column. Each element is kept once in the sets, however many frames
        // it stays, so their sizes count distinct texts and blasts.
        ASSERT_TRUE(StepUntil([&] {
            for (int i = 0; i < Extra().GetSize(); ++i) {
                CElement* e = Extra().GetAt(i);
                if (e->m_nKind == -1)
                    texts.insert(e);
                if (e->m_nKind >= 14 && e->m_nKind <= 18)
                    blasts.insert(e);
            }
            for (int i = 0; i < Gem(key).GetSize(); ++i) {
                if (Gem(key).GetAt(i)->m_nKind == 7)
                    return false;
            }
            return true;
        }));
    }
    // Filled by RunBomb and read by the tests after it returns; gtest builds a fresh fixture for
    // each test, so both start empty.
    std::set<CElement*> texts, blasts;
};

TEST_F(SpecialStones, ABombEatsThreeStonesAndBlowsUpOnTheFloor)
{
    game.m_nLevel = 1;
    // Three stones, which the bomb added next lands on. Each eaten stone shows a +2 text, and
    // three of them give the score of 6.
    Stack(2, {0, 1, 0});
    board.AddStone(2, 7);
    RunBomb(2);
    EXPECT_EQ(Gem(2).GetSize(), 0);
    EXPECT_EQ(game.m_dScore, 6.0);
    // Sounds 9 and 10 share one name, so the list is compared by name: three eats, then sound 11
    // as the bomb blows up on the floor.
    const std::string hit = SoundName(9);
    EXPECT_EQ(SoundName(10), hit);
    EXPECT_EQ(SoundNames(), (std::vector<std::string>{hit, hit, hit, SoundName(11)}));
    EXPECT_EQ(texts.size(), 3u);
    for (CElement* text : texts)
        EXPECT_EQ(text->m_strCaption, "+2");
    EXPECT_EQ(blasts.size(), 1u);
}

TEST_F(SpecialStones, ABombEatsSixOfTenStones)
{
    Stack(0, {0, 1, 0, 1, 0, 1, 0, 1, 0, 1});
    board.AddStone(0, 7);
    RunBomb(0);
    // Of ten stones the bomb eats the top six and leaves the bottom four, 0 1 0 1. That is six
    // sounds of SoundName(9) and a score of 6, ending with the blast's sound 11.
    EXPECT_EQ(Kinds(Gem(0)), (std::vector<int>{0, 1, 0, 1}));
    EXPECT_EQ(game.m_dScore, 6.0);
    const auto names = SoundNames();
    EXPECT_EQ(std::count(names.begin(), names.end(), SoundName(9)), 6);
    EXPECT_EQ(sounds.back().name, SoundName(11));
}

TEST_F(SpecialStones, ABombBlowingUpAtTheBottomCancelsThePendingMove)
{
    g_PushPull = 0;
    board.AddStone(3, 7);
    // Two moves are pending for this column, and the blast at the bottom takes one back, leaving
    // 1.
    board.m_nPendingMoves[3] = 2;
    RunBomb(3);
    EXPECT_EQ(board.m_nPendingMoves[3], 1);
}

TEST_F(SpecialStones, AJokerUnderTwoRedsBecomesRedAfterOneSecond)
{
    for (int style : {0, -1, 1, -2}) {
        SCOPED_TRACE(style);
        // Each style gets a fresh fixture, with SetUp here and TearDown at the end of the pass, so
        // no stone, score or sound carries over to the next style.
        SetUp();
        g_PushPull = style;
        // For styles 0 and -1 the joker goes into column 0; for 1 and -2 it goes into column 1.
        const int key = style == 0 || style == -1 ? 0 : 1;
        game.m_nLevel = 1;
        // The joker sits at the bottom with two kind-0 stones above it. The first step makes it
        // try kind 0. From then on it fades as (1 - seconds since the try) x 255 while still being
        // kind 5.
        Stack(key, {5, 0, 0});
        CElement* joker = Gem(key).GetAt(0);
        Step();
        EXPECT_EQ(joker->m_nTryKind, 0);
        const float start = joker->m_fStartTime;
        Step(32);
        EXPECT_EQ(joker->m_nKind, 5);
        // For example, 0.5 s after the try the alpha is (1 - 0.5) x 255 = 127.5, which is
        // truncated to 127.
        EXPECT_EQ(joker->m_nAlpha, static_cast<int>((1.0f - (board.m_fAppTime - start)) * 255.0f));
        // Exactly 1.0 s after the try began, the joker takes kind 0 and its alpha is back to 255.
        // One more step clears the three stones for a score of 18.
        ASSERT_TRUE(StepUntil([&] { return joker->m_nKind == 0; }));
        EXPECT_EQ(board.m_fAppTime - start, 1.0f);
        EXPECT_EQ(joker->m_nAlpha, 255);
        Step();
        EXPECT_EQ(Gem(key).GetSize(), 0);
        EXPECT_EQ(game.m_dScore, 18.0);
        TearDown();
    }
}

TEST_F(SpecialStones, AJokerThatCompletesNoRunAlternatesTryAndFade)
{
    g_PushPull = 1;
    // Kinds 1 and 3 sit around the joker. Trying either completes no run, so each try is rejected
    // before the next one.
    Stack(2, {1, 5, 3});
    CElement* joker = Gem(2).GetAt(1);
    // (try, rejected) each time it changes.
    std::vector<std::pair<int, int>> states;
    // Only changes of the (try, rejected) pair are logged, so the log keeps the order of states,
    // not how long each lasts: try 1, reject 1, try 3, reject 3, rest, then over again.
    for (int frame = 0; frame < 64 * 7; ++frame) {
        Step();
        const std::pair<int, int> now{joker->m_nTryKind, joker->m_nRejectedKind};
        if (states.empty() || states.back() != now)
            states.push_back(now);
    }
    const std::vector<std::pair<int, int>> expected{
        {1, -1}, {-1, 1}, {3, -1}, {-1, 3}, {-1, -1}, {1, -1}, {-1, 1}, {3, -1},
    };
    ASSERT_GE(states.size(), expected.size());
    // Only the first eight changes out of the 448 frames are compared.
    states.resize(expected.size());
    EXPECT_EQ(states, expected);
    EXPECT_EQ(joker->m_nKind, 5);
    EXPECT_EQ(Gem(2).GetSize(), 3);
}

TEST_F(SpecialStones, AMineBlowsUpTheSixStonesAboveIt)
{
    g_PushPull = 0;
    game.m_nLevel = 2;
    // The mine is at the bottom, with six stones above it (indices 1 to 6) and 3 4 3 on top. At
    // level 2 the six score 36, shown as one popup at the sixth stone's height.
    Stack(0, {6, 0, 1, 0, 1, 0, 1, 3, 4, 3});
    const Vec3 sixth = Gem(0).GetAt(6)->m_vPos;
    Step();
    // The first step already sounds 11 and puts one kind-14 element into the extra column; the
    // score arrives later, within 20 steps.
    EXPECT_EQ(SoundNames(), std::vector<std::string>{SoundName(11)});
    ASSERT_EQ(Extra().GetSize(), 1);
    EXPECT_EQ(Extra().GetAt(0)->m_nKind, 14);
    ASSERT_TRUE(StepUntil([&] { return game.m_dScore != 0.0; }, 20));
    EXPECT_EQ(game.m_dScore, 36.0);
    EXPECT_EQ(sounds.back().name, SoundName(12));
    ASSERT_EQ(Popups().size(), 1u);
    EXPECT_EQ(Popups()[0]->m_strCaption, "+36");
    EXPECT_EQ(Popups()[0]->m_vPos.y, sixth.y);
    Step();
    // The mine and the six are gone. The three stones left fall to rest at -82, -72 and -62, one
    // 10-unit pitch apart from the floor.
    EXPECT_EQ(Kinds(Gem(0)), (std::vector<int>{3, 4, 3}));
    ASSERT_TRUE(StepUntil([&] { return Gem(0).GetAt(2)->m_vVel.y == 0.0f && Gem(0).GetAt(0)->m_vVel.y == 0.0f; }));
    EXPECT_EQ(Gem(0).GetAt(0)->m_vPos.y, -82.0f);
    EXPECT_EQ(Gem(0).GetAt(2)->m_vPos.y, -62.0f);
}

// A mine beyond the blast's reach once stayed in the column for ever, hidden, blocking runs.
TEST_F(SpecialStones, AMineAtPositionSevenLeavesAloneAndScoresNothing)
{
    g_PushPull = 1;
    // The mine is at index 7, with seven stones below it and one kind-2 stone above.
    Stack(4, {0, 1, 0, 1, 0, 1, 0, 6, 2});
    Step();
    CElement* mine = Gem(4).GetAt(7);
    // Phase 1 comes after one step and at least phase 2 within 13 more. Only the mine is marked,
    // and the next step removes it alone.
    EXPECT_EQ(mine->m_nPhase, 1);
    Step(13);
    EXPECT_GE(mine->m_nPhase, 2);
    EXPECT_NE(mine->m_bMarked, 0);
    for (int i = 0; i < Gem(4).GetSize(); ++i) {
        if (Gem(4).GetAt(i) != mine) {
            EXPECT_EQ(Gem(4).GetAt(i)->m_bMarked, 0) << i;
        }
    }
    Step();
    // Only the 6 drops out, and the kind-2 stone takes its place.
    EXPECT_EQ(Kinds(Gem(4)), (std::vector<int>{0, 1, 0, 1, 0, 1, 0, 2}));
    EXPECT_EQ(game.m_dScore, 0.0);
    EXPECT_TRUE(Popups().empty());
}

TEST_F(SpecialStones, AWatchIsTakenOnlyAtRestInAScoringColumn)
{
    for (int style : {0, -1, 1, -2}) {
        SCOPED_TRACE(style);
        SetUp();
        g_PushPull = style;
        // Styles 0 and -1 take the watch from column 0, the others from column 2. The other column
        // gets a watch too, which must stay put.
        const bool collect = style == 0 || style == -1;
        const int scoring = collect ? 0 : 2;
        const int other = collect ? 2 : 0;
        board.AddStone(scoring, 8);
        board.AddStone(other, 8);
        CElement* watch = Gem(scoring).GetAt(0);
        // At rest the watch is marked but not yet counted. The next step moves it into the extra
        // column as kind 20, sets g_LastDropTime 7 s past now and counts one active watch.
        ASSERT_TRUE(StepUntil([&] { return watch->m_vVel.y == 0.0f; }));
        EXPECT_NE(watch->m_bMarked, 0);
        EXPECT_EQ(g_nActiveWatches, 0);
        Step();
        const float now = board.m_fAppTime;
        EXPECT_EQ(Gem(scoring).GetSize(), 0);
        ASSERT_EQ(watch->m_pColumn, &Extra());
        EXPECT_EQ(watch->m_nKind, 20);
        EXPECT_EQ(watch->m_fDuration, 7.0f);
        EXPECT_EQ(g_LastDropTime, now + 7.0f);
        EXPECT_EQ(g_nActiveWatches, 1);
        EXPECT_EQ(sounds.back().name, SoundName(7));
        // The other column's watch rests as a plain stone.
        Step(60);
        EXPECT_EQ(Kinds(Gem(other)), std::vector<int>{8});
        EXPECT_EQ(Gem(other).GetAt(0)->m_bMarked, 0);
        TearDown();
    }
}

class Flare : public SpecialStones
{
protected:
    // Adds a hidden kind-26 element to column 6 of the board. The reference is taken before the
    // move, since the unique_ptr is empty after it, and it stays valid while the column owns the
    // element.
    CElement& AddFlare()
    {
        CColumnE& backdrop = *board.GetAt(6);
        auto flare = std::make_unique<CElement>(&backdrop, 26, 0);
        flare->m_bVisible = 0;
        CElement& added = *flare;
        backdrop.Add(std::move(flare));
        return added;
    }
};

TEST_F(Flare, SparklesOnlyOnRestingPlainStones)
{
    for (uint32_t seed : {1u, 7u, 12345u}) {
        SCOPED_TRACE(seed);
        SetUp();
        // Three seeds vary which stone the flare picks; every pick must pass the same checks.
        SeedRand15(seed);
        g_PushPull = 0;
        CElement& flare = AddFlare();
        // Every column mixes the specials with plain stones; one stone is fading, one keeps falling.
        Stack(0, {0, 5, 1});
        Stack(1, {6, 2});
        Stack(2, {1, 5});
        Stack(3, {8, 3, 4});
        Stack(4, {4});
        // Alpha 254 makes this stone a fading one, which the flare must never pick.
        Gem(3).GetAt(1)->m_nAlpha = 254;
        int attached = 0;
        const CElement* linked = nullptr;
        for (int frame = 0; frame < 64 * 20; ++frame) {
            Gem(4).GetAt(0)->m_vVel.y = -0.0001f; // never at rest
            // The position is reset each frame too, so the stone neither lands nor drifts away.
            Gem(4).GetAt(0)->m_vPos.y = 50.0f;
            Step();
            // The checks run only when the flare shows on a stone other than last frame's. That
            // stone must be a plain kind 0 to 4, fully opaque and at rest.
            if (flare.m_bVisible && flare.m_pLinked != linked) {
                const CElement* stone = flare.m_pLinked;
                ++attached;
                ASSERT_NE(stone, nullptr);
                EXPECT_GE(stone->m_nKind, 0);
                EXPECT_LE(stone->m_nKind, 4);
                EXPECT_EQ(stone->m_nAlpha, 255);
                EXPECT_EQ(stone->m_vVel.y, 0.0f);
                EXPECT_NE(stone, Gem(3).GetAt(1));
            }
            // This is set to null while the flare is hidden, so showing again on the same stone
            // counts as a new attachment.
            linked = flare.m_bVisible ? static_cast<CElement*>(flare.m_pLinked) : nullptr;
        }
        EXPECT_GT(attached, 5);
        TearDown();
    }
}

// A flare once kept pointing at a stone that the game's reset had deleted, and read it in its next frame.
TEST_F(Flare, LetsGoOfAStoneDeletedUnderIt)
{
    CElement& flare = AddFlare();
    Stack(1, {2, 3});
    ASSERT_TRUE(StepUntil([&] { return flare.m_bVisible != 0; }));
    ASSERT_NE(flare.m_pLinked, nullptr);
    // Deleting every gem column's stones must clear the link at once, before any step. The next
    // step then hides the flare with alpha 0.
    for (int key = 0; key < 5; ++key)
        Gem(key).DeleteAll();
    EXPECT_EQ(flare.m_pLinked, nullptr);
    Step();
    EXPECT_EQ(flare.m_bVisible, 0);
    EXPECT_EQ(flare.m_nAlpha, 0);
}

} // namespace
