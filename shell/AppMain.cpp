#include "shell/App.h"

int AppMain()
{
    if (!theApp.InitInstance())
        return theApp.ExitInstance();
    return theApp.Run();
}
