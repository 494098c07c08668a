#pragma once
// The switch between the window and full screen: its command, the frame's minimise pause and the waits
// between device attempts.
#include "game/FullscreenState.h"

#include <cstdint>
#include <functional>

// The frame's minimise handling has paused the game and every sound.
extern int g_bMinimizePaused;
// A minimise the window manager did not carry out paused every sound until the player's next key or click.
extern int g_bSoundsHeld;
// All sound groups at once, for the pauses above.
inline constexpr int kAllSoundGroups = 5;

// Attempts to make the device again after a switch left the view without one: one per frame, with a
// pause after each failure; when all fail the program says so and closes.
inline constexpr int kDeviceRetryLimit = 100;
inline constexpr unsigned kDeviceRetryPauseMs = 200;
// The pause after a failed attempt at the full-screen device.
inline constexpr unsigned kFullscreenRetryPauseMs = 10;

// How the switch waits; tests put a recorder in.
extern std::function<void(unsigned milliseconds)> g_SwitchSleep;
