#include "shell/ShellLog.h"

#include "core/ConsoleLog.h"
#include "platform/window/WindowLayer.h"

#include <cstdio>

void ShellLogError(const std::string& text)
{
    std::fprintf(stderr, "! %s\n", text.c_str());
    ConsoleErrorF("%s", text.c_str());
}

void ShellLogWarning(const std::string& text)
{
    std::fprintf(stderr, "? %s\n", text.c_str());
    ConsoleWarningF("%s", text.c_str());
}

void InstallWindowLogger()
{
    // The layer writes its own copy to stderr; this adds the log's.
    GetWindowLayer().SetLogger([](bool error, const std::string& text) {
        if (error)
            ConsoleErrorF("%s", text.c_str());
        else
            ConsoleWarningF("%s", text.c_str());
    });
}
