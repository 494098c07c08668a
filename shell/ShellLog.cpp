/*
 * Writes shell reports to stderr, marked "!" for errors or "?" for warnings, and to the console
 * log, and routes the window layer's reports into that log by level.
 */
#include "shell/ShellLog.h"

#include "core/ConsoleLog.h"
#include "platform/window/WindowLayer.h"

#include <cstdio>

void ShellLogError(const std::string& text)
{
    std::fprintf(stderr, "! %s\n", text.c_str());
    // Lives until the function returns, so it covers the console call below.
    const ConsoleOnStderr_t onStderr;
    ConsoleErrorF("%s", text.c_str());
}

void ShellLogWarning(const std::string& text)
{
    std::fprintf(stderr, "? %s\n", text.c_str());
    const ConsoleOnStderr_t onStderr;
    ConsoleWarningF("%s", text.c_str());
}

void InstallWindowLogger()
{
    // The layer writes its own copy to stderr; this adds the log's.
    GetWindowLayer().SetLogger([](WindowLog_e level, const std::string& text) {
        switch (level) {
        case WindowLog_e::Error: ConsoleErrorF("%s", text.c_str()); break;
        case WindowLog_e::Warning: ConsoleWarningF("%s", text.c_str()); break;
        case WindowLog_e::Info: ConsoleMessageF("%s", text.c_str()); break;
        }
    });
}
