// The mouse hot spots of every game state: which click becomes which call of the game, where the
// hot-spot cursor shows, and the hints of the playing screen's corners.
#include "elements/DialogHotSpots.h"
#include "game/GameOptions.h"
#include "platform/window/FakeWindowLayer.h"
#include "elements/Element.h"
#include "screens/ColumnE.h"
#include "screens/Help.h"
#include "screens/OControls.h"
#include "shell/MouseInput.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

using Calls = std::vector<std::string>;

class RecordingGame : public CGame
{
public:
    explicit RecordingGame(Calls& log) : m_Log(log) {}
    int OnKeyDown(int key) override
    {
        m_Log.push_back("key " + std::to_string(key));
        return 0;
    }
    void SetState(int state) override
    {
        m_Log.push_back("state " + std::to_string(state));
        CGame::SetState(state);
    }
    void OnCommand(int command) override { m_Log.push_back("command " + std::to_string(command)); }
    int GetScore() const override { return score; }
    void AddFloatingText(CDesk* desk, const char* text, Vec3 position) override
    {
        std::ostringstream s;
        s.precision(9);
        s << "hint " << text << " " << position.x << "," << position.y << "," << position.z
          << (desk == &m_DeskBoard ? "" : " not on the board");
        m_Log.push_back(s.str());
    }
    int score = 0;

private:
    Calls& m_Log;
};

class RecordingHelp : public CHelp
{
public:
    explicit RecordingHelp(Calls& log) : m_Log(log) {}
    SoundHandle_t PlaySound(int id) override
    {
        m_Log.push_back("sound " + std::to_string(id));
        return kNoSound;
    }

private:
    Calls& m_Log;
};

class CursorLayer : public FakeWindowLayer_t
{
public:
    void SetCursor(Cursor_e c) override
    {
        cursors.push_back(c == Cursor_e::Hand ? "hand" : "arrow");
        FakeWindowLayer_t::SetCursor(c);
    }
    std::vector<std::string> cursors;
};

class MouseHotSpots : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_Previous = SetWindowLayer(&layer);
        ASSERT_TRUE(layer.CreateFrame(FrameCreate_t{}));
        SetClient(800, 600);
        g_LastCursorId = 0;
        g_StoryMode = 1;
        // The program's help panel is the one the screen builder makes; here it is the recording one.
        g_pHelp = &help;
        ClearDialogHotSpots();
        game.m_Texts[40] = "Instructions";
        game.m_Texts[41] = "Menu";
        game.m_Texts[42] = "Exit";
        game.m_Texts[43] = "Options";
        // The story desk's two pages, which tell which page is up.
        auto pages = std::make_unique<CColumnE>(&game.m_DeskHist, 25, 0);
        for (int page = 0; page < 2; ++page) {
            auto element = std::make_unique<CElement>(pages.get(), 77 + page, 0);
            CElement* raw = element.get();
            raw->m_nIndex = pages->Add(std::move(element));
        }
        game.m_DeskHist.Add(std::move(pages));
    }
    void TearDown() override
    {
        SetWindowLayer(m_Previous);
        ClearDialogHotSpots();
        g_LastCursorId = 0;
    }

    void SetClient(int width, int height)
    {
        layer.frameRect = {0, 0, width + layer.border.cx, height + layer.border.cy};
    }
    // Sets the state without logging it (this also empties the dialog rectangles).
    void State(int state) { game.CGame::SetState(state); }
    void Click(int x, int y, WindowHandle_t window = kViewWindow)
    {
        HandleMouseHotSpots(game, window, WM_LBUTTONDOWN, MakeLParam(x, y));
    }
    void Move(int x, int y, WindowHandle_t window = kViewWindow)
    {
        HandleMouseHotSpots(game, window, WM_MOUSEMOVE, MakeLParam(x, y));
    }
    // Client x or y of a point in the 512 design space, for the client size s.
    static int From512(int v, int s) { return (v * s + 511) / 512; }
    // Shows story page 0 or 1 and hides the other.
    void StoryPage(int page)
    {
        CColumnE* pages = game.m_DeskHist.GetAt(0);
        pages->GetAt(0)->m_bVisible = page == 0;
        pages->GetAt(1)->m_bVisible = page == 1;
    }

    CursorLayer layer;
    Calls log;
    RecordingGame game{log};
    RecordingHelp help{log};

