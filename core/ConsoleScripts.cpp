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

// Scripts and script lines run by the current top-level command, and whether a bound has stopped it.
int g_commandDepth = 0;
int g_scriptsRun = 0;
int g_linesRun = 0;
bool g_boundReported = false;

// One top-level command (Init, Run, or a script run directly) and everything it runs share one budget of
// scripts and one of lines: the depth limit alone would still let a script that runs itself a few times
// run thousands, and a script that doubles a file it runs again (the log) runs ever more lines.
class CommandScope_t
{
public:
    CommandScope_t()
    {
        if (g_commandDepth++ == 0)
        {
            g_scriptsRun = 0;
            g_linesRun = 0;
            g_boundReported = false;
        }
    }
    ~CommandScope_t() { --g_commandDepth; }
    CommandScope_t(const CommandScope_t&) = delete;
    CommandScope_t& operator=(const CommandScope_t&) = delete;
};

// The whole file, read before any of its lines runs: a script that appends to itself (the log run as a
// script, or a log file set to the running script) must not read its own output back.
std::string ReadWhole(FILE* file)
{
    std::string bytes;
    char chunk[4096];
    std::size_t got = 0;
    while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0)
        bytes.append(chunk, got);
    return bytes;
}

void RunLines(const std::string& bytes, const char* fileName)
{
    constexpr std::size_t kPiece = 1023; // a longer line runs in pieces
    std::size_t pos = 0;
    while (pos < bytes.size())
    {
        std::size_t lf = bytes.find('\n', pos);
        std::size_t end = lf == std::string::npos ? bytes.size() : lf + 1;
        if (end - pos > kPiece)
            end = pos + kPiece;
        // A zero byte ends the line's text; the rest of the piece is lost.
        std::string line(bytes.data() + pos, end - pos);
        pos = end;
        line.resize(std::strlen(line.c_str()));
        bool lineFeed = !line.empty() && line.back() == '\n';
        if (lineFeed)
            line.pop_back();
        if (!line.empty() && line.back() == '\r')
        {
            // A CR before the line feed, or the file's last byte, belongs to the line end.
            if (lineFeed || pos == bytes.size())
                line.pop_back();
            else if (bytes[pos] == '\n')
            {
                line.pop_back();
                ++pos;
            }
        }
        if (g_linesRun >= ConsoleMaxScriptLinesPerCommand)
        {
            if (!g_boundReported)
                ConsoleWarningF("Too many script lines for one command: <<%s>> stops here", fileName);
            g_boundReported = true;
            return;
        }
        ++g_linesRun;
        ConsoleExecute(line.c_str());
    }
}
}

bool ConsoleRunScriptFile(const char* fileName)
{
    if (fileName == nullptr)
        return false;
    CommandScope_t scope;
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
    if (g_scriptsRun >= ConsoleMaxScriptsPerCommand)
    {
        std::fclose(file);
        if (!g_boundReported)
            ConsoleWarningF("Too many scripts for one command: <<%s>> and later ones are not run", fileName);
        g_boundReported = true;
        return false;
    }
    ++g_scriptsRun;
    const std::string bytes = ReadWhole(file);
    std::fclose(file);
    // The name may lie in the interpreter's line copy, which the script's own lines overwrite.
    const std::string name = fileName;
    ++g_scriptDepth;
    RunLines(bytes, name.c_str());
    --g_scriptDepth;
    return true;
}

void ConsoleInit()
{
    CommandScope_t scope;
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
    CommandScope_t scope;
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
