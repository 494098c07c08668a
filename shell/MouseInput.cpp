#include "shell/MouseInput.h"

#include "elements/DialogHotSpots.h"
#include "elements/MapButtons.h"
#include "game/GameOptions.h"
#include "screens/Help.h"
#include "screens/OControls.h"

int g_LastCursorId = 0;
const WindowRect_t g_rcMenuOptions{266, 278, 377, 309};
const WindowRect_t g_rcTrophiesBack{158, 401, 219, 456};

namespace {

// The main menu's other hot spots (512 space).
constexpr WindowRect_t kMenuQuickStart{80, 182, 252, 232};
constexpr WindowRect_t kMenuStoryMode{264, 182, 436, 232};
constexpr WindowRect_t kMenuScores{202, 354, 313, 385};
constexpr WindowRect_t kMenuExit{204, 454, 308, 512};
constexpr WindowRect_t kMenuInstructions{138, 278, 249, 309};
// The page button of the story pages (512 space): on the first page, and on the other.
constexpr WindowRect_t kStoryFirstPageButton{440, 220, 498, 277};
constexpr WindowRect_t kStoryNextPageButton{437, 244, 494, 276};

// Key codes the clicks send: lower-case y and n answer yes and no; 1 is a click beside every item.
constexpr int kKeyYes = 121;
constexpr int kKeyNo = 110;
constexpr int kKeyEscape = 27;
constexpr int kKeySpace = 32;
constexpr int kKeyF1 = 112;
constexpr int kKeyMissedItem = 1;

// The hints of the playing screen's corners: interface text number and world position.
constexpr int kHintInstructions = 40;
constexpr int kHintMenu = 41;
constexpr int kHintExit = 42;
constexpr int kHintOptions = 43;
constexpr float kHintLeft = -260.0f / 3.0f;
constexpr float kHintRight = 100.0f;
constexpr float kHintTop = 92.0f;
constexpr float kHintBottom = -92.0f;

void ClickSound()
{
    if (g_pHelp)
        g_pHelp->PlaySound(1);
}

// One message's test: what the pointer is over decides the cursor, the click and the hover hint.
class HitTest_t
{
public:
    HitTest_t(CGame& game, int x, int y, int width, int height, bool click, bool move)
        : m_Game(game), m_X(x), m_Y(y), m_Width(width), m_Height(height), m_bClick(click), m_bMove(move)
    {
    }

    void Run();

    int cursor = kArrowCursorId;
    const char* hint = nullptr;
    Vec3 hintPosition;

private:
    bool In512(const WindowRect_t& r) const
    {
        return HotSpotContains(r, m_X * 512 / m_Width, m_Y * 512 / m_Height);
    }
    bool In800(const WindowRect_t& r) const
    {
        return HotSpotContains(r, m_X * 800 / m_Width, m_Y * 600 / m_Height);
    }
    bool InCorner(Corner_e corner) const { return InCornerHotSpot(m_X, m_Y, m_Width, m_Height, corner); }
    // An active area: the hot-spot cursor, and on a click the key for the game.
    void Key(int key)
    {
        cursor = kHotSpotCursorId;
        if (m_bClick)
            m_Game.OnKeyDown(key);
    }
    void State(int state, bool sound)
    {
        cursor = kHotSpotCursorId;
        if (!m_bClick)
            return;
        if (sound)
            ClickSound();
        m_Game.SetState(state);
    }
    void Hint(int text, float x, float y)
    {
        if (!m_bMove)
            return;
        hint = m_Game.m_Texts[text].c_str();
        hintPosition = Vec3{x, y, 0.0f};
    }

    // The dialog's Yes and No items (and its Escape item): false when the point is on none of them.
    bool Questions(bool withEscape);
    void Options();
    void StoryPages();
    void JourneyMap();
    void Trophies();
    void MainMenu();
    void Playing();
    void ColumnBand();

