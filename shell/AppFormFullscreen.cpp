// The view's way into full screen as the end of the intro needs it: the popup, which is the program's
// window over the whole screen, shown with the view's picture in it.
#include "shell/AppForm.h"
#include "shell/AppGlobals.h"

void CAppForm::CreateFullscreenWindow()
{
    WindowLayer_t& layer = GetWindowLayer();
    if (m_hwndFullscreen == kNoWindow && layer.CreatePopup())
        m_hwndFullscreen = kPopupWindow;
    if (m_hwndFullscreen != kNoWindow)
        layer.ShowWindow(m_hwndFullscreen, SW_SHOW);
}

int32_t CAppForm::GoFullscreen()
{
    g_bResolutionPosted = 0;
    CreateFullscreenWindow();
    return 0;
}
