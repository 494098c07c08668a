// The extra column: blasts, watch hands, floating texts (the level-up popup among them), flying stones,
// and a stopped clock that freezes them all.
#include "tests/elements/BoardFixture.h"

#include "screens/ColumnE.h"

namespace {

class ExtraColumn : public BoardFixture
{
protected:
    // A watch resting in the scoring column of Collect Gems, taken into the extra column as its hand.
    CElement* TakeWatch()
    {
        g_PushPull = 0;
        // Stacks one kind-8 stone in gem column 0. Two frames later the same element has kind 20,
        // and the tests keep using the returned pointer after the element has moved.
        Stack(0, {8});
        CElement* watch = Gem(0).GetAt(0);
        Step(2);
        EXPECT_EQ(watch->m_nKind, 20);
        return watch;
    }
};

TEST_F(ExtraColumn, ABlastShowsItsFiveFramesIn0_2Seconds)
{
    Stack(1, {0});
    Gem(1).GetAt(0)->SpawnBlast();
    ASSERT_EQ(Extra().GetSize(), 1);
    CElement* blast = Extra().GetAt(0);
    EXPECT_EQ(blast->m_nKind, 14);
    EXPECT_EQ(blast->m_vPos, Gem(1).GetAt(0)->m_vPos);
    EXPECT_EQ(blast->m_fStartTime, board.m_fAppTime);
    std::vector<int> frames;
    // Records each change of kind. The assertion ends the test once more than six distinct frames
    // have been seen, so a wrong animation does not run on.
    while (!blast->m_bMarked) {
        Step();
        if (frames.empty() || frames.back() != blast->m_nKind)
            frames.push_back(blast->m_nKind);
        ASSERT_LE(frames.size(), 6u);
    }
    EXPECT_EQ(frames, (std::vector<int>{14, 15, 16, 17, 18}));
    // With frames of 1/64 s, 0.2 s is 12.8 frames. The mark must therefore come on the 13th frame:
    // at least 0.2 s after the start and less than one frame past it.
    EXPECT_GE(board.m_fAppTime - blast->m_fStartTime, 0.2f);
    EXPECT_LT(board.m_fAppTime - blast->m_fStartTime, 0.2f + 1.0f / 64.0f);
    // One more frame removes the marked blast from the column.
    Step();
    EXPECT_EQ(Extra().GetSize(), 0);
}

TEST_F(ExtraColumn, AWatchHandTurnsOverItsDelayAndEndsWhenTheBoardFadesOut)
{
    CElement* hand = TakeWatch();
    // The handle is read before the hand ends, so the stop below can be matched against it.
    const SoundHandle_t ticking = hand->m_hSound;
    ASSERT_NE(ticking, kNoSound);
    Step(64);
    EXPECT_FALSE(hand->m_bMarked);
    EXPECT_GT(hand->m_nAlpha, 0);
    // The ticking follows the hand during its last 7 s (here all of its delay).
    EXPECT_FALSE(moved.empty());
    // Setting state 22 ends the hand on the next frame: it is marked and fully transparent, the
    // active-watch count drops to zero, and its ticking is stopped exactly once.
    game.m_nState = 22;
    Step();
    EXPECT_NE(hand->m_bMarked, 0);
    EXPECT_EQ(hand->m_nAlpha, 0);
    EXPECT_EQ(g_nActiveWatches, 0);
    EXPECT_EQ(stopped, std::vector<SoundHandle_t>{ticking});
}

TEST_F(ExtraColumn, OnlyTheLastOfTwoHandsStopsItsTicking)
{
    CElement* first = TakeWatch();
    CElement* second = TakeWatch();
    EXPECT_EQ(g_nActiveWatches, 2);
    // The second hand runs longer, so the first ends while the second still ticks. Ending the
    // first must stop nothing, because one watch stays active.
    EXPECT_GT(second->m_fDuration, first->m_fDuration);
    ASSERT_TRUE(StepUntil([&] { return first->m_bMarked != 0; }));
    EXPECT_EQ(g_nActiveWatches, 1);
    EXPECT_TRUE(stopped.empty());
    const SoundHandle_t secondTicking = second->m_hSound;
    ASSERT_TRUE(StepUntil([&] { return second->m_bMarked != 0; }));
    EXPECT_EQ(g_nActiveWatches, 0);
    ASSERT_FALSE(stopped.empty());
    // Only the last hand to end stops a sound, and that stop is its own handle.
    EXPECT_EQ(stopped.back(), secondTicking);
}

TEST_F(ExtraColumn, FloatingTextsGrowAndFadeAndTheLevelUpTextLastsLonger)
{
    struct Case_t
    {
        const char* caption;
        float duration;
        float size; // z at half of the duration
    };
    const Case_t cases[] = {
        {"+27", 1.5f, 1.0f - 0.0625f},
        {"Level 4!", 2.5f, 2.0f * (1.0f - 0.0625f)},
        {"Levels galore", 2.5f, 2.0f * (1.0f - 0.0625f)},
        {"Leve", 1.5f, 1.0f - 0.0625f},
    };
    for (const Case_t& c : cases) {
        SCOPED_TRACE(c.caption);
        // Each case reruns SetUp and TearDown by hand, so every caption starts on a fresh board
        // with its text at index 0 of the extra column.
        SetUp();
        game.AddFloatingText(&board, c.caption, Vec3{10.0f, 20.0f, 0.0f});
        CElement* text = Extra().GetAt(0);
        EXPECT_EQ(text->m_nAlpha, 254);
        EXPECT_EQ(text->m_fStartTime, board.m_fAppTime);
        Step();
        // The cases give the 2.5 s life and the double size to captions that start with the five
        // letters Level, not to Leve.
        EXPECT_EQ(text->m_fDuration, c.duration);
        // Half way through: (1 - 1/2)^4 = 1/16 left to grow.
        const int half = static_cast<int>(c.duration * 64.0f / 2.0f) - 1;
        Step(half);
        EXPECT_EQ(text->m_vPos.z, c.size);
        EXPECT_EQ(text->m_vPos.x, 10.0f);
        EXPECT_EQ(text->m_vPos.y, 20.0f);
        EXPECT_FALSE(text->m_bMarked);
        // After 1 + 47 + 47 = 95 frames (1.484 s) the short text is still alive; the 96th frame
        // reaches 1.5 s and marks it.
        Step(half);
        EXPECT_FALSE(text->m_bMarked);
        Step();
        EXPECT_NE(text->m_bMarked, 0);
        EXPECT_EQ(text->m_nAlpha, 0);
        TearDown();
    }
}

TEST_F(ExtraColumn, ATakenStoneFliesOffAndLeaves)
{
    Stack(2, {3});
    game.TakeStone(&board, &Gem(2), 0);
    CElement* stone = Extra().GetAt(0);
    EXPECT_EQ(stone->m_vVel, (Vec3{50.0f, 70.0f, -373.205078125f}));
    EXPECT_EQ(stone->m_fDuration, 1.0f);
    const Vec3 from = stone->m_vPos;
    Step();
    EXPECT_GT(stone->m_vPos.x, from.x);
    EXPECT_GT(stone->m_vPos.y, from.y);
    EXPECT_LT(stone->m_vPos.z, from.z);
    EXPECT_LT(stone->m_nAlpha, 255);
    // The stone must leave the extra column within ten seconds of frames.
    ASSERT_TRUE(StepUntil([&] { return Extra().GetSize() == 0; }, 64 * 10));
}

TEST_F(ExtraColumn, AStoppedClockFreezesEveryEffect)
{
    CElement* hand = TakeWatch();
    Stack(1, {2});
    game.TakeStone(&board, &Gem(1), 0);
    Stack(3, {1});
    Gem(3).GetAt(0)->SpawnBlast();
    game.AddFloatingText(&board, "+9", Vec3{});
    Step(3);
    struct Seen_t
    {
        Vec3 pos;
        int kind, alpha;
    };
    std::vector<Seen_t> before;
    for (int i = 0; i < Extra().GetSize(); ++i) {
        CElement* e = Extra().GetAt(i);
        before.push_back({e->m_vPos, e->m_nKind, e->m_nAlpha});
    }
    // Four effects are present: the hand, the flying stone, the blast and the text.
    ASSERT_EQ(before.size(), 4u);
    board.Pause(true);
    // Three seconds of frames on the paused board must change no position, kind or alpha, and must
    // mark nothing.
    Step(64 * 3);
    ASSERT_EQ(Extra().GetSize(), 4);
    for (int i = 0; i < Extra().GetSize(); ++i) {
        CElement* e = Extra().GetAt(i);
        EXPECT_EQ(e->m_vPos, before[i].pos) << i;
        EXPECT_EQ(e->m_nKind, before[i].kind) << i;
        EXPECT_EQ(e->m_nAlpha, before[i].alpha) << i;
        EXPECT_EQ(e->m_bMarked, 0) << i;
    }
    EXPECT_EQ(hand->m_nKind, 20);
}

} // namespace
