#pragma once
// The background of the game's windows: the logo picture while the intro runs, black once it is over.
#include "platform/image/BitmapImage.h"
#include "platform/window/WindowLayer.h"

#include <memory>

// The logo, loaded by the first background erase of the intro and released by the first erase after it;
// null at other times.
extern std::unique_ptr<BitmapImage_t> g_LogoBitmap;

// Paints the window's background. During the intro: the logo from "logo.bmp" in the application folder,
// scaled to the picture area (a missing or unreadable file paints nothing and says nothing; the next
// erase tries again). After the intro: black, and the logo is released.
void EraseBackground(WindowHandle_t hwnd);
