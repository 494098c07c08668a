// The board rules on the board desk: runs collected and scored by style and column, what waits for
// moving stones, the tutorial and instruction desks, the praise rotation, moves between the columns,
// marked stones leaving and new stones dropping in.
#include "tests/elements/BoardFixture.h"

#include "screens/ColumnE.h"

namespace {

class BoardRules : public BoardFixture
{
};

struct StylePair_t
{
    int style;
    int scoringKey;
    int otherKey;
};
// Both values of each style: the plain one and its pending form.
constexpr StylePair_t kStyles[] = {{0, 0, 1}, {-1, 0, 2}, {1, 3, 0}, {-2, 4, 0}};

TEST_F(BoardRules, RunsAreCollectedAndScoredByColumn)
{
    struct Case_t
    {
        const char* what;
        bool scoring;
        std::vector<int> kinds;
        double score;              // at level 2: f = 3
        std::string popup;         // empty: none
        int popupIndex;            // the stone whose place the popup takes
        int sound;                 // on the lowest collected stone
        std::vector<int> left;
    };
    const Case_t cases[] = {
        {"three at the bottom", true, {2, 2, 2}, 27.0, "+27", 2, 12, {}},
        {"five", true, {1, 1, 1, 1, 1}, 45.0 + 54.0, "GREAT SPEED +99", 4, 12, {}},
        {"two runs of three in one pass", true, {1, 1, 1, 3, 3, 3}, 54.0 + 81.0, "GREAT SPEED +135", 5, 12, {}},
        {"four outside the scoring column", false, {0, 0, 0, 0}, 12.0, "+12", 3, 17, {}},
        {"a run above another stone", true, {4, 2, 2, 2}, 27.0, "+27", 3, 12, {4}},
        {"equal stones split by another kind", true, {2, 2, 3, 2, 2}, 0.0, "", -1, -1, {2, 2, 3, 2, 2}},
        {"three jokers", false, {5, 5, 5}, 9.0, "+9", 2, 17, {}},
    };
    for (const StylePair_t& style : kStyles) {
        for (const Case_t& c : cases) {
            SCOPED_TRACE(std::string(c.what) + ", style " + std::to_string(style.style));
            SetUp();
            g_PushPull = style.style;
            game.m_nLevel = 2;
            const int key = c.scoring ? style.scoringKey : style.otherKey;
            Stack(key, c.kinds);
            const Vec3 popupAt = c.popupIndex >= 0 ? Gem(key).GetAt(c.popupIndex)->m_vPos : Vec3{};
            Step();
            EXPECT_EQ(game.m_dScore, c.score);
            EXPECT_EQ(Kinds(Gem(key)), c.left);
            const auto popups = Popups();
            if (c.popup.empty()) {
                EXPECT_TRUE(popups.empty());
                EXPECT_TRUE(sounds.empty());
            } else {
                ASSERT_EQ(popups.size(), 1u);
                EXPECT_EQ(popups[0]->m_strCaption, c.popup);
                EXPECT_EQ(popups[0]->m_vPos.x, popupAt.x);
                EXPECT_EQ(popups[0]->m_vPos.y, popupAt.y);
                ASSERT_EQ(sounds.size(), 1u);
                EXPECT_EQ(sounds[0].name, SoundName(c.sound));
                // From the lowest collected stone's place.
                const int lowest = static_cast<int>(c.left.size());
                EXPECT_EQ(sounds[0].y, static_cast<float>(lowest + 1) * 10.0f - 92.0f);
                // The taken stones fly off from the extra column.
                EXPECT_EQ(Extra().GetSize(), static_cast<int>(c.kinds.size() - c.left.size()) + 1);
            }
            TearDown();
        }
    }
}

TEST_F(BoardRules, NothingIsTakenWhileAStoneOfTheColumnStillFalls)
{
    Stack(0, {2, 2, 2});
    board.AddStone(0, 3);
    Step();
    EXPECT_EQ(Gem(0).GetSize(), 4);
    EXPECT_EQ(game.m_dScore, 0.0);
    ASSERT_TRUE(StepUntil([&] { return Gem(0).GetSize() == 1; }));
    EXPECT_EQ(game.m_dScore, 9.0);
    EXPECT_EQ(Gem(0).GetAt(0)->m_nKind, 3);
}

TEST_F(BoardRules, TheTutorialShowsThePointsAndTheInstructionsNeither)
{
    CDeskTutor& tutor = game.m_DeskTutor;
    Prepare(tutor, 5);
    Stack(0, {1, 1, 1, 1}, &tutor);
    StepDesk(tutor, 1);
    EXPECT_EQ(Gem(0, &tutor).GetSize(), 0);
    EXPECT_EQ(game.m_dScore, 0.0);
    ASSERT_EQ(Popups(&tutor).size(), 1u);
    EXPECT_EQ(Popups(&tutor)[0]->m_strCaption, "GREAT SPEED +21");

    CDeskInstr& instr = game.m_DeskInstr;
    Prepare(instr, 3);
    Stack(0, {1, 1, 1}, &instr);
    StepDesk(instr, 1);
    EXPECT_EQ(Gem(0, &instr).GetSize(), 0);
    EXPECT_EQ(game.m_dScore, 0.0);
    EXPECT_TRUE(Popups(&instr).empty());
}

TEST_F(BoardRules, PraiseRotatesAcrossGames)
{
    const char* const praise[] = {"GREAT SPEED", "WOW YOU ARE FAST", "CONGRATULATIONS", "GREAT SPEED"};
    for (const char* expected : praise) {
        // A new game empties the board; the praise goes on where it was.
        for (int key = 0; key < 5; ++key)
            Gem(key).DeleteAll();
        Extra().DeleteAll();
        game.m_dScore = 0.0;
        Stack(0, {3, 3, 3, 3});
        Step();
        ASSERT_EQ(Popups().size(), 1u);
        EXPECT_EQ(Popups()[0]->m_strCaption, std::string(expected) + " +21");
    }
}

TEST_F(BoardRules, APressWaitsUntilTheBottomStoneRestsLowered)
{
    for (const StylePair_t& style : kStyles) {
        SCOPED_TRACE(style.style);
        SetUp();
        g_PushPull = style.style;
        const bool collect = style.style == 0 || style.style == -1;
        const int k = collect ? 1 : 3;
        CColumnE& source = collect ? Gem(k) : Gem(0);
        CColumnE& destination = collect ? Gem(0) : Gem(k);
        board.AddStone(collect ? k : 0, 2);
        // Not yet: the stone is still above y 75.
        PressKey(k);
        ASSERT_EQ(board.m_nPendingMoves[k], 0);
        Step(20);
        PressKey(k);
        ASSERT_EQ(board.m_nPendingMoves[k], 1);
        // Falling, then settling at the lowered height -92: the press waits, and the landing is silent.
        Step(20);
        EXPECT_EQ(source.GetSize(), 1);
        EXPECT_EQ(board.m_nPendingMoves[k], 1);
        ASSERT_TRUE(StepUntil([&] { return destination.GetSize() == 1; }));
        // Only the key's lamp, lit by the press, has sounded.
        EXPECT_EQ(SoundNames(), std::vector<std::string>{SoundName(4)});
        EXPECT_EQ(source.GetSize(), 0);
        CElement* stone = destination.GetAt(0);
        EXPECT_EQ(stone->m_pColumn, &destination);
        // Pushed in at -91.99 rising at 120, then moved by one frame of its behaviour.
        EXPECT_EQ(stone->m_vPos.y, -91.99f + 120.0f * static_cast<float>(kDt));
        EXPECT_EQ(stone->m_vVel.y, 120.0f - 600.0f * static_cast<float>(kDt));
        EXPECT_EQ(board.m_nPendingMoves[k], 0);
        EXPECT_EQ(board.m_nPendingMoves[0], 1);
        // It flies up, falls back to rest at -82 with its landing sound, and the settling move clears.
        ASSERT_TRUE(StepUntil([&] { return stone->m_vVel.y == 0.0f; }));
        EXPECT_EQ(stone->m_vPos.y, -82.0f);
        EXPECT_EQ(stone->m_vPos.x, kColumnX[collect ? 0 : k]);
        EXPECT_EQ(SoundNames(), (std::vector<std::string>{SoundName(4), SoundName(3)}));
        ASSERT_TRUE(StepUntil([&] { return board.m_nPendingMoves[0] == 0; }, 2));
        TearDown();
    }
}

TEST_F(BoardRules, AJokerPushedOntoAStoneTriesItsKindFirst)
{
    struct Case_t
    {
        std::vector<int> centre;
        int tryKind;
        bool started;
    };
    const Case_t cases[] = {{{0}, 0, true}, {{}, -1, false}, {{5, 0}, -1, false}};
    for (const Case_t& c : cases) {
        SetUp();
        g_PushPull = 0;
        Stack(0, c.centre);
        Stack(1, {5});
        Gem(1).GetAt(0)->m_vPos.y = -92.0f; // lowered already
        board.m_nPendingMoves[1] = 1;
        Step();
        CElement* joker = Gem(0).GetAt(0);
        ASSERT_EQ(joker->m_nKind, 5);
        EXPECT_EQ(joker->m_nTryKind, c.tryKind);
        EXPECT_EQ(joker->m_fStartTime, c.started ? board.m_fAppTime : 0.0f);
        TearDown();
    }
}

TEST_F(BoardRules, MarkedStonesLeaveTheColumns)
{
    Stack(1, {6, 0, 7, 1});
    for (int i = 0; i < 4; ++i)
        Gem(1).GetAt(i)->m_bMarked = 1;
    Stack(2, {2, 3});
    Gem(2).GetAt(0)->m_bMarked = 1;
    board.RemoveMarked();
    // The mine and the bomb are gone; the colour stones fly off, newest at the head.
    EXPECT_TRUE(Kinds(Gem(1)).empty());
    EXPECT_EQ(Kinds(Gem(2)), std::vector<int>{3});
    EXPECT_EQ(Gem(2).GetAt(0)->m_nIndex, 0);
    EXPECT_EQ(Kinds(Extra()), (std::vector<int>{2, 0, 1}));
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(Extra().GetAt(i)->m_nIndex, i);
        EXPECT_EQ(Extra().GetAt(i)->m_bMarked, 0);
        EXPECT_EQ(Extra().GetAt(i)->m_nAlpha, 254);
    }
    // In the extra column a mark deletes whatever it is.
    Extra().GetAt(1)->m_bMarked = 1;
    board.RemoveMarked();
    EXPECT_EQ(Kinds(Extra()), (std::vector<int>{2, 1}));
}