private:
    WindowLayer_t* m_Previous = nullptr;
};

struct HitCase_t
{
    const char* name;
    int state;
    int x, y; // client pixels of the 800 x 600 view
    Calls click;
    int cursor;
};

TEST_F(MouseHotSpots, ClickTable)
{
    const int hand = kHotSpotCursorId;
    const int arrow = kArrowCursorId;
    // The dialog rectangles (512 space) as the question box and the help panel would draw them.
    const WindowRect_t yes{100, 300, 200, 340}, no{300, 300, 400, 340}, esc{200, 400, 300, 440};
    const auto at512 = [](int x, int y) { return std::pair{From512(x, 800), From512(y, 600)}; };
    const auto [yesX, yesY] = at512(150, 320);
    const auto [noX, noY] = at512(350, 320);
    const auto [escX, escY] = at512(250, 420);
    const HitCase_t cases[] = {
        // Questions and hints: Yes and No.
        {"question yes", 4, yesX, yesY, {"key 121"}, hand},
        {"question no", 5, noX, noY, {"key 110"}, hand},
        {"hint no", 16, noX, noY, {"key 110"}, hand},
        {"tutorial question yes", 33, yesX, yesY, {"key 121"}, hand},
        {"journey game over no", 29, noX, noY, {"key 110"}, hand},
        {"tutorial end yes", 32, yesX, yesY, {"key 121"}, hand},
        {"question beside", 6, 5, 5, {}, arrow},
        {"question ignores the Escape item", 4, escX, escY, {}, arrow},
        // Help panel and journey start: Yes, No and Escape.
        {"help yes", 13, yesX, yesY, {"key 121"}, hand},
        {"help no", 13, noX, noY, {"key 110"}, hand},
        {"help close", 13, escX, escY, {"key 27"}, hand},
        {"journey start escape", 27, escX, escY, {"key 27"}, hand},
        {"help beside", 13, 5, 5, {}, arrow},
        // Options: a click beside the items is key 1.
        {"options yes", 1, yesX, yesY, {"key 121"}, hand},
        {"options over the game no", 2, noX, noY, {"key 110"}, hand},
        {"options beside", 1, 5, 5, {"key 1"}, arrow},
        {"options over the game beside", 2, escX, escY, {"key 1"}, arrow},
        // Journey map (800 x 600 space).
        {"map bottom button", 19, 700, 560, {"sound 1", "state 21"}, hand},
        {"map middle button", 19, 700, 510, {"sound 1", "state 26"}, hand},
        {"map top button", 19, 700, 470, {"sound 1", "state 36"}, hand},
        {"map play area", 19, 100, 500, {"key 121"}, hand},
        {"map beside", 19, 400, 100, {}, arrow},
        // Trophies.
        {"trophies close", 26, 180, 420, {"key 110"}, hand},
        {"trophies beside", 26, 400, 100, {}, arrow},
        // Main menu (512 space).
        {"menu quick start", 0, From512(166, 800), From512(207, 600), {"key 32"}, hand},
        {"menu story mode", 0, From512(350, 800), From512(207, 600), {"state 27"}, hand},
        {"menu scores", 0, From512(250, 800), From512(370, 600), {"state 9"}, hand},
        {"menu exit", 0, From512(250, 800), From512(480, 600), {"sound 1", "state 5"}, hand},
        {"menu exit corner", 0, 790, 10, {"sound 1", "state 5"}, hand},
        {"menu instructions", 0, From512(200, 800), From512(290, 600), {"key 112"}, hand},
        // The options play their click as they open.
        {"menu options", 0, From512(300, 800), From512(290, 600), {"state 1", "sound 1"}, hand},
        {"menu beside", 0, 400, 10, {}, arrow},
        // Playing screen: corners (radius 60 at 800 x 600) and the column band.
        {"bottom-left corner", 8, 10, 590, {"command 7"}, hand},
        {"top-left corner", 8, 10, 10, {"key 112"}, hand},
        {"top-right corner without a score", 8, 790, 10, {"command 6"}, hand},
        {"bottom-right corner", 8, 790, 590, {"state 2", "sound 1"}, hand},
        {"corner at distance 59", 8, 59, 0, {"key 112"}, hand},
        {"corner at distance 60", 8, 60, 0, {}, arrow},
        {"corner at distance 60 down the side", 8, 0, 540, {}, arrow},
        {"band x 200", 8, 200, 300, {}, arrow},
        {"band x 201", 8, 201, 300, {"key 90"}, hand},
        {"band x 287", 8, 287, 300, {"key 90"}, hand},
        {"band x 288", 8, 288, 300, {"key 88"}, hand},
        {"band x 362", 8, 362, 300, {"key 88"}, hand},
        {"band x 363 centre", 8, 363, 300, {}, arrow},
        {"band x 434 centre", 8, 434, 300, {}, arrow},
        {"band x 435", 8, 435, 300, {"key 67"}, hand},
        {"band x 510", 8, 510, 300, {"key 67"}, hand},
        {"band x 511", 8, 511, 300, {"key 86"}, hand},
        {"band x 599", 8, 599, 300, {"key 86"}, hand},
        {"band x 600", 8, 600, 300, {}, arrow},
        // Tutorial: the band alone.
        {"tutorial band", 30, 250, 300, {"key 90"}, hand},
        {"tutorial corner", 30, 10, 10, {}, arrow},
        // No hot spots elsewhere.
        {"score board", 9, yesX, yesY, {}, arrow},
        {"pause", 15, 10, 10, {}, arrow},
    };
    const auto prepare = [&](int state) {
        State(state);
        g_rcYes = yes;
        g_rcNo = no;
        g_rcEscape = esc;
        game.m_DeskMap.m_nTrack = 1;
        game.m_DeskMap.m_nPoint = 3;
        StoryPage(1);
        g_StoryMode = 1;
        g_LastCursorId = 0;
        log.clear();
    };
    for (const HitCase_t& c : cases) {
        SCOPED_TRACE(c.name);
        prepare(c.state);
        Click(c.x, c.y);
        EXPECT_EQ(log, c.click);
        EXPECT_EQ(g_LastCursorId, c.cursor) << "a click sets the cursor as a move does";

        // A move over the same point changes the cursor alike and acts on nothing.
        prepare(c.state);
        Move(c.x, c.y);
        for (const std::string& call : log)
            EXPECT_EQ(call.rfind("hint ", 0), 0u) << call;
        EXPECT_EQ(g_LastCursorId, c.cursor);
    }
}

