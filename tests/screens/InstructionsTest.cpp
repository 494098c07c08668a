// The instructions screen on a hand-stepped clock: the cycle's covers and page clocks, the board rules
// following the page whose turn it is, the demonstration's presses, stones and cursor, the help panel's
// hold, the page elements' geometry and the paragraphs on a recording font.
#include "tests/elements/BoardFixture.h"
#include "tests/elements/RecordingFont.h"

#include "core/LocalizedString.h"
#include "elements/BoardElements.h"
#include "platform/fs/AppFolder.h"
#include "screens/DeskInstr.h"
#include "screens/Help.h"
#include "screens/InstrElements.h"

#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>

namespace {

using elementstest::RecordingFont;
using elementstest::TextCall;

constexpr int kFirstHead = 6, kSecondHead = 14;

class Instructions : public BoardFixture
{
protected:
    void SetUp() override
    {
        BoardFixture::SetUp();
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        m_Folder = std::filesystem::temp_directory_path() /
                   ("velmora-instr-" + std::to_string(::getpid()) + "-" + info->name());
        std::filesystem::remove_all(m_Folder);
        std::filesystem::create_directories(m_Folder);
        FsSetAppFolder(m_Folder.string());
        auto font = std::make_unique<RecordingFont>();
        font_ = font.get();
        game.m_pFont = std::move(font);
        if (g_pHelp) {
            g_pHelp->m_bVisible = 0;
            g_pHelp->m_nPage = 0;
        }
    }
    void TearDown() override
    {
        FsSetAppFolder("");
        std::filesystem::remove_all(m_Folder);
        BoardFixture::TearDown();
    }

    void WriteStrings(const std::string& text)
    {
        std::ofstream(m_Folder / "Strings.ini") << text;
        ForgetLocalizedStrings();
    }

    // The desk as the set-up leaves it, switched on and started as the screen opens.
    void Open()
    {
        desk.Build();
        desk.PlaceAll();
        desk.BuildGeometryAll();
        desk.m_bActive = 1;
        desk.SetTimeSource([clock = m_Clock] { return *clock; });
        desk.Restart();
    }
    // A frame of the screen after dt seconds.
    void Frame(double dt = kDt)
    {
        *m_Clock += dt;
        desk.FrameMove();
    }
    // The desk's clock ticked dt later, no frame run.
    void TickBy(double dt)
    {
        *m_Clock += dt;
        desk.Tick();
    }
    // Frames of dt until the desk time reaches t.
    void RunTo(float t, double dt = kDt)
    {
        while (desk.m_fAppTime + 1e-4f < t)
            Frame(dt);
    }

    CColumnE& Layer(int position) { return *desk.GetAt(position); }
    // A page's gem column of a key, and its extra column.
    CColumnE& PageGem(int page, int key) { return Layer((page == 0 ? kFirstHead : kSecondHead) + 1 + key); }
    CColumnE& PageExtra(int page) { return Layer((page == 0 ? kFirstHead : kSecondHead) + 7); }
    CElement& Miniature(int page) { return *Layer(page == 0 ? kFirstHead : kSecondHead).GetAt(1); }
    CElIBut& Button(int page, int which) { return dynamic_cast<CElIBut&>(*Layer(page == 0 ? 12 : 20).GetAt(1 + which)); }
    CElIFrame& TextFrame(int page) { return dynamic_cast<CElIFrame&>(*Layer(22).GetAt(1 + page)); }

