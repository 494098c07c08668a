#include "core/ConsoleScripts.h"

#include "core/ConsoleInterpreter.h"
#include "core/ConsoleLog.h"
#include "core/ConsoleSettings.h"
#include "core/StringUtil.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace
{
// Script files running inside one another (scripts run on the UI thread only).
int g_scriptDepth = 0;

void RunLines(FILE* file)
{
    // Each nesting level reads into its own buffer, so an inner script never overwrites an outer line.
    char line[1024];
    while (std::fgets(line, sizeof line, file) != nullptr)
    {
        std::size_t length = std::strlen(line);
        bool lineFeed = length > 0 && line[length - 1] == '\n';
        if (lineFeed)
            line[--length] = '\0';
        if (length > 0 && line[length - 1] == '\r')
        {
            // A CR before the line feed, or the file's last byte, belongs to the line end.
            int next = lineFeed ? '\n' : std::fgetc(file);
            if (!lineFeed && next != EOF)
                std::ungetc(next, file);
            if (next == '\n' || next == EOF)
                line[--length] = '\0';
            if (!lineFeed && next == '\n')
                std::fgetc(file);
        }
        ConsoleExecute(line);
    }
}
}

bool ConsoleRunScriptFile(const char* fileName)
{
    if (fileName == nullptr)
        return false;
    FILE* file = ConsoleOpenFile(fileName, "rt");
    if (file == nullptr)
        return false;
    if (g_scriptDepth >= ConsoleMaxScriptDepth)
    {
        // A script that runs itself, directly or through others, would otherwise never end.
        std::fclose(file);
        ConsoleWarningF("Script nesting too deep: <<%s>>", fileName);
        return false;
    }
    ++g_scriptDepth;
    RunLines(file);
    --g_scriptDepth;
    std::fclose(file);
    return true;
}

void ConsoleInit()
{
    ConsoleRunScriptFile(std::string(ConsoleGetVarFile()).c_str());

    if (FILE* log = ConsoleOpenFile(ConsoleGetLogFile(), ConsoleGetClearOnStart() ? "wt" : "at"))
    {
        ConsoleTime_t t = ConsoleLocalTime();
        std::fprintf(log, "%02d/%02d/%02d %02d:%02d:%02d %s\n", t.day, t.month, t.year, t.hour, t.minute, t.second,
                     "Start ================  ================");
        std::fclose(log);
    }

    ConsoleRunScriptFile(std::string(ConsoleGetAutoExecFile()).c_str());
}

void ConsoleRunScript(const char* first, const char* rest)
{
    // The rest lies in the interpreter's line copy, which the scripts' lines overwrite.
    OwnedText_t copy(DupString(rest));
    char* cursor = copy.get();
    const char* fileName = first;
    while (fileName != nullptr)
    {
        ConsoleRunScriptFile(fileName);
        fileName = ConsoleNextToken(cursor, nullptr);
    }
}
