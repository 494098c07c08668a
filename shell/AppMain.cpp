#include "shell/App.h"
#include "shell/ExitGuard.h"
#include "shell/MediaSession.h"
#include "shell/ShellLog.h"

int AppMain()
{
    // A second start ends before it opens any device or window.
    if (!theApp.ClaimInstance())
        return theApp.ExitInstance();
    InstallWindowLogger();
    ExitGuard_t guard;
    const MediaSession_t media;
    if (!theApp.InitInstance())
        return theApp.ExitInstance();
    guard.Renew();
    return theApp.Run();
}
