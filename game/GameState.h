#pragma once
// What the state machine keeps beside the game object (game/GameState.cpp).

// Nesting depth of CGame::Pause: the application timer runs at depth 0.
extern int g_PauseDepth;
// The state and the active flags of the menu desk, the board and the instructions desk when the
// instructions screen opened; they come back when it closes.
extern int g_SavedState;
extern int g_SavedMenuActive;
extern int g_SavedBoardActive;
extern int g_SavedInstrActive;
