#pragma once
// The mouse: each click and each move over a window of the game is tested against the hot spots of the
// game state. Over a hot spot the pointer becomes the hand; a click turns the spot into the call the
// keyboard would make (a key code for the game, a state change or a command), and on the playing screen
// entering a corner shows a short floating hint.
//
// Points are in client pixels of the window that received the message. Most screens are tested in the
// 512 x 512 design space of the dialogs (x * 512 / client width, y * 512 / client height); the journey
// map and the trophy view in the 800 x 600 space; the playing screen's corners and column band in client
// pixels.
#include "game/Game.h"
#include "platform/window/WindowLayer.h"

#include <cstdint>

// Cursor ids: the system arrow, and the program's hot-spot cursor.
inline constexpr int kArrowCursorId = 32512;
inline constexpr int kHotSpotCursorId = 153;

// The cursor id set last, shared by both windows; 0 before the first mouse message.
extern int g_LastCursorId;

// The options button of the main menu (512 space) and the close button of the trophy view (800 x 600).
extern const WindowRect_t g_rcMenuOptions;
extern const WindowRect_t g_rcTrophiesBack;

enum class Corner_e
{
    TopLeft,
    TopRight,
    BottomLeft,
    BottomRight,
};

// Whether a client point lies in the quarter circle around a corner of a width x height client area:
// its squared distance to the corner is below (width * height * 3 / 4) / 100.
bool InCornerHotSpot(int x, int y, int width, int height, Corner_e corner);

// The column key (index into g_KeyCodeColumn, 0 to 3) whose zone of the column band holds client x, or
// -1 outside the band and in its centre zone, which has no key.
int ColumnBandKeyIndex(int x, int width);

// Hit test, cursor and actions of one WM_LBUTTONDOWN or WM_MOUSEMOVE (lParam: the point) on the game.
// A window with no client area gets no test.
void HandleMouseHotSpots(CGame& game, WindowHandle_t hwnd, uint32_t message, intptr_t lParam);
