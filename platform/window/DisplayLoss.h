#pragma once
// The end of the program when its display goes from under it: the connection breaks (the window killed
// from outside, the X server ended), or another program destroys the window. A window destroyed as its
// server ends (a compositor's server takes it along with its window manager's frame) is the broken
// connection's case: the connection is given a short while to go before the window's end is named.
// One line on stderr and to the report, then the process ends at once with kDisplayLostExitCode. Nothing
// else runs first: no exit handlers and no destructors, which would talk to the dead connection or window
// (and hang or crash there), and no other thread gets to run them either.
// Any other request the display refuses is reported once for each kind, as a warning, and the program
// goes on: Xlib's own handler would print it and end the process through exit().
#include "platform/window/WindowLayer.h"


struct SDL_Window;

inline constexpr int kDisplayLostExitCode = 1;
inline constexpr char kDisplayLostText[] = "The display connection was lost: the program ends.";
inline constexpr char kWindowDestroyedText[] = "The window was destroyed by another program: the program ends.";

// Watches the connection of the window's display and the window itself, where the window is on X11
// (elsewhere nothing is done). report receives kDisplayLostText or kWindowDestroyedText (the log's copy,
// as an error) before the end, and each refused request's line (as a warning); the last call's report is
// the one used.
void WatchDisplayConnection(SDL_Window* window, WindowLogger_t report);
// The program destroys the window itself: from now on requests that name it are no sign of another
// program's doing. Called before the window goes.
void StopWatchingWindow();
// Drops the report (its owner goes); a lost connection still ends the program.
void StopReportingDisplayLoss();
