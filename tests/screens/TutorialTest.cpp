// The tutorial desk: the script on the real tutorial desk with its clock stepped by hand, its keys in
// states 30, 32 and 33, the stage-5 failure and its answer, the preparation of a run, and the keys its
// shipped pages name.
#include "tests/elements/DrawingFixture.h"

#include "elements/QuestionBox.h"
#include "game/GameOptions.h"
#include "game/InterfaceTexts.h"
#include "platform/fs/AppFolder.h"
#include "screens/DeskTutor.h"
#include "screens/ElBlank.h"
#include "screens/Help.h"

#include <cctype>

namespace elementstest {
namespace {

constexpr int kEnter = 0x0D;
constexpr int kEscape = 0x1B;
constexpr int kAnswerYes = 0x79;
constexpr int kAnswerNo = 0x6E;
constexpr int kKeyY = 0x59;
constexpr int kKeyN = 0x4E;

class Tutorial : public DrawingTest
{
protected:
    void SetUp() override
    {
        DrawingTest::SetUp();
        saved = {g_FirstTutor, g_TutorPending, g_KeyCodeColumn[0], g_KeyCodeColumn[1], g_KeyCodeColumn[2],
                 g_KeyCodeColumn[3]};
        g_FirstTutor = 1;
        g_TutorPending = 1;
        const int keys[4] = {'Z', 'X', 'C', 'V'};
        for (int i = 0; i < 4; ++i)
            g_KeyCodeColumn[i] = keys[i];
        tutor.SetTimeSource([this] { return now; });
        tutor.m_nMode = 5;
        tutor.Build();
        // The wizards stand in the figures' column (type 24) when the builder has not made them.
        for (int c = 0; c < tutor.GetSize(); ++c) {
            CColumnE* column = tutor.GetAt(c);
            if (column->m_nType != 24)
                continue;
            for (int k = 0; k < 4; ++k) {
                if (!tutor.m_pFigures[k]) {
                    tutor.m_pFigures[k] = Add(column, 76);
                    tutor.m_pFigures[k]->m_bVisible = 0;
                }
            }
        }
        tutor.m_bActive = 1;
        // The dialogs the tutorial answers through.
        CColumnE* dialogs = Column(7);
        dialogs->Add(std::make_unique<CHelp>(dialogs, 23));
        g_pHelp = static_cast<CHelp*>(dialogs->GetAt(0));
        g_pHelp->m_bVisible = 0;
        g_pQuestionBox = Add(dialogs, 23);
        g_pQuestionBox->m_bVisible = 0;
        game.GetSound().m_OnPlay = [this](const std::string& name, float, float, float) {
            played.push_back(name);
            return SoundHandle_t{0};
        };
        game.GetSound().m_OnStop = [this](SoundHandle_t handle) { stopped.push_back(handle); };
        game.m_nState = 30;
        game.m_nNextState = 30;
    }
    void TearDown() override
    {
        tutor.DeleteColumns();
        // The game's desks outlive the fixture and read their clock again when they go.
        tutor.SetTimeSource([last = now] { return last; });
        game.GetSound().m_OnPlay = nullptr;
        game.GetSound().m_OnStop = nullptr;
        g_pHelp = nullptr;
        g_pQuestionBox = nullptr;
        g_FirstTutor = saved[0];
        g_TutorPending = saved[1];
        for (int i = 0; i < 4; ++i)
            g_KeyCodeColumn[i] = saved[2 + i];
        DrawingTest::TearDown();
    }

