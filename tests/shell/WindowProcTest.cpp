// The window procedure of the view and the popup: which key and window messages reach the game, in a
// window and in full screen, during the intro and after it.
#include "InputFixture.h"

#include "platform/window/VirtualKeys.h"
#include "shell/WindowProc.h"

#include <set>

namespace {

// lParam of a key message: a first press, and a repeat of a held key.
constexpr intptr_t kPress = 1;
constexpr intptr_t kRepeat = 1 | (intptr_t{1} << 30);
constexpr intptr_t kRelease = 1 | (intptr_t{3} << 30);

class WindowProcedure : public InputFixture
{
protected:
    void SetUp() override
    {
        InputFixture::SetUp();
        g_FullScreen = 0; // the end of the intro stays in the window
    }
};

TEST_F(WindowProcedure, ServesTheViewFromStartUpAndThePopupFromItsCreation)
{
    Start();
    ASSERT_TRUE(g_pfnOldViewProc);
    State(8);
    EXPECT_EQ(Send(kViewWindow, WM_KEYDOWN, 'Z', kPress), 2);
    input->CreateFullscreenWindow();
    Send(kPopupWindow, WM_KEYDOWN, 'X', kPress);
    EXPECT_EQ(game, (CallLog{"OnKeyDown 90", "OnKeyDown 88"}));
}

TEST_F(WindowProcedure, DispatchTable)
{
    struct Case_t
    {
        const char* name;
        bool intro;
        bool fullscreen;
        int state;
        uint32_t message;
        uintptr_t wParam;
        intptr_t lParam;
        CallLog game;     // what the game is told
        intptr_t result;  // what the procedure returns
        bool leavesFullscreen;
    };
    const CallLog none;
    const CallLog endsIntro{"LoadOptions"};
    const CallLog leaves{"GoWindowed", "Pause", "SaveOptions"};
    const Case_t cases[] = {
        // The first key message of any kind ends the intro and goes no further.
        {"key-down in the intro", true, false, 0, WM_KEYDOWN, 'A', kPress, endsIntro, 1, false},
        {"character in the intro", true, false, 0, WM_CHAR, 'a', kPress, endsIntro, 1, false},
        {"key-up in the intro", true, true, 0, WM_KEYUP, VK_RETURN, kRelease, endsIntro, 1, false},
        {"Esc in full screen in the intro", true, true, 8, WM_KEYDOWN, VK_ESCAPE, kPress, endsIntro, 1, false},
        // Characters go to the game for the name entry.
        {"character", false, false, 12, WM_CHAR, 'a', kPress, {"OnChar 97"}, 0, false},
        {"character in full screen", false, true, 12, WM_CHAR, 13, kPress, {"OnChar 13"}, 0, false},
        // Key-downs: in a window the default handling is skipped (2).
        {"column key", false, false, 8, WM_KEYDOWN, 'Z', kPress, {"OnKeyDown 90"}, 2, false},
        {"column key in full screen", false, true, 8, WM_KEYDOWN, 'Z', kPress, {"OnKeyDown 90"}, 0, false},
        {"held column key repeats", false, false, 8, WM_KEYDOWN, 'Z', kRepeat, {"OnKeyDown 90"}, 2, false},
        {"F1", false, false, 0, WM_KEYDOWN, VK_F1, kPress, {"OnKeyDown 112"}, 2, false},
        // Enter and Esc reach the game once per press: not at key-up, not while held.
        {"Enter", false, false, 26, WM_KEYDOWN, VK_RETURN, kPress, {"OnKeyDown 13"}, 2, false},
        {"Enter released", false, false, 26, WM_KEYUP, VK_RETURN, kRelease, none, 0, false},
        {"Enter held", false, false, 26, WM_KEYDOWN, VK_RETURN, kRepeat, none, 2, false},
        {"Enter in full screen", false, true, 26, WM_KEYDOWN, VK_RETURN, kPress, {"OnKeyDown 13"}, 0, false},
        {"Enter released in full screen", false, true, 26, WM_KEYUP, VK_RETURN, kRelease, none, 0, false},
        {"Esc in a window", false, false, 0, WM_KEYDOWN, VK_ESCAPE, kPress, {"OnKeyDown 27"}, 2, false},
        {"Esc released in a window", false, false, 13, WM_KEYUP, VK_ESCAPE, kRelease, none, 0, false},
        {"Esc held", false, false, 13, WM_KEYDOWN, VK_ESCAPE, kRepeat, none, 2, false},
        {"other key released", false, false, 8, WM_KEYUP, 'Z', kRelease, none, 0, false},
        // Esc in full screen leaves it where the game has no use for the key.
        {"Esc in full screen at the menu", false, true, 0, WM_KEYDOWN, VK_ESCAPE, kPress, leaves, 0, true},
        {"Esc in full screen while playing", false, true, 8, WM_KEYDOWN, VK_ESCAPE, kPress, leaves, 0, true},
        {"Esc in full screen at a question", false, true, 4, WM_KEYDOWN, VK_ESCAPE, kPress, {"OnKeyDown 27"}, 0,
         false},
        {"Esc released in full screen", false, true, 4, WM_KEYUP, VK_ESCAPE, kRelease, none, 0, false},
        // System keys never reach the game.
        {"F10", false, false, 8, WM_SYSKEYDOWN, VK_F10, kPress, none, 0, false},
        {"Alt+X", false, true, 8, WM_SYSKEYDOWN, 'X', kPress | (intptr_t{1} << 29), none, 0, false},
        {"Alt+X character", false, false, 12, WM_SYSCHAR, 'x', kPress, none, 0, false},
        // Neither window closes itself.
        {"close request", false, false, 0, WM_CLOSE, 0, 0, none, 1, false},
        {"close request in full screen", false, true, 0, WM_CLOSE, 0, 0, none, 1, false},
        {"close request in the intro", true, false, 0, WM_CLOSE, 0, 0, none, 1, false},
    };
    Start();
    for (const Case_t& c : cases) {
        SCOPED_TRACE(c.name);
        g_IntroPlaying = 0;
        if (c.fullscreen && input->IsWindowed())
            GoFullscreen();
        if (!c.fullscreen && !input->IsWindowed()) {
            g_FullscreenActive = 0;
            Toggle();
        }
        State(c.state);
        g_IntroPlaying = c.intro ? 1 : 0;
        g_ResumePending = 0;
        game.clear();
        layer.calls.clear();
        const WindowHandle_t window = c.fullscreen ? kPopupWindow : kViewWindow;
        EXPECT_EQ(Send(window, c.message, c.wParam, c.lParam), c.result);
        EXPECT_EQ(game, c.game);
        // A close request leaves the intro running; any key ends it.
        EXPECT_EQ(g_IntroPlaying, c.intro && c.message == WM_CLOSE ? 1 : 0);
        EXPECT_TRUE(layer.frameExists);
        EXPECT_EQ(layer.IsWindow(kPopupWindow), c.fullscreen && !c.leavesFullscreen);
        if (c.leavesFullscreen) {
            // The frame is hidden while the device changes, then left minimised and shown.
            EXPECT_TRUE(input->IsWindowed());
            EXPECT_TRUE(layer.minimized);
            EXPECT_TRUE(layer.frameVisible);
            EXPECT_EQ(layer.calls.front(), "ShowWindow frame hide");
            EXPECT_EQ(layer.calls.back(), "ShowWindow frame show");
        }
        layer.minimized = false;
    }
}

TEST_F(WindowProcedure, EscInFullScreenReachesTheGameExactlyInTheStatesThatUseIt)
{
    const std::set<int> gameStates{1, 2, 4, 5, 6, 9, 10, 11, 12, 13, 15, 16, 17, 18, 26, 27, 29, 30, 32, 33, 36};
    Start();
    for (int state = 0; state <= 38; ++state) {
        SCOPED_TRACE(state);
        if (input->IsWindowed())
            GoFullscreen();
        State(state);
        game.clear();
        Send(kPopupWindow, WM_KEYDOWN, VK_ESCAPE, kPress);
        const bool toGame = gameStates.count(state) != 0;
        EXPECT_EQ(GameTakesEscapeInFullscreen(state), toGame);
        EXPECT_EQ(input->IsWindowed(), !toGame);
        EXPECT_EQ(!game.empty() && game.front() == "OnKeyDown 27", toGame);
    }
}

TEST_F(WindowProcedure, TheKeystrokeThatEndsTheIntroActsNoFurtherButItsCharacterDoes)
{
    Start();
    g_IntroPlaying = 1;
    // Enter: key-down, its character, its key-up.
    Send(kViewWindow, WM_KEYDOWN, VK_RETURN, kPress);
    Send(kViewWindow, WM_CHAR, 13, kPress);
    Send(kViewWindow, WM_KEYUP, VK_RETURN, kRelease);
    EXPECT_EQ(game, (CallLog{"LoadOptions", "OnChar 13"}));
    EXPECT_EQ(g_IntroPlaying, 0);
}

// The intro hides the game: a press of either mouse button ends it as a key does and reaches no screen
// (the menu's Options button would open the options before they were read); moves and releases reach
// nothing. After the intro the same click is the menu's.
TEST_F(WindowProcedure, AnyClickOrWheelTurnInTheIntroEndsItAndReachesNoScreen)
{
    Start();
    State(0);
    const intptr_t optionsButton = MakeLParam(500, 340); // the main menu's options button, in the 800 x 600 view
    const struct
    {
        const char* name;
        uint32_t message;
        uintptr_t buttons;
        bool endsIntro;
    } cases[] = {
        {"left press", WM_LBUTTONDOWN, MK_LBUTTON, true},
        {"right press", WM_RBUTTONDOWN, MK_RBUTTON, true},
        {"middle press", WM_MBUTTONDOWN, MK_MBUTTON, true},
        {"side button press", WM_XBUTTONDOWN, MK_XBUTTON1 | (1u << 16), true},
        {"wheel turned towards the player", WM_MOUSEWHEEL, uintptr_t{static_cast<uint16_t>(-WHEEL_DELTA)} << 16, true},
        {"wheel tilted to the right", WM_MOUSEHWHEEL, uintptr_t{WHEEL_DELTA} << 16, true},
        {"move", WM_MOUSEMOVE, 0, false},
        {"left release", WM_LBUTTONUP, 0, false},
        {"middle release", WM_MBUTTONUP, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        g_IntroPlaying = 1;
        game.clear();
        Send(kViewWindow, c.message, c.buttons, optionsButton);
        EXPECT_EQ(game, c.endsIntro ? CallLog{"LoadOptions"} : CallLog{});
        EXPECT_EQ(g_IntroPlaying, c.endsIntro ? 0 : 1);
    }
    g_IntroPlaying = 0;
    game.clear();
    Send(kViewWindow, WM_LBUTTONDOWN, MK_LBUTTON, optionsButton);
    EXPECT_EQ(game, (CallLog{"SetState 1"}));
}

} // namespace
