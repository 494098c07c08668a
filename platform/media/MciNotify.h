#pragma once
// Devices of the media player and the notifications a device sends when a play with notify ends.

#include <cstdint>

// An open device; 0 is no device.
using MciDeviceId_t = uint32_t;
// The window that receives a device's notifications, as the program's window layer names it.
using MediaWindow_t = intptr_t;

// How a play with notify ended (the notification's code).
inline constexpr uint32_t MCI_NOTIFY_SUCCESSFUL = 0x0001;   // played to the end
inline constexpr uint32_t MCI_NOTIFY_SUPERSEDED = 0x0002;   // another play with notify took its place
inline constexpr uint32_t MCI_NOTIFY_ABORTED = 0x0004;      // stopped, paused, sought or closed before the end
inline constexpr uint32_t MCI_NOTIFY_FAILURE = 0x0008;      // the file could not be read or decoded