    // One frame: the clock moves on, the desk is ticked and moved as the game step does.
    void Frame(double seconds)
    {
        now += seconds;
        tutor.Tick();
        tutor.FrameMove();
    }
    CColumnE* Gems(int key) const { return tutor.GetAt(tutor.m_nFirstGemColumn + key); }
    bool FiguresHidden() const
    {
        for (CElement* figure : tutor.m_pFigures)
            if (figure->m_bVisible)
                return false;
        return true;
    }
    // Starts a run and brings it to a step as NextStep would, without its stones.
    void StartAt(int step)
    {
        tutor.Restart();
        tutor.m_nStep = step;
    }
    // What the game step does with a request: the state is entered (the question box comes up for 33).
    void CarryOutRequest()
    {
        if (game.m_nNextState == game.m_nState)
            return;
        game.m_nState = game.m_nNextState;
        if (game.m_nState == 33) {
            g_pQuestionBox->m_bVisible = 1;
            game.Pause(true);
        }
    }

    CDeskTutor& tutor = game.m_DeskTutor;
    double now = 100.0;
    std::array<int, 6> saved{};
    std::vector<std::string> played;
    std::vector<SoundHandle_t> stopped;
};

TEST_F(Tutorial, TheScriptRunsItsRowsInOrderWithTheirStones)
{
    tutor.Restart();
    EXPECT_EQ(tutor.m_nStep, 1);
    // Row 1 waits 0.5 s on the clock restarted with the run.
    Frame(0.5);
    EXPECT_EQ(tutor.m_nStep, 1);
    Frame(0.01);
    EXPECT_EQ(tutor.m_nStep, 2);
    // Row 2 gave column 1 a blue stone.
    ASSERT_EQ(Gems(1)->GetSize(), 1);
    EXPECT_EQ(Gems(1)->GetAt(0)->m_nKind, 4);
    // Rows 3 to 6, then row 7 shows page 1 over column 2 and waits for its key.
    for (int i = 0; i < 200 && tutor.m_nStep < 7; ++i)
        Frame(1.0 / 60);
    EXPECT_EQ(tutor.m_nStep, 7);
    EXPECT_EQ(tutor.GetStepMessage(), 1);
    EXPECT_EQ(Gems(2)->GetSize(), 1);
    EXPECT_EQ(Gems(3)->GetSize(), 1);
    EXPECT_EQ(Gems(4)->GetSize(), 1);
    EXPECT_EQ(tutor.m_pFigures[1]->m_bVisible, 1);
    Frame(30.0);
    EXPECT_EQ(tutor.m_nStep, 7);

    // Key 3 is not the one awaited; key 2 only once its stone has come below 75.
    CElement* stone = Gems(2)->GetAt(0);
    tutor.OnKeyDown('C');
    EXPECT_EQ(tutor.m_nStep, 7);
    stone->m_vPos.y = 75.0f;
    tutor.OnKeyDown('X');
    EXPECT_EQ(tutor.m_nStep, 7);
    EXPECT_EQ(tutor.m_nPendingMoves[2], 0);
    stone->m_vPos.y = 74.99f;
    tutor.OnKeyDown('X');
    EXPECT_EQ(tutor.m_nPendingMoves[2], 1);
    EXPECT_TRUE(FiguresHidden());
    // Row 8 gives column 2 a blue stone.
    EXPECT_EQ(tutor.m_nStep, 8);
    ASSERT_GE(Gems(2)->GetSize(), 2);
    EXPECT_EQ(Gems(2)->GetAt(Gems(2)->GetSize() - 1)->m_nKind, 4);
}

TEST_F(Tutorial, ATimedRowEndsOnTheFirstFrameStrictlyPastItsDelay)
{
    StartAt(14);
    Frame(2.5);
    EXPECT_EQ(tutor.m_nStep, 14);
    Frame(0.001);
    EXPECT_EQ(tutor.m_nStep, 15);
    // The clock started again with row 15 (0.2 s).
    Frame(0.2);
    EXPECT_EQ(tutor.m_nStep, 15);
    Frame(0.001);
    EXPECT_EQ(tutor.m_nStep, 16);
}

TEST_F(Tutorial, PressingEachAwaitedKeyAsSoonAsItCountsReachesTheClosingQuestion)
{
    tutor.Restart();
    std::vector<int> pages;
    int frames = 0;
    for (; frames < 60 * 600 && game.m_nNextState != 32; ++frames) {
        Frame(1.0 / 60);
        CarryOutRequest();
        if (game.m_nState == 33) {
            tutor.OnKeyDown(kEnter);
            continue;
        }
        if (pages.empty() || pages.back() != tutor.GetStepMessage())
            pages.push_back(tutor.GetStepMessage());
        const int step = tutor.m_nStep;
        if (step > 0 && step < kTutorStepCount && kTutorSteps[step].key != 0)
            tutor.OnKeyDown(g_KeyCodeColumn[kTutorSteps[step].key - 1]);
    }
    EXPECT_EQ(game.m_nNextState, 32);
    EXPECT_EQ(tutor.m_nStep, 35);
    EXPECT_EQ(tutor.GetStepMessage(), 9);
    // Every page was shown on the way, in order.
    std::vector<int> shown;
    for (int page : pages)
        if (page >= 1 && page <= 8 && (shown.empty() || shown.back() < page))
            shown.push_back(page);
    EXPECT_EQ(shown, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8}));
}

