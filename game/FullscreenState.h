#pragma once
// The program-wide flags of the switch between a window and full screen that the game side reads and
// writes as well as the shell, and the command that asks for the switch.
#include <cstdint>

// The window/full-screen toggle, sent or posted as WM_COMMAND to the main window by whatever wants to
// switch (the frame, or the options when Full Screen changed).
inline constexpr uint32_t kToggleFullscreenCommand = 1059;

// The program is, or wants to be, full screen: set by a successful entry into full screen, set to the new
// FullScreen value by the options screen before it asks for the switch, cleared when the game quits.
// While it is set, leaving full screen minimises the frame and restoring the frame enters full screen.
extern int g_FullscreenActive;
// The switch to a window paused the game; the next frame drawn resumes it and clears the flag.
extern int g_ResumePending;
