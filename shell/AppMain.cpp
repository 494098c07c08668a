#include "shell/App.h"
#include "shell/MediaSession.h"
#include "shell/ShellLog.h"

int AppMain()
{
    InstallWindowLogger();
    const MediaSession_t media;
    if (!theApp.InitInstance())
        return theApp.ExitInstance();
    return theApp.Run();
}
