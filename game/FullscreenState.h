#pragma once
// The program-wide flags of the switch between a window and full screen that the game side reads and
// writes as well as the shell.

// The program is, or wants to be, full screen: set by a successful entry into full screen, set to the new
// FullScreen value by the options screen before it asks for the switch, cleared when the game quits.
// While it is set, leaving full screen minimises the frame and restoring the frame enters full screen.
extern int g_FullscreenActive;
// The switch to a window paused the game; the next frame drawn resumes it and clears the flag.
extern int g_ResumePending;
