#pragma once
// Program-wide option values read by the shell, the screens, the game logic and the sound object.

// FullScreen: non-zero asks for full screen after the intro.
extern int g_FullScreen;
// Music: the music plays when it is 1 or -2 (-2 is 1 held as its complement, a change still to be noticed).
extern int g_Music;
// 1: story mode, 0: quick start.
extern int g_StoryMode;
// Virtual-key codes of the four column keys.
extern int g_KeyCodeColumn[4];
