#pragma once
// The application object: start-up (single instance, folder, profile, document, frame and view), the
// message loop with its idle step, the application profile, and the end of the run.
#include "shell/AppFrameWnd.h"
#include "shell/DocTemplate.h"
#include "shell/FramePacer.h"

#include <functional>
#include <memory>
#include <string>

class SingleInstance_t;

class CApp
{
public:
    CApp();
    virtual ~CApp();
    CApp(const CApp&) = delete;
    CApp& operator=(const CApp&) = delete;

    // The single-instance lock, taken before anything else is opened: false when another instance
    // runs (it was asked to come to the front; the exit code is 0). InitInstance takes it too.
    bool ClaimInstance();
    // Start-up; false ends the program at once (a second instance, or no window).
    virtual bool InitInstance();
    // The idle step of the message loop: true asks to be called again while no message waits.
    virtual bool OnIdle(long idleCount);
    // Runs the message loop until the main window is gone, then ends the run; returns the exit code.
    int Run();
    // Ends the run: the frame object and the template go, no more instance requests are heard.
    int ExitInstance();

    // The application profile (in place of the registry key of the platform the game was written for).
    void SetRegistryKey(const std::string& key);
    std::string GetProfileString(const std::string& section, const std::string& entry,
                                 const std::string& defaultValue = std::string()) const;
    int GetProfileInt(const std::string& section, const std::string& entry, int defaultValue) const;
    // A null value removes the entry, a null entry the whole section. False (and logged) on failure.
    bool WriteProfileString(const std::string& section, const char* entry, const char* value);
    bool WriteProfileInt(const std::string& section, const std::string& entry, int value);
    std::string GetProfilePath() const;

    CAppFrameWnd* GetMainWnd() const { return m_pMainWnd.get(); }

    std::string m_strAppFolder;
    std::unique_ptr<CAppDocTemplate> m_pDocTemplate;
    std::unique_ptr<SingleInstance_t> m_hInstanceMutex;
    std::unique_ptr<CAppFrameWnd> m_pMainWnd;
    std::string m_pszAppName;
    std::string m_pszRegistryKey;
    // Exit code when InitInstance ends the program.
    int m_nExitCode = 0;
    // Another instance held the lock when this one looked.
    bool m_bOtherInstance = false;
    // Makes the view; tests put their own view in.
    CAppFrameWnd::ViewFactory_t m_CreateView;
    // The sleep of the resolution check; tests put a recorder in.
    std::function<void(unsigned milliseconds)> m_Sleep;
    // Frames start at most once per display refresh; tests put their own clock in.
    CFramePacer m_FramePacer;

private:
    // The search for another instance's window; with the lock held there cannot be one.
    bool SearchRunningInstance();
};

extern CApp theApp;

// The program's entry: start-up, loop, exit code.
int AppMain();
