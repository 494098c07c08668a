#pragma once
// The end of the program when its display connection breaks (the window killed from outside, the X
// server ended): one line on stderr and to the report, then the process ends at once with
// kDisplayLostExitCode. Nothing else runs first: no exit handlers and no destructors, which would talk
// to the dead connection (and hang or crash there), and no other thread gets to run them either.
#include <functional>
#include <string>

struct SDL_Window;

inline constexpr int kDisplayLostExitCode = 1;
inline constexpr char kDisplayLostText[] = "The display connection was lost: the program ends.";

// Watches the connection of the window's display, where the window is on X11 (elsewhere nothing is
// done). report receives kDisplayLostText (the log's copy) before the end; the last call's report is
// the one used.
void WatchDisplayConnection(SDL_Window* window, std::function<void(const std::string&)> report);
// Drops the report (its owner goes); a lost connection still ends the program.
void StopReportingDisplayLoss();
