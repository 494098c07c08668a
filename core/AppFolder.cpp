/*
 * Gives the core the application folder the platform layer reports.
 */
#include "core/AppFolder.h"

#include "platform/fs/AppFolder.h"

std::string GetAppFolder()
{
    return FsAppFolder();
}
