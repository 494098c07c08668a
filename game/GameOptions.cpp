/*
 * Defines every option at its start-up value: four colours, music and sound effects on, full
 * screen asked for, Z X C V column keys, and the hint and tutorial still to come.
 */
#include "game/GameOptions.h"

int g_StartPos = 0;
int g_Colors = 4;
int g_Speed = 0;
int g_Players = 0;
int g_Music = 1;
int g_SoundFX = 1;
int g_FirstHint = 1;
int g_FirstTutor = 1;
int g_PushPull = 0;
int g_KeyCodeColumn[4] = {kDefaultColumnKeys[0], kDefaultColumnKeys[1], kDefaultColumnKeys[2], kDefaultColumnKeys[3]};
int g_FullScreen = 1;
int g_StoryMode = 0;
int g_OptionsShown = 0;
int g_TutorPending = 1;
int g_ShowStoryPages = 1;
