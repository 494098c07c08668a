#include "shell/App.h"
#include "shell/MediaSession.h"

int AppMain()
{
    const MediaSession_t media;
    if (!theApp.InitInstance())
        return theApp.ExitInstance();
    return theApp.Run();
}