TEST_F(Tutorial, TheClosingQuestionEndsTheRunIntoAGameOrTheMenu)
{
    struct Case
    {
        int key;
        int state, nextState; // after the answer
        bool click;
    } cases[] = {{kEnter, 32, 8, false}, {kAnswerYes, 32, 8, false}, {kEscape, 7, -1, true},
                 {kAnswerNo, 7, -1, true}};
    for (const Case& c : cases) {
        g_FirstTutor = g_TutorPending = 1;
        StartAt(35);
        tutor.AddStone(0, 2);
        tutor.m_pFigures[2]->m_bVisible = 1;
        game.m_nState = 32;
        game.m_nNextState = 32;
        for (int key : {kKeyY, kKeyN, int{'X'}}) {
            tutor.OnKeyDown(key);
            EXPECT_EQ(tutor.m_nStep, 35) << key;
        }
        played.clear();
        tutor.OnKeyDown(c.key);
        EXPECT_EQ(g_FirstTutor, 0) << c.key;
        EXPECT_EQ(g_TutorPending, 0) << c.key;
        EXPECT_EQ(tutor.m_nStep, 0);
        EXPECT_EQ(Gems(0)->GetSize(), 0);
        EXPECT_TRUE(FiguresHidden());
        EXPECT_EQ(game.GetState(), c.state) << c.key;
        if (c.nextState >= 0) {
            EXPECT_EQ(game.m_nNextState, c.nextState) << c.key;
        }
        EXPECT_EQ(!played.empty(), c.click) << c.key;
    }
}