    CGame& m_Game;
    int m_X, m_Y, m_Width, m_Height;
    bool m_bClick, m_bMove;
};

void HitTest_t::Run()
{
    switch (m_Game.GetState()) {
    case 4: case 5: case 6: case 16: case 29: case 32: case 33: Questions(false); break;
    case 13: case 27: Questions(true); break;
    case 1: case 2: Options(); break;
    case 36: StoryPages(); break;
    case 19: JourneyMap(); break;
    case 26: Trophies(); break;
    case 0: MainMenu(); break;
    case 8: Playing(); break;
    case 30: ColumnBand(); break;
    default: break;
    }
}

bool HitTest_t::Questions(bool withEscape)
{
    if (In512(g_rcYes))
        Key(kKeyYes);
    else if (In512(g_rcNo))
        Key(kKeyNo);
    else if (withEscape && In512(g_rcEscape))
        Key(kKeyEscape);
    else
        return false;
    return true;
}

void HitTest_t::Options()
{
    // The row the press lands on is the one its key edits, not the one the dialog found under the
    // pointer when it last drew: a move and a press within one frame would reach the row just left.
    if (m_bClick && g_pOptions)
        g_pOptions->PressAt(m_X * 512 / m_Width, m_Y * 512 / m_Height);
    if (!Questions(false) && m_bClick)
        m_Game.OnKeyDown(kKeyMissedItem);
}

void HitTest_t::StoryPages()
{
    const bool firstPage = m_Game.m_DeskHist.GetCurrentPage() == 0;
    if (In512(firstPage ? kStoryFirstPageButton : kStoryNextPageButton))
        Key(kKeyYes);
    else if (m_bClick)
        m_Game.OnKeyDown(kKeyMissedItem);
}

void HitTest_t::JourneyMap()
{
    if (In800(g_rcMapMainMenu)) {
        State(21, true);
    } else if (In800(g_rcMapStart)) {
        // The journey goes on only while there is a point left to play.
        const CDeskMap& map = m_Game.m_DeskMap;
        if (map.m_nTrack * 100 + map.m_nPoint < 600)
            Key(kKeyYes);
    } else if (In800(g_rcMapTrophies)) {
        State(26, true);
    } else if (In800(g_rcMapStory)) {
        cursor = kHotSpotCursorId;
        if (m_bClick) {
            ClickSound();
            m_Game.m_DeskHist.ShowFirstPage();
            m_Game.SetState(36);
        }
    }
}

void HitTest_t::Trophies()
{
    if (In800(g_rcTrophiesBack))
        Key(kKeyNo);
}

void HitTest_t::MainMenu()
{
    if (In512(kMenuQuickStart)) {
        cursor = kHotSpotCursorId;
        if (m_bClick) {
            g_StoryMode = 0;
            m_Game.OnKeyDown(kKeySpace);
        }
    } else if (In512(kMenuStoryMode)) {
        State(27, false);
    } else if (In512(kMenuScores)) {
        State(9, false);
    } else if (In512(kMenuExit) || InCorner(Corner_e::TopRight)) {
        State(5, true);
    } else if (In512(kMenuInstructions)) {
        Key(kKeyF1);
    } else if (In512(g_rcMenuOptions)) {
        State(1, false);
    }
}

void HitTest_t::Playing()
{
    if (InCorner(Corner_e::BottomLeft)) {
        cursor = kHotSpotCursorId;
        if (m_bClick)
            m_Game.OnCommand(7);
        Hint(kHintMenu, kHintLeft, kHintBottom);
    } else if (InCorner(Corner_e::TopLeft)) {
        Key(kKeyF1);
        Hint(kHintInstructions, kHintLeft, kHintTop);
    } else if (InCorner(Corner_e::TopRight)) {
        cursor = kHotSpotCursorId;
        if (m_bClick) {
            // With a score the quit question comes up; without one the quit command decides, which in
            // a game asks the same question.
            if (m_Game.GetScore() != 0)
                m_Game.SetState(6);
            else
                m_Game.OnCommand(6);
        }
        Hint(kHintExit, kHintRight, kHintTop);
    } else if (InCorner(Corner_e::BottomRight)) {
        State(2, false);
        Hint(kHintOptions, kHintRight, kHintBottom);
    } else {
        ColumnBand();
    }
}

void HitTest_t::ColumnBand()
{
    const int column = ColumnBandKeyIndex(m_X, m_Width);
    if (column >= 0)
        Key(g_KeyCodeColumn[column]);
}

} // namespace

bool InCornerHotSpot(int x, int y, int width, int height, Corner_e corner)
{
    const long long cx = corner == Corner_e::TopRight || corner == Corner_e::BottomRight ? width : 0;
    const long long cy = corner == Corner_e::BottomLeft || corner == Corner_e::BottomRight ? height : 0;
    const long long dx = x - cx;
    const long long dy = y - cy;
    const long long radius2 = (static_cast<long long>(width) * height * 3 / 4) / 100;
    return dx * dx + dy * dy < radius2;
}

int ColumnBandKeyIndex(int x, int width)
{
    if (!(width / 4 < x && x < width * 3 / 4))
        return -1;
    // The zone bounds are the fractions 184, 232, 278 and 327 of 512 of the width, compared exactly.
    const long long scaled = static_cast<long long>(x) * 512;
    const long long w = width;
    if (scaled < w * 184)
        return 0;
    if (scaled < w * 232)
        return 1;
    if (scaled < w * 278)
        return -1;
    if (scaled < w * 327)
        return 2;
    return 3;
}

void HandleMouseHotSpots(CGame& game, WindowHandle_t hwnd, uint32_t message, intptr_t lParam)
{
    WindowLayer_t& layer = GetWindowLayer();
    const WindowRect_t client = layer.GetClientRect(hwnd);
    if (client.Width() <= 0 || client.Height() <= 0)
        return;
    HitTest_t test(game, LoWord(lParam), HiWord(lParam), client.Width(), client.Height(),
                   message == WM_LBUTTONDOWN, message == WM_MOUSEMOVE);
    test.Run();
    if (test.cursor == g_LastCursorId)
        return;
    // A hint appears as the pointer enters a corner, not while it moves inside it.
    if (test.cursor < kArrowCursorId && test.hint)
        game.AddFloatingText(&game.m_DeskBoard, test.hint, test.hintPosition);
    layer.SetCursor(test.cursor < kArrowCursorId ? Cursor_e::Hand : Cursor_e::Arrow);
    g_LastCursorId = test.cursor;
}
