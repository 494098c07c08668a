#pragma once
// The window manager's word on the program's window, asked of the X server itself: SDL keeps only part
// of it (it takes its own hide for a minimise, knows nothing of WM_STATE, and reports the screen's size
// for a full-screen window that nobody made that large).
#include "platform/window/WindowState.h"

struct SDL_Window;
union SDL_Event;

// Reads what the window is now; false when it is no X window (facts then unchanged).
bool ReadX11WindowFacts(SDL_Window* window, WindowFacts_t& facts);
// An X event that may change what the window is: mapped, unmapped, moved or sized, or a change of its
// WM_STATE or _NET_WM_STATE.
bool IsX11WindowStateEvent(const SDL_Event& event, SDL_Window* window);
// Gives the window's client area this place on the screen and raises it, as a window manager would.
bool PlaceX11Window(SDL_Window* window, const WindowRect_t& rect);
// Moves the window so that its frame's top-left corner (the client area's, where no window manager
// frames it) lies at this point: the window manager places the frame itself, whatever SDL has heard of
// the frame so far.
bool MoveX11Frame(SDL_Window* window, WindowPoint_t frameTopLeft);
// Asks for another size of the window's client area, where it lies.
bool ResizeX11Window(SDL_Window* window, WindowSize_t size);
// Asks the window manager for full screen on or off: a window it manages is asked by a message; one not
// shown yet, or any window where no manager runs, carries the state in its own _NET_WM_STATE, which a
// manager reads as it takes the window. Off also asks for the maximised states off, which some managers
// put on a window leaving full screen.
bool AskX11Fullscreen(SDL_Window* window, bool on);
// Asks the window manager to take its maximised states off the window.
bool AskX11Unmaximize(SDL_Window* window);
// The widths of the frame the window manager put round the window (_NET_FRAME_EXTENTS), each side;
// all 0 while it names none. False when it is no X window.
bool ReadX11FrameExtents(SDL_Window* window, int& left, int& top, int& right, int& bottom);
// An X event saying the window manager put another frame round the window.
bool IsX11FrameExtentsEvent(const SDL_Event& event, SDL_Window* window);
// Restores the window where no window manager runs, as a manager would: a minimised window the X server
// mapped again as its manager died keeps the states that manager left, and nobody else takes them off. Its
// WM_STATE and _NET_WM_STATE_HIDDEN go, so that a manager started later takes it as a shown window, and it
// is mapped and raised. False where a manager runs (nothing done then).
bool RestoreX11WithoutManager(SDL_Window* window);
