#include "shell/App.h"

#include "core/AppFolder.h"
#include "platform/profile/RegistryProfile.h"
#include "platform/window/SingleInstance.h"
#include "shell/AppForm.h"
#include "shell/AppGlobals.h"
#include "shell/FramePlacement.h"
#include "shell/ShellLog.h"

#include "game/GameOptions.h"
#include "game/Settings.h"

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

CApp theApp;

CApp::CApp()
    : m_Sleep([](unsigned ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); })
{
}

CApp::~CApp() = default;

bool CApp::SearchRunningInstance()
{
    // Another instance's popup exists only while that instance holds the lock, which is ours now.
    g_pRunningInstanceWnd = kNoWindow;
    return false;
}

bool CApp::ClaimInstance()
{
    if (m_hInstanceMutex)
        return !m_bOtherInstance;
    // One instance: a second one asks the first to come to the front and ends.
    m_hInstanceMutex = std::make_unique<SingleInstance_t>();
    switch (m_hInstanceMutex->Acquire()) {
    case SingleInstance_t::Result_e::Second: {
        // Only a line on stderr: the log is the running instance's.
        const int owner = m_hInstanceMutex->OwnerPid();
        const std::string asked = m_hInstanceMutex->Error().empty()
                                      ? "it was asked to come to the front"
                                      : "it cannot be asked to come to the front: " + m_hInstanceMutex->Error();
        std::fprintf(stderr, "Velmora is already running%s; %s.\n",
                     owner > 0 ? (" (process " + std::to_string(owner) + ")").c_str() : "", asked.c_str());
        m_bOtherInstance = true;
        m_nExitCode = 0;
        return false;
    }
    case SingleInstance_t::Result_e::Unavailable:
        // Not being able to tell is no proof of another instance: run as the only one.
        ShellLogError("Cannot check for another running instance (" + m_hInstanceMutex->Error() +
                      "); running as the only one");
        break;
    case SingleInstance_t::Result_e::First: {
        // A request reaches the frame through the layer's queue; the layer is made here, on this thread.
        WindowLayer_t& layer = GetWindowLayer();
        if (!m_hInstanceMutex->Listen([&layer] { layer.PostMessage(kFrameWindow, WM_APP_INSTANCE_REQUEST, 0, 0); }))
            ShellLogWarning("A second start cannot reach this instance: " + m_hInstanceMutex->Error());
        break;
    }
    }
    return true;
}

bool CApp::InitInstance()
{
    WindowLayer_t& layer = GetWindowLayer();

    // 1. One instance (already claimed when the program's entry did it first).
    if (!ClaimInstance())
        return false;

    // 2. The application name.
    m_pszAppName = g_szAppTitle;
    // 3. The application folder.
    m_strAppFolder = GetAppFolder();
    // 4.
    if (SearchRunningInstance())
        return false;
    // 5. The profile: ~/.config/Quarnefel/Velmora.ini.
    SetRegistryKey("Quarnefel");
    // The game side keeps its settings and high scores in the same profile. The first save that fails
    // is shown to the player; the game goes on.
    SetSettingsProfilePath(GetProfilePath());
    SetSettingsSaveFailureHandler([](const std::string& reason) { CAppForm::ShowSaveErrorBox(reason); });
    // 6. The document template.
    m_pDocTemplate = std::make_unique<CAppDocTemplate>(101, m_CreateView);
    // 7. The command line opens no document: arguments are ignored.
    // 8.
    if (SearchRunningInstance())
        return false;
    // 9. Document, frame and view.
    m_pMainWnd = m_pDocTemplate->OpenDocumentFile();
    if (!m_pMainWnd) {
        m_nExitCode = 1;
        return false;
    }
    // 10.
    if (g_pRunningInstanceWnd != kNoWindow)
        return false;
    // 11. The system beep: keys make no beeps here, so it is read as off and left alone.
    g_bBeepWasOn = false;
    // 12. Place the frame once more, recording the screen size.
    if (!m_pMainWnd->IsDestroyed()) {
        g_StartScreenSize = PlaceFrame(layer);
        // 13. The caption.
        layer.SetWindowText(m_pMainWnd->GetSafeHwnd(), g_szAppTitle);
        // 14. Shown here only when full screen is not asked for (the framework has shown it already).
        if (g_FullScreen == 0)
            layer.ShowWindow(m_pMainWnd->GetSafeHwnd(), SW_SHOW);
    }
    // 15. Painting the frame draws nothing, so there is no paint to wait for.
    return true;
}

int CApp::Run()
{
    const int code = GetWindowLayer().RunMessageLoop([this](long count) { return OnIdle(count); });
    m_nExitCode = code;
    return ExitInstance();
}

int CApp::ExitInstance()
{
    // No more requests from other instances: nobody would answer them. The lock stays until the end.
    if (m_hInstanceMutex)
        m_hInstanceMutex->StopListening();
    // No window left to show a box over.
    SetSettingsSaveFailureHandler(nullptr);
    m_pMainWnd.reset();
    m_pDocTemplate.reset();
    return m_nExitCode;
}

void CApp::SetRegistryKey(const std::string& key)
{
    m_pszRegistryKey = key;
}

std::string CApp::GetProfilePath() const
{
    return RegistryProfile_t::DefaultPath(m_pszRegistryKey, m_pszAppName);
}

std::string CApp::GetProfileString(const std::string& section, const std::string& entry,
                                   const std::string& defaultValue) const
{
    return RegistryProfile_t(GetProfilePath()).GetString(section, entry, defaultValue);
}

int CApp::GetProfileInt(const std::string& section, const std::string& entry, int defaultValue) const
{
    return RegistryProfile_t(GetProfilePath()).GetInt(section, entry, defaultValue);
}

bool CApp::WriteProfileString(const std::string& section, const char* entry, const char* value)
{
    RegistryProfile_t profile(GetProfilePath());
    if (profile.WriteString(section, entry, value))
        return true;
    ShellLogWarning("The settings cannot be saved: " + profile.GetLastError());
    return false;
}

bool CApp::WriteProfileInt(const std::string& section, const std::string& entry, int value)
{
    RegistryProfile_t profile(GetProfilePath());
    if (profile.WriteInt(section, entry, value))
        return true;
    ShellLogWarning("The settings cannot be saved: " + profile.GetLastError());
    return false;
}
