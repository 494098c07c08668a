#pragma once
// The mouse pointer in the 512 x 512 design space of the dialogs: the pointer over the render window's
// client area scaled by 512 / client width and 512 / client height in integer arithmetic, as the window
// procedure scales clicks.
#include "platform/window/WindowLayer.h"

// False, with no point, when there is no game or its render window has no client area: no item is then
// under the pointer.
bool GetDialogCursor(WindowPoint_t* point);
