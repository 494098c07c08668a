#pragma once
// Program-wide values of board play that outlive a desk and a game.

// Watch hands still turning: a watch taken from a scoring column adds one, its hand takes one off when it
// ends, and a game reset clears it.
extern int g_nActiveWatches;
// Which praise text the last long-run bonus showed (0, 1 or 2). It is advanced before use and lives for
// the whole run of the program: no game or desk resets it.
extern int g_nPraiseCounter;
// Board-clock time of the last drop; the next drop is timed from it, and a watch moves it 7 s later.
extern float g_LastDropTime;
// Column alarm countdowns: above 0 while an alarm runs (a watch moves running ones 7 s later).
extern float g_AlarmTimer[10];

// Puts these values and the stone-at-rest sound's last start back to their start-up values, so that
// each test starts from a fresh program.
void ResetBoardPlayState();