TEST_F(MouseHotSpots, MenuQuickStartSwitchesToQuickPlayFirst)
{
    State(0);
    Click(From512(166, 800), From512(207, 600));
    EXPECT_EQ(g_StoryMode, 0);
    EXPECT_EQ(log, (Calls{"key 32"}));
}

TEST_F(MouseHotSpots, MapStartOnlyWhileAPointIsLeft)
{
    State(19);
    game.m_DeskMap.m_nTrack = 5;
    game.m_DeskMap.m_nPoint = 99;
    Click(100, 500);
    EXPECT_EQ(log, (Calls{"key 121"}));
    EXPECT_EQ(g_LastCursorId, kHotSpotCursorId);

    game.m_DeskMap.m_nTrack = 6;
    game.m_DeskMap.m_nPoint = 0;
    log.clear();
    Click(100, 500);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(g_LastCursorId, kArrowCursorId);
}

TEST_F(MouseHotSpots, MapTopButtonShowsTheFirstStoryPage)
{
    State(19);
    StoryPage(1);
    Click(700, 470);
    EXPECT_EQ(game.m_DeskHist.GetCurrentPage(), 0);
    EXPECT_EQ(game.GetState(), 36);
}

TEST_F(MouseHotSpots, StoryPageButtonDependsOnThePage)
{
    // (448, 230) lies only in the first page's button; (448, 256) in both.
    const int x = From512(448, 800), onlyFirst = From512(230, 600), both = From512(256, 600);
    for (int page : {0, 1}) {
        SCOPED_TRACE(page);
        State(36);
        StoryPage(page);
        log.clear();
        Click(x, onlyFirst);
        Click(x, both);
        EXPECT_EQ(log, (Calls{page == 0 ? "key 121" : "key 1", "key 121"}));
        log.clear();
        Move(5, 5);
        EXPECT_TRUE(log.empty());
    }
}