TEST_F(BoardRules, AddStoneFillsAGemColumnUpTo19Stones)
{
    for (int i = 0; i < 18; ++i)
        Gem(2).Add(std::make_unique<CElement>(&Gem(2), 0, 0));
    EXPECT_EQ(board.AddStone(2, 6), 1);
    CElement* stone = Gem(2).GetAt(18);
    EXPECT_EQ(stone->m_nIndex, 18);
    EXPECT_EQ(stone->m_pColumn, &Gem(2));
    EXPECT_EQ(stone->m_nKind, 6);
    EXPECT_EQ(stone->m_vVel.y, -0.0001f);
    EXPECT_EQ(stone->m_vPos, (Vec3{0.0f, 93.75f, 0.0f}));
    EXPECT_EQ(board.AddStone(2, 1), 0);
    EXPECT_EQ(Gem(2).GetSize(), 19);
    EXPECT_EQ(board.AddStone(9, 1), 0);
}

// From a key press to the score and the popup, in both styles.
TEST_F(BoardRules, AKeyPressCompletesARun)
{
    for (const StylePair_t& style : kStyles) {
        SCOPED_TRACE(style.style);
        SetUp();
        g_PushPull = style.style;
        game.m_nLevel = 4;
        const bool collect = style.style == 0 || style.style == -1;
        const int k = collect ? 4 : 2;
        // Collect Gems pushes outer k's bottom stone under the centre's two; Spread Gems pulls the centre's
        // bottom stone under outer k's two.
        if (collect) {
            Stack(0, {1, 1});
            Stack(k, {1, 3});
        } else {
            Stack(0, {1, 3});
            Stack(k, {1, 1});
        }
        PressKey(k);
        ASSERT_TRUE(StepUntil([&] { return game.m_dScore != 0.0; }));
        EXPECT_EQ(game.m_dScore, 45.0);
        ASSERT_EQ(Popups().size(), 1u);
        EXPECT_EQ(Popups()[0]->m_strCaption, "+45");
        EXPECT_EQ(sounds.back().name, SoundName(12));
        EXPECT_EQ(Gem(0).GetSize() + Gem(k).GetSize(), 1);
        TearDown();
    }
}

} // namespace
