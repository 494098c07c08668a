#pragma once
// The frame's intro and music control: the data files it plays and the state of the music's restarts.
#include <chrono>
#include <functional>

// The intro video and the music, relative to the application folder.
inline constexpr char g_szIntroFile[] = "Sound\\START.avi";
inline constexpr char g_szMusicFile[] = "Sound\\1a2b34c.mp3";

// Idle passes in which the music should play and the player is idle; the music starts on the seventh.
extern int g_MusicRestartCount;
// After a failed start of the music the next one waits at least this long, however fast idle passes come.
inline constexpr std::chrono::milliseconds g_MusicRetryPause{1000};
// The earliest start of the music after one failed.
extern std::chrono::steady_clock::time_point g_MusicRetryAt;
// The clock of that pause; tests set their own.
extern std::function<std::chrono::steady_clock::time_point()> g_MediaIdleClock;
