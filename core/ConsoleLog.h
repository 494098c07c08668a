#pragma once
// The console's log writer and print functions. Every message that passes its category and the level
// threshold becomes one line of the log file ("console.log" in the working directory unless LogFile says
// otherwise): the level character, a blank and the text, preceded by "hh:mm:ss " when TimeToLog is on.
// The file is opened and closed for every line, so a deleted log is simply made again. Lines are appended
// under a lock, so any thread may log.

#include "core/ConsoleClass.h"

#include <cstdio>

// Local time as the log and the start banner show it.
struct ConsoleTime_t
{
    int year;
    int month; // 1..12
    int day;
    int hour;
    int minute;
    int second;
};
using ConsoleTimeSource_t = ConsoleTime_t (*)();

// Replaces the clock the console reads (tests inject a fixed time); null goes back to the local clock.
void ConsoleSetTimeSource(ConsoleTimeSource_t source);
ConsoleTime_t ConsoleLocalTime();

// An optional receiver of every message that reaches the writer with a level of at least SpyLevel (an
// interactive console window would be one); none is installed by default.
using ConsoleSpy_t = void (*)(MsgLevel_e level, const char* text);
void ConsoleSetSpy(ConsoleSpy_t spy);

// fopen with a C mode text ("at", "rt", "wt"); null when the file cannot be opened.
FILE* ConsoleOpenFile(const char* fileName, const char* mode);

// While one lives, the messages its thread prints count as already on stderr (their sender wrote them
// there), so that a log that cannot be written does not print them a second time.
class ConsoleOnStderr_t
{
public:
    ConsoleOnStderr_t();
    ~ConsoleOnStderr_t();
    ConsoleOnStderr_t(const ConsoleOnStderr_t&) = delete;
    ConsoleOnStderr_t& operator=(const ConsoleOnStderr_t&) = delete;

private:
    bool m_bOuter;
};

// The log writer. Warnings and errors that the log file cannot take go to stderr instead, so that none
// is lost; the first such line is preceded by one saying why. It takes no category: categories call it through Print, the interpreter directly.
void ConsoleLog(const char* text, MsgLevel_e level);

// Print through the "Console" category: information, warnings, and formatted information, warnings and
// errors (formatted text is cut at 1023 characters).
void ConsoleMessage(const char* text);
void ConsoleWarning(const char* text);
void ConsoleMessageF(const char* format, ...) __attribute__((format(printf, 1, 2)));
void ConsoleWarningF(const char* format, ...) __attribute__((format(printf, 1, 2)));
void ConsoleErrorF(const char* format, ...) __attribute__((format(printf, 1, 2)));
