/*
 * Writes console messages. ConsoleLog hands each message to the spy when it reaches SpyLevel, then
 * appends it to the log file when it reaches LogLevel. When the file cannot be opened, warnings
 * and errors fall back to stderr. The print functions do not call ConsoleLog; they go through the
 * "Console" category's Print. One recursive lock guards the spy, the time source and each written
 * line. A thread-local flag set by ConsoleOnStderr_t keeps a sender's own stderr lines from being
 * printed twice.
 */
#include "core/ConsoleLog.h"

#include "core/ConsoleSettings.h"

#include <cerrno>
#include <cstdarg>
#include <cstring>
#include <ctime>
#include <mutex>
#include <string>

namespace
{
// Recursive: a spy may itself print. Constant-initialised, so usable during static initialisation.
std::recursive_mutex g_logLock;
ConsoleSpy_t g_spy = nullptr;
ConsoleTimeSource_t g_timeSource = nullptr;

// Per thread, so one thread's ConsoleOnStderr_t never silences another thread's fallback.
thread_local bool t_onStderr = false;
// Set by the first fallback notice and cleared by any line that reaches the file, so each stretch
// of failures gets one notice.
bool g_logFailureTold = false;

ConsoleTime_t ReadLocalClock()
{
    std::time_t now = std::time(nullptr);
    std::tm local{};
    // localtime_r fills a caller-owned tm instead of shared static storage. tm_year counts from
    // 1900 and tm_mon from 0, hence the adjustments.
    localtime_r(&now, &local);
    return ConsoleTime_t{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                         local.tm_hour,        local.tm_min,     local.tm_sec};
}

void PrintThroughConsole(const char* text, MsgLevel_e level)
{
    // Once the console has been torn down, nothing is printed.
    if (ConsoleClass_t* console = ConsoleSettings())
        console->Print(text, level);
}

void PrintFormatted(MsgLevel_e level, const char* format, va_list args)
{
    // A buffer per call, so that threads never share one.
    char buffer[1024];
    // A null format gives an empty message.
    std::vsnprintf(buffer, sizeof buffer, format ? format : "", args);
    PrintThroughConsole(buffer, level);
}
}

void ConsoleSetTimeSource(ConsoleTimeSource_t source)
{
    std::lock_guard<std::recursive_mutex> lock(g_logLock);
    g_timeSource = source;
}

ConsoleTime_t ConsoleLocalTime()
{
    std::lock_guard<std::recursive_mutex> lock(g_logLock);
    return g_timeSource ? g_timeSource() : ReadLocalClock();
}

void ConsoleSetSpy(ConsoleSpy_t spy)
{
    std::lock_guard<std::recursive_mutex> lock(g_logLock);
    g_spy = spy;
}

FILE* ConsoleOpenFile(const char* fileName, const char* mode)
{
    if (fileName == nullptr || fileName[0] == '\0' || mode == nullptr)
        return nullptr;
    // The text-mode letter means nothing here.
    std::string cmode;
    // Example: "at" becomes "a" and "rt" becomes "r".
    for (const char* m = mode; *m; ++m)
    {
        if (*m != 't')
            cmode += *m;
    }
    return std::fopen(fileName, cmode.c_str());
}

void ConsoleLog(const char* text, MsgLevel_e level)
{
    std::lock_guard<std::recursive_mutex> lock(g_logLock);
    if (ConsoleSettings() == nullptr)
        return; // torn down at exit
    if (text == nullptr)
        text = "";
    // The spy is called before the LogLevel test, so it also receives messages the file filters
    // out.
    if (g_spy != nullptr && ConsoleGetSpyLevel() <= level)
        g_spy(level, text);
    if (ConsoleGetLogLevel() > level)
        return;
    const char mark = (level >= MsgInfo && level <= MsgError) ? " >:?!"[level] : ' ';
    const char* fileName = ConsoleGetLogFile();
    // An empty or null LogFile name also gives null here and takes the stderr path.
    FILE* file = ConsoleOpenFile(fileName, "at");
    if (file == nullptr)
    {
        // Below warning level, a message the file cannot take is dropped. A line whose sender
        // already wrote it to stderr is not printed twice.
        if (level < MsgWarning || t_onStderr)
            return;
        if (!g_logFailureTold)
        {
            g_logFailureTold = true;
            std::fprintf(stderr, "? The log \"%s\" cannot be written (%s): warnings and errors go here\n",
                         fileName ? fileName : "", fileName && *fileName ? std::strerror(errno) : "no file is named");
        }
        std::fprintf(stderr, "%c %s\n", mark, text);
        return;
    }
    g_logFailureTold = false;
    if (ConsoleGetTimeToLog())
    {
        ConsoleTime_t t = ConsoleLocalTime();
        std::fprintf(file, "%02d:%02d:%02d %c %s\n", t.hour, t.minute, t.second, mark, text);
    }
    else
    {
        std::fprintf(file, "%c %s\n", mark, text);
    }
    std::fclose(file);
}

// m_bOuter is true only for the outermost scope on the thread. Only that scope clears the flag, so
// nested scopes leave it set until the outer one ends.
ConsoleOnStderr_t::ConsoleOnStderr_t() : m_bOuter(!t_onStderr)
{
    t_onStderr = true;
}

ConsoleOnStderr_t::~ConsoleOnStderr_t()
{
    if (m_bOuter)
        t_onStderr = false;
}

void ConsoleMessage(const char* text)
{
    PrintThroughConsole(text, MsgInfo);
}

void ConsoleWarning(const char* text)
{
    PrintThroughConsole(text, MsgWarning);
}

void ConsoleMessageF(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    PrintFormatted(MsgInfo, format, args);
    va_end(args);
}

void ConsoleWarningF(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    PrintFormatted(MsgWarning, format, args);
    va_end(args);
}

void ConsoleErrorF(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    PrintFormatted(MsgError, format, args);
    va_end(args);
}