TEST_F(Tutorial, StageFiveAsksToTryAgainAndItsAnswerRefillsTheColumns)
{
    struct Case
    {
        int key;
        int centre, second; // stones before the failure is found
    } cases[] = {{kAnswerYes, 1, 0}, {kEnter, 0, 1}, {kAnswerNo, 1, 0}, {kEscape, 0, 1}};
    for (const Case& c : cases) {
        for (int row : {24, 25}) {
            StartAt(row);
            for (int i = 0; i < c.centre; ++i)
                tutor.AddStone(0, 3);
            for (int i = 0; i < c.second; ++i)
                tutor.AddStone(2, 3);
            tutor.m_pFigures[1]->m_bVisible = 1;
            game.m_nState = game.m_nNextState = 30;
            Frame(0.01);
            EXPECT_EQ(game.m_nNextState, 33) << row;
            EXPECT_TRUE(FiguresHidden());
            CarryOutRequest();
            EXPECT_EQ(game.GetPauseCount(), 1);

            // The Y and N keys are no answers.
            tutor.OnKeyDown(kKeyY);
            tutor.OnKeyDown(kKeyN);
            EXPECT_EQ(game.m_nState, 33);
            EXPECT_EQ(g_pQuestionBox->m_bVisible, 1);

            played.clear();
            tutor.OnKeyDown(c.key);
            EXPECT_EQ(g_pQuestionBox->m_bVisible, 0) << c.key;
            EXPECT_EQ(game.GetPauseCount(), 0);
            EXPECT_EQ(game.m_nState, 30);
            EXPECT_EQ(game.m_nNextState, 30);
            EXPECT_FALSE(played.empty());
            EXPECT_EQ(Gems(0)->GetSize(), 2) << c.key << " " << row;
            EXPECT_EQ(Gems(2)->GetSize(), 2) << c.key << " " << row;
            EXPECT_EQ(Gems(0)->GetAt(Gems(0)->GetSize() - 1)->m_nKind, 4);
            EXPECT_EQ(tutor.m_nStep, 22);
            // Row 22's second of waiting, then row 23.
            Frame(1.0);
            EXPECT_EQ(tutor.m_nStep, 22);
            Frame(0.01);
            EXPECT_EQ(tutor.m_nStep, 23);
        }
    }
    // A column that holds two already gets none.
    StartAt(24);
    tutor.AddStone(0, 3);
    for (int i = 0; i < 2; ++i)
        tutor.AddStone(2, 3);
    game.m_nState = 33;
    tutor.OnKeyDown(kEnter);
    EXPECT_EQ(Gems(0)->GetSize(), 2);
    EXPECT_EQ(Gems(2)->GetSize(), 2);
    EXPECT_EQ(Gems(2)->GetAt(1)->m_nKind, 3);
}

TEST_F(Tutorial, EscEndsTheTutorialAtAnyRow)
{
    for (int row : {1, 7, 14, 24, 34, 35}) {
        g_FirstTutor = 1;
        StartAt(row);
        game.m_nState = 30;
        game.m_nNextState = 30;
        tutor.OnKeyDown(kEscape);
        EXPECT_EQ(g_FirstTutor, 0) << row;
        EXPECT_EQ(game.m_nNextState, 8) << row;
        EXPECT_EQ(tutor.m_nStep, 0) << row;
    }
}

TEST_F(Tutorial, StepMessagesAreThePagesOfTheRows)
{
    const int expected[kTutorStepCount] = {0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 2, 0, 0, 3, 0, 0, 0, 0,
                                           4, 4, 0, 0, 0, 5, 5, 5, 0, 0, 0, 6, 0, 7, 0, 8, 0, 9};
    for (int row = 0; row < kTutorStepCount; ++row) {
        tutor.m_nStep = row;
        EXPECT_EQ(tutor.GetStepMessage(), expected[row]) << row;
    }
    tutor.m_nStep = 36;
    EXPECT_EQ(tutor.GetStepMessage(), 0);
}

TEST_F(Tutorial, TheShippedPagesAndTheTryAgainPageNameTheKeysTheOptionsHold)
{
    // ";", Left and keypad + as the options name them; the fourth column has no key and keeps its default.
    const int codes[4] = {186, 37, 107, 0};
    const std::string names[4] = {";:", "Left", "ADD", "V"};
    for (int i = 0; i < 4; ++i)
        g_KeyCodeColumn[i] = codes[i];
    FsSetAppFolder(VELMORA_STAGE_DIR);
    game.m_TutorLines = LoadTutorLines();
    LoadInterfaceTexts(game.m_Texts);
    FsSetAppFolder("");
    MakeDevice(gfx::GUID_FakeDevice, 800, 600);
    const auto said = [this] {
        std::string lines;
        for (const TextCall& call : monoFont->calls)
            lines += call.text + "\n";
        monoFont->calls.clear();
        return lines;
    };
    // The key stands as a word of its own, and no placeholder is left.
    const auto namesKey = [](const std::string& lines, const std::string& name) {
        if (lines.find('{') != std::string::npos)
            return false;
        for (size_t at = lines.find(name); at != std::string::npos; at = lines.find(name, at + 1)) {
            const size_t end = at + name.size();
            if ((at == 0 || !std::isalnum(static_cast<unsigned char>(lines[at - 1]))) &&
                (end == lines.size() || !std::isalnum(static_cast<unsigned char>(lines[end]))))
                return true;
        }
        return false;
    };
    int pages = 0;
    for (int row = 0; row < kTutorStepCount; ++row) {
        const TutorStep& step = kTutorSteps[row];
        if (step.message < 1 || step.key < 1)
            continue;
        tutor.m_nStep = row;
        monoFont->calls.clear();
        tutor.m_pFigures[step.key - 1]->DrawTutorFigureLines();
        const std::string lines = said();
        EXPECT_TRUE(namesKey(lines, names[step.key - 1])) << "page " << step.message << ":\n" << lines;
        ++pages;
    }
    EXPECT_GE(pages, 8);
    // The try-again page of the fifth page asks for the same column's key.
    game.m_nState = 33;
    g_pQuestionBox->DrawQuestionBoxTexts();
    const std::string retry = said();
    EXPECT_TRUE(namesKey(retry, "Left")) << retry;
}