TEST_F(MouseHotSpots, TopRightCornerWithAScoreAsksTheQuitQuestion)
{
    State(8);
    game.score = 120;
    Click(790, 10);
    EXPECT_EQ(log, (Calls{"state 6"}));
}

TEST_F(MouseHotSpots, ARectangleOfADialogNoLongerDrawnNeverAnswers)
{
    // A question drew Yes and No; the tutorial question that follows draws only Yes.
    State(4);
    g_rcYes = {100, 300, 200, 340};
    g_rcNo = {300, 300, 400, 340};
    game.SetState(33);
    g_rcYes = {200, 300, 300, 340};
    log.clear();
    Click(From512(350, 800), From512(320, 600));
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(g_LastCursorId, kArrowCursorId);
}

TEST_F(MouseHotSpots, AnOptionsPressTellsTheDialogTheRowItLandsOnBeforeItsKey)
{
    CColumnE column(&game.m_DeskMenu, 2, 0);
    column.Add(std::make_unique<COControls>(&column, 23));
    g_pOptions = static_cast<COControls*>(column.GetAt(0));
    State(1);
    g_pOptions->m_bVisible = 1;
    help.m_bVisible = 0;
    // The design y of a row's middle, wherever the dialog lays it out.
    const auto rowY = [](int row) {
        int first = -1, last = -1;
        for (int y = 0; y < 512; ++y) {
            if (g_pOptions->RowAt(256, y) != row)
                continue;
            if (first < 0)
                first = y;
            last = y;
        }
        return (first + last) / 2;
    };
    struct Case
    {
        const char* name;
        int width, height; // the client area
        int hovered;       // the row the last frame found under the pointer
        int x, y;          // the press, 512 space
        int row;           // the row the press lands on
        Calls keys;
    } cases[] = {
        {"Ok after Music", 800, 600, COControls::RowMusic, 150, 340, -1, {"key 121"}},
        {"Cancel after a column", 800, 600, COControls::RowColumn1, 350, 340, -1, {"key 110"}},
        {"Sound FX after Music", 800, 600, COControls::RowMusic, 256, rowY(COControls::RowSoundFX),
         COControls::RowSoundFX, {"key 1"}},
        {"beside after Music", 800, 600, COControls::RowMusic, 5, 5, -1, {"key 1"}},
        {"the last column in a larger client", 1600, 1200, -1, 256, rowY(COControls::RowColumn4),
         COControls::RowColumn4, {"key 1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetClient(c.width, c.height);
        g_rcYes = {100, 330, 200, 350};
        g_rcNo = {300, 330, 400, 350};
        g_pOptions->m_nRow = c.hovered;
        log.clear();
        Click(From512(c.x, c.width), From512(c.y, c.height));
        EXPECT_EQ(g_pOptions->m_nRow, c.row);
        EXPECT_EQ(log, c.keys);
        // A move leaves the row to the next frame.
        g_pOptions->m_nRow = c.hovered;
        Move(From512(c.x, c.width), From512(c.y, c.height));
        EXPECT_EQ(g_pOptions->m_nRow, c.hovered);
    }
}

TEST_F(MouseHotSpots, ScalesWithTheClientArea)
{
    // The popup of a 1024 x 768 screen: the map's bottom button and the band scale with it.
    State(19);
    Click(896, 717, kPopupWindow);
    EXPECT_TRUE(log.empty()) << "no popup yet";
    ASSERT_TRUE(layer.CreatePopup());
    layer.screen = {1024, 768};
    Click(896, 717, kPopupWindow);
    EXPECT_EQ(log, (Calls{"sound 1", "state 21"}));

    // A 400 x 300 view: corners of radius 30, the band from 101 to 299.
    SetClient(400, 300);
    State(8);
    log.clear();
    Click(29, 0);
    Click(30, 0);
    Click(100, 150);
    Click(101, 150);
    Click(299, 150);
    Click(300, 150);
    EXPECT_EQ(log, (Calls{"key 112", "key 90", "key 86"}));
}

TEST_F(MouseHotSpots, AWindowWithoutAClientAreaIsNotTested)
{
    SetClient(0, 600);
    State(8);
    Click(10, 10);
    Move(10, 10);
    EXPECT_TRUE(log.empty());
    EXPECT_TRUE(layer.cursors.empty());
    EXPECT_EQ(g_LastCursorId, 0);
}

TEST_F(MouseHotSpots, CursorChangesOnlyWhenItsIdDoes)
{
    State(8);
    Move(400, 10); // nowhere: the first message of the run always sets the cursor
    Move(401, 10);
    Move(250, 300); // column 1
    Move(300, 300); // column 2: still the hot-spot cursor
    Move(400, 300); // centre
    EXPECT_EQ(layer.cursors, (std::vector<std::string>{"arrow", "hand", "arrow"}));
}

TEST_F(MouseHotSpots, AHintRisesOncePerEntryIntoACorner)
{
    State(8);
    Move(400, 300);
    Move(10, 10);    // enter the top-left corner
    Move(12, 12);    // move inside it
    Move(790, 10);   // straight into the top-right one: the cursor stays, no second hint
    Move(400, 300);  // out
    Move(10, 590);   // bottom-left
    Move(400, 300);
    Move(790, 590);  // bottom-right
    Move(400, 300);
    Click(790, 10);  // a click enters a corner without a hint
    Move(400, 300);
    Move(790, 10);   // top-right, entered by a move
    EXPECT_EQ(log, (Calls{"hint Instructions -86.6666641,92,0", "hint Menu -86.6666641,-92,0",
                          "hint Options 100,-92,0", "command 6", "hint Exit 100,92,0"}));
}

TEST(MouseGeometry, CornerRadiusAndColumnZonesAtOtherSizes)
{
    // 1024 x 768: (1024 * 768 * 3 / 4) / 100 = 5898, so 76 (5776) is inside and 77 (5929) outside.
    EXPECT_TRUE(InCornerHotSpot(1024 - 76, 768, 1024, 768, Corner_e::BottomRight));
    EXPECT_FALSE(InCornerHotSpot(1024 - 77, 768, 1024, 768, Corner_e::BottomRight));
    EXPECT_TRUE(InCornerHotSpot(54, 54, 1024, 768, Corner_e::TopLeft));
    EXPECT_FALSE(InCornerHotSpot(55, 55, 1024, 768, Corner_e::TopLeft));
    EXPECT_FALSE(InCornerHotSpot(0, 0, 1024, 768, Corner_e::BottomLeft));
    // 1024 wide: the bounds 368, 464, 556 and 654 fall on whole pixels and belong to the next zone.
    EXPECT_EQ(ColumnBandKeyIndex(256, 1024), -1);
    EXPECT_EQ(ColumnBandKeyIndex(257, 1024), 0);
    EXPECT_EQ(ColumnBandKeyIndex(367, 1024), 0);
    EXPECT_EQ(ColumnBandKeyIndex(368, 1024), 1);
    EXPECT_EQ(ColumnBandKeyIndex(463, 1024), 1);
    EXPECT_EQ(ColumnBandKeyIndex(464, 1024), -1);
    EXPECT_EQ(ColumnBandKeyIndex(555, 1024), -1);
    EXPECT_EQ(ColumnBandKeyIndex(556, 1024), 2);
    EXPECT_EQ(ColumnBandKeyIndex(653, 1024), 2);
    EXPECT_EQ(ColumnBandKeyIndex(654, 1024), 3);
    EXPECT_EQ(ColumnBandKeyIndex(767, 1024), 3);
    EXPECT_EQ(ColumnBandKeyIndex(768, 1024), -1);
}

} // namespace