    CDeskInstr& desk = game.m_DeskInstr;
    RecordingFont* font_ = nullptr;

private:
    // Shared with the desk's clock, which the game's desks still read while the fixture is torn down.
    std::shared_ptr<double> m_Clock = std::make_shared<double>(500.0);
    std::filesystem::path m_Folder;
};

TEST_F(Instructions, LayersOfTheScreen)
{
    Open();
    const int types[] = {0, 0, 0, 0, 0, 8, 9, 6, 6, 6, 6, 6, 10, 6, 11, 6, 6, 6, 6, 6, 12, 6, 15};
    ASSERT_EQ(desk.GetSize(), 23);
    for (int i = 0; i < 23; ++i)
        EXPECT_EQ(Layer(i).m_nType, types[i]) << i;
    EXPECT_EQ(desk.m_pFrame, Layer(5).GetAt(0));
    EXPECT_EQ(desk.m_pCursor, Layer(22).GetAt(0));
    EXPECT_EQ(desk.m_fPagesTime, 19.0f);
    EXPECT_EQ(desk.m_fCycleTime, 21.0f);
}

TEST_F(Instructions, CoversAndPageClocksFollowTheCycle)
{
    Open();
    struct Sample
    {
        float t;
        int shade[4];
        float clock[2];
    };
    const Sample samples[] = {
        {0.0f, {144, 144, 144, 144}, {0, 0}},   {0.5f, {199, 199, 199, 199}, {0, 0}},
        // A page's first instant is shown, its clock a fade short of 0; its last instant is dimmed.
        {1.0f, {0, 144, 144, 144}, {-1.0f, 0}}, {1.5f, {72, 144, 144, 144}, {0, 0}},
        {5.0f, {0, 144, 144, 144}, {3.0f, 0}},  {8.5f, {72, 144, 144, 144}, {0, 0}},
        {9.0f, {144, 0, 144, 144}, {0, -1.0f}}, {10.0f, {144, 0, 144, 144}, {0, 0}},
        {15.0f, {144, 0, 144, 144}, {0, 5.0f}},
        // The second page's end is where the third and fourth, of no length, have their one instant.
        {20.0f, {144, 144, 0, 0}, {0, 0}},
        {20.5f, {199, 199, 199, 199}, {0, 0}},  {21.0f, {144, 144, 144, 144}, {0, 0}},
    };
    Frame(0.0);
    for (const Sample& s : samples) {
        SCOPED_TRACE(s.t);
        RunTo(s.t, 0.25);
        ASSERT_EQ(desk.m_fAppTime, s.t);
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(desk.m_nPageShade[i], s.shade[i]) << i;
        EXPECT_EQ(desk.m_fPageClock[0], s.clock[0]);
        EXPECT_EQ(desk.m_fPageClock[1], s.clock[1]);
        EXPECT_EQ(desk.m_fPageClock[2], 0.0f);
        EXPECT_EQ(desk.m_fPageClock[3], 0.0f);
    }
    // Past 21 s the show starts again from 0, with a fresh demonstration.
    desk.m_nPendingMoves[3] = 1;
    Frame(0.25);
    EXPECT_EQ(desk.m_fAppTime, 0.0f);
    EXPECT_EQ(desk.m_nPendingMoves[3], 0);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(desk.m_nPageShade[i], 144);
}

TEST_F(Instructions, FramesOnThePagesEndsPressNothingAgain)
{
    // Frames of a quarter second land on both pages' first and last instants (1, 9, 10 and 20 s).
    Open();
    std::vector<std::pair<float, int>> presses;
    while (desk.m_fAppTime < 20.9f) {
        const int before[2] = {desk.m_nPendingMoves[2], desk.m_nPendingMoves[3]};
        Frame(0.25);
        for (int k : {2, 3})
            if (desk.m_nPendingMoves[k] > before[k - 2])
                presses.emplace_back(desk.m_fAppTime, k);
        if (desk.m_fAppTime == 12.0f) {
            // The second page's stones are as laid out until its own first press.
            EXPECT_EQ(Kinds(PageGem(1, 0)), (std::vector<int>{1, 2}));
            EXPECT_EQ(Kinds(PageGem(1, 2)), (std::vector<int>{1, 1}));
        }
    }
    const std::vector<std::pair<float, int>> expected = {{5.0f, 2}, {13.0f, 2}, {16.0f, 3}};
    EXPECT_EQ(presses, expected);
}

TEST_F(Instructions, BoardRulesFollowThePageOnce)
{
    Open();
    RunTo(2.5f);
    EXPECT_EQ(desk.m_nFirstGemColumn, kFirstHead + 1);
    EXPECT_EQ(desk.m_pExtraColumn, &PageExtra(0));
    EXPECT_EQ(desk.m_pStyle, &desk.m_nFirstPageStyle);
    // Not again while the same page runs.
    int elsewhere = 0;
    desk.m_pStyle = &elsewhere;
    RunTo(7.5f);
    EXPECT_EQ(desk.m_pStyle, &elsewhere);
    RunTo(11.0f);
    EXPECT_EQ(desk.m_nFirstGemColumn, kSecondHead + 1);
    EXPECT_EQ(desk.m_pExtraColumn, &PageExtra(1));
    EXPECT_EQ(desk.m_pStyle, &desk.m_nSecondPageStyle);
}

TEST_F(Instructions, RestartLaysOutTheDemonstration)
{
    Open();
    // Whatever the last cycle left behind goes.
    RunTo(12.0f);
    desk.m_pFrame->m_bVisible = 0;
    desk.m_nPendingMoves[4] = 2;
    desk.Restart();

    EXPECT_TRUE(desk.m_pFrame->m_bVisible);
    for (int pending : desk.m_nPendingMoves)
        EXPECT_EQ(pending, 0);
    EXPECT_EQ(desk.m_fAppTime, 0.0f);
    struct Column
    {
        int page, key;
        std::vector<int> kinds;
    };
    const Column columns[] = {{0, 0, {1, 1, 2}}, {0, 1, {}}, {0, 2, {1, 0}}, {0, 3, {}}, {0, 4, {}},
                              {1, 0, {1, 2}},    {1, 1, {}}, {1, 2, {1, 1}}, {1, 3, {2, 2}}, {1, 4, {}}};
    for (const Column& c : columns) {
        SCOPED_TRACE(c.page * 10 + c.key);
        CColumnE& column = PageGem(c.page, c.key);
        EXPECT_EQ(Kinds(column), c.kinds);
        for (int i = 0; i < column.GetSize(); ++i) {
            const CElement& stone = *column.GetAt(i);
            EXPECT_NE(dynamic_cast<const CElIGem*>(&stone), nullptr);
            EXPECT_EQ(stone.m_nParam, c.page == 0 ? 5 : 13);
            EXPECT_EQ(stone.m_pLinked, &Miniature(c.page));
            EXPECT_EQ(stone.m_nIndex, i);
            EXPECT_EQ(stone.m_vPos, (Vec3{0.0f, -92.0f + 10.0f * static_cast<float>(i + 1), 0.0f}));
            EXPECT_EQ(stone.m_vVel, Vec3{});
        }
    }
    EXPECT_EQ(PageExtra(0).GetSize(), 0);
    EXPECT_EQ(PageExtra(1).GetSize(), 0);
    // The buttons and the background piece are drawn on their page's miniature.
    for (int page : {0, 1}) {
        CColumnE& buttons = Layer(page == 0 ? 12 : 20);
        for (int i = 0; i < buttons.GetSize(); ++i)
            EXPECT_EQ(buttons.GetAt(i)->m_pLinked, &Miniature(page));
    }
}

TEST_F(Instructions, EachPressCollectsARunWithoutScoring)
{
    Open();
    game.m_dScore = 250.0;
    // Settled and waiting: the first page's press is due at 5 s of desk time.
    RunTo(4.98f);
    EXPECT_EQ(desk.m_nPendingMoves[2], 0);
    EXPECT_EQ(Kinds(PageGem(0, 0)), (std::vector<int>{1, 1, 2}));
    RunTo(5.0f);
    EXPECT_EQ(desk.m_nPendingMoves[2], 1);
    RunTo(8.0f);
    EXPECT_EQ(Kinds(PageGem(0, 0)), (std::vector<int>{2}));
    EXPECT_EQ(Kinds(PageGem(0, 2)), (std::vector<int>{0}));
    // Collected with the board's sound, never scored.
    const std::vector<std::string> names = SoundNames();
    EXPECT_NE(std::find(names.begin(), names.end(), SoundName(12)), names.end());
    EXPECT_EQ(game.m_dScore, 250.0);
    EXPECT_TRUE(Popups(&desk).empty());

    // The second page: key 2 at 3 s of its clock (13 s), key 3 at 6 s (16 s).
    RunTo(18.0f);
    EXPECT_EQ(Kinds(PageGem(1, 0)), std::vector<int>{});
    EXPECT_EQ(Kinds(PageGem(1, 2)), std::vector<int>{});
    EXPECT_EQ(Kinds(PageGem(1, 3)), std::vector<int>{});
    EXPECT_EQ(game.m_dScore, 250.0);
    // The first page's stones stood still meanwhile.
    EXPECT_EQ(Kinds(PageGem(0, 0)), (std::vector<int>{2}));
    EXPECT_EQ(desk.m_nPendingMoves[2] + desk.m_nPendingMoves[3], 0);
}

TEST_F(Instructions, PressesAtTheirTimesOnly)
{
    Open();
    CElIBut& first = Button(0, 0);
    CElIBut& second = Button(0, 1);
    CElIBut& spread = Button(1, 0);
    struct Case
    {
        CElIBut* button;
        int page;
        float from, to;
        int pendingBefore[10];
        int pendingAfter[10];
    };
    const Case cases[] = {
        // Crossing 3.0 presses key 2 once; staying past it does not press again.
        {&first, 0, 2.9f, 3.1f, {}, {0, 0, 1}},
        {&first, 0, 3.1f, 3.5f, {}, {}},
        // A key whose move is still pending is skipped for this cycle.
        {&first, 0, 2.9f, 3.1f, {0, 0, 1}, {0, 0, 1}},
        // The second button never presses.
        {&second, 0, 2.9f, 6.5f, {}, {}},
        // The second page's first button presses key 2 at 3.0 and key 3 at 6.0 ...
        {&spread, 1, 2.9f, 3.0f, {}, {0, 0, 1}},
        {&spread, 1, 5.9f, 6.0f, {}, {0, 0, 0, 1}},
        // ... and a jump over both presses only the first.
        {&spread, 1, 0.0f, 7.0f, {}, {0, 0, 1}},
        {&spread, 1, 5.9f, 6.0f, {0, 0, 0, 1}, {0, 0, 0, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button->m_nParam * 100 + static_cast<int>(c.to * 10));
        std::memcpy(desk.m_nPendingMoves, c.pendingBefore, sizeof desk.m_nPendingMoves);
        desk.m_fPageClock[c.page] = c.from;
        desk.m_fPageClock[1 - c.page] = 0.0f;
        c.button->FrameMove();
        desk.m_fPageClock[c.page] = c.to;
        c.button->FrameMove();
        c.button->FrameMove();
        for (int k = 0; k < 10; ++k)
            EXPECT_EQ(desk.m_nPendingMoves[k], c.pendingAfter[k]) << k;
    }
}

TEST_F(Instructions, CursorGoesToEachButtonAndBack)
{
    Open();
    struct Case
    {
        int page;
        float clock;
        Vec3 at;
    };
    const Case cases[] = {
        {0, 1.25f, {-40.0f, 19.5f, 0}}, {0, 3.0f, {-80.0f, 29.0f, 0}}, {0, 4.75f, {-40.0f, 19.5f, 0}},
        {0, 6.0f, {0.0f, 10.0f, 0}},    {1, 2.5f, {32.0f, 29.0f, 0}},  {1, 4.5f, {56.0f, 29.0f, 0}},
        {1, 6.0f, {80.0f, 29.0f, 0}},   {1, 7.75f, {40.0f, 19.5f, 0}}, {1, 9.0f, {0.0f, 10.0f, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.page * 100 + c.clock);
        desk.m_fPageClock[c.page] = c.clock;
        desk.m_fPageClock[1 - c.page] = 0.0f;
        Button(c.page, 0).FrameMove();
        EXPECT_NEAR(desk.m_pCursor->m_vPos.x, c.at.x, 1e-4f);
        EXPECT_NEAR(desk.m_pCursor->m_vPos.y, c.at.y, 1e-4f);
        EXPECT_EQ(desk.m_pCursor->m_vPos.z, 0.0f);
    }
    // At page clock 0 the cursor stays where it is.
    desk.m_fPageClock[0] = desk.m_fPageClock[1] = 0.0f;
    Button(0, 0).FrameMove();
    EXPECT_EQ(desk.m_pCursor->m_vPos, (Vec3{0.0f, 10.0f, 0.0f}));
}

TEST_F(Instructions, APageStandsStillWhileTheOtherRuns)
{
    Open();
    // A stone of each page still falling.
    CElement& stone = *PageGem(0, 0).GetAt(2);
    stone.m_vPos.y += 30.0f;
    stone.m_vVel.y = -50.0f;
    const Vec3 before = stone.m_vPos;
    desk.m_nPendingMoves[2] = 1;
    desk.m_fPageClock[0] = 0.0f;
    desk.m_fPageClock[1] = 2.0f;
    TickBy(0.1);
    stone.FrameMove();
    Button(0, 0).FrameMove();
    EXPECT_EQ(stone.m_vPos, before);
    EXPECT_EQ(Button(0, 0).m_nKind, 12);
    // With both clocks at 0 (fades, lead-in and lead-out) both pages move.
    desk.m_fPageClock[1] = 0.0f;
    stone.FrameMove();
    Button(0, 0).FrameMove();
    EXPECT_NE(stone.m_vPos, before);
    EXPECT_EQ(Button(0, 0).m_nKind, 13);
    // The other page's stones stand still while the first runs.
    CElement& other = *PageGem(1, 3).GetAt(1);
    other.m_vPos.y += 30.0f;
    other.m_vVel.y = -50.0f;
    const Vec3 otherBefore = other.m_vPos;
    desk.m_fPageClock[0] = 1.0f;
    other.FrameMove();
    EXPECT_EQ(other.m_vPos, otherBefore);
}

TEST_F(Instructions, AboutPageHoldsTheShow)
{
    ASSERT_NE(g_pHelp, nullptr);
    Open();
    RunTo(4.9f);
    ASSERT_EQ(desk.m_nPendingMoves[2], 0);
    const float held = desk.m_fPageClock[0];

    g_pHelp->m_bVisible = 1;
    g_pHelp->m_nPage = 1;
    for (int i = 0; i < 100; ++i)
        Frame(0.05);
    EXPECT_EQ(desk.m_nPauseDepth, 1);
    EXPECT_FALSE(desk.m_pFrame->m_bVisible);
    EXPECT_EQ(desk.m_fPageClock[0], held);
    EXPECT_EQ(desk.m_nPendingMoves[2], 0);

    // The Help page lets it run on from where it stood: the press comes once, on time.
    g_pHelp->m_nPage = 0;
    Frame(0.05);
    EXPECT_EQ(desk.m_nPauseDepth, 0);
    EXPECT_TRUE(desk.m_pFrame->m_bVisible);
    EXPECT_EQ(desk.m_fPageClock[0], held);
    Frame(0.05);
    EXPECT_NEAR(desk.m_fPageClock[0], held + 0.05f, 1e-4f);
    int presses = 0;
    for (int i = 0; i < 20; ++i) {
        const int before = desk.m_nPendingMoves[2];
        Frame(0.05);
        presses += desk.m_nPendingMoves[2] > before;
    }
    EXPECT_EQ(presses, 1);

    // Leaving with About up: the screen's closing clears the depth, the clock stays stopped, and the next
    // opening starts it at 0.
    g_pHelp->m_nPage = 1;
    Frame(0.05);
    ASSERT_EQ(desk.m_nPauseDepth, 1);
    g_pHelp->m_nPage = 0;
    g_pHelp->m_bVisible = 0;
    desk.m_bActive = 0;
    desk.ClearPause();
    EXPECT_EQ(desk.m_nPauseDepth, 0);
    const float stopped = desk.Command(5);
    AdvanceClock(3.0);
    EXPECT_EQ(desk.Command(5), stopped);
    desk.m_bActive = 1;
    desk.Restart();
    Frame(0.25);
    EXPECT_EQ(desk.m_fAppTime, 0.25f);
}

TEST_F(Instructions, GeometryOfThePageElements)
{
    Open();
    const float x = -108.0f * 133.33333f / 256.0f, y = 314.0f * 100.0f / 256.0f;
    EXPECT_EQ(Miniature(0).m_vPos, (Vec3{x, y, 0.0f}));
    EXPECT_EQ(Miniature(1).m_vPos, (Vec3{-x, y, 0.0f}));
    EXPECT_NEAR(x, -56.25f, 1e-5f);
    EXPECT_NEAR(y, 122.66f, 1e-2f);
    EXPECT_EQ(Miniature(0).m_matWorld._41, x);
    EXPECT_EQ(Miniature(0).m_matWorld._42, y);

    // Buttons on the key bar's keys 2 and 3, 33.33 x 25.
    for (int which : {0, 1}) {
        CElIBut& button = Button(0, which);
        ASSERT_EQ(button.m_nVertexCount, 4);
        const ElementVertex* v = button.m_pVertices.get();
        const float cx = (which == 0 ? -47.5f : 47.5f) * 133.33333f / 256.0f;
        const float cy = -227.0f * 100.0f / 256.0f;
        EXPECT_NEAR(cx, which == 0 ? -24.74f : 24.74f, 1e-2f);
        EXPECT_NEAR(cy, -88.67f, 1e-2f);
        EXPECT_EQ(v[0].x, cx - 16.666666f);
        EXPECT_EQ(v[0].y, cy - 12.5f);
        EXPECT_EQ(v[3].x, cx + 16.666666f);
        EXPECT_EQ(v[3].y, cy + 12.5f);
        EXPECT_EQ(v[0].tu0, 0.0f);
        EXPECT_EQ(v[0].tv0, 1.0f);
    }

    // A demonstration stone and the pointers.
    CElIGem stone;
    stone.Place();
    stone.BuildGeometry();
    EXPECT_EQ(stone.m_vPos, (Vec3{0.0f, -82.0f, 0.0f}));
    EXPECT_EQ(stone.m_pVertices[0].x, -5.0f);
    EXPECT_EQ(stone.m_pVertices[3].y, 5.0f);
    CElIPointer pointer;
    for (const auto& [index, px] : {std::pair{0, -25.0f}, {1, 24.479166f}, {2, -25.0f}}) {
        pointer.m_nIndex = index;
        pointer.Place();
        EXPECT_EQ(pointer.m_vPos, (Vec3{px, -70.0f, 0.0f}));
    }
    pointer.BuildGeometry();
    EXPECT_EQ(pointer.m_pVertices[0].x, -12.5f);
    EXPECT_EQ(pointer.m_pVertices[3].y, 12.5f);
}

TEST_F(Instructions, ParagraphsOverTheirCovers)
{
    WriteStrings("[Instructions]\n"
                 "i1_1=Move a stone\n"
                 "i1_2=_\n"
                 "i1_3=Keys: Z X: C V\n"
                 "i1_4=Collect\n"
                 "i2_1=Spread\n");
    Open();
    EXPECT_EQ(TextFrame(0).m_saLines, (std::vector<std::string>{"Move a stone", "Keys: Z X: C V", "Collect"}));
    EXPECT_EQ(TextFrame(1).m_saLines, std::vector<std::string>{"Spread"});

    font_->calls.clear();
    TextFrame(0).Render();
    ASSERT_EQ(font_->calls.size(), 4u);
    const float s = (50.0f / 256.0f) / 5.4f;
    const float x = (-207.0f / 256.0f + -9.0f / 256.0f) / 2.0f;
    const float centre = (-59.0f / 256.0f + -9.0f / 256.0f) / 2.0f;
    const TextCall& top = font_->calls[0];
    EXPECT_FALSE(top.monospaced);
    EXPECT_EQ(top.text, "Move a stone");
    EXPECT_EQ(top.colour, 0xFFFFCC4Du);
    EXPECT_EQ(top.flags, 11u);
    EXPECT_NEAR(top.x, x, 1e-6f);
    EXPECT_NEAR(top.y, centre - 1.8f * s, 1e-6f);
    EXPECT_NEAR(top.scaleX, s, 1e-7f);
    EXPECT_NEAR(top.scaleY, s, 1e-7f);
    // The colon line: a white label in front of the yellow rest, both in fixed cells.
    EXPECT_TRUE(font_->calls[1].monospaced);
    EXPECT_EQ(font_->calls[1].text, "Keys:" + std::string(9, ' '));
    EXPECT_EQ(font_->calls[1].colour, 0xFFFFFFFFu);
    EXPECT_TRUE(font_->calls[2].monospaced);
    EXPECT_EQ(font_->calls[2].text, std::string(5, ' ') + " Z X: C V");
    EXPECT_EQ(font_->calls[2].colour, 0xFFFFCC4Du);
    EXPECT_NEAR(font_->calls[2].y, centre, 1e-6f);
    EXPECT_NEAR(font_->calls[3].y, centre + 1.8f * s, 1e-6f);

    // One line stands on the strip's centre.
    font_->calls.clear();
    TextFrame(1).Render();
    ASSERT_EQ(font_->calls.size(), 1u);
    EXPECT_NEAR(font_->calls[0].y, centre, 1e-6f);
    EXPECT_NEAR(font_->calls[0].x, (9.0f / 256.0f + 207.0f / 256.0f) / 2.0f, 1e-6f);

    // The text frames' alpha is their page's shade.
    RunTo(1.5f);
    EXPECT_EQ(TextFrame(0).m_nAlpha, 72);
    EXPECT_EQ(TextFrame(1).m_nAlpha, 144);
}

TEST_F(Instructions, WithoutTheSectionThePagesHaveNoTextButStillDim)
{
    WriteStrings("[Other]\ni1_1=Elsewhere\n");
    Open();
    EXPECT_TRUE(TextFrame(0).m_saLines.empty());
    font_->calls.clear();
    TextFrame(0).Render();
    EXPECT_TRUE(font_->calls.empty());
    RunTo(0.5f);
    EXPECT_EQ(TextFrame(0).m_nAlpha, 199);
    EXPECT_EQ(TextFrame(1).m_nAlpha, 199);
}

TEST_F(Instructions, AFrameOfNoPageDrawsNothing)
{
    WriteStrings("[Instructions]\ni1_1=Move a stone\n");
    Open();
    auto owned = std::make_unique<CElIFrame>(&Layer(22), 23, 99);
    CElIFrame* stray = owned.get();
    Layer(22).Add(std::move(owned));
    stray->BuildGeometry();
    EXPECT_EQ(stray->m_nPage, -1);
    EXPECT_EQ(stray->m_nVertexCount, 0);
    stray->m_nAlpha = 200;
    RunTo(0.5f);
    EXPECT_EQ(stray->m_nAlpha, 200);
    font_->calls.clear();
    EXPECT_EQ(stray->Render(), 0);
    EXPECT_TRUE(font_->calls.empty());
}

} // namespace