TEST_F(Tutorial, RestartEmptiesTheBoardPutsOutFlaresAndStopsHeldSounds)
{
    StartAt(20);
    for (int key = 0; key < 5; ++key)
        tutor.AddStone(key, 1);
    tutor.m_nPendingMoves[3] = 2;
    // A flare following a stone, and sounds held by elements of the extra column.
    CColumnE* extra = tutor.m_pExtraColumn;
    ASSERT_NE(extra, nullptr);
    CElement* target = Add(extra, 2);
    CElement* flare = Add(extra, 26);
    flare->m_pLinked = target;
    flare->m_fStartTime = 3.0f;
    CElement* ringing = Add(extra, 8);
    ringing->m_nSoundId = 7;
    ringing->m_hSound = 41;
    CElement* click = Add(extra, 8);
    click->m_nSoundId = 1;
    click->m_hSound = 42;
    CElBlank fade;
    tutor.m_pFade = &fade;
    fade.m_bVisible = 1;

    tutor.Restart();
    tutor.m_pFade = nullptr;
    EXPECT_EQ(tutor.m_nStep, 1);
    for (int key = 0; key < 5; ++key)
        EXPECT_EQ(Gems(key)->GetSize(), 0) << key;
    // The extra column is a gem column too: emptied, so its flare and sounds went with it.
    EXPECT_EQ(extra->GetSize(), 0);
    EXPECT_EQ(fade.m_bVisible, 0);
    for (int moves : tutor.m_nPendingMoves)
        EXPECT_EQ(moves, 0);
    EXPECT_EQ(tutor.m_fAppTime, 0.0f);

    // Elements of the other columns keep their places: the flare is put out, a held sound above the
    // click is stopped.
    CColumnE* backdrop = tutor.GetAt(0);
    CElement* stone = Add(backdrop, 2);
    CElement* flare2 = Add(backdrop, 26);
    flare2->m_pLinked = stone;
    flare2->m_fStartTime = 3.0f;
    CElement* ringing2 = Add(backdrop, 8);
    ringing2->m_nSoundId = 7;
    ringing2->m_hSound = 41;
    CElement* click2 = Add(backdrop, 8);
    click2->m_nSoundId = 1;
    click2->m_hSound = 42;
    stopped.clear();
    tutor.Restart();
    EXPECT_EQ(static_cast<CElement*>(flare2->m_pLinked), nullptr);
    EXPECT_EQ(flare2->m_nAlpha, 0);
    EXPECT_EQ(flare2->m_bVisible, 0);
    EXPECT_EQ(flare2->m_fStartTime, 0.0f);
    EXPECT_EQ(ringing2->m_hSound, kNoSound);
    EXPECT_EQ(click2->m_hSound, 42u);
    EXPECT_EQ(stopped, (std::vector<SoundHandle_t>{41}));
}

} // namespace
} // namespace elementstest
