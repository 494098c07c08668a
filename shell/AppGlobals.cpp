/*
 * Gives the start-up globals their empty values before start-up runs.
 */
#include "shell/AppGlobals.h"

WindowHandle_t g_pRunningInstanceWnd = kNoWindow;
bool g_bBeepWasOn = false;
WindowSize_t g_StartScreenSize{0, 0};
int g_bResolutionPosted = 0;
