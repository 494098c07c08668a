#pragma once
// Program-wide option values read by the shell, the screens, the game logic and the sound object. A
// changed value that a reader has still to pick up is held in a pending form: -1 - v (the complement),
// except g_Colors, which is held as -v; a reader turns a negative value back into the plain one.

// StartPos: start position 0 to 9.
extern int g_StartPos;
// Colors: number of stone colours, 4 to 8.
extern int g_Colors;
// Speed: start level 0 to 9.
extern int g_Speed;
// Players: 0 to 2.
extern int g_Players;
// Music: the music plays when it is 1 or -2 (-2 is 1 held as its complement, a change still to be noticed).
extern int g_Music;
// SoundFX: sound effects on (1) or off (0).
extern int g_SoundFX;
// FirstHint: 0 switches the first hint off.
extern int g_FirstHint;
// FirstTutor: the tutorial is offered at the first game.
extern int g_FirstTutor;
// PushPull: game style, 0 "Collect Gems", 1 "Spread Gems".
extern int g_PushPull;
// Virtual-key codes of the four column keys; never in a pending form.
extern int g_KeyCodeColumn[4];
// The column keys a new player has: Z, X, C and V.
inline constexpr int kDefaultColumnKeys[4] = {'Z', 'X', 'C', 'V'};
// FullScreen: non-zero asks for full screen after the intro.
extern int g_FullScreen;
// 1: story mode, 0: quick start; not kept in the profile.
extern int g_StoryMode;
// 1 while the options dialog is shown (its marker reads it, so it takes the pending form too).
extern int g_OptionsShown;
// The tutorial is still to be offered before the first game: FirstTutor's working copy.
extern int g_TutorPending;
// The story pages are shown when a journey starts from its beginning.
extern int g_ShowStoryPages;
