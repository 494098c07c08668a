#include "shell/AppForm.h"

#include "shell/AppFrameWnd.h"
#include "shell/AppGlobals.h"
#include "shell/FramePlacement.h"

CAppForm* g_pAppForm = nullptr;
WindowProc_t g_pfnOldViewProc;

CAppForm::CAppForm()
{
    g_pAppForm = this;
}

CAppForm::~CAppForm()
{
    Cleanup3D();
    // The system beep would be switched back on here when g_bBeepWasOn is set; keys make no beeps
    // here, so there is nothing to restore.
    if (g_pAppForm == this)
        g_pAppForm = nullptr;
    // The game base goes next; its sound object stops the sound engine if that still runs.
}

void CAppForm::OnInitialUpdate()
{
    m_bReady = 0;
    PlaceFrame(GetWindowLayer());
    m_hwndView = kViewWindow;
    // The graphics device, the game's window procedure and the full-screen popup are built here once
    // the graphics device exists; until then the view renders nothing.
    GetSound().Init(kFrameWindow);
    if (g_IntroPlaying && m_pParentFrame)
        m_pParentFrame->MediaIdle();
    m_bReady = 1;
}

bool CAppForm::OnCmdMsg(unsigned command)
{
    (void)command;
    return false;
}

void CAppForm::GoWindowed()
{
    if (m_bWindowed)
        return;
    m_bWindowed = 1;
}

void CAppForm::Cleanup3D()
{
    m_pD3DDevice = nullptr;
    m_pGraphicsDevice.reset();
}

void CAppForm::QuitFromGame()
{
    m_bWindowed = 1;
    SaveOptions();
    GetWindowLayer().PostMessage(kFrameWindow, WM_CLOSE, 0, 0);
}
