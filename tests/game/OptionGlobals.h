#pragma once
// Every option global as a test found it, put back by Restore: tests set the options freely, and the
// next test must start from what the program (or the fixture before it) left.
#include "game/GameOptions.h"

struct OptionGlobals_t
{
    int storyMode = g_StoryMode, pushPull = g_PushPull, startPos = g_StartPos, colors = g_Colors, speed = g_Speed,
        players = g_Players, music = g_Music, soundFx = g_SoundFX, firstHint = g_FirstHint,
        firstTutor = g_FirstTutor, tutorPending = g_TutorPending, fullScreen = g_FullScreen,
        optionsShown = g_OptionsShown, showStoryPages = g_ShowStoryPages;
    int keys[4] = {g_KeyCodeColumn[0], g_KeyCodeColumn[1], g_KeyCodeColumn[2], g_KeyCodeColumn[3]};

    void Restore() const
    {
        g_StoryMode = storyMode;
        g_PushPull = pushPull;
        g_StartPos = startPos;
        g_Colors = colors;
        g_Speed = speed;
        g_Players = players;
        g_Music = music;
        g_SoundFX = soundFx;
        g_FirstHint = firstHint;
        g_FirstTutor = firstTutor;
        g_TutorPending = tutorPending;
        g_FullScreen = fullScreen;
        g_OptionsShown = optionsShown;
        g_ShowStoryPages = showStoryPages;
        for (int c = 0; c < 4; ++c)
            g_KeyCodeColumn[c] = keys[c];
    }
};
