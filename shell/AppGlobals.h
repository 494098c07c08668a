#pragma once
// Program-wide names and values of the application's start-up.
#include "platform/window/WindowLayer.h"

// The title: application name, name of the settings key, frame caption, caption of every message box.
inline constexpr char g_szAppTitle[] = "Velmora";
// The class name of the full-screen popup; also the name the single-instance rule goes by.
inline constexpr char g_szFullscreenClass[] = "Velmora Fullscreen Window";

// Another instance's popup found by the latest instance search (kNoWindow: none).
extern WindowHandle_t g_pRunningInstanceWnd;
// The system beep setting read at start-up and restored when the view goes. Keys make no beeps here, so
// it is read as off and nothing is ever switched.
extern bool g_bBeepWasOn;
// The screen size recorded at start-up; (0, 0) until then.
extern WindowSize_t g_StartScreenSize;
// Set while the intro phase runs: no frame is drawn.
extern int g_IntroPlaying;
// The minimised resolution check has posted the full-screen toggle; cleared by every entry into full screen.
extern int g_bResolutionPosted;
